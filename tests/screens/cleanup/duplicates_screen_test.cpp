#include "kit/theme/theme.h"
#include "tests/screens/cleanup/duplicate_fixtures.h"
#include "tests/screens/cleanup/screen_harness.h"
#include "tests/model/model_test_support.h"
#include "tests/support/tree_builder.h"

#include <gtest/gtest.h>

namespace corvalinth::screens::cleanup::duplicates {
namespace {

using testing::group;

// Photos copied twice, a four-copy backup, and a library held back as a
// version chain.
std::vector<DuplicateGroup> photoGroups()
{
    auto photos = group("photos", 4'000'000,
                        {"/Volumes/Photos/2023/a.jpg", "/home/u/Pictures/a.jpg", "/home/u/Desktop/a copy.jpg"});
    auto backup = group(
        "backup", 20'000'000,
        {"/home/u/Backup/db.sqlite", "/home/u/Old/db.sqlite", "/home/u/Older/db.sqlite", "/home/u/Oldest/db.sqlite"});
    auto chain =
        group("chain", 2'000'000, {"/home/u/lib/libz.so.1", "/home/u/lib/libz.so.1.3"}, DuplicateRisk::versionChain);
    return {backup, photos, chain};
}

class DuplicatesScreenTest : public testing::ScreenTest {
protected:
    void giveTree()
    {
        testing::TreeBuilder b("/home/u");
        b.file("Pictures/a.jpg", 4'000'000);
        tree = b.finish();
        model->setScanRootPath("/home/u");
        model->setRoot(model::NodeRef(tree, b.root()));
    }
    void showGroups(std::vector<DuplicateGroup> groups)
    {
        giveTree();
        model->duplicates().setGroups(std::move(groups));
        model->duplicates().setState(model::ScanState::done());
        settle();
    }
    // The notices above the groups start at the list's own top margin, in view.
    ::testing::AssertionResult opensAtTop() const
    {
        QQuickItem* list = named("duplicateGroupList");
        auto* head = list ? list->property("headerItem").value<QQuickItem*>() : nullptr;
        if (!head || head->height() <= 0)
            return ::testing::AssertionFailure() << "no notices above the groups";
        const double top = head->mapToItem(list, QPointF(0, 0)).y();
        const double margin = list->property("topMargin").toDouble();
        if (std::abs(top - margin) > 0.5)
            return ::testing::AssertionFailure()
                   << "the notices start at " << top << " in the list, not at its margin " << margin;
        return ::testing::AssertionSuccess();
    }
    std::shared_ptr<FileTree> tree;
};

TEST_F(DuplicatesScreenTest, FollowsTheComparisonStates)
{
    load("DuplicatesScreen");
    EXPECT_TRUE(showsText("No scan to compare"));
    EXPECT_NE(button("Scan Home Folder"), nullptr);

    giveTree();
    settle();
    EXPECT_TRUE(showsText("Find files you have twice"));
    EXPECT_TRUE(showsText("Compares 1 scanned file by size, then byte for byte. Copies inside apps, repositories and "
                          "other apps' data are never ticked for you."));
    EXPECT_NE(button("Find Duplicates"), nullptr);

    DuplicateProgress progress;
    progress.total = 400;
    progress.hashed = 100;
    model->duplicates().setProgress(progress);
    model->duplicates().setState(model::ScanState::scanning());
    settle();
    EXPECT_TRUE(showsText("Comparing files"));
    QQuickItem* working = named("duplicatesProgress");
    ASSERT_NE(working, nullptr);
    EXPECT_DOUBLE_EQ(working->property("fraction").toDouble(), 0.25);
    EXPECT_TRUE(showsText("100 / 400"));

    progress.bytesTotal = 1000;
    progress.bytesSettled = 1200;
    model->duplicates().setProgress(progress);
    settle();
    EXPECT_DOUBLE_EQ(working->property("fraction").toDouble(), 1.0);

    progress = DuplicateProgress{};
    model->duplicates().setProgress(progress);
    settle();
    EXPECT_FALSE(working->property("fraction").isValid());
    EXPECT_FALSE(showsText("compared"));

    model->duplicates().setState(model::ScanState::failed("Scan a folder first."));
    settle();
    EXPECT_TRUE(showsText("Can't compare yet"));
    EXPECT_TRUE(showsText("Scan a folder first."));

    showGroups({});
    EXPECT_TRUE(showsText("No duplicates found"));
    EXPECT_TRUE(showsText("Nothing above 10 MB is byte-for-byte identical to anything else."));
}

// The result names the floor it was compared with, whatever the setting
// says since; the intro's chips follow the setting.
TEST_F(DuplicatesScreenTest, AResultNamesTheMinimumItWasComparedWith)
{
    load("DuplicatesScreen");
    model->duplicates().setMinimumSize(10'000'000);
    showGroups({});
    EXPECT_TRUE(showsText("Nothing above 10 MB is byte-for-byte identical to anything else."));

    model->settings().setDuplicateMinimumSize(1'000'000);
    settle();
    EXPECT_TRUE(showsText("Nothing above 10 MB is byte-for-byte identical to anything else."));
    EXPECT_FALSE(showsText("Nothing above 1.0 MB is byte-for-byte identical to anything else."));

    // Compared again with the new floor.
    model->duplicates().setMinimumSize(1'000'000);
    settle();
    EXPECT_TRUE(showsText("Nothing above 1.0 MB is byte-for-byte identical to anything else."));
}

TEST_F(DuplicatesScreenTest, SizeChipsLightOnlyTheStoredFloor)
{
    model->settings().setDuplicateMinimumSize(5'000'000);
    load("DuplicatesScreen");
    giveTree();
    settle();
    for (const char* chip : {"floorChip_1.0 MB", "floorChip_10 MB", "floorChip_100 MB"})
        EXPECT_FALSE(named(chip)->property("isOn").toBool()) << chip;
    click(named("floorChip_10 MB"));
    EXPECT_EQ(model->settings().duplicateMinimumSize(), 10'000'000);
    EXPECT_TRUE(named("floorChip_10 MB")->property("isOn").toBool());
}

TEST_F(DuplicatesScreenTest, GroupsShowTheirCopiesKeeperAndRisk)
{
    load("DuplicatesScreen");
    showGroups(photoGroups());
    EXPECT_TRUE(showsText("4 identical copies"));
    EXPECT_TRUE(showsText("3 identical copies"));
    EXPECT_TRUE(showsText("VERSION CHAIN"));
    EXPECT_TRUE(showsText("+60 MB")); // three of the backup copies
    EXPECT_TRUE(showsText("2.0 MB")); // held back: no "+"
    EXPECT_TRUE(showsText("1 group left out of Select All but Keepers"));
    EXPECT_NE(checkBox("Select a.jpg in 2023, suggested keeper"), nullptr);
    EXPECT_NE(checkBox("Select libz.so.1.3 in lib, version chain, not selected automatically"), nullptr);

    // Three of four backup copies until "Show 1 more".
    EXPECT_EQ(checkBox("Select db.sqlite in Oldest"), nullptr);
    click(button("Show 1 more"));
    EXPECT_NE(checkBox("Select db.sqlite in Oldest"), nullptr);
    click(button("Show fewer"));
    EXPECT_EQ(checkBox("Select db.sqlite in Oldest"), nullptr);
    EXPECT_NE(button("Show 1 more"), nullptr);
}

TEST_F(DuplicatesScreenTest, TickingAndSelectAllButKeepers)
{
    load("DuplicatesScreen");
    showGroups(photoGroups());
    EXPECT_EQ(named("duplicatesSelectedLine"), nullptr);

    click(checkBox("Select libz.so.1.3 in lib, version chain, not selected automatically"));
    click(checkBox("Select a.jpg in Pictures"));
    EXPECT_EQ(model->duplicates().selected().size(), 2u);
    EXPECT_TRUE(showsText("2 copies"));
    EXPECT_TRUE(showsText("1 held-back group ticked"));
    EXPECT_TRUE(showsText("6.0 MB selected"));

    click(named("selectAllButKeepers"));
    EXPECT_EQ(model->duplicates().selected(),
              (std::set<std::string>{"/home/u/Old/db.sqlite", "/home/u/Older/db.sqlite", "/home/u/Oldest/db.sqlite",
                                     "/home/u/Pictures/a.jpg", "/home/u/Desktop/a copy.jpg"}));
    EXPECT_FALSE(showsText("1 held-back group ticked"));
    EXPECT_TRUE(checkBox("Select a.jpg in Pictures")->property("checked").toBool());
    EXPECT_FALSE(checkBox("Select a.jpg in 2023, suggested keeper")->property("checked").toBool());
}

// A copy whose data keeps another name says so on its row and adds nothing
// to the selection; a group of program code shows why it is held back.
// "Select All but Keepers" ticks neither.
TEST_F(DuplicatesScreenTest, LinkedCopiesAndProgramCodeAreNeverTickedForTheUser)
{
    load("DuplicatesScreen", {1160, 820});
    auto report = group("report", 5'000'000, {"/home/u/Photos/2023/trip/report.bin", "/home/u/Documents/report.bin"});
    report.files[0].links = 2;
    auto library = group("library", 3'000'000,
                         {"/home/u/Downloads/a/d3dcompiler_47.dll", "/home/u/Downloads/b/d3dcompiler_47.dll"},
                         DuplicateRisk::programCode);
    auto runner = group("runner", 2'000'000, {"/home/u/Downloads/a/runner", "/home/u/Downloads/b/runner"},
                        DuplicateRisk::programCode);
    report.files[0].isKeeper = true;
    report.files[1].isKeeper = false;
    showGroups({report, library, runner});

    EXPECT_TRUE(showsText("shares its data with another file, so moving it frees nothing"));
    EXPECT_TRUE(showsText("PROGRAM CODE"));
    EXPECT_TRUE(showsText("+5.0 MB"));
    EXPECT_TRUE(showsText("2 groups left out of Select All but Keepers"));
    EXPECT_NE(checkBox("Select d3dcompiler_47.dll in b, program code, not selected automatically"), nullptr);
    QQuickItem* linked = checkBox("Select report.bin in trip, suggested keeper, shares its data with another file");
    ASSERT_NE(linked, nullptr);

    click(linked);
    EXPECT_TRUE(showsText("1 copy"));
    EXPECT_EQ(named("duplicatesSelectedLine"), nullptr) << "it frees nothing";
    click(named("selectAllButKeepers"));
    EXPECT_EQ(model->duplicates().selected(), (std::set<std::string>{"/home/u/Documents/report.bin"}));
    EXPECT_TRUE(showsText("5.0 MB selected"));
    shot("duplicates-linked-and-code");
}

// Cancel changes nothing; confirming hands the ticks to the model's removal,
// whose receipt then says what happened to each copy (here: files that are
// not on disk, so none moves).
TEST_F(DuplicatesScreenTest, ConfirmationCancelsOrRunsTheRemoval)
{
    load("DuplicatesScreen");
    showGroups(photoGroups());
    const std::set<std::string> ticked{"/home/u/Pictures/a.jpg"};
    model->duplicates().setSelected(ticked);
    QTest::qWait(300);

    click(button("Move to Trash"));
    ASSERT_NE(windowButton("Cancel"), nullptr);
    click(windowButton("Cancel"));
    EXPECT_EQ(windowButton("Cancel"), nullptr);
    EXPECT_EQ(model->duplicates().selected(), ticked);
    EXPECT_FALSE(model->removals().lastOutcome().has_value());

    click(button("Move to Trash"));
    click(windowButton("Move to Trash", 1)); // the dialog's, after the bar's
    ASSERT_TRUE(
        testing::waitUntil([&] { return model->removals().lastOutcome().has_value() && !model->isRemoving(); }));
    settle();
    EXPECT_TRUE(model->removals().lastOutcome()->moved.empty());
    EXPECT_FALSE(model->removals().lastOutcome()->failed.empty());
    EXPECT_NE(named("removalReceipt"), nullptr);
    EXPECT_EQ(model->duplicates().selected(), ticked); // nothing moved, nothing unticked
}

// A 200-character name gives way in its middle; the keeper badge, the date
// and Show in Folder stay on the card, at the narrow window width.
TEST_F(DuplicatesScreenTest, ALongNameKeepsEveryControlInPlace)
{
    load("DuplicatesScreen", {940, 700});
    const std::string name = std::string(96, 'a') + "-middle-" + std::string(96, 'z') + ".pdf";
    showGroups({testing::group("long", 2'000'000, {"/home/u/Documents/" + name, "/home/u/Desktop/" + name})});
    auto rows = showing([](QQuickItem* i) { return i->objectName() == "duplicateName"; });
    ASSERT_EQ(rows.size(), 2u);
    for (QQuickItem* nameText : rows) {
        QQuickItem* row = nameText;
        while (row && !row->property("groupRow").isValid())
            row = row->parentItem();
        ASSERT_NE(row, nullptr);
        auto find = [&](const char* objectName) {
            std::vector<QQuickItem*> out;
            collect(
                row, [&](QQuickItem* i) { return i->objectName() == QLatin1String(objectName); }, out);
            return out.empty() ? nullptr : out.front();
        };
        QQuickItem* date = find("duplicateDate");
        QQuickItem* reveal = find("duplicateReveal");
        ASSERT_TRUE(date && reveal);
        auto left = [&](QQuickItem* i) { return i->mapToItem(row, QPointF(0, 0)).x(); };
        auto right = [&](QQuickItem* i) { return left(i) + i->width(); };
        EXPECT_TRUE(nameText->property("truncated").toBool());
        EXPECT_LE(right(nameText), left(date));
        EXPECT_LE(right(date), left(reveal));
        EXPECT_LE(right(reveal), row->width());
        EXPECT_LE(row->mapToScene(QPointF(row->width(), 0)).x(), 940);
    }
    shot("duplicates-long-name-940");
}

// A short name is shown whole, however the group grew while it was found.
TEST_F(DuplicatesScreenTest, ShortNamesAreNeverShortened)
{
    load("DuplicatesScreen", {940, 700});
    showGroups({testing::group("trip", 1'500'000, {"/home/u/Desktop/trip.jpg", "/home/u/Documents/trip.jpg"})});
    showGroups({testing::group("trip", 1'500'000,
                               {"/home/u/Desktop/trip.jpg", "/home/u/Documents/Photos/trip.jpg",
                                "/home/u/Projects/trip-copy.jpg"}),
                testing::group("report", 1'500'000, {"/home/u/Desktop/report.pdf", "/home/u/Documents/report.pdf"})});
    auto names = showing([](QQuickItem* i) { return i->objectName() == "duplicateName"; });
    ASSERT_EQ(names.size(), 5u);
    for (QQuickItem* name : names)
        EXPECT_FALSE(name->property("truncated").toBool()) << name->property("text").toString().toStdString();
}

// At the smallest window size the notices and the receipt scroll with the
// groups: the list keeps its whole height whatever stands above the groups.
TEST_F(DuplicatesScreenTest, NoticesScrollWithTheList)
{
    load("DuplicatesScreen", {726, 560});
    showGroups(photoGroups());
    QQuickItem* list = named("duplicateGroupList");
    ASSERT_NE(list, nullptr);
    const double bare = list->height();

    Trash::Outcome some;
    some.subject = "2 duplicates";
    some.moved = {"/home/u/a.jpg"};
    some.failed = {{"/home/u/b.jpg", "changed before it could be moved"}};
    model->removals().setLastOutcome(some);
    settle();
    QQuickItem* receipt = named("removalReceipt");
    ASSERT_NE(receipt, nullptr);
    bool inList = false;
    for (QQuickItem* up = receipt; up; up = up->parentItem())
        inList = inList || up == list;
    EXPECT_TRUE(inList) << "the receipt scrolls with the groups";
    EXPECT_EQ(list->height(), bare);

    // Scrolled to the end, the receipt has left the view.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    settle();
    EXPECT_LT(receipt->mapToItem(list, QPointF(0, receipt->height())).y(), 0);
}

// The list opens at its top, the notices above the first group whole in
// view, however late they take their height; a new comparison starts at
// the top again, even after the user scrolled down.
TEST_F(DuplicatesScreenTest, ResultsOpenAtTheTopOfTheList)
{
    // Enough groups to scroll, one held back: its notice stands first.
    auto manyGroups = [] {
        auto groups = photoGroups();
        for (int i = 0; i < 6; ++i)
            groups.push_back(group("more" + std::to_string(i), 1'000'000,
                                   {"/home/u/a/" + std::to_string(i), "/home/u/b/" + std::to_string(i)}));
        return groups;
    };
    for (QSize size : {QSize{1160, 720}, QSize{726, 560}}) {
        SCOPED_TRACE(size.width());
        load("DuplicatesScreen", size);
        showGroups(manyGroups());
        EXPECT_TRUE(opensAtTop());

        // Ticking changes the figures, not what stands above the groups.
        click(named("selectAllButKeepers"));
        settle();
        ASSERT_FALSE(model->duplicates().selected().empty());
        EXPECT_TRUE(opensAtTop()) << "after Select All but Keepers";

        // A receipt arriving above the groups shows too.
        Trash::Outcome some;
        some.subject = "2 duplicates";
        some.moved = {"/home/u/a.jpg"};
        model->removals().setLastOutcome(some);
        settle();
        EXPECT_TRUE(opensAtTop()) << "with a receipt";

        // Scrolled down by the wheel, a change above the groups leaves the
        // list where it is.
        QQuickItem* list = named("duplicateGroupList");
        ASSERT_NE(list, nullptr);
        wheel(list, 6);
        ASSERT_FALSE(opensAtTop()) << "the wheel scrolled the list";
        const double scrolled = list->property("contentY").toDouble();
        model->removals().clearLastOutcome();
        settle();
        EXPECT_FALSE(opensAtTop());
        EXPECT_LE(list->property("contentY").toDouble(), scrolled);

        // A new comparison starts at the top again.
        model->duplicates().setState(model::ScanState::scanning());
        settle();
        auto groups = manyGroups();
        groups.erase(groups.begin());
        model->duplicates().setGroups(std::move(groups));
        model->duplicates().setState(model::ScanState::done());
        settle();
        EXPECT_TRUE(opensAtTop()) << "after a new comparison";
        delete screen;
        screen = nullptr;
    }
}

// A comparison that ends in just more groups than the view holds opens at
// its top too: the list, made when the results arrive, stays in bounds
// while the notices take their height, and that is no move of the user's.
TEST_F(DuplicatesScreenTest, AResultThatBarelyOverflowsOpensAtItsTop)
{
    auto groups = photoGroups();
    groups.push_back(group("more", 1'000'000, {"/home/u/a/x", "/home/u/b/x"}));
    for (int height = 600; height <= 900; height += 25) {
        SCOPED_TRACE(height);
        load("DuplicatesScreen", QSize(1160, height));
        giveTree();
        settle();
        model->duplicates().setState(model::ScanState::scanning());
        settle();
        // Groups arrive one by one while the comparison runs.
        model->duplicates().setGroups({groups.back()});
        settle();
        model->duplicates().setGroups(groups);
        settle();
        model->duplicates().setState(model::ScanState::done());
        settle();
        EXPECT_TRUE(opensAtTop());
        delete screen;
        screen = nullptr;
    }
}

TEST_F(DuplicatesScreenTest, ScreenshotsLightAndDark)
{
    kit::Theme::instance()->appearance().forceReduceMotion(true);
    load("DuplicatesScreen", {1160, 820});
    auto groups = photoGroups();
    groups[1].files[2].privateAllocated = 1'000'000;
    groups[1].files[0].cloneID = groups[1].files[1].cloneID = groups[1].files[2].cloneID = 7;
    showGroups(std::move(groups));
    model->duplicates().setSelected({"/home/u/Pictures/a.jpg", "/home/u/Old/db.sqlite"});
    settle(); // with reduced motion the selection bar is in place at once
    for (auto look : {kit::Look::light, kit::Look::dark}) {
        SCOPED_TRACE(look == kit::Look::dark ? "dark" : "light");
        kit::Theme::instance()->appearance().forceLook(look);
        expectPictureShows(shot(look == kit::Look::dark ? "duplicates-dark" : "duplicates-light"),
                           "duplicatesSelectionBar");
    }
}

} // namespace
} // namespace corvalinth::screens::cleanup::duplicates
