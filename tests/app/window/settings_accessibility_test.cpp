// The settings form driven as a screen reader drives it: the Toggle and
// Press actions of its check box and radio buttons change the setting, as a
// click does, and the controls read what is stored.

#include "tests/app/window/main_window_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QQmlComponent>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace corvalinth::testing {
namespace {

// Searches depth-first through the item tree and returns the first button whose text is exactly
// `text`, `from` itself included, or null when there is none. `from` must not be null, as it is
// used at once.
QQuickItem* controlNamed(QQuickItem* from, const QString& text)
{
    if (from->inherits("QQuickAbstractButton") && from->property("text").toString() == text)
        return from;
    for (QQuickItem* child : from->childItems())
        if (QQuickItem* found = controlNamed(child, text))
            return found;
    return nullptr;
}

TEST_F(MainWindowTest, SettingsToggleAndPressActionsChangeTheSettings)
{
    openWindow();
    QQmlComponent component(&engine());
    component.setData("import Corvalinth.App\nGeneralSettings { width: 520 }", QUrl("qrc:/t/General.qml"));
    // `made` stays the owner of the page: setParentItem below only places it in the window's
    // scene. It is destroyed when the test body ends, before the component it came from.
    std::unique_ptr<QObject> made(component.create());
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto* page = qobject_cast<QQuickItem*>(made.get());
    page->setParentItem(window()->contentItem());
    auto& settings = model().settings();
    // Both settings start opposite to what the first action on each should give, so an action that
    // does nothing fails the checks.
    settings.setPreselectSafeJunk(true);
    settings.setWholeDiskByDefault(false);
    // An ASSERT in here leaves only the lambda; the test goes on to its next check. Events are
    // processed after the action so that queued updates reach the controls before they are read.
    const auto act = [](QQuickItem* control, const QString& action) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(iface, nullptr);
        ASSERT_NE(iface->actionInterface(), nullptr);
        iface->actionInterface()->doAction(action);
        QCoreApplication::processEvents();
    };

    QQuickItem* preselect = controlNamed(page, "Pre-select safe developer caches");
    ASSERT_NE(preselect, nullptr);
    act(preselect, QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(settings.preselectSafeJunk());
    EXPECT_FALSE(preselect->property("checked").toBool());
    // Press flips a check box just as Toggle does, so the second action brings the setting back
    // from false to true.
    act(preselect, QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(settings.preselectSafeJunk());
    EXPECT_TRUE(preselect->property("checked").toBool());

    QQuickItem* wholeDisk = controlNamed(page, "Whole disk");
    QQuickItem* home = controlNamed(page, "Home folder");
    ASSERT_NE(wholeDisk, nullptr);
    ASSERT_NE(home, nullptr);
    act(wholeDisk, QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(settings.wholeDiskByDefault());
    EXPECT_TRUE(wholeDisk->property("checked").toBool());
    EXPECT_FALSE(home->property("checked").toBool());
    act(wholeDisk, QAccessibleActionInterface::toggleAction()); // a chosen radio stays chosen
    EXPECT_TRUE(settings.wholeDiskByDefault());
    EXPECT_TRUE(wholeDisk->property("checked").toBool());
    // The two radio buttons exclude each other: choosing one must also clear the other's checked
    // state, not only change the setting.
    act(home, QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(settings.wholeDiskByDefault());
    EXPECT_TRUE(home->property("checked").toBool());
    EXPECT_FALSE(wholeDisk->property("checked").toBool());
}

} // namespace
} // namespace corvalinth::testing
