// The components that move: the rolling figure and the list that eases its
// removed rows out, each with and without reduced motion.
#include "kit/rows/keyed_rows.h"
#include "kit/theme/theme.h"
#include "tests/kit/kit_scene.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace corvalinth::kit {
namespace {

// The item of that objectName in the visual tree below `item` (delegates
// are children of the view's content item, not of the view object).
QQuickItem* below(QQuickItem* item, const QString& name)
{
    // A delegate whose row left the model may have lost its data: its name is
    // fixed when it is made.
    for (QQuickItem* child : item->childItems()) {
        // Depth first: a child's own name is tried before its subtree, and the first match ends
        // the search.
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = below(child, name))
            return found;
    }
    return nullptr;
}

// Forces the setting for one scope and clears it on the way out, even when a failed ASSERT returns
// early, so the shared theme does not carry it into the next test.
struct ReducedMotion {
    explicit ReducedMotion(bool reduce) { Theme::instance()->appearance().forceReduceMotion(reduce); }
    ~ReducedMotion() { Theme::instance()->appearance().forceReduceMotion(std::nullopt); }
};

TEST(RollingNumber, ANewValueRollsInUnlessMotionIsReduced)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced motion" : "motion");
        ReducedMotion motion(reduce);
        testing::KitScene scene(R"(
            import QtQuick
            import Corvalinth.Kit
            Item {
                RollingNumber { objectName: "number"; text: "1.0"; font: Theme.bigNumberFont; color: Theme.textPrimary }
            }
        )");
        ASSERT_TRUE(scene.loaded());
        QQuickItem* number = scene.item("number");
        ASSERT_NE(number, nullptr);
        EXPECT_FALSE(number->clip()) << "still at rest";
        number->setProperty("text", "2.5");
        // Read straight after the property is set, with no event handled in between, so the roll
        // must start within the change itself.
        EXPECT_EQ(number->clip(), !reduce) << "the roll runs (clipped to the figure) only with motion";
        QTest::qWait(450);
        scene.settle();
        EXPECT_FALSE(number->clip()) << "the roll ends within its 0.28 s";
        QStringList shown;
        // A child that has faded out may still exist, so only the nearly opaque ones count as
        // shown. At rest that must be the new figure alone.
        for (QQuickItem* child : number->childItems())
            if (child->opacity() > 0.99)
                shown << child->property("text").toString();
        EXPECT_EQ(shown, QStringList{"2.5"});
    }
}

TEST(KeyedListView, RowsCloseTheGapOfARemovedRowGentlyUnlessMotionIsReduced)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced motion" : "motion");
        ReducedMotion motion(reduce);
        // Declared before the scene, so it is destroyed after it and the list does not outlive its
        // model.
        KeyedRows rows(QStringLiteral("key"));
        rows.setRows({QVariantMap{{"key", "a"}}, QVariantMap{{"key", "b"}}, QVariantMap{{"key", "c"}}});
        testing::KitScene scene(R"(
            import QtQuick
            import Corvalinth.Kit
            Item {
                property alias rows: list.model
                KeyedListView {
                    id: list
                    objectName: "list"
                    width: 200
                    delegate: Rectangle {
                        required property var row
                        Component.onCompleted: objectName = "row-" + row.key
                        width: 200
                        height: 20
                    }
                }
            }
        )");
        ASSERT_TRUE(scene.loaded());
        // The root's alias passes the model on to the list after loading. The model lives on the
        // stack, so it goes in as a plain object pointer.
        scene.root()->setProperty("rows", QVariant::fromValue(static_cast<QObject*>(&rows)));
        scene.settle();
        ASSERT_NE(below(scene.root(), "row-b"), nullptr);
        // Three delegates of 20 make 60. The snippet sets no height, so the list must take it from
        // its rows.
        EXPECT_EQ(scene.item("list")->height(), 60);

        EXPECT_EQ(scene.item("list")->property("remove").value<QObject*>() != nullptr, !reduce);
        rows.setRows({QVariantMap{{"key", "a"}}, QVariantMap{{"key", "c"}}});
        // Long enough for the easing to have begun and too short for it to end: row c starts at 40
        // and rests at 20, so with motion it must be strictly between the two.
        QTest::qWait(60);
        ASSERT_NE(below(scene.root(), "row-c"), nullptr);
        const qreal moving = below(scene.root(), "row-c")->y();
        if (reduce)
            EXPECT_EQ(moving, 20) << "the gap closes at once";
        else
            EXPECT_TRUE(moving > 20 && moving < 40) << moving << ": the rows under it ease up";
        QTest::qWait(450);
        scene.settle();
        // With motion the removed row's delegate may stay for its exit, so its absence is checked
        // only after the longer wait.
        EXPECT_EQ(below(scene.root(), "row-b"), nullptr);
        EXPECT_EQ(scene.item("list")->height(), 40);
        ASSERT_NE(below(scene.root(), "row-c"), nullptr);
        EXPECT_EQ(below(scene.root(), "row-c")->y(), 20) << "the rows under it closed the gap";
    }
}

} // namespace
} // namespace corvalinth::kit
