/*
 * Loads the kit's status views into real windows and checks them by their properties, their
 * visible texts, what a screen reader would hear, and saved screenshots. A test usually sets the
 * theme overrides, builds a scene from a QML snippet, changes properties on its root and lets it
 * settle before it reads anything back. The theme is shared by the whole process, so the fixture
 * clears its overrides after each test.
 */
#include "kit/theme/theme.h"
#include "tests/kit/kit_scene.h"
#include "tests/qt_support/qt_warnings.h"
#include "tests/support/test_home.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using namespace corvalinth;
using corvalinth::testing::KitScene;

namespace {

// Every visible text shown below `item`.
void collectTexts(QQuickItem* item, QStringList& out)
{
    // A hidden item ends the walk, so nothing beneath it is collected.
    if (!item || !item->isVisible())
        return;
    const QVariant text = item->property("text");
    // Controls such as buttons have a text property too, and their label is a text item of its
    // own. Taking text items alone keeps a caption from being listed twice.
    if (text.isValid() && item->inherits("QQuickText"))
        out << text.toString();
    for (QQuickItem* child : item->childItems())
        collectTexts(child, out);
}

QStringList visibleTexts(QQuickItem* root)
{
    QStringList texts;
    collectTexts(root, texts);
    return texts;
}

// Every name a screen reader reaches below `iface`.
void collectNames(QAccessibleInterface* iface, QStringList& out)
{
    // Children can come back null, and an invisible element hides its whole subtree from the
    // reader.
    if (!iface || iface->state().invisible)
        return;
    if (const QString name = iface->text(QAccessible::Name); !name.isEmpty())
        out << name;
    for (int i = 0; i < iface->childCount(); ++i)
        collectNames(iface->child(i), out);
}

// Starts at the window's own accessible element and builds the list anew on each call, so a test
// can poll it while the window changes.
QStringList heardIn(QQuickWindow& window)
{
    QStringList names;
    collectNames(QAccessible::queryAccessibleInterface(&window), names);
    return names;
}

// Where the screenshots of the kit go (the build folder).
QString screenshotFolder()
{
    // The folder is relative to where the test is started. mkpath also succeeds when the folder
    // already exists.
    const QString folder = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

class StatusViewsTest : public corvalinth::testing::TempHomeTest {
protected:
    void TearDown() override
    {
        // Clearing happens here and not at the end of a test body, because a failed ASSERT leaves
        // the body early.
        kit::Theme::instance()->appearance().forceLook(std::nullopt);
        kit::Theme::instance()->appearance().forceReduceMotion(std::nullopt);
        TempHomeTest::TearDown();
    }
};

} // namespace

TEST_F(StatusViewsTest, ReducedMotionKeepsThePulseRingStillAtTheChipsSize)
{
    const char* qml = R"(
import QtQuick
import Corvalinth.Kit
Item { width: 200; height: 200; PeltoMark { symbol: "trash"; tint: Theme.accent; pulsing: true } }
)";
    // Set before the scene is built, so the ring is created with motion already reduced.
    kit::Theme::instance()->appearance().forceReduceMotion(true);
    {
        // The inner scope destroys this scene before motion is turned back on below, so the two
        // scenes do not overlap.
        KitScene still(qml, {200, 200});
        // Standing still can only be shown by waiting: a ring that pulsed would have had time to
        // leave its resting size.
        QTest::qWait(400);
        QQuickItem* ring = still.item("pulseRing");
        ASSERT_NE(ring, nullptr);
        EXPECT_DOUBLE_EQ(ring->width(), 56);
        EXPECT_NEAR(ring->opacity(), 0.45, 1e-6);
    }
    kit::Theme::instance()->appearance().forceReduceMotion(false);
    KitScene moving(qml, {200, 200});
    QTest::qWait(400);
    QQuickItem* ring = moving.item("pulseRing");
    ASSERT_NE(ring, nullptr);
    // How far the ring has grown depends on timing, so the test asks just that it is clearly past
    // its resting 56.
    EXPECT_GT(ring->width(), 60);
}

TEST_F(StatusViewsTest, SelectionBarAppearsWithTheCountAndItsNoun)
{
    const char* qml = R"(
import QtQuick
import Corvalinth.Kit
Item {
    width: 640; height: 120
    property int ticked: 0
    property bool removing: false
    SelectionActionBar { objectName: "bar"; anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
        count: parent.ticked; bytes: 2500000; noun: "copy"; note: ""; busy: parent.removing }
}
)";
    KitScene scene(qml, {640, 120});
    ASSERT_TRUE(scene.loaded());
    QQuickItem* bar = scene.item("bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->property("shown").toBool());
    // The room kept under the content is the same with the bar away, so a
    // tick never slides the bar over the last row.
    const double room = bar->property("reservedHeight").toDouble();
    // Zero would make the later comparison pass without any room being kept.
    EXPECT_GT(room, 0);
    // The bar's count is bound to this root property, so setting it here acts like ticking two
    // rows.
    scene.root()->setProperty("ticked", 2);
    scene.settle();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(visibleTexts(scene.root()).contains(QStringLiteral("2 copies")));
    EXPECT_DOUBLE_EQ(bar->property("reservedHeight").toDouble(), room);

    // While a removal runs the bar's buttons wait.
    const auto buttonsEnabled = [&] {
        // Looks through all items of the bar for buttons with these captions. The type check
        // matters because a button's label carries the same text. isEnabled also takes the parents
        // into account, so disabling the whole bar counts as well.
        QStringList enabled;
        for (QQuickItem* item : bar->findChildren<QQuickItem*>())
            for (const char* text : {"Deselect", "Move to Trash"})
                if (item->inherits("QQuickAbstractButton") && item->property("text").toString() == QLatin1String(text)
                    && item->isEnabled())
                    enabled << QLatin1String(text);
        return enabled;
    };
    // The comparison is ordered, so Deselect must also come before Move to Trash among the bar's
    // children.
    EXPECT_EQ(buttonsEnabled(), (QStringList{"Deselect", "Move to Trash"}));
    scene.root()->setProperty("removing", true);
    scene.settle();
    EXPECT_EQ(buttonsEnabled(), QStringList());
}

// While it shows, the bar holds its room at the bottom of the area it
// floats over, so that a notice there can sit above it; it gives the room
// back when it hides, when its page hides and when it goes.
TEST_F(StatusViewsTest, SelectionBarHoldsItsRoomOnlyWhileItShows)
{
    // heldIn is a function call, which a binding may not be able to follow by itself. Reading
    // BarRoom.revision first ties the binding to that property, so the held room is worked out
    // again whenever the revision changes. The second area has the same size and no bar, which
    // shows that room is held per area.
    const char* qml = R"(
import QtQuick
import Corvalinth.Kit
Item {
    width: 640; height: 400
    property int ticked: 0
    property bool pageShown: true
    property bool barMade: true
    readonly property real heldHere: (BarRoom.revision, BarRoom.heldIn(area))
    readonly property real heldNextDoor: (BarRoom.revision, BarRoom.heldIn(nextDoor))
    Item {
        id: area
        width: 640; height: 200
        Item {
            anchors.fill: parent
            visible: parent.parent.pageShown
            Loader {
                anchors.fill: parent
                active: area.parent.barMade
                sourceComponent: Item {
                    SelectionActionBar { objectName: "bar"; anchors.left: parent.left; anchors.right: parent.right
                        anchors.bottom: parent.bottom; count: area.parent.ticked; bytes: 1; noun: "item"; busy: false }
                }
            }
        }
    }
    Item { id: nextDoor; y: 200; width: 640; height: 200 }
}
)";
    // Each step below is read after a short settle, so motion is reduced to keep a sliding bar
    // from affecting the result.
    kit::Theme::instance()->appearance().forceReduceMotion(true);
    KitScene scene(qml, {640, 400});
    ASSERT_TRUE(scene.loaded());
    QQuickItem* root = scene.root();
    const auto held = [&] { return root->property("heldHere").toDouble(); };
    QQuickItem* bar = scene.item("bar");
    ASSERT_NE(bar, nullptr);
    // Taken once, while the bar exists. The last step unloads the bar, and the pointer must not be
    // used after that.
    const double room = bar->property("reservedHeight").toDouble();
    ASSERT_GT(room, 0);

    struct Step {
        const char* what;
        const char* property;
        QVariant value;
        double held;
    };
    // The steps build on one another in the same scene. "Its page back" expects the room again
    // because three rows are still ticked from two steps earlier, so changing the order changes
    // the expected values.
    const Step steps[] = {
        {"nothing ticked", "ticked", 0, 0},
        {"ticked", "ticked", 3, room},
        {"its page hidden", "pageShown", false, 0},
        {"its page back", "pageShown", true, room},
        {"unticked", "ticked", 0, 0},
        {"ticked again", "ticked", 1, room},
        {"the bar gone", "barMade", false, 0},
    };
    for (const Step& step : steps) {
        root->setProperty(step.property, step.value);
        scene.settle();
        EXPECT_DOUBLE_EQ(held(), step.held) << step.what;
        // Checked after each step, not just at the end, so room that leaks into the neighbouring
        // area for a moment is noticed too.
        EXPECT_DOUBLE_EQ(root->property("heldNextDoor").toDouble(), 0) << step.what << ": only in its own area";
    }
}

TEST_F(StatusViewsTest, GalleryOfStatusViewsInBothLooks)
{
    const char* qml = R"(
import QtQuick
import QtQuick.Layouts
import Corvalinth.Kit
Rectangle {
    width: 1160; height: 780
    color: Theme.windowBackground
    RowLayout {
        anchors.fill: parent; anchors.margins: 20; spacing: 20
        ColumnLayout {
            Layout.preferredWidth: 560; Layout.alignment: Qt.AlignTop; spacing: 14
            RemovalReceipt { Layout.fillWidth: true; success: false; title: "Moved to Trash: 1 of 3 items \u00B7 400.0 MB"
                detail: "Freed when the Trash is emptied."; offersOpenTrash: true
                movedDescription: "Moved to the Trash"; failureDescription: "Stayed where it was"
                failureHeading: "2 items could not be moved:"
                failureLines: ["keep0.jpg \u2014 it changed after comparing", "keep1.jpg \u2014 it changed after comparing"] }
            RemovalProgressBanner { Layout.fillWidth: true; title: "Moving 3 duplicates to the Trash \u00B7 1 of 3"
                path: "/home/u/Pictures/copy of beach.jpg"; done: 1; total: 3 }
            ScanProgressCard { Layout.fillWidth: true; path: "/home/u/Projects/site/node_modules"
                files: "152,340"; measured: "48.2 GB"; rate: "49,141/s"; skipped: "12"
                stalled: ["/mnt/share/slow", "/mnt/nfs/a", "/mnt/nfs/b", "/mnt/nfs/c"] }
            Row { spacing: 16
                BrandLockup {}
                BrandMark { size: 40 }
                BrandMark { size: 40; monochrome: true }
            }
            SizeBar { Layout.fillWidth: true; fraction: 0.37; tint: Theme.accent }
            SplitBar { Layout.fillWidth: true; total: 1000; showsLegend: true
                parts: [{label: "Apps", bytes: 300, color: Theme.blue}, {label: "Cached", bytes: 250, color: Theme.teal},
                        {label: "Wired", bytes: 0, color: Theme.orange}, {label: "Compressed", bytes: 90, color: Theme.purple},
                        {label: "Free", bytes: 60, color: Theme.safe}] }
            RowLayout { spacing: 12
                RevealButton { path: "/tmp/x" }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true; Layout.fillHeight: true; spacing: 10
            WorkingState { Layout.fillWidth: true; Layout.preferredHeight: 330; symbol: "doc.on.doc"; title: "Comparing files"
                path: "/home/u/Pictures/2023/beach.jpg"; fraction: 0.25; stoppable: true
                Stat { value: "1,204"; label: "files"; tint: Theme.textPrimary } }
            EmptyStateView { Layout.fillWidth: true; Layout.fillHeight: true; symbol: "hammer.fill"; title: "No developer caches measured yet"
                message: "Measure to find caches, build output and package stores that tools rebuild on their own."
                actionTitle: "Measure"; secondaryTitle: "Deep Measure" }
        }
    }
    SelectionActionBar { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
        count: 1500; bytes: 3400000000; noun: "item"; note: "3 licence-like files inside"; busy: false }
}
)";
    // Each look gets a scene of its own, with the look and reduced motion forced before it is
    // built. Without motion, the picture does not depend on how far an animation has run.
    for (const auto& [look, name] : {std::pair{kit::Look::light, "light"}, std::pair{kit::Look::dark, "dark"}}) {
        kit::Theme::instance()->appearance().forceLook(look);
        kit::Theme::instance()->appearance().forceReduceMotion(true);
        KitScene scene(qml, {1160, 780});
        ASSERT_TRUE(scene.loaded());
        // Taking the picture is a check in itself: grab() fails the test when a text in the
        // gallery is cut by rounding.
        const QImage shot = scene.grab();
        ASSERT_FALSE(shot.isNull());
        // The names are fixed, for example kit-status-light.png, so a new run replaces the
        // pictures of the last one.
        EXPECT_TRUE(shot.save(screenshotFolder() + QStringLiteral("/kit-status-%1.png").arg(QLatin1String(name))));
    }
}

// Every row's Preview opens the window's one preview, made only when first
// asked for; a second request, from any menu, switches it to the new item.
// Without a host in the window the request says so.
TEST_F(StatusViewsTest, RowMenusOpenTheWindowsOnePreviewMadeOnFirstUse)
{
    // Declared before the scene, so the files are still there for as long as the preview can read
    // them.
    corvalinth::testing::TempFolder folder;
    QStringList files;
    for (const char* name : {"notes.txt", "later.txt"}) {
        files << QString::fromStdString((folder.path() / name).string());
        QFile out(files.back());
        // The file object ends with each pass of the loop, which closes it and writes its content
        // out before the preview reads it.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("first line\n");
    }
    // Two menus share one host, so the test can ask from either. The snippet fires the menu's
    // entry at index 1 directly instead of clicking it, so moving Preview to another place in the
    // menu breaks this test.
    KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Item {
            width: 800; height: 600
            RowActionsMenu { objectName: "menu"; id: menu }
            RowActionsMenu { id: other }
            PreviewHost { objectName: "host" }
            function previewFrom(second, path) {
                const from = second ? other : menu
                from.popupFor(path)
                from.itemAt(1).triggered()
                from.close()
            }
        }
    )",
                   {800, 600});
    ASSERT_TRUE(scene.loaded());
    QObject* host = scene.root()->findChild<QObject*>("host");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->property("dialog").value<QObject*>(), nullptr) << "no dialog before the first preview";
    QMetaObject::invokeMethod(scene.root(), "previewFrom", Q_ARG(QVariant, false), Q_ARG(QVariant, files[0]));
    scene.settle();
    auto* dialog = host->property("dialog").value<QObject*>();
    ASSERT_NE(dialog, nullptr);
    // Opening may take a while, so this polls for up to five seconds and goes on as soon as the
    // dialog reports that it is open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, 5000));
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("notes.txt"));
    QMetaObject::invokeMethod(scene.root(), "previewFrom", Q_ARG(QVariant, true), Q_ARG(QVariant, files[1]));
    scene.settle();
    // The same pointer as before proves that the second menu reused the dialog. Its title alone
    // would not tell a reused dialog from a new one.
    EXPECT_EQ(host->property("dialog").value<QObject*>(), dialog);
    EXPECT_TRUE(dialog->property("opened").toBool());
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("later.txt"));
    // A name that is not UTF-8 reaches the preview as its bytes.
    const QByteArray latin1 = QByteArray::fromStdString((folder.path() / "caf\xe9.txt").string());
    // The single byte E9 is not valid UTF-8. A QString would replace it and name a file that does
    // not exist, so the path is passed as a QByteArray from here to the preview.
    std::ofstream(latin1.toStdString()) << "menu\n";
    QMetaObject::invokeMethod(scene.root(), "previewFrom", Q_ARG(QVariant, true), Q_ARG(QVariant, QVariant(latin1)));
    scene.settle();
    QObject* loader = nullptr;
    // The loader is recognised by having an imageSource property. If several children had one, the
    // last would be used.
    for (QObject* child : dialog->findChildren<QObject*>())
        if (child->metaObject()->indexOfProperty("imageSource") >= 0)
            loader = child;
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->property("path").toByteArray(), latin1);
    // The path arriving is not enough: the kind becomes "text" only if the file could be found
    // under those bytes, and that may take some time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return loader->property("kind").toString() == QLatin1String("text"); }, 5000))
        << loader->property("kind").toString().toStdString();

    KitScene bare(R"(
        import QtQuick
        import Corvalinth.Kit
        Item {
            RowActionsMenu { id: menu }
            function previewFrom(path) {
                menu.popupFor(path)
                menu.itemAt(1).triggered()
                menu.close()
            }
        }
    )");
    ASSERT_TRUE(bare.loaded());
    // Must exist before the request is made, or the warning would come before anything waits for
    // it.
    corvalinth::testing::ExpectedQtWarning unanswered(QStringLiteral("no window holds a PreviewHost"));
    QMetaObject::invokeMethod(bare.root(), "previewFrom", Q_ARG(QVariant, files[0]));
    EXPECT_TRUE(unanswered.seen());
}

// The preview's facts under what it shows, its size and the time it was
// changed, are read by a screen reader as they are shown.
TEST_F(StatusViewsTest, ThePreviewSaysItsItemsSizeAndDate)
{
    corvalinth::testing::TempFolder folder;
    const QByteArray file = QByteArray::fromStdString((folder.path() / "notes.txt").string());
    // Ten characters and a newline make the 11 bytes that the test listens for as "11 B". The
    // stream is a temporary, so the file is closed when this statement ends.
    std::ofstream(file.toStdString()) << "first line\n";
    KitScene scene(R"(
        import QtQuick
        import Corvalinth.Kit
        Item {
            width: 800; height: 600
            PreviewHost {}
            function previewOf(path) { Preview.show(path) }
        }
    )",
                   {800, 600});
    ASSERT_TRUE(scene.loaded());
    scene.window().show();
    QMetaObject::invokeMethod(scene.root(), "previewOf", Q_ARG(QVariant, QVariant(file)));
    // The names are gathered again on each poll, since the facts may appear only after the dialog
    // has opened and the file has been read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return heardIn(scene.window()).contains("11 B"); }, 5000))
        << heardIn(scene.window()).join(" | ").toStdString();
    const QStringList heard = heardIn(scene.window());
    // The time depends on when the test runs, so only the start of the text is compared.
    EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](const QString& name) { return name.startsWith("Modified "); }))
        << heard.join(" | ").toStdString();
}
