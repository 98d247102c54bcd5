// Row breaking, measuring and placement of the wrapping flow.
#include "kit/layout/flow_layout.h"
#include "kit/layout/flow_rows.h"
#include "tests/kit/kit_scene.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace corvalinth::kit {
namespace {

// Checks the wrapping flow at two levels. The pure functions flowRows, flowSizeThatFits,
// flowPlacement and flowFilledPlacement run on plain sizes in tables of cases, where a failure
// names its case. The FlowLayout item then runs inside a loaded QML scene, where a change to a
// width or an implicit width shows in the children's geometry only after the scene has settled. An
// infinite width stands for no limit, so nothing wraps.
constexpr qreal kUnbounded = std::numeric_limits<qreal>::infinity();

// Each expected row is item count, width and height. Three items of 40 with two gaps of 8 need
// 136, so 136 holds them all, while 135 pushes the third to a new row and the height becomes 20 +
// 6 + 20 = 46. The size that fits is capped at the given width: the item of 300 keeps its row
// width of 300, yet the reported width is 100.
TEST(FlowRows, BreaksWhereTheNextItemWouldMakeTheRowWiderThanTheWidth)
{
    const std::vector<QSizeF> three40{{40, 20}, {40, 20}, {40, 20}};
    const std::vector<QSizeF> oversized{{40, 20}, {300, 30}, {40, 20}};
    const std::vector<QSizeF> mixedHeights{{40, 10}, {40, 30}, {40, 16}};
    struct Case {
        const char* name;
        std::vector<QSizeF> items;
        qreal width;
        std::vector<FlowRow> rows;
        QSizeF fits; // with spacing 8 and line spacing 6
    };
    const Case cases[] = {
        {"exactly fits: one row", three40, 136, {{3, 136, 20}}, {136, 20}},
        {"one short: two rows", three40, 135, {{2, 88, 20}, {1, 40, 20}}, {88, 46}},
        {"oversized item alone on its row", oversized, 100, {{1, 40, 20}, {1, 300, 30}, {1, 40, 20}}, {100, 82}},
        {"no proposal: one row", three40, kUnbounded, {{3, 136, 20}}, {136, 20}},
        {"no items", {}, 100, {}, {0, 0}},
        {"row height is its tallest item", mixedHeights, 90, {{2, 88, 30}, {1, 40, 16}}, {88, 52}},
        {"zero width still places each item", three40, 0, {{1, 40, 20}, {1, 40, 20}, {1, 40, 20}}, {0, 72}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(flowRows(c.items, c.width, 8), c.rows) << c.name;
        EXPECT_EQ(flowSizeThatFits(c.items, c.width, 8, 6), c.fits) << c.name;
    }
}

TEST(FlowRows, PlacesRowsLeftAlignedWithShortItemsCentredVertically)
{
    const std::vector<QSizeF> items{{40, 10}, {40, 30}, {40, 16}};
    // The rectangle's origin offsets each place. At width 90 two items fit (40 + 8 + 40 = 88) and
    // the third wraps. The first is 10 high in a row of 30, so it drops by (30 - 10) / 2 = 10; the
    // third starts below the tallest item of the first row plus the line spacing. The spare height
    // of 200 spreads nothing.
    const std::vector<QPointF> places = flowPlacement(items, QRectF(5, 7, 90, 200), 8, 6);
    const std::vector<QPointF> expected{{5, 7 + 10}, {53, 7}, {5, 7 + 30 + 6}};
    EXPECT_EQ(places, expected);
}

// A row's width less its gaps is shared equally, except that an item needing more than the equal
// share keeps its need and the others split the rest. At 300 with needs 30, 50 and 180, 284 is
// left after two gaps; 180 is kept, and the other two get (284 - 180) / 2 = 52 each. Rows are
// broken by needs before any widening, so a lone item on a row takes the full width, even when
// that is narrower than its need.
TEST(FlowRows, FilledRowsWidenTheirItemsAsEvenlyAsTheirNeedsAllow)
{
    struct Case {
        const char* name;
        std::vector<QSizeF> items;
        qreal width;
        std::vector<QRectF> rects; // with spacing 8 and line spacing 6
    };
    const Case cases[] = {
        {"one row: equal widths", {{100, 20}, {120, 20}}, 300, {{0, 0, 146, 20}, {154, 0, 146, 20}}},
        {"a wide item keeps its need, the rest share", {{40, 20}, {200, 20}}, 300, {{0, 0, 92, 20}, {100, 0, 200, 20}}},
        {"three: the two narrow ones even up",
         {{30, 20}, {50, 20}, {180, 20}},
         300,
         {{0, 0, 52, 20}, {60, 0, 52, 20}, {120, 0, 180, 20}}},
        {"exactly fits: as they are", {{100, 20}, {120, 20}}, 228, {{0, 0, 100, 20}, {108, 0, 120, 20}}},
        {"one short: a row each, full width", {{100, 20}, {120, 20}}, 227, {{0, 0, 227, 20}, {0, 26, 227, 20}}},
        {"oversized: narrowed to the width", {{40, 20}, {300, 30}}, 100, {{0, 0, 100, 20}, {0, 26, 100, 30}}},
        {"short item centred in its row", {{50, 10}, {50, 30}}, 120, {{0, 10, 56, 10}, {64, 0, 56, 30}}},
        {"a second row fills on its own",
         {{100, 20}, {100, 20}, {40, 20}},
         210,
         {{0, 0, 101, 20}, {109, 0, 101, 20}, {0, 26, 210, 20}}},
        {"zero width: nothing reaches past it", {{40, 20}}, 0, {{0, 0, 0, 20}}},
        {"no items", {}, 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(flowFilledPlacement(c.items, QRectF(0, 0, c.width, 500), 8, 6), c.rects) << c.name;
}

// Items made by a Repeater take their places from the first one on: the
// Repeater itself is no item of the flow. With filled rows, no item reaches
// past the flow at any width.
TEST(FlowLayoutItem, RepeatedItemsAndFilledRowsStayInsideTheFlow)
{
    testing::KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Item {
            width: 400; height: 300
            FlowLayout {
                objectName: "flow"
                width: 300
                spacing: 8
                Repeater {
                    model: [100, 120]
                    Rectangle {
                        required property int modelData
                        objectName: "item" + modelData
                        implicitWidth: modelData; implicitHeight: 20
                    }
                }
            }
        }
    )");
    ASSERT_TRUE(scene.loaded());
    auto* flow = qobject_cast<FlowLayout*>(scene.item("flow"));
    ASSERT_NE(flow, nullptr);
    // The Repeater's items hang from the flow as items, not as objects.
    const auto made = [flow](const char* name) {
        // Looks only at direct visual children, comparing object names.
        for (QQuickItem* child : flow->childItems())
            if (child->objectName() == QLatin1String(name))
                return child;
        // The cast gives both return statements the same type; a bare nullptr would make the
        // lambda's deduced return types conflict.
        return static_cast<QQuickItem*>(nullptr);
    };
    QQuickItem* first = made("item100");
    QQuickItem* second = made("item120");
    // Both pointers are dereferenced from here on, so a missing item has to end the test.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->position(), QPointF(0, 0));
    EXPECT_EQ(second->position(), QPointF(108, 0));
    // Unfilled, the implicit width is the sum of the needs and the gap: 100 + 8 + 120.
    EXPECT_DOUBLE_EQ(flow->implicitWidth(), 228);

    flow->setFillRows(true);
    struct Case {
        qreal width;
        QRectF first, second;
    };
    // The scene sets no line spacing, and the second row starts at 28, which is a gap of 8 under a
    // row of 20. At 228 the items fit exactly and keep 100 and 120.
    const Case cases[] = {
        {300, {0, 0, 146, 20}, {154, 0, 146, 20}}, {228, {0, 0, 100, 20}, {108, 0, 120, 20}},
        {150, {0, 0, 150, 20}, {0, 28, 150, 20}},  {90, {0, 0, 90, 20}, {0, 28, 90, 20}},
        {300, {0, 0, 146, 20}, {154, 0, 146, 20}}, // and back: the widths it set are not read as needs
    };
    for (const Case& c : cases) {
        flow->setWidth(c.width);
        // The new places are read only after settling, since the layout need not have run when
        // setWidth returns.
        scene.settle();
        EXPECT_EQ(QRectF(first->position(), first->size()), c.first) << c.width;
        EXPECT_EQ(QRectF(second->position(), second->size()), c.second) << c.width;
        // With filled rows the implicit width changes to two equal items at the widest need, 120 +
        // 8 + 120, and stays there whatever width the flow is given.
        EXPECT_DOUBLE_EQ(flow->implicitWidth(), 248) << "one row of items as wide as the widest";
    }
    // An item that comes to need more takes it.
    first->setImplicitWidth(180);
    scene.settle();
    // 180 + 8 + 120 = 308 no longer fits in 300, so the first item gets a row to itself and fills
    // it.
    EXPECT_EQ(QRectF(first->position(), first->size()), QRectF(0, 0, 300, 20));
}

TEST(FlowLayoutItem, PlacesItsChildrenAndReportsItsSize)
{
    testing::KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Item {
            width: 400; height: 300
            FlowLayout {
                objectName: "flow"
                width: 135
                spacing: 8
                lineSpacing: 4
                Rectangle { objectName: "a"; implicitWidth: 40; implicitHeight: 20 }
                Rectangle { objectName: "b"; implicitWidth: 40; implicitHeight: 10 }
                Rectangle { objectName: "hidden"; visible: false; implicitWidth: 500; implicitHeight: 500 }
                Rectangle { objectName: "c"; implicitWidth: 40; implicitHeight: 20 }
            }
        }
    )");
    ASSERT_TRUE(scene.loaded());
    QQuickItem* flow = scene.item("flow");
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(scene.item("a")->position(), QPointF(0, 0));
    // The second item follows at 40 + 8 and is centred in a row of 20: (20 - 10) / 2 = 5.
    EXPECT_EQ(scene.item("b")->position(), QPointF(48, 5));
    EXPECT_EQ(scene.item("c")->position(), QPointF(0, 24));
    EXPECT_EQ(scene.item("b")->size(), QSizeF(40, 10));
    // The implicit width ignores the flow's actual 135 and the hidden item of 500, which takes
    // neither room nor a gap.
    EXPECT_DOUBLE_EQ(flow->implicitWidth(), 136) << "one row of everything shown";
    // Unlike the implicit width, the height follows the actual width: two rows of 20 and a line
    // spacing of 4.
    EXPECT_DOUBLE_EQ(flow->implicitHeight(), 44);

    // Wider: everything on one row, and the height follows.
    flow->setWidth(136);
    scene.settle();
    EXPECT_EQ(scene.item("c")->position(), QPointF(96, 0));
    EXPECT_DOUBLE_EQ(flow->implicitHeight(), 20);

    // A child growing reflows the rest.
    scene.item("a")->setImplicitWidth(41);
    scene.settle();
    // The row now needs 41 + 40 + 40 + 16 = 137, one more than the width of 136, so the last item
    // wraps again.
    EXPECT_EQ(scene.item("c")->position(), QPointF(0, 24));

    auto* layout = qobject_cast<FlowLayout*>(flow);
    ASSERT_NE(layout, nullptr);
    // A negative width means no proposal and gives one row. At 60 no two items fit side by side,
    // so three rows stack to 20 + 4 + 10 + 4 + 20 = 58, and the width is that of the widest item,
    // 41.
    EXPECT_EQ(layout->sizeThatFits(-1), QSizeF(137, 20));
    EXPECT_EQ(layout->sizeThatFits(60), QSizeF(41, 58));
}

} // namespace
} // namespace corvalinth::kit
