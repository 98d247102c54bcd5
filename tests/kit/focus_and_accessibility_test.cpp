// Keyboard focus shows on every focusable kit control, in the order the
// controls stand on screen; grouped views read as one element.
#include "kit/theme/theme.h"
#include "tests/kit/kit_scene.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace corvalinth::kit {
namespace {

// Drives kit controls in a real window by keyboard, mouse and accessibility actions, then compares
// what they report with what they draw. The focus test runs once per look and finds each control's
// ring by its object name, so a control must keep a descendant called "focusRing". The toggle test
// keeps its state in the scene's root and checks that controls only mirror it. The last test reads
// a composed view through its accessibility interface, counting text elements over the whole tree
// below it.
QQuickItem* focusRingOf(QQuickItem* control)
{
    return control->findChild<QQuickItem*>(QStringLiteral("focusRing"));
}

// Counts the element itself as well as its descendants, so a view that reads as one text gives
// exactly 1. Null children are skipped.
int staticTextElements(QAccessibleInterface* iface)
{
    int count = iface->role() == QAccessible::StaticText ? 1 : 0;
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface* child = iface->child(i))
            count += staticTextElements(child);
    return count;
}

// The look is forced on the shared Theme instance, so it outlives a test unless it is released;
// passing nullopt in TearDown keeps it from leaking into the tests that follow.
class FocusRings : public ::testing::TestWithParam<Look> {
protected:
    void SetUp() override { Theme::instance()->appearance().forceLook(GetParam()); }
    void TearDown() override { Theme::instance()->appearance().forceLook(std::nullopt); }
};

// One Tab press per control, from a window where nothing has been focused yet. The order array
// therefore has to match the scene's rows read left to right, top to bottom; a control added to
// the scene needs its place in the array too.
TEST_P(FocusRings, TabWalksTheControlsInScreenOrderAndEachDrawsItsRing)
{
    testing::KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Item {
            width: 480; height: 360
            Column {
                x: 30; y: 30
                spacing: 18
                Row {
                    spacing: 18
                    PrimaryButton { objectName: "primary"; text: "Scan Home Folder" }
                    QuietButton { objectName: "quiet"; text: "Deselect" }
                    IconButton { objectName: "icon"; symbol: "xmark"; help: "Dismiss" }
                }
                Row {
                    spacing: 18
                    BrandLinkButton { objectName: "link"; text: "Open Trash" }
                    FilterChip { objectName: "chip"; label: "Media"; isOn: false }
                    RevealButton { objectName: "reveal"; path: "/tmp/x" }
                }
                Row {
                    spacing: 18
                    TickBox { objectName: "tick"; name: "Select npm cache"; ticked: false }
                    TickBox { objectName: "ticked"; name: "Select Gradle caches"; ticked: true }
                    DangerButton { objectName: "danger"; text: "Delete" }
                }
            }
        }
    )");
    ASSERT_TRUE(scene.loaded());
    scene.window().requestActivate();
    // Items get active focus only in an active window, so the key presses below would prove
    // nothing before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scene.window()));
    // Read after SetUp has forced the look, so the colour compared is the one that look uses.
    const QColor accent = Theme::instance()->accent();

    const char* order[] = {"primary", "quiet", "icon", "link", "chip", "reveal", "tick", "ticked", "danger"};
    for (const char* name : order) {
        SCOPED_TRACE(name);
        QTest::keyClick(&scene.window(), Qt::Key_Tab);
        QQuickItem* control = scene.item(name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->hasActiveFocus());
        QQuickItem* ring = focusRingOf(control);
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->isVisible());
        // The ring is drawn outside the control's left edge, at its middle height.
        const QImage shot = scene.grab();
        // Samples one pixel in from the ring's left edge, halfway down. The next check makes sure
        // that this point lies left of the control, so the colour read there is the ring's and not
        // the control's own.
        const QPointF edge = ring->mapToScene(QPointF(1, ring->height() / 2));
        EXPECT_LT(edge.x(), control->mapToScene(QPointF(0, 0)).x());
        const QColor drawn = testing::pixelAt(shot, int(edge.x()), int(edge.y()));
        // Hue is compared with a tolerance instead of the exact colour, which leaves room for
        // blending at the ring's edge; the alpha check then rules out a ring too faint to see.
        EXPECT_LT(std::abs(drawn.hue() - accent.hue()) % 360, 12) << drawn.name().toStdString();
        EXPECT_GT(drawn.alpha(), 150);
        for (const char* other : order)
            if (QByteArray(other) != name)
                EXPECT_FALSE(focusRingOf(scene.item(other))->isVisible()) << other;
    }

    // A pointer click focuses without the ring.
    QQuickItem* quiet = scene.item("quiet");
    // The loop left focus on the last control, so this click lands on a control that does not hold
    // it.
    QTest::mouseClick(&scene.window(), Qt::LeftButton, {},
                      quiet->mapToScene(QPointF(quiet->width() / 2, quiet->height() / 2)).toPoint());
    scene.settle();
    EXPECT_FALSE(focusRingOf(quiet)->isVisible());
}

// The number of the look becomes the test's suffix, since parameter names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Looks, FocusRings, ::testing::Values(Look::light, Look::dark, Look::highContrastDark),
                         [](const auto& info) { return std::to_string(int(info.param)); });

// Assistive technology's Toggle and Press on a check box or a toggle chip
// ask the owner for the change, as a click does: the owner's state flips,
// the control reads and draws that state, and it still follows the owner.
TEST(ToggleActions, GoThroughTheOwnerLikeAClick)
{
    testing::KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Item {
            width: 480; height: 120
            property bool boxOn: false
            property bool chipOn: false
            Row {
                x: 20; y: 20
                spacing: 18
                TickBox { objectName: "box"; name: "Select npm cache"; ticked: parent.parent.boxOn
                          onClicked: parent.parent.boxOn = !parent.parent.boxOn }
                FilterChip { objectName: "chip"; label: "Media"; isOn: parent.parent.chipOn
                             onClicked: parent.parent.chipOn = !parent.parent.chipOn }
            }
        }
    )");
    ASSERT_TRUE(scene.loaded());
    // Pairs each control's object name with the root property that owns its state.
    struct Control {
        const char* name;
        const char* state;
    } controls[] = {{"box", "boxOn"}, {"chip", "chipOn"}};
    for (const Control& control : controls) {
        SCOPED_TRACE(control.name);
        QQuickItem* item = scene.item(control.name);
        ASSERT_NE(item, nullptr);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
        ASSERT_NE(iface, nullptr);
        ASSERT_NE(iface->actionInterface(), nullptr);
        // Toggle runs twice to cover both directions, on and off again. Press then turns the state
        // on, so it ends true and the reset to false below is a real change.
        const QString steps[] = {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::toggleAction(),
                                 QAccessibleActionInterface::pressAction()};
        bool expected = false;
        for (const QString& action : steps) {
            iface->actionInterface()->doAction(action);
            scene.settle();
            expected = !expected;
            // The owner's property, the control's checked property and the accessibility state
            // must agree after each action.
            EXPECT_EQ(scene.root()->property(control.state).toBool(), expected) << action.toStdString();
            EXPECT_EQ(item->property("checked").toBool(), expected) << action.toStdString();
            EXPECT_EQ(iface->state().checked, expected) << action.toStdString();
        }
        // The owner still decides.
        scene.root()->setProperty(control.state, false);
        scene.settle();
        EXPECT_FALSE(item->property("checked").toBool());
        EXPECT_FALSE(iface->state().checked);
    }
}

TEST(WorkingStateAccessibility, TitlePathProgressAndReadoutAreOneElementBesideStop)
{
    testing::KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Item {
            width: 600; height: 400
            WorkingState {
                objectName: "working"
                anchors.fill: parent
                symbol: "doc.on.doc"; title: "Comparing files"
                path: "/srv/photos/beach.jpg"; fraction: 0.25; stoppable: true
                Stat { value: "1,204"; label: "files"; tint: Theme.textPrimary }
                Stat { value: "3.2 GB"; label: "read"; tint: Theme.textPrimary }
            }
        }
    )");
    ASSERT_TRUE(scene.loaded());
    QAccessibleInterface* working = QAccessible::queryAccessibleInterface(scene.item("working"));
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(working->role(), QAccessible::StaticText);
    // The name joins title, path, progress and readouts with commas. The fraction 0.25 is spoken
    // as 25%, and each Stat as its value followed by its label.
    EXPECT_EQ(working->text(QAccessible::Name),
              "Comparing files, /srv/photos/beach.jpg, 25% done, 1,204 files, 3.2 GB read");
    // Nothing inside reads as a text of its own; Stop is still a button.
    EXPECT_EQ(staticTextElements(working), 1);
    int buttons = 0;
    // Looks at direct children only, so Stop has to sit right below the view in the accessibility
    // tree. Each match adds 1, and a duplicate would fail the check.
    for (int i = 0; i < working->childCount(); ++i)
        buttons +=
            working->child(i)->role() == QAccessible::Button && working->child(i)->text(QAccessible::Name) == "Stop";
    EXPECT_EQ(buttons, 1);

    // Without a fraction or path the element says only what shows.
    QQuickItem* item = scene.item("working");
    item->setProperty("fraction", QVariant());
    item->setProperty("path", QString());
    // Read with no settling in between and through the same interface, so the name has to follow
    // property changes at once.
    EXPECT_EQ(working->text(QAccessible::Name), "Comparing files, 1,204 files, 3.2 GB read");
}

} // namespace
} // namespace corvalinth::kit
