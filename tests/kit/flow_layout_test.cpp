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

constexpr qreal kUnbounded = std::numeric_limits<qreal>::infinity();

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
    const std::vector<QPointF> places = flowPlacement(items, QRectF(5, 7, 90, 200), 8, 6);
    const std::vector<QPointF> expected{{5, 7 + 10}, {53, 7}, {5, 7 + 30 + 6}};
    EXPECT_EQ(places, expected);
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
    EXPECT_EQ(scene.item("b")->position(), QPointF(48, 5));
    EXPECT_EQ(scene.item("c")->position(), QPointF(0, 24));
    EXPECT_EQ(scene.item("b")->size(), QSizeF(40, 10));
    EXPECT_DOUBLE_EQ(flow->implicitWidth(), 136) << "one row of everything shown";
    EXPECT_DOUBLE_EQ(flow->implicitHeight(), 44);

    // Wider: everything on one row, and the height follows.
    flow->setWidth(136);
    scene.settle();
    EXPECT_EQ(scene.item("c")->position(), QPointF(96, 0));
    EXPECT_DOUBLE_EQ(flow->implicitHeight(), 20);

    // A child growing reflows the rest.
    scene.item("a")->setImplicitWidth(41);
    scene.settle();
    EXPECT_EQ(scene.item("c")->position(), QPointF(0, 24));

    auto* layout = qobject_cast<FlowLayout*>(flow);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->sizeThatFits(-1), QSizeF(137, 20));
    EXPECT_EQ(layout->sizeThatFits(60), QSizeF(41, 58));
}

} // namespace
} // namespace corvalinth::kit
