// The button styles' state tables and the chips' looks, driven with a real
// pointer in an offscreen window.
#include "kit/theme/theme.h"
#include "tests/kit/kit_scene.h"

#include <QAccessible>
#include <QFont>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace corvalinth::kit {
namespace {

// Mouse events are sent to the window in scene coordinates, so the item's own centre is mapped to
// the scene first. The large primary button, 34 high in a column that starts at y 20, gives y = 20
// + 17 = 37.
QPoint centreOf(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Hover needs two moves after the window shows: the first is not delivered as hover.
void hover(testing::KitScene& scene, QQuickItem* item)
{
    // This stop is one pixel to the right of the centre, so that the next move is a real change of
    // position and still lands inside the item.
    QTest::mouseMove(&scene.window(), centreOf(item) + QPoint(1, 0));
    QTest::mouseMove(&scene.window(), centreOf(item));
    scene.settle();
}

// Takes the pointer to the bottom right corner of the 480 by 320 scenes used here, away from the
// controls, which start at 20, 20. It makes two moves for the same reason as hover, and settles so
// that the resting state can be read straight after.
void leave(testing::KitScene& scene)
{
    QTest::mouseMove(&scene.window(), QPoint(470, 310));
    QTest::mouseMove(&scene.window(), QPoint(471, 311));
    scene.settle();
}

// Reads the control's background through its property, which needs no C++ type for the button. The
// result is null for an item without such a property, and the callers use it unchecked, so pass a
// control that has a background.
QQuickItem* background(QQuickItem* button)
{
    return button->property("background").value<QQuickItem*>();
}

// Searches depth first: a child is tested before its own children, and those before its next
// sibling, so the result is the first label in item order. The class is matched by name because
// QQuickText is not part of Qt's public C++ interface. Null means there is no text below the item.
QQuickItem* firstText(QQuickItem* item)
{
    for (QQuickItem* child : item->childItems()) {
        if (child->inherits("QQuickText"))
            return child;
        if (QQuickItem* found = firstText(child))
            return found;
    }
    return nullptr;
}

// Runs the button tests under the light look, which the expected fill and shadow strengths belong
// to. The theme is one instance shared by the whole process, so a look forced here would reach
// later tests if TearDown did not release it.
class ButtonStates : public ::testing::Test {
protected:
    // The scene is a member and is therefore built before SetUp runs. The buttons already exist
    // when the look is forced, and their colours have to follow that change for the tests to read
    // light values.
    void SetUp() override { Theme::instance()->appearance().forceLook(Look::light); }
    void TearDown() override { Theme::instance()->appearance().forceLook(std::nullopt); }

    testing::KitScene scene{R"(
        import QtQuick
        import Corvalinth.Kit
        Item {
            width: 480; height: 320
            Column {
                x: 20; y: 20
                spacing: 20
                PrimaryButton { objectName: "primary"; text: "Scan Home Folder"; large: true }
                PrimaryButton { objectName: "primaryOff"; text: "Move to Trash…"; enabled: false }
                QuietButton { objectName: "quiet"; text: "Deselect" }
                BrandLinkButton { objectName: "link"; text: "Open Trash" }
                BrandLinkButton { objectName: "linkOff"; text: "Open Trash"; enabled: false }
            }
        }
    )"};
};

// Reads the resting values first, then holds the button down to see the pressed one, and lets go
// to see it return. The two heights, 34 and 26, differ because only the first button sets `large`.
TEST_F(ButtonStates, PrimaryFadesWhenDisabledOrPressedAndLosesItsShadowWhenDisabled)
{
    ASSERT_TRUE(scene.loaded());
    QQuickItem* primary = scene.item("primary");
    QQuickItem* disabled = scene.item("primaryOff");
    EXPECT_DOUBLE_EQ(primary->height(), 34);
    EXPECT_DOUBLE_EQ(disabled->height(), 26);
    EXPECT_DOUBLE_EQ(primary->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(disabled->opacity(), 0.45);

    // The shadow is found by position, as the first child of the background. An item placed before
    // it there would be measured in its stead.
    auto shadowAlpha = [](QQuickItem* button) {
        const QQuickItem* shadow = background(button)->childItems().at(0);
        return shadow->property("color").value<QColor>().alphaF();
    };
    // The tolerance leaves room for an alpha rounded to eight bits: 0.28 * 255 is 71.4, and 71 /
    // 255 is about 0.278.
    EXPECT_NEAR(shadowAlpha(primary), 0.28, 0.01);
    EXPECT_DOUBLE_EQ(shadowAlpha(disabled), 0.0);

    hover(scene, primary);
    // Press and release are sent apart, because a full click would be over before the pressed
    // opacity could be read.
    QTest::mousePress(&scene.window(), Qt::LeftButton, {}, centreOf(primary));
    scene.settle();
    EXPECT_DOUBLE_EQ(primary->opacity(), 0.82);
    QTest::mouseRelease(&scene.window(), Qt::LeftButton, {}, centreOf(primary));
    scene.settle();
    EXPECT_DOUBLE_EQ(primary->opacity(), 1.0);
}

// Follows one fill through resting, hovered, pressed and back. The tolerance of 0.002 is far
// smaller than the steps between the states (0.075, 0.11, 0.16), so one state cannot pass for
// another.
TEST_F(ButtonStates, QuietShowsThePressedFillEvenWhileHovered)
{
    ASSERT_TRUE(scene.loaded());
    QQuickItem* quiet = scene.item("quiet");
    // A lambda rather than a stored value, since the colour must be read again after every change
    // of state.
    auto fillAlpha = [&] { return background(quiet)->property("color").value<QColor>().alphaF(); };
    EXPECT_NEAR(fillAlpha(), 0.075, 0.002);
    hover(scene, quiet);
    EXPECT_NEAR(fillAlpha(), 0.11, 0.002);
    // The pointer has not moved since the hover, so the button is hovered and pressed at once.
    // Reading 0.16 and not 0.11 shows that the pressed fill takes precedence.
    QTest::mousePress(&scene.window(), Qt::LeftButton, {}, centreOf(quiet));
    scene.settle();
    EXPECT_NEAR(fillAlpha(), 0.16, 0.002);
    EXPECT_DOUBLE_EQ(quiet->opacity(), 1.0) << "pressing changes only the fill";
    // After the release the pointer is still over the button, which would keep the hovered fill.
    // It has to leave before the resting value can come back.
    QTest::mouseRelease(&scene.window(), Qt::LeftButton, {}, centreOf(quiet));
    leave(scene);
    EXPECT_NEAR(fillAlpha(), 0.075, 0.002);
}

TEST_F(ButtonStates, BrandLinkIsUnderlinedOnlyWhileHoveredAndEnabled)
{
    ASSERT_TRUE(scene.loaded());
    QQuickItem* link = scene.item("link");
    QQuickItem* disabled = scene.item("linkOff");
    // The underline is read from the font of the button's first text item, which is where the
    // style has to apply it.
    auto underlined = [](QQuickItem* button) { return firstText(button)->property("font").value<QFont>().underline(); };
    EXPECT_FALSE(underlined(link));
    hover(scene, link);
    EXPECT_TRUE(underlined(link));
    hover(scene, disabled);
    EXPECT_FALSE(underlined(disabled));
    EXPECT_DOUBLE_EQ(disabled->opacity(), 0.45);
    leave(scene);
    EXPECT_FALSE(underlined(link));
}

// A control that cannot act says so to assistive technology, as it is
// drawn: disabled and not focusable, by its own enabled or its parent's;
// enabled again, it acts and says so. What else it says stays Qt Quick's.
TEST(ButtonAccessibility, EveryControlThatCannotActIsHeardAsDisabled)
{
    // The last button, `inside`, leaves its own `enabled` alone and is disabled through the Row
    // around it. That covers the inherited case beside the direct ones.
    testing::KitScene scene(R"(
        import QtQuick
        import QtQuick.Controls.Basic
        import Corvalinth.Kit
        Item {
            width: 480; height: 320
            Column {
                PrimaryButton { objectName: "primary"; text: "Clear 0 B"; enabled: false }
                QuietButton { objectName: "quiet"; text: "Deselect"; enabled: false }
                DangerButton { objectName: "danger"; text: "Empty Trash"; enabled: false }
                BrandLinkButton { objectName: "link"; text: "Open Trash"; enabled: false }
                IconButton { objectName: "icon"; symbol: "xmark"; help: "Dismiss"; enabled: false }
                TickBox { objectName: "tick"; name: "Include Caches"; ticked: false; enabled: false }
                FilterChip { objectName: "chip"; label: "Images"; isOn: false; enabled: false }
                CheckBox { objectName: "check"; text: "Show system apps"; Accessible.name: text; enabled: false }
                Row {
                    objectName: "row"
                    enabled: false
                    PrimaryButton { objectName: "inside"; text: "Uninstall" }
                }
            }
        }
    )");
    ASSERT_TRUE(scene.loaded());
    // For most rows `flip` is the control itself. For `inside` it is `row`, since enabling the
    // button would change nothing while its parent stays disabled.
    const struct {
        const char* item;
        const char* flip; // what enables it again
        QAccessible::Role role;
    } controls[] = {
        {"primary", "primary", QAccessible::Button}, {"quiet", "quiet", QAccessible::Button},
        {"danger", "danger", QAccessible::Button},   {"link", "link", QAccessible::Button},
        {"icon", "icon", QAccessible::Button},       {"tick", "tick", QAccessible::CheckBox},
        {"chip", "chip", QAccessible::CheckBox},     {"check", "check", QAccessible::CheckBox},
        {"inside", "row", QAccessible::Button},
    };
    // Each control is checked twice, disabled and then enabled, and its role must be the same both
    // times. The interface is queried again after the change instead of reusing the earlier
    // pointer.
    for (const auto& c : controls) {
        SCOPED_TRACE(c.item);
        QQuickItem* item = scene.item(c.item);
        ASSERT_NE(item, nullptr);
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(item);
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->role(), c.role);
        EXPECT_TRUE(heard->state().disabled);
        EXPECT_FALSE(heard->state().focusable);
        scene.item(c.flip)->setEnabled(true);
        scene.settle();
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(item)->state().disabled);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(item)->role(), c.role);
    }
    // The names and the tree around them are Qt Quick's own.
    QAccessibleInterface* primary = QAccessible::queryAccessibleInterface(scene.item("primary"));
    // Walks from the button up to its parent and back down by index. Ending at the same interface
    // shows that the button is still properly placed in the accessible tree.
    EXPECT_EQ(primary->text(QAccessible::Name), "Clear 0 B");
    ASSERT_NE(primary->parent(), nullptr);
    EXPECT_GE(primary->parent()->indexOfChild(primary), 0);
    EXPECT_EQ(primary->parent()->child(primary->parent()->indexOfChild(primary)), primary);
}

TEST(Chips, FilterChipShowsItsStateAndLeavesFlippingItToTheCaller)
{
    // Dark, where the hovered fill differs from the resting one; reduced
    // motion, so the fill changes without animating.
    Theme::instance()->appearance().forceLook(Look::dark);
    Theme::instance()->appearance().forceReduceMotion(true);
    testing::KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Item {
            width: 480; height: 320
            property int clicks: 0
            Row {
                x: 20; y: 20
                spacing: 8
                FilterChip { objectName: "on"; label: "Media"; symbol: "play.rectangle"; isOn: true }
                FilterChip { objectName: "off"; label: "Archives"; isOn: false; onClicked: clicks += 1 }
            }
        }
    )");
    ASSERT_TRUE(scene.loaded());
    QQuickItem* on = scene.item("on");
    QQuickItem* off = scene.item("off");
    Theme* theme = Theme::instance();
    // The colours are compared as packed rgba values, so two colours that are equal to eight bits
    // per channel match even if QColor holds them in different forms.
    EXPECT_EQ(background(on)->property("color").value<QColor>().rgba(), theme->accentWash().rgba());
    EXPECT_EQ(firstText(on)->property("color").value<QColor>().rgba(), theme->accent().rgba());
    EXPECT_EQ(firstText(off)->property("color").value<QColor>().rgba(), theme->textSecondary().rgba());
    EXPECT_EQ(firstText(on)->property("font").value<QFont>().weight(), QFont::DemiBold);
    EXPECT_EQ(firstText(off)->property("font").value<QFont>().weight(), QFont::Medium);
    EXPECT_GT(on->width(), off->width() - 30) << "the symbol adds to the on chip's width";

    hover(scene, off);
    EXPECT_EQ(background(off)->property("color").value<QColor>().rgba(), theme->raisedSurface().rgba());
    // The handler in the scene only counts clicks and leaves `isOn` alone. One click must
    // therefore give a count of 1 with the chip still off.
    QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, centreOf(off));
    scene.settle();
    EXPECT_EQ(scene.root()->property("clicks").toInt(), 1);
    EXPECT_FALSE(off->property("isOn").toBool());
    // The state assistive technology reads stays the caller's, and follows it.
    EXPECT_FALSE(off->property("checked").toBool()) << "a click the caller ignored leaves it off";
    EXPECT_TRUE(on->property("checked").toBool());
    // Plays the part of the caller, which changes `isOn` itself. `checked` has to follow at once,
    // as nothing settles the scene in between.
    off->setProperty("isOn", true);
    EXPECT_TRUE(off->property("checked").toBool());
    off->setProperty("isOn", false);
    leave(scene);
    EXPECT_EQ(background(off)->property("color").value<QColor>().rgba(), theme->surface().rgba());
    Theme::instance()->appearance().forceLook(std::nullopt);
    Theme::instance()->appearance().forceReduceMotion(std::nullopt);
}

TEST(Chips, ThemeColoursInComponentsFollowALookChangeLive)
{
    Theme::instance()->appearance().forceLook(Look::light);
    testing::KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Item {
            width: 100; height: 100
            PanelBackground { anchors.fill: parent }
        }
    )",
                            QSize(100, 100));
    // The same loaded scene is grabbed under both looks, so the second colour can only come from a
    // live update and not from a reload. The point 50, 50 is the middle of the 100 by 100 panel,
    // away from its edges.
    ASSERT_TRUE(scene.loaded());
    EXPECT_EQ(testing::pixelAt(scene.grab(), 50, 50), QColor(255, 255, 255));
    Theme::instance()->appearance().forceLook(Look::dark);
    EXPECT_EQ(testing::pixelAt(scene.grab(), 50, 50), QColor(23, 25, 29));
    Theme::instance()->appearance().forceLook(std::nullopt);
}

} // namespace
} // namespace corvalinth::kit
