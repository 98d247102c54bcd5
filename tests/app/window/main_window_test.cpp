#include "app/file_links.h"
#include "app/theme_palette.h"
#include "tests/app/window/main_window_fixture.h"

#include "kit/theme/look.h"
#include "kit/theme/theme.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <filesystem>
#include <fstream>

using corvalinth::testing::MainWindowTest;
using corvalinth::testing::waitUntil;
namespace fs = std::filesystem;
using corvalinth::kit::Look;

namespace {
// Drags `urls` onto the detail column and drops them; answers whether the
// window took the drop.
bool dropOn(QQuickWindow* window, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(window->width() - 200, window->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}
} // namespace

TEST_F(MainWindowTest, DroppedFolderIsScannedAndFilesAloneAreRefused)
{
    openWindow();
    const fs::path folder = home() / "Dropped";
    const fs::path second = home() / "Second";
    fs::create_directories(folder / "inner");
    fs::create_directories(second);
    std::ofstream(folder / "inner" / "a.bin") << std::string(40000, 'x');
    const fs::path file = home() / "notes.txt";
    std::ofstream(file) << "x";
    ASSERT_TRUE(waitUntil([this] { return !model().scanState().isScanning(); }));

    // Files only: refused, and nothing starts.
    const auto before = model().scanGeneration();
    EXPECT_FALSE(dropOn(window(), {QUrl::fromLocalFile(QString::fromStdString(file.string()))}));
    EXPECT_EQ(model().scanGeneration(), before);
    EXPECT_FALSE(model().scanState().isScanning());

    // A file, then two folders: the first folder is scanned.
    EXPECT_TRUE(dropOn(window(), {QUrl::fromLocalFile(QString::fromStdString(file.string())),
                                  QUrl::fromLocalFile(QString::fromStdString(folder.string())),
                                  QUrl::fromLocalFile(QString::fromStdString(second.string()))}));
    EXPECT_EQ(model().scanRootPath(), folder.string());
    ASSERT_TRUE(waitUntil([this] { return model().scanState().isDone(); }))
        << model().scanState().kind() << " " << model().scanState().message().toStdString();
    EXPECT_EQ(model().root().path().toStdString(), folder.string());

    // A folder whose name is not UTF-8, dropped as a file manager sends it:
    // the scan's root is its very bytes.
    const std::string latin1 = (home() / "caf\xe9-quokka").string();
    fs::create_directories(latin1);
    EXPECT_TRUE(dropOn(window(), {QUrl(corvalinth::app::fileLinkOf(latin1))}));
    EXPECT_EQ(model().scanRootPath(), latin1);
    ASSERT_TRUE(waitUntil([this] { return model().scanState().isDone(); }));
    EXPECT_EQ(model().root().path().toStdString(), latin1);
}

TEST_F(MainWindowTest, QuitWaitsForARunningRemoval)
{
    openWindow();
    QSignalSpy quitting(&shell(), &corvalinth::app::Shell::quitting);
    // Built when first needed, not at start.
    EXPECT_EQ(named("quitGuard"), nullptr);

    model().disk().setIsEmptyingTrash(true);
    // Quit (what Ctrl+Q and File › Quit run), then the window's close button.
    QMetaObject::invokeMethod(window(), "requestQuit");
    waitUntil([] { return false; }, 100);
    QObject* guard = named("quitGuard");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(quitting.count(), 0);
    EXPECT_TRUE(guard->property("visible").toBool());
    EXPECT_EQ(guard->property("title").toString(), "Removal is still in progress");
    QMetaObject::invokeMethod(guard, "close");
    EXPECT_TRUE(waitUntil([&] { return !guard->property("visible").toBool(); }));

    window()->close();
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(quitting.count(), 0);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_TRUE(guard->property("visible").toBool());

    // The guard is asked afresh: once the removal is over, closing quits.
    QMetaObject::invokeMethod(guard, "close");
    model().disk().setIsEmptyingTrash(false);
    window()->close();
    EXPECT_EQ(quitting.count(), 1);
}

TEST_F(MainWindowTest, StartUpScansTheFolderItWasOpenedWith)
{
    const fs::path folder = home() / "Opened";
    fs::create_directories(folder);
    std::ofstream(folder / "b.bin") << std::string(1000, 'y');
    openWindow(QString::fromStdString(folder.string()));
    EXPECT_EQ(model().scanRootPath(), folder.string());
    ASSERT_TRUE(waitUntil([this] { return model().scanState().isDone(); }));
    EXPECT_EQ(model().root().path().toStdString(), folder.string());
}

// The first pane is made once the window around it is built, in one go: made
// in steps between frames, its grid of tiles could be left unlaid out, with
// tiles zero wide and shorter than their content.
TEST_F(MainWindowTest, TheFirstPaneIsLaidOutOnceTheWindowIsBuilt)
{
    openWindow();
    // The tiles change as the first measurements come in; the grid must
    // follow each change.
    waitUntil([] { return false; }, 1500);
    ASSERT_TRUE(waitUntil([this] { return !QQuickTest::qIsPolishScheduled(window()); }));
    QList<QQuickItem*> items{window()->contentItem()};
    for (qsizetype i = 0; i < items.size(); ++i)
        items.append(items[i]->childItems());
    QList<QQuickItem*> tiles;
    for (QQuickItem* item : items)
        if (item->objectName().startsWith(QLatin1String("tile-")))
            tiles.append(item);
    ASSERT_FALSE(tiles.isEmpty());
    for (QQuickItem* tile : tiles) {
        const std::string name = tile->objectName().toStdString();
        EXPECT_GT(tile->width(), 0) << name;
        EXPECT_NEAR(tile->width(), tiles.first()->width(), 1.0) << name;
        EXPECT_GE(tile->height(), tile->implicitHeight()) << name;
    }
}

// Help tips are drawn by the control style, whose own tip colours (dark text
// on a light ground) would otherwise win over the application palette: in
// the dark look a tip must use the theme's colours, and follow a change of
// look while the window is open.
TEST_F(MainWindowTest, HelpTipsTakeTheThemeColoursInEveryLook)
{
    openWindow();
    QQmlComponent component(&engine());
    component.setData("import QtQuick.Controls\nToolTip { text: \"Measure your home folder\" }", QUrl());
    std::unique_ptr<QObject> tip(component.create());
    ASSERT_TRUE(tip) << component.errorString().toStdString();
    ASSERT_TRUE(QQmlProperty::write(tip.get(), "parent", QVariant::fromValue(window()->contentItem())));
    tip->setProperty("visible", true);
    corvalinth::kit::Theme* theme = corvalinth::kit::Theme::instance();
    for (Look look : {Look::dark, Look::light, Look::highContrastDark}) {
        theme->appearance().forceLook(look);
        QCoreApplication::processEvents();
        auto* palette = qvariant_cast<QObject*>(tip->property("palette"));
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(palette->property("toolTipBase").value<QColor>(), theme->raisedSurface()) << int(look);
        EXPECT_EQ(palette->property("toolTipText").value<QColor>(), theme->textPrimary()) << int(look);
    }
    theme->appearance().forceLook(std::nullopt);
}

// About is the kit's dialog, its panel in the look's colours, and Escape
// closes it. (The settings window's Escape is pressed end to end: the
// offscreen platform does not hand a second window the keyboard.)
TEST_F(MainWindowTest, AboutIsTheKitsDialogAndEscapeClosesIt)
{
    openWindow();
    QObject* loader = named("aboutDialogLoader");
    ASSERT_NE(loader, nullptr);
    loader->setProperty("active", true);
    QObject* about = named("aboutDialog");
    ASSERT_NE(about, nullptr);
    bool kitDialog = false;
    for (const QMetaObject* type = about->metaObject(); type && !kitDialog; type = type->superClass())
        kitDialog = QByteArray(type->className()).startsWith("PanelDialog");
    EXPECT_TRUE(kitDialog) << about->metaObject()->className();

    corvalinth::kit::Theme* theme = corvalinth::kit::Theme::instance();
    QMetaObject::invokeMethod(about, "open");
    ASSERT_TRUE(waitUntil([&] { return about->property("opened").toBool(); }));
    for (Look look : {Look::light, Look::dark}) {
        theme->appearance().forceLook(look);
        QCoreApplication::processEvents();
        auto* panel = qvariant_cast<QObject*>(about->property("background"));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->property("color").value<QColor>(), theme->raisedSurface()) << int(look);
        EXPECT_EQ(panel->property("radius").toReal(), theme->cardRadius()) << int(look);
    }
    theme->appearance().forceLook(std::nullopt);
    auto* close = about->findChild<QQuickItem*>("aboutClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->property("text").toString(), QStringLiteral("Close"));

    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !about->property("visible").toBool(); })) << "Escape closes About";
}

// The sidebar's Trash row answers the left button alone: a middle or right
// click opens no file manager (a handler inside a button makes it take
// every button).
TEST_F(MainWindowTest, OnlyTheLeftButtonOpensTheTrashRow)
{
    openWindow();
    auto* row = qobject_cast<QQuickItem*>(named("sidebarTrash"));
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(waitUntil([&] { return row->isVisible() && row->width() > 0; }));
    const QPoint centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QSignalSpy clicked(row, SIGNAL(clicked()));
    // The pointer over it still lights it and shows the pointing hand.
    QTest::mouseMove(window(), centre);
    EXPECT_TRUE(waitUntil([&] { return row->property("hovered").toBool(); }));
    EXPECT_EQ(window()->cursor().shape(), Qt::PointingHandCursor);
    for (Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        QTest::mousePress(window(), button, {}, centre);
        EXPECT_FALSE(row->property("pressed").toBool()) << "button " << button;
        QTest::mouseRelease(window(), button, {}, centre);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked.count(), 0);
    // The left button presses it (released away from it: nothing is opened here).
    QTest::mousePress(window(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(row->property("pressed").toBool());
    QTest::mouseRelease(window(), Qt::LeftButton, {}, QPoint(window()->width() - 10, 10));
    EXPECT_EQ(clicked.count(), 0);
}

// Every modal dialog shades its window with the look's shadow, not only the
// kit's own: the preview in the main window and the report's failure alert
// in the settings window. The style's veil takes the palette's shadow role,
// a light hairline in the dark look, and would brighten the window instead.
TEST_F(MainWindowTest, ModalDialogsShadeTheirWindowWithTheLooksShadow)
{
    corvalinth::app::followThemeWithPalette(); // the program's palette, as main() sets it
    openWindow();
    const fs::path file = home() / "notes.txt";
    std::ofstream(file) << "first line\n";
    QQmlComponent asker(&engine());
    asker.setData("import QtQml\nimport Corvalinth.Kit\nQtObject { function ask(path) { Preview.show(path) } }", QUrl());
    std::unique_ptr<QObject> ask(asker.create());
    ASSERT_TRUE(ask) << asker.errorString().toStdString();
    QObject* host = named("previewHost");
    ASSERT_NE(host, nullptr);
    named("settingsWindowLoader")->setProperty("active", true);
    auto* settings = qobject_cast<QQuickWindow*>(named("settingsWindow"));
    ASSERT_NE(settings, nullptr);
    settings->show();
    ASSERT_TRUE(waitUntil([&] { return settings->isExposed(); }));
    QObject* failure = settings->findChild<QObject*>("reportFailure");
    ASSERT_NE(failure, nullptr);

    struct Case {
        const char* what;
        QQuickWindow* window;
        std::function<QObject*()> open;
    };
    const Case cases[] = {
        {"the preview", window(),
         [&] {
             QMetaObject::invokeMethod(ask.get(), "ask", Q_ARG(QVariant, QVariant(QByteArray(file.c_str()))));
             waitUntil([&] { return host->property("dialog").value<QObject*>() != nullptr; });
             return host->property("dialog").value<QObject*>();
         }},
        {"the report's failure", settings,
         [&] {
             QMetaObject::invokeMethod(failure, "open");
             return failure;
         }},
    };
    corvalinth::kit::Theme* theme = corvalinth::kit::Theme::instance();
    for (const Case& c : cases)
        for (Look look : {Look::dark, Look::light}) {
            SCOPED_TRACE(std::string(c.what) + (look == Look::dark ? ", dark" : ", light"));
            theme->appearance().forceLook(look);
            waitUntil([] { return false; }, 100);
            // A corner of the window, outside the dialog.
            const QPoint corner(c.window->width() - 8, c.window->height() - 8);
            const QColor before = c.window->grabWindow().pixelColor(corner);
            QObject* dialog = c.open();
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool(); }));
            waitUntil([] { return false; }, 100);
            const QColor after = c.window->grabWindow().pixelColor(corner);
            const QColor shadow = theme->shadow();
            const double shade = shadow.alphaF();
            for (auto [was, is, tint] : {std::tuple{before.red(), after.red(), shadow.red()},
                                         std::tuple{before.green(), after.green(), shadow.green()},
                                         std::tuple{before.blue(), after.blue(), shadow.blue()}})
                EXPECT_NEAR(is, was * (1 - shade) + tint * shade, 3)
                    << before.name().toStdString() << " shaded to " << after.name().toStdString();
            QMetaObject::invokeMethod(dialog, "close");
            ASSERT_TRUE(waitUntil([&] { return !dialog->property("visible").toBool(); }));
        }
    theme->appearance().forceLook(std::nullopt);
}
