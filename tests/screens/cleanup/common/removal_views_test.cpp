// The kit's receipt and banner as the clean-up screens feed them from the
// model's records.
#include "tests/screens/cleanup/screen_harness.h"

#include <gtest/gtest.h>

namespace corvalinth::testing {
namespace {

// Each moved item counts as 400 MB, so three give the 1.2 GB expected below. The LL suffix keeps
// the product in 64 bits; six items would already overflow a 32-bit int. The subject stays "3
// duplicates" whatever the counts.
Trash::Outcome outcomeWith(int moved, int failed)
{
    Trash::Outcome outcome;
    for (int i = 0; i < moved; ++i)
        outcome.moved.push_back("/home/u/copy" + std::to_string(i));
    for (int i = 0; i < failed; ++i)
        outcome.failed.push_back({"/home/u/keep" + std::to_string(i) + ".jpg", "it changed after comparing"});
    outcome.subject = "3 duplicates";
    outcome.reclaimed = moved * 400'000'000LL;
    return outcome;
}

const char* kRemovalScene = R"(
import QtQuick
import QtQuick.Layouts
import Corvalinth.Model
import Corvalinth.Cleanup
ColumnLayout {
    Loader {
        Layout.fillWidth: true
        active: (AppModel.removals.progress ?? null) !== null
        visible: active
        sourceComponent: RemovalBanner { progress: AppModel.removals.progress }
    }
    Loader {
        Layout.fillWidth: true
        active: AppModel.removals.lastOutcome !== null
        sourceComponent: OutcomeReceipt {
            outcome: AppModel.removals.lastOutcome
            onDismissed: AppModel.removals.clearLastOutcome()
        }
    }
}
)";

using RemovalViews = ScreenTest;

TEST_F(RemovalViews, ReceiptOffersTheTrashOnlyWhenSomethingMovedAndListsFourFailures)
{
    // Set before the scene loads, so this checks the first evaluation of the bindings; the later
    // calls check that a live scene follows a change.
    model->removals().setLastOutcome(outcomeWith(3, 0));
    loadDocument(kRemovalScene, {560, 300});
    EXPECT_TRUE(showsText(QStringLiteral("Moved to Trash: 3 duplicates \u00B7 1.2 GB")))
        << texts().join('|').toStdString();
    EXPECT_TRUE(showsText(QStringLiteral("Freed when the Trash is emptied.")));
    EXPECT_NE(button(QStringLiteral("Open Trash")), nullptr);

    model->removals().setLastOutcome(outcomeWith(0, 6));
    settle();
    EXPECT_EQ(button(QStringLiteral("Open Trash")), nullptr);
    EXPECT_TRUE(showsText(QStringLiteral("6 items could not be moved:")));
    // The leading dash picks out the failure lines alone: six failures, four lines.
    EXPECT_EQ(texts().filter(QStringLiteral(" \u2014 it changed after comparing")).size(), 4);

    model->removals().setLastOutcome(std::nullopt);
    settle();
    EXPECT_FALSE(showsText(QStringLiteral("6 items could not be moved:")));
}

TEST_F(RemovalViews, BannerCountsTheRunAndNamesTheItemMovingNow)
{
    loadDocument(kRemovalScene, {560, 300});
    // The scene was loaded with no run in progress, so this call is what brings the banner up. The
    // path is built from the real home folder because the banner shortens that prefix to "~".
    model->removals().setProgress(model::RemovalProgress{
        1, 3, QDir::homePath() + QStringLiteral("/Pictures/copy of beach.jpg"), QStringLiteral("3 duplicates")});
    settle();
    EXPECT_TRUE(showsText(QStringLiteral("Moving 3 duplicates to the Trash \u00B7 1 of 3")))
        << texts().join('|').toStdString();
    EXPECT_TRUE(showsText(QStringLiteral("~/Pictures/copy of beach.jpg")));

    // Before the first item the bar counts from one, never from nothing.
    model->removals().setProgress(model::RemovalProgress{0, 0, QString(), QStringLiteral("Selection")});
    settle();
    // The bar is found by having both a total and a value property; exactly one visible item may
    // match, or front() could be the wrong one.
    const auto bars =
        showing([](QQuickItem* i) { return i->property("total").isValid() && i->property("value").isValid(); });
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars.front()->property("total").toDouble(), 1);
    EXPECT_EQ(bars.front()->property("value").toDouble(), 0);
}

} // namespace
} // namespace corvalinth::testing
