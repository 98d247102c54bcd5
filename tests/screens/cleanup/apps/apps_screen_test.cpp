/*
 * Drives the cleanup section's Apps screen as a whole: made-up apps and leftovers go into a real
 * AppModel, the QML screen is loaded in a real window, and the tests act through its
 * AppsScreenState or by mouse and keyboard. They then check that the model, the state's rows and
 * texts, and the drawn items and pixels agree. The usual order is to fill the model, load(), act,
 * settle() and check, because the drawn items follow changes through the event loop. Paths are
 * invented where nothing is moved; tests that really move files first write them in the temporary
 * home.
 */
#include "kit/install_kit.h"
#include "kit/theme/theme.h"
#include "model/app_model.h"
#include "model/background.h"
#include "screens/cleanup/apps/apps_screen_state.h"
#include "storage/trash/trash.h"
#include "tests/support/fixture_tree.h"
#include "tests/qt_support/qml_engine.h"
#include "tests/qt_support/screenshot_folder.h"
#include "tests/support/test_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>
#include "tests/qt_support/cut_texts.h"

namespace corvalinth::screens::cleanup::apps {
namespace {

// Takes the tier from the caller but the consequence text from the program's own rule for the
// category and licences. The tier that rule returns is dropped, so a test can pair a category with
// whichever tier it needs.
SupportItem supportItem(const std::string& path, const std::string& category, std::int64_t size, JunkTier tier,
                        int claimants = 1, std::vector<std::string> licences = {})
{
    SupportItem s;
    s.path = path;
    s.category = category;
    s.size = size;
    s.tier = tier;
    s.claimants = claimants;
    s.licences = std::move(licences);
    s.consequence = SupportItem::tierAndConsequence(category, s.licences).second;
    return s;
}

// Derives the ids and the path from the name: "Sketchbook" gets org.example.Sketchbook.desktop,
// the same key that appKey() makes. Changing `name` afterwards leaves that key as it was.
InstalledApp installed(const std::string& name, const std::string& source, std::int64_t size,
                       std::vector<SupportItem> items)
{
    InstalledApp a;
    a.name = name;
    a.desktopID = "org.example." + name + ".desktop";
    a.bundleID = "org.example." + name;
    a.bundlePath = "/home/u/.local/opt/" + name;
    a.version = "1.4";
    a.bundleSize = size;
    a.supportItems = std::move(items);
    a.source = source;
    // "user" and "appImage" are not in this list, so such apps stay visible while system apps are
    // hidden.
    a.isSystemApp = source == "package" || source == "flatpak" || source == "snap";
    a.lastUsedDays = 3;
    return a;
}

// The path follows from the id alone, whatever the category: "org.gone.Painter" is ticked as
// /home/u/.config/org.gone.Painter.
Leftover leftover(const std::string& id, const std::string& category, std::int64_t size, int days,
                  std::vector<std::string> licences = {})
{
    Leftover l;
    l.bundleID = id;
    l.category = category;
    l.path = "/home/u/.config/" + id;
    l.size = size;
    l.daysSinceTouched = days;
    l.licences = std::move(licences);
    return l;
}

// Gives each test a temporary home, a new model, and its own QML engine and window. The theme is
// one shared instance, so what a test forces on it has to be undone.
class AppsScreen : public testing::TempHomeTest {
protected:
    void SetUp() override
    {
        // The base class goes first, so that whatever the model looks up in the home finds the
        // temporary one.
        TempHomeTest::SetUp();
        model = model::AppModel::make();
        corvalinth::testing::addProgramImportPath(engine);
        kit::installKit(engine);
    }
    void TearDown() override
    {
        // The screen goes while the model and engine it works with still exist. It is null if
        // load() never ran, which delete accepts.
        delete screen;
        // Gives background jobs up to 200 × 10 ms, about 2 seconds, to finish before the model is
        // destroyed; it stops early once none is running.
        for (int i = 0; i < 200 && model::backgroundJobsRunning() > 0; ++i)
            QTest::qWait(10);
        model.reset();
        // The theme outlives the test, so a forced look would carry over into the next one.
        kit::Theme::instance()->appearance().forceLook(std::nullopt);
        // Delivers events that are still queued before the temporary home is taken down.
        QCoreApplication::processEvents();
        TempHomeTest::TearDown();
    }

    // Sets up one app for each case the screen treats differently: one with safe, licensed and
    // shared data, one without data, one from a package and this program itself. The flags only
    // add lists. With false, an earlier leftovers or unclaimed list stays in the model, so a
    // caller who wants it gone must clear it.
    void fill(bool withLeftovers, bool withUnclaimed)
    {
        std::vector<InstalledApp> apps;
        apps.push_back(installed(
            "Sketchbook", "user", 180'000'000,
            {supportItem("/home/u/.cache/Sketchbook", "Caches", 420'000'000, JunkTier::safe),
             supportItem("/home/u/.config/Sketchbook", "Configuration", 2'000'000, JunkTier::review, 1,
                         {"/home/u/.config/Sketchbook/license.key"}),
             supportItem("/home/u/.local/share/shared", "Application Support", 30'000'000, JunkTier::review, 2)}));
        apps.push_back(installed("Terminal Tool", "appImage", 95'000'000, {}));
        apps.push_back(installed("Office Suite", "package", 600'000'000,
                                 {supportItem("/home/u/.cache/office", "Caches", 50'000'000, JunkTier::safe)}));
        InstalledApp self = installed("Corvalinth", "user", 30'000'000,
                                      {supportItem("/home/u/.cache/corvalinth", "Caches", 4'000'000, JunkTier::safe)});
        self.isSelf = true;
        apps.push_back(self);
        model->apps().setInstalled(std::move(apps));
        // The first leftover can be ticked and holds a licence file, the second can't be ticked.
        // Together they make 70 + 9 = 79 MB.
        if (withLeftovers)
            model->apps().setLeftovers(
                {leftover("org.gone.Painter", "Configuration", 70'000'000, 45, {"/x/serial.lic"}),
                 leftover("org.gone.Shared", "Group Container", 9'000'000, 0)});
        if (withUnclaimed) {
            Leftover big = leftover("OldGameSaves", "Application Support", 800'000'000, 400);
            big.isUnclaimed = true;
            model->apps().setUnclaimed({big});
        }
        // Set last, so the measurement counts as done only when the lists are in place.
        model->apps().setState(model::ScanState::done());
    }

    // Overwrites `screen` without freeing it, so a test that loads twice deletes the old one
    // first.
    void load(int width = 1000, int height = 760)
    {
        QQmlComponent component(&engine);
        // The QML is given inline; the URL serves as its base address and as its name in error
        // messages.
        component.setData("import Corvalinth.Cleanup\nAppsScreen {}", QUrl("qrc:/apps_tests/Screen.qml"));
        screen = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(screen, nullptr) << component.errorString().toStdString();
        window.resize(width, height);
        // This makes the window the visual parent, not the owner, which is why the fixture deletes
        // the screen itself.
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(width, height));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The state object is a child of the screen and goes with it, so each load has to look it
        // up anew.
        view = screen->findChild<apps::AppsScreenState*>();
        ASSERT_NE(view, nullptr);
        settle();
    }
    // Runs the event loop for about 60 ms in six rounds, so that a change which queues another one
    // gets through as well. It is a fixed wait, not a condition; longer work such as a removal
    // needs a loop that watches for its result.
    void settle()
    {
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
    // Besides saving the picture this is a check: the test fails if textsCutByRounding reports a
    // text in the window. The second settle() lets icons that came in during the wait be drawn
    // before the grab.
    QImage shot(const QString& name)
    {
        settle();
        QTest::qWait(150); // icons arrive from the loader thread
        settle();
        QImage image = window.grabWindow();
        EXPECT_EQ(testing::textsCutByRounding(window.contentItem()), QStringList()) << name.toStdString();
        image.save(testing::screenshotPath(name));
        return image;
    }
    // The row keys of the applications: desktop ids.
    static QByteArray appKey(const std::string& name)
    {
        return QByteArray::fromStdString("org.example." + name + ".desktop");
    }
    // Reads the state's rows in their order, not the drawn items, so a row that has no item yet is
    // still listed.
    QStringList shownNames() const
    {
        QStringList names;
        for (const auto& row : view->appRows()->rows())
            names << view->appRows()->value(row.key, "name").toString();
        return names;
    }
    // Walks the visual tree depth first and returns the matches in that order, hidden ones
    // included, so callers filter by isVisible() where it matters. It goes by childItems() because
    // a visual child need not be a QObject child. The starting item itself is not compared.
    QList<QQuickItem*> itemsNamed(const QString& name, QQuickItem* from = nullptr) const
    {
        QList<QQuickItem*> out;
        for (QQuickItem* child : (from ? from : screen)->childItems()) {
            if (child->objectName() == name)
                out << child;
            out << itemsNamed(name, child);
        }
        return out;
    }
    // What every picture of the screen shows: the whole window, its
    // background in the look's window colour down the left edge, below the
    // header.
    void expectWholeWindowInItsLook(const QImage& image) const
    {
        // The picture is in device pixels and the window in logical ones: at a ratio of 2, a 1000
        // × 720 window gives 2000 × 1440.
        const qreal scale = window.devicePixelRatio();
        ASSERT_EQ(image.size(), window.size() * scale);
        // The mask removes the alpha byte, so only red, green and blue are compared.
        const QRgb background = kit::Theme::instance()->windowBackground().rgb() & 0xffffff;
        // Samples one point per eighth of the height: in a picture 720 high, rows 90, 180 and so
        // on to 630.
        for (int y = image.height() / 8; y < image.height(); y += image.height() / 8)
            EXPECT_EQ(image.pixel(1, y) & 0xffffff, background) << "left edge at " << y;
    }
    // How many pixels inside `item` have exactly this colour.
    int pixelsOf(const QImage& image, QQuickItem* item, const QColor& colour) const
    {
        const qreal scale = window.devicePixelRatio();
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // Turns logical units into picture pixels. Cutting the result to the picture keeps pixel()
        // within bounds when the item reaches past the window.
        const QRect pixels =
            QRect(int(r.x() * scale), int(r.y() * scale), int(r.width() * scale), int(r.height() * scale))
                .intersected(image.rect());
        int count = 0;
        // QRect's bottom() and right() are the last row and column inside, hence <=. For an empty
        // rectangle they lie before top() and left(), and the count stays 0.
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                count += (image.pixel(x, y) & 0xffffff) == (colour.rgb() & 0xffffff);
        return count;
    }
    // Gives the first match in tree order, or null. A hidden item counts too, so finding one does
    // not mean it is on screen.
    QQuickItem* itemNamed(const QString& name, QQuickItem* from = nullptr) const
    {
        auto all = itemsNamed(name, from);
        return all.isEmpty() ? nullptr : all.first();
    }
    std::unique_ptr<model::AppModel> model;
    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem* screen = nullptr;
    // Not owned: it belongs to `screen` and is invalid once that is deleted, until load() sets it
    // again.
    apps::AppsScreenState* view = nullptr;
};

TEST_F(AppsScreen, TabsFollowWhatTheMeasurementFound)
{
    struct Case {
        bool leftovers;
        bool unclaimed;
        QStringList segments;
    };
    // All four combinations run on one loaded screen, so tabs have to come and go while it is
    // open.
    const Case cases[] = {
        {false, false, {"apps"}},
        {true, false, {"apps", "leftovers"}},
        {true, true, {"apps", "leftovers", "unclaimed"}},
        {false, true, {"apps", "unclaimed"}},
    };
    fill(false, false);
    load();
    for (const auto& c : cases) {
        // fill() does not empty lists; without this, the leftovers of the third case would still
        // be there in the fourth.
        model->apps().setLeftovers({});
        model->apps().setUnclaimed({});
        fill(c.leftovers, c.unclaimed);
        settle();
        QStringList raws;
        for (const QVariant& tab : view->availableTabs())
            raws << tab.toMap().value("raw").toString();
        EXPECT_EQ(raws, c.segments);
        QQuickItem* picker = itemNamed("tabPicker");
        ASSERT_NE(picker, nullptr);
        // With one segment there is nothing to choose, so the picker shows from two on.
        EXPECT_EQ(picker->isVisible(), c.segments.size() >= 2);
    }

    // The stored choice survives its list going away and comes back with it.
    fill(true, false);
    view->setTab("leftovers");
    settle();
    EXPECT_EQ(view->currentTab(), "leftovers");
    EXPECT_TRUE(itemNamed("leftoversCard")->isVisible());
    EXPECT_EQ(view->countLine().toStdString(), "2 found \u00b7 79 MB");
    model->apps().setLeftovers({});
    settle();
    // currentTab() is the tab shown and tab() the stored choice: the first falls back to the apps
    // while the second stays.
    EXPECT_EQ(view->currentTab(), "apps");
    EXPECT_EQ(view->tab(), "leftovers");
    EXPECT_TRUE(itemNamed("appList")->isVisible());
    fill(true, false);
    settle();
    EXPECT_EQ(view->currentTab(), "leftovers");
}

TEST_F(AppsScreen, FilterMatchesNamesIgnoringCaseAndHidesSystemApps)
{
    fill(false, false);
    load();
    EXPECT_EQ(shownNames(), (QStringList{"Sketchbook", "Terminal Tool", "Corvalinth"}));
    EXPECT_EQ(itemNamed("appList")->property("count").toInt(), 3);
    // System apps' bytes are not counted while they are hidden.
    EXPECT_EQ(view->countLine().toStdString(), "3 shown \u00b7 761 MB");

    struct Case {
        QString query;
        bool system;
        QStringList names;
    };
    // "org.example" is part of each app's id but of no name, so its empty result shows that ids
    // are not searched. "office" finds its app only once system apps are shown.
    const Case cases[] = {
        {"sketch", false, {"Sketchbook"}},  {"TOOL", false, {"Terminal Tool"}},
        {"org.example", false, {}},         {"office", false, {}},
        {"office", true, {"Office Suite"}}, {"", true, {"Sketchbook", "Terminal Tool", "Office Suite", "Corvalinth"}},
    };
    for (const auto& c : cases) {
        view->setQuery(c.query);
        view->setShowSystemApps(c.system);
        settle();
        EXPECT_EQ(shownNames(), c.names) << c.query.toStdString();
        EXPECT_EQ(itemNamed("appList")->property("count").toInt(), c.names.size());
    }
}

TEST_F(AppsScreen, UninstallKeepsItsWidthAndTheOwnRowStaysDisabled)
{
    fill(false, false);
    load();
    // Office Suite comes from a package, so its row, needed further down, is missing without this.
    view->setShowSystemApps(true);
    settle();
    QQuickItem* sketch = itemNamed("appRow:Sketchbook");
    ASSERT_NE(sketch, nullptr);
    QQuickItem* slot = itemNamed("uninstallSlot", sketch);
    QQuickItem* button = itemNamed("uninstallButton", sketch);
    ASSERT_TRUE(slot && button);
    // Neither hovered nor open: invisible, but holding its place.
    EXPECT_EQ(button->opacity(), 0.0);
    // The slot takes up the room in the row, not the button, so nothing beside it moves when the
    // button appears.
    EXPECT_GT(slot->width(), 40);
    const qreal widthClosed = slot->width();
    view->enterRow(appKey("Sketchbook"));
    settle();
    EXPECT_EQ(button->opacity(), 1.0);
    EXPECT_EQ(slot->width(), widthClosed);
    // Leaving another row keeps this one highlighted.
    view->leaveRow(appKey("Terminal Tool"));
    // When the pointer changes rows, the new row's enter can come before the old row's leave, so a
    // leave may clear only its own row.
    EXPECT_EQ(view->hovered(), appKey("Sketchbook"));

    // A package-managed app offers no Uninstall at all.
    QQuickItem* office = itemNamed("appRow:Office Suite");
    ASSERT_NE(office, nullptr);
    EXPECT_FALSE(itemNamed("uninstallButton", office)->isVisible());
    // The slot keeps its width without a button too, so the columns line up from row to row.
    EXPECT_EQ(itemNamed("uninstallSlot", office)->width(), widthClosed);

    // This program's own row: dimmed, nothing can be ticked, cleared or uninstalled.
    QQuickItem* self = itemNamed("appRow:Corvalinth");
    ASSERT_NE(self, nullptr);
    EXPECT_DOUBLE_EQ(itemNamed("appHeader", self)->opacity(), 0.55);
    EXPECT_DOUBLE_EQ(itemNamed("appHeader", sketch)->opacity(), 1.0);
    EXPECT_FALSE(itemNamed("uninstallButton", self)->isEnabled());
    // A closed row has no check boxes, so it must be open before they can be looked up.
    view->toggleExpanded(appKey("Corvalinth"));
    settle();
    QQuickItem* check = itemNamed("supportCheck", self);
    ASSERT_NE(check, nullptr);
    // This cache is of the safe tier, which can be ticked in other rows; being the program's own
    // is what blocks it here.
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(itemNamed("clearButton", self)->isEnabled());
    EXPECT_FALSE(itemNamed("uninstallCompletely", self)->isEnabled());
}

TEST_F(AppsScreen, OpeningARowTicksSafeDataAndTheDialogsNameIt)
{
    fill(true, true);
    load();
    // Opening the row is itself what ticks the safe items; the test makes no separate call for it.
    view->toggleExpanded(appKey("Sketchbook"));
    settle();
    // The safe cache is ticked; the shared folder is dimmed and can't be.
    EXPECT_EQ(model->apps().selectedSupportItems(), (std::set<std::string>{"/home/u/.cache/Sketchbook"}));
    QQuickItem* row = itemNamed("appRow:Sketchbook");
    auto checks = itemsNamed("supportCheck", row);
    ASSERT_EQ(checks.size(), 3);
    // The boxes follow the order of the app's support items, so index 2 is the folder with two
    // claimants.
    EXPECT_FALSE(checks[2]->isEnabled());
    EXPECT_EQ(checks[2]->property("text").toString().toStdString(),
              "Include Application Support for Sketchbook, 30 MB");
    EXPECT_TRUE(itemNamed("clearButton", row)->isEnabled());
    // Counts only the ticked cache, 420 of the row's 452 MB.
    EXPECT_EQ(itemNamed("clearButton", row)->property("text").toString().toStdString(), "Clear 420 MB");

    view->requestClear(appKey("Sketchbook"));
    settle();
    EXPECT_EQ(view->clearTitle().toStdString(), "Clear 420 MB of Sketchbook data?");
    EXPECT_EQ(view->clearMessage().toStdString(),
              "1 item. Sketchbook stays installed and keeps its settings. Everything ticked rebuilds on its own."
              "\n\nGoing to the Trash:\n/home/u/.cache/Sketchbook");
    view->dismissClear();
    // Dismissing the dialog must leave the ticks as they were.
    EXPECT_EQ(model->apps().selectedSupportItems().size(), 1u);
    shot("apps-applications-open-light");

    view->requestUninstall(appKey("Sketchbook"));
    // The program's 180 MB, the cache's 420 and the configuration's 2 make 602. Uninstall takes
    // the unticked configuration along, but not the 30 MB folder that two apps claim.
    EXPECT_EQ(view->uninstallButton().toStdString(), "Move 602 MB to Trash");
    view->dismissUninstall();

    // Leftovers: the review-only row can't be ticked and never counts.
    view->setTab("leftovers");
    // Goes straight to the model, past the disabled check box, to show that the state leaves the
    // second path out by itself: one selected and 70 MB, not 79.
    model->apps().setSelectedLeftovers({"/home/u/.config/org.gone.Painter", "/home/u/.config/org.gone.Shared"});
    settle();
    EXPECT_EQ(view->selectionCount(), 1);
    EXPECT_EQ(view->selectionNote().toStdString(), "1 licence-like file inside");
    EXPECT_EQ(view->leftoversTitle().toStdString(), "Move 70 MB of leftovers to the Trash?");
    // Searches within the card, because the unclaimed rows' check boxes have the same object name.
    auto leftoverChecks = itemsNamed("leftoverCheck", itemNamed("leftoversCard"));
    ASSERT_EQ(leftoverChecks.size(), 2);
    EXPECT_TRUE(leftoverChecks[0]->isEnabled());
    EXPECT_FALSE(leftoverChecks[1]->isEnabled());
    view->deselectAll();
    // The set must be wholly empty, so the path that was never counted has to go as well.
    EXPECT_TRUE(model->apps().selectedLeftovers().empty());
}

// Both confirmations that move support data list each path that moves (the
// home as "~"): the ticked ones for Clear, everything for Uninstall,
// never a folder another app claims too.
TEST_F(AppsScreen, TheConfirmationsListEachPathThatMoves)
{
    // The local `home` already hides the fixture's home() in its own initialiser, hence the
    // this->.
    const std::string home = this->home().string();
    std::vector<SupportItem> items;
    for (const char* name : {".config/Code", ".cache/Code", ".local/share/Code", ".config/Code/User/workspaceStorage",
                             ".local/state/Code", ".config/autostart/code.desktop"})
        items.push_back(supportItem(home + "/" + name, "Configuration", 3'000'000, JunkTier::review));
    items.push_back(supportItem(home + "/.config/shared", "Configuration", 3'000'000, JunkTier::review, 2));
    InstalledApp editor = installed("Editor", "user", 1'000'000, items);
    editor.bundlePath = home + "/Apps/editor/editor";
    editor.desktopFile = dataHome().string() + "/applications/org.example.Editor.desktop";
    // The program file is really written, but both dialogs are only opened and dismissed, so
    // nothing is moved.
    testing::writeFile(editor.bundlePath, 1000, 1);
    model->apps().setInstalled({editor});
    model->apps().setState(model::ScanState::done());
    load(1000, 760);

    view->requestUninstall(appKey("Editor"));
    settle();
    const QString message = view->uninstallMessage();
    // The program, the menu entry and six unshared items make eight paths: four are listed and the
    // rest become "and 4 more".
    EXPECT_TRUE(message.contains("\n\nGoing to the Trash:\n~/Apps/editor/editor\n"
                                 "~/.local/share/applications/org.example.Editor.desktop\n~/.config/Code\n"
                                 "~/.cache/Code\nand 4 more\n\n"))
        << message.toStdString();
    // ".local/share" does not contain this word; only the folder with two claimants does.
    EXPECT_FALSE(message.contains("shared"));
    QQuickItem* dialogText = nullptr;
    // Several dialogs can have a text of this name; the visible one belongs to the open dialog.
    // The search starts at the window's content item, since a dialog may be drawn outside the
    // screen's own tree.
    for (QQuickItem* item : itemsNamed("confirmMessage", window.contentItem()))
        if (item->isVisible())
            dialogText = item;
    ASSERT_NE(dialogText, nullptr);
    EXPECT_EQ(dialogText->property("text").toString(), message);
    shot("apps-uninstall-dialog-paths-light");
    view->dismissUninstall();

    // Includes the shared folder, whose box a user could not tick, to show that Clear still leaves
    // it out.
    model->apps().setSelectedSupportItems({home + "/.cache/Code", home + "/.config/shared"});
    view->requestClear(appKey("Editor"));
    settle();
    EXPECT_TRUE(view->clearMessage().endsWith("\n\nGoing to the Trash:\n~/.cache/Code")) << view->clearMessage().toStdString();
    shot("apps-clear-dialog-paths-light");
    view->dismissClear();
}

// An item holding another user's file is never ticked for the user, safe
// or not; the user's own safe item beside it is.
TEST_F(AppsScreen, OpeningARowNeverTicksAnotherUsersItem)
{
    InstalledApp app = installed("Notes", "user", 5000,
                                 {supportItem("/home/u/.cache/notes", "Caches", 9000, JunkTier::safe),
                                  supportItem("/home/u/.cache/notes-bob", "Caches", 9000, JunkTier::safe)});
    // The two items are alike but for path and owner, so the owner alone decides which one is
    // ticked.
    app.supportItems[1].otherOwner = 1001;
    model->apps().setInstalled({app});
    model->apps().setState(model::ScanState::done());
    load();
    view->toggleExpanded(appKey("Notes"));
    settle();
    EXPECT_EQ(model->apps().selectedSupportItems(), (std::set<std::string>{"/home/u/.cache/notes"}));
    // The row's own data has to say the same as the model's selection.
    EXPECT_FALSE(view->supportRows(appKey("Notes"))->value("/home/u/.cache/notes-bob", "checked").toBool());
}

// After an uninstall that leaves the app's program (a release folder, or a
// program another app runs), the receipt says what stayed; the next
// receipt no longer does.
TEST_F(AppsScreen, TheReceiptOfAnUninstallNamesWhatStayed)
{
    const std::string home = this->home().string();
    InstalledApp editor = installed("Editor", "user", 300, {});
    // The menu entry stands in as the app's bundle, so it is the one file to move, while
    // keptProgram names the folder that stays.
    editor.desktopFile = editor.bundlePath = dataHome().string() + "/applications/org.example.Editor.desktop";
    editor.keptBecause = "folder";
    editor.keptProgram = home + "/Apps/editor";
    testing::writeFile(editor.desktopFile, 300, 1);
    // Taken after the file is written, because it has to describe the very file that is moved.
    editor.bundleIdentity = FileIdentity::of(editor.desktopFile);
    model->apps().setInstalled({editor});
    model->apps().setState(model::ScanState::done());
    load();
    view->requestUninstall(appKey("Editor"));
    EXPECT_TRUE(view->uninstallMessage().startsWith(
        "The app's menu entry goes to the Trash. Its folder ~/Apps/editor "
        "stays where it is, with the program and everything else inside. "))
        << view->uninstallMessage().toStdString();
    view->confirmUninstall();
    // The removal runs in the background and gets up to 6000 × 10 ms, one minute. It is over only
    // when there is an outcome and isRemoving() is false.
    for (int i = 0; i < 6000 && !(model->removals().lastOutcome() && !model->isRemoving()); ++i)
        QTest::qWait(10);
    settle();
    // Ends the test after a timeout, since the next line dereferences the outcome.
    ASSERT_TRUE(model->removals().lastOutcome().has_value());
    EXPECT_EQ(model->removals().lastOutcome()->moved, std::vector<std::string>{editor.desktopFile});
    EXPECT_EQ(view->receiptDetail().toStdString(),
              "Freed when the Trash is emptied. Its folder ~/Apps/editor stays where it is, with the program and "
              "everything else inside.");
    QQuickItem* receipt = itemNamed("removalReceipt");
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->property("detail").toString(), view->receiptDetail());
    shot("apps-receipt-kept-folder-light");
    Trash::Outcome other;
    other.moved = {"/home/u/.cache/x"};
    // Put into the model directly, without a second removal, because only the receipt's text is at
    // stake.
    model->removals().setLastOutcome(other);
    EXPECT_EQ(view->receiptDetail().toStdString(), "Freed when the Trash is emptied.");
}

// The three tabs in both looks, each in the look's colours: the open row's
// Clear button and the leftovers' Move button in its accent.
TEST_F(AppsScreen, Screenshots)
{
    fill(true, true);
    // The selection bar slides in; with reduced motion it is in place at once,
    // so a busy machine cannot catch it half way.
    kit::Theme::instance()->appearance().forceReduceMotion(true);
    for (auto look : {kit::Look::light, kit::Look::dark}) {
        kit::Theme::instance()->appearance().forceLook(look);
        const QString suffix = look == kit::Look::dark ? "dark" : "light";
        SCOPED_TRACE(suffix.toStdString());
        // Read after the look is forced, so that it is the accent of that look.
        const QColor accent = kit::Theme::instance()->accent();
        // load() would overwrite the pointer without freeing the old screen. On the first pass it
        // is null and nothing is deleted.
        delete screen;
        screen = nullptr;
        load(1000, 720);
        view->toggleExpanded(appKey("Sketchbook"));
        view->enterRow(appKey("Terminal Tool"));
        QImage image = shot("apps-applications-" + suffix);
        expectWholeWindowInItsLook(image);
        QQuickItem* clear = itemNamed("clearButton", itemNamed("appRow:Sketchbook"));
        ASSERT_NE(clear, nullptr);
        // Only exact matches count, not blended edge pixels, so more than 200 of them means a
        // filled area.
        EXPECT_GT(pixelsOf(image, clear, accent), 200);
        view->setTab("leftovers");
        model->apps().setSelectedLeftovers({"/home/u/.config/org.gone.Painter"});
        image = shot("apps-leftovers-" + suffix);
        expectWholeWindowInItsLook(image);
        EXPECT_GT(pixelsOf(image, screen, accent), 200); // the Move button of the ticked leftover
        // The selection lives in the model, which outlasts the reloaded screen, so it would still
        // be there in the next look.
        model->apps().setSelectedLeftovers({});
        view->setTab("unclaimed");
        expectWholeWindowInItsLook(shot("apps-unclaimed-" + suffix));
        // The next pass looks for the Clear button in the apps list, so it has to start on this
        // tab.
        view->setTab("apps");
    }
    // TearDown undoes the forced look but not the reduced motion, so the test lifts it itself.
    kit::Theme::instance()->appearance().forceReduceMotion(std::nullopt);
    kit::Theme::instance()->appearance().forceLook(kit::Look::light);
    model->apps().setState(model::ScanState::idle());
    expectWholeWindowInItsLook(shot("apps-idle-light"));
    model->apps().setState(model::ScanState::scanning());
    // The values are the current app, the number done, the total and the bytes so far; 3 of 40
    // puts the fraction at 0.075.
    model->apps().setProgress({"Sketchbook", 3, 40, 12'000'000});
    expectWholeWindowInItsLook(shot("apps-measuring-light"));
}

// Every stop of the Tab walk shows the focus ring, on each tab: the rows'
// check boxes and buttons, the section tabs and the filter field.
TEST_F(AppsScreen, EveryTabStopShowsTheFocusRing)
{
    fill(true, true);
    // Keeps animations from being under way while the rings are counted.
    kit::Theme::instance()->appearance().forceReduceMotion(true);
    load(1000, 900);
    view->toggleExpanded(appKey("Sketchbook"));
    // Key presses and activeFocusItem() depend on the window being active, so the walk waits for
    // that.
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Looks through the whole window, so a ring left behind on an earlier stop is counted too.
    const auto shownRings = [&] {
        QList<QQuickItem*> rings;
        for (QQuickItem* ring : itemsNamed("focusRing", window.contentItem()))
            if (ring->isVisible())
                rings << ring;
        return rings;
    };
    // Climbs the visual parents. An item counts as within itself, and a null ancestor gives false.
    const auto within = [](QQuickItem* item, QQuickItem* ancestor) {
        for (QQuickItem* i = item; i; i = i->parentItem())
            if (i == ancestor)
                return true;
        return false;
    };
    for (const char* tab : {"apps", "leftovers", "unclaimed"}) {
        SCOPED_TRACE(tab);
        view->setTab(tab);
        settle();
        QList<QQuickItem*> stops;
        int boxes = 0;
        // 80 is only a ceiling; the walk normally ends when it is back at its first stop.
        for (int step = 0; step < 80; ++step) {
            QTest::keyClick(&window, Qt::Key_Tab);
            settle();
            QQuickItem* focused = window.activeFocusItem();
            // No focus, or focus on the bare content item, is not a stop, so the walk goes on with
            // the next key press.
            if (!focused || focused == window.contentItem())
                continue;
            // Tab goes round in a circle, so meeting the first stop again means the round is
            // complete.
            if (!stops.isEmpty() && focused == stops.first())
                break;
            stops << focused;
            // The bool adds 0 or 1. inherits() also accepts types derived from Qt Quick's check
            // box, such as a styled one.
            boxes += focused->inherits("QQuickCheckBox");
            const std::string what = (focused->property("text").toString() + " ("
                                      + focused->metaObject()->className() + ")").toStdString();
            const auto rings = shownRings();
            EXPECT_EQ(rings.size(), 1) << "focus on " << what;
            if (rings.size() == 1) {
                // A ring may be drawn beside its control instead of inside it, so one under the
                // same parent is accepted.
                EXPECT_TRUE(within(rings.first(), focused) || within(rings.first(), focused->parentItem()))
                    << "the ring shows away from " << what;
            }
        }
        // Without these minimums, a walk that never found a stop would pass with nothing checked.
        EXPECT_GE(stops.size(), 3);
        EXPECT_GE(boxes, 1) << "a check box is among the stops";
    }
    kit::Theme::instance()->appearance().forceReduceMotion(std::nullopt);
}

TEST_F(AppsScreen, MeasuringReadoutAndReceipt)
{
    fill(false, false);
    // fill() ends by setting the state to done, so scanning has to be set after it.
    model->apps().setState(model::ScanState::scanning());
    load();
    // No total yet: no fraction, and only the bytes counted so far.
    model->apps().setProgress({"Sketchbook", 0, 0, 2'000'000});
    // An invalid QVariant says that there is no fraction, as 0 of 0 has none.
    EXPECT_FALSE(view->progressFraction().isValid());
    ASSERT_EQ(view->progressReadout().size(), 1);
    EXPECT_EQ(view->progressReadout()[0].toMap()["label"].toString(), "counted in Sketchbook");
    // Now there is a total but no bytes, so the count is the one entry in the readout, and 1 of 4
    // gives 0.25.
    model->apps().setProgress({"Sketchbook", 1, 4, 0});
    EXPECT_DOUBLE_EQ(view->progressFraction().toDouble(), 0.25);
    ASSERT_EQ(view->progressReadout().size(), 1);
    EXPECT_EQ(view->progressReadout()[0].toMap()["value"].toString(), "1 / 4");

    // A receipt that moved, failed and missed nothing stays in the model unseen.
    model->apps().setState(model::ScanState::done());
    model->removals().setLastOutcome(Trash::Outcome{});
    settle();
    EXPECT_FALSE(view->showsReceipt());
    EXPECT_TRUE(model->removals().lastOutcome().has_value());
    Trash::Outcome failed;
    failed.failed.push_back({"/home/u/.cache/x", "It is running."});
    model->removals().setLastOutcome(failed);
    // Checked without settle(): the state has to follow the model at once. One failure is enough
    // to show the receipt although nothing moved.
    EXPECT_TRUE(view->showsReceipt());
}

// Two entries that run one program (an office suite's Writer and Calc) are
// two rows: opening, clearing or uninstalling one never reaches the other.
TEST_F(AppsScreen, TwoAppsOfOneProgramAreTwoRows)
{
    // Built with the short names so that the ids, and with them appKey(), use those; the displayed
    // names are set afterwards.
    InstalledApp writer = installed(
        "Writer", "user", 1000, {supportItem("/home/u/.config/suite-writer", "Configuration", 4096, JunkTier::review)});
    InstalledApp calc = installed("Calc", "user", 1000,
                                  {supportItem("/home/u/.config/suite-calc", "Configuration", 8192, JunkTier::review)});
    // With one program path for both, rows told apart by path would merge into one.
    writer.bundlePath = calc.bundlePath = "/home/u/suite/program/soffice";
    calc.name = "Suite Calc";
    writer.name = "Suite Writer";
    model->apps().setInstalled({calc, writer});
    model->apps().setState(model::ScanState::done());
    load();
    ASSERT_EQ(view->appRows()->count(), 2);
    view->toggleExpanded(appKey("Writer"));
    settle();
    EXPECT_TRUE(view->appRows()->value(appKey("Writer"), "open").toBool());
    EXPECT_FALSE(view->appRows()->value(appKey("Calc"), "open").toBool());
    // Drawn rows are found by the displayed name, the state's rows by desktop id. No check boxes
    // means that this row stayed closed.
    EXPECT_EQ(itemsNamed("supportCheck", itemNamed("appRow:Suite Calc")).size(), 0);
    EXPECT_EQ(itemsNamed("supportCheck", itemNamed("appRow:Suite Writer")).size(), 1);
    view->requestUninstall(appKey("Writer"));
    EXPECT_EQ(view->uninstallTitle().toStdString(), "Uninstall Suite Writer?");
    view->dismissUninstall();
    // The item is of the review tier, so opening the row did not tick it.
    model->apps().setSelectedSupportItems({"/home/u/.config/suite-writer"});
    view->requestClear(appKey("Writer"));
    // 4096 bytes read as 4.1 KB in units of 1000; with Calc's 8192 added it would say 12.3 KB.
    EXPECT_EQ(view->clearTitle().toStdString(), "Clear 4.1 KB of Suite Writer data?");
    view->dismissClear();
}

// A tick is one change of one row, and the tick, the footer and the Clear
// button always agree, also for an item that measures 0 bytes.
TEST_F(AppsScreen, TicksFooterAndClearButtonAgree)
{
    // Both items are of the review tier, so opening the row ticks neither and the test starts from
    // nothing ticked.
    InstalledApp app = installed("Notes", "user", 5000,
                                 {supportItem("/home/u/.cache/notes-empty", "Caches", 0, JunkTier::review),
                                  supportItem("/home/u/.cache/notes", "Caches", 9000, JunkTier::review)});
    model->apps().setInstalled({app});
    model->apps().setLeftovers(
        {leftover("org.gone.One", "Configuration", 100, 3), leftover("org.gone.Two", "Configuration", 100, 3)});
    model->apps().setState(model::ScanState::done());
    load();
    view->toggleExpanded(appKey("Notes"));
    settle();
    KeyedRowsModel* support = view->supportRows(appKey("Notes"));
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(view->appRows()->value(appKey("Notes"), "footerNote").toString(), "Nothing ticked.");
    // Attached once the row is open and settled, so that only signals caused by the tick are
    // counted.
    QSignalSpy ticks(support, &QAbstractItemModel::dataChanged);
    // Picks the item without bytes on purpose: a footer or button that went by the ticked size
    // would act as if nothing were ticked.
    view->toggleSupportItem("/home/u/.cache/notes-empty");
    settle();
    EXPECT_EQ(ticks.count(), 1);
    EXPECT_TRUE(support->value("/home/u/.cache/notes-empty", "checked").toBool());
    EXPECT_NE(view->appRows()->value(appKey("Notes"), "footerNote").toString(), "Nothing ticked.");
    EXPECT_TRUE(view->appRows()->value(appKey("Notes"), "canClear").toBool());
    QQuickItem* row = itemNamed("appRow:Notes");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(itemNamed("clearButton", row)->isEnabled());
    EXPECT_TRUE(itemsNamed("supportCheck", row).at(0)->property("checked").toBool());

    QSignalSpy leftoverTicks(view->leftoverRows(), &QAbstractItemModel::dataChanged);
    view->toggleLeftover("/home/u/.config/org.gone.Two", false);
    // Read without settle(), so the signal must come within the call, and just once although the
    // list has two rows.
    EXPECT_EQ(leftoverTicks.count(), 1);
    EXPECT_TRUE(view->leftoverRows()->value("/home/u/.config/org.gone.Two", "checked").toBool());
}

// A row whose files keep a second link outside it shows what moving it
// frees, and says why, as Developer Junk's rows do; one sharing none says
// nothing of it.
TEST_F(AppsScreen, RowsSharingTheirFilesSayWhatMovingThemFrees)
{
    // `size` is what moving the item frees, `linkedOutside` what other links keep. 0 with 400,000
    // frees nothing, 100,000 with 300,000 frees only 100 KB, and 5,000 with nothing linked gets no
    // note.
    SupportItem shared = supportItem("/home/u/.config/notes", "Configuration", 0, JunkTier::review);
    shared.linkedOutside = 400'000;
    SupportItem partly = supportItem("/home/u/.cache/notes", "Caches", 100'000, JunkTier::safe);
    partly.linkedOutside = 300'000;
    SupportItem own = supportItem("/home/u/.local/state/notes", "State", 5'000, JunkTier::review);
    model->apps().setInstalled({installed("Notes", "user", 5000, {shared, partly, own})});
    Leftover linked = leftover("org.gone.Linked", "Configuration", 0, 3);
    linked.linkedOutside = 2'000'000;
    model->apps().setLeftovers({linked, leftover("org.gone.Own", "Configuration", 2'000'000, 3)});
    model->apps().setState(model::ScanState::done());
    load();
    view->toggleExpanded(appKey("Notes"));
    settle();
    KeyedRowsModel* support = view->supportRows(appKey("Notes"));
    ASSERT_NE(support, nullptr);
    // `role` names the text that carries the note: the consequence for support items, the age for
    // leftovers.
    const struct {
        KeyedRowsModel* rows;
        const char* path;
        const char* role;
        const char* note; // none: no note
    } cases[] = {
        {support, "/home/u/.config/notes", "consequence",
         "shares its files with another folder, so moving it frees nothing"},
        {support, "/home/u/.cache/notes", "consequence",
         "shares its files with another folder, so moving it frees only 100 KB"},
        {support, "/home/u/.local/state/notes", "consequence", nullptr},
        {view->leftoverRows(), "/home/u/.config/org.gone.Linked", "age",
         "shares its files with another folder, so moving it frees nothing"},
        {view->leftoverRows(), "/home/u/.config/org.gone.Own", "age", nullptr},
    };
    for (const auto& c : cases) {
        const QString text = c.rows->value(c.path, c.role).toString();
        // The note follows the row's usual text, so only the end is compared.
        if (c.note)
            EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.note))) << c.path << ": " << text.toStdString();
        else
            EXPECT_FALSE(text.contains(QStringLiteral("shares its files"))) << c.path << ": " << text.toStdString();
    }
    // The size shown is what moving frees, not the 400 KB that are linked elsewhere.
    EXPECT_EQ(support->value("/home/u/.config/notes", "size").toDouble(), 0.0);
}

// A long leftover name gives way in its middle; its category, size and
// reveal button stay in place, at the narrow window width.
TEST_F(AppsScreen, ALongLeftoverNameKeepsEveryControlInPlace)
{
    fill(false, false);
    // 12 + 180 + 5 = 197 characters, too many for a window 940 wide, so the name has to be
    // shortened.
    const std::string longID = "org.example." + std::string(180, 'x') + ".Tail";
    model->apps().setLeftovers({leftover(longID, "Configuration", 70'000'000, 45)});
    load(940, 620);
    view->setTab("leftovers");
    settle();
    QQuickItem* card = itemNamed("leftoversCard");
    ASSERT_NE(card, nullptr);
    QQuickItem* name = itemNamed("leftoverName", card);
    QQuickItem* category = itemNamed("leftoverCategory", card);
    QQuickItem* size = itemNamed("leftoverSize", card);
    QQuickItem* reveal = itemNamed("leftoverReveal", card);
    ASSERT_TRUE(name && category && size && reveal);
    // Measures from the card's left edge, so items at different depths of the tree can be
    // compared.
    auto left = [&](QQuickItem* i) { return i->mapToItem(card, QPointF(0, 0)).x(); };
    auto right = [&](QQuickItem* i) { return left(i) + i->width(); };
    // Makes sure that the name really was too long; otherwise the positions below would prove
    // little.
    EXPECT_TRUE(name->property("truncated").toBool());
    // Each right edge may at most touch the next left edge, which puts name, category, size and
    // button in this order, without overlap, inside the card.
    EXPECT_LE(right(name), left(category));
    EXPECT_LE(right(category), left(size));
    EXPECT_LE(right(size), left(reveal));
    EXPECT_LE(right(reveal), card->width());
    // A category squeezed to no width would pass the edge checks as well.
    EXPECT_GT(category->width(), 0);
    for (auto look : {kit::Look::light, kit::Look::dark}) {
        kit::Theme::instance()->appearance().forceLook(look);
        const QString suffix = look == kit::Look::dark ? "dark" : "light";
        view->setTab("leftovers");
        shot("apps-leftovers-long-name-940-" + suffix);
        view->setTab("apps");
        // The same screen serves both looks, so a plain toggle on the second pass would close the
        // row again.
        if (!view->isExpanded(appKey("Sketchbook")))
            view->toggleExpanded(appKey("Sketchbook"));
        shot("apps-applications-940-" + suffix);
    }
}

// Names that are not valid UTF-8, hold a newline or start with "-": each
// row's tick on the screen hands back its key, and its folder moves to the
// Trash.
TEST_F(AppsScreen, LeftoversAndUnclaimedFoldersWithAnyNameAreTickedAndMoved)
{
    namespace fs = std::filesystem;
    // The byte E9 followed by "-" is not valid UTF-8. Names and paths stay std::string here, so
    // the test's own copies keep each byte.
    const std::vector<std::string> names = {"caf\xe9-leftover", "two\nlines", "-starts-with-dash"};
    std::vector<Leftover> leftovers;
    std::vector<Leftover> unclaimed;
    std::vector<std::string> paths;
    for (const auto& name : names) {
        // Each name is used twice, under the config home and under the data home, which makes six
        // folders, three for each tab.
        for (bool isUnclaimed : {false, true}) {
            const fs::path folder = (isUnclaimed ? dataHome() : configHome()) / name;
            testing::writeFile(folder / "data", 5000, 1);
            Leftover l;
            l.path = folder.string();
            l.bundleID = name;
            l.category = isUnclaimed ? "Application Support" : "Configuration";
            l.isUnclaimed = isUnclaimed;
            // Size and identity are measured from the folder just written, so the entry describes
            // what is on disk when it is moved.
            auto m = Trash::measureItem(l.path, true, {}, {});
            l.size = m.bytes;
            l.identity = m.identity;
            (isUnclaimed ? unclaimed : leftovers).push_back(l);
            paths.push_back(l.path);
        }
    }
    model->apps().setLeftovers(leftovers);
    model->apps().setUnclaimed(unclaimed);
    model->apps().setState(model::ScanState::done());
    load();
    for (bool isUnclaimed : {false, true}) {
        KeyedRowsModel* rows = isUnclaimed ? view->unclaimedRows() : view->leftoverRows();
        ASSERT_EQ(rows->count(), 3);
        view->setTab(isUnclaimed ? "unclaimed" : "leftovers");
        settle();
        QList<QQuickItem*> boxes;
        // Both lists use this object name, so only the boxes of the tab on show are taken.
        for (QQuickItem* box : itemsNamed("leftoverCheck"))
            if (box->isVisible())
                boxes << box;
        ASSERT_EQ(boxes.size(), 3);
        for (QQuickItem* box : boxes) {
            // Real clicks instead of calls to the state, so the key makes the whole way from the
            // row through QML and back, where an odd byte could get lost.
            const QPointF centre = box->mapToScene(QPointF(box->width() / 2, box->height() / 2));
            QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
            settle();
        }
        const auto& selected = isUnclaimed ? model->apps().selectedUnclaimed() : model->apps().selectedLeftovers();
        EXPECT_EQ(selected.size(), 3u);
        // Looks for the original bytes, so a key changed on its way through the screen is not
        // found.
        for (const auto& l : isUnclaimed ? unclaimed : leftovers)
            EXPECT_TRUE(selected.count(l.path)) << l.path;
        if (isUnclaimed)
            view->confirmUnclaimed();
        else
            view->confirmLeftovers();
        // Waits up to 30 seconds for an outcome with no removal running; a timeout ends the test
        // before the outcome is dereferenced.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isRemoving() && model->removals().lastOutcome(); }, 30000));
        EXPECT_EQ(model->removals().lastOutcome()->moved.size(), 3u);
        // Without this, the second pass could take the first one's outcome for its own and stop
        // waiting too early.
        model->removals().setLastOutcome(std::nullopt);
    }
    // An outside tool reads the Trash, which shows that the folders arrived there and did not just
    // vanish.
    const std::string listed = testing::runCommand("trash-list 2>/dev/null");
    for (const auto& path : paths) {
        EXPECT_FALSE(fs::exists(path)) << path;
        // trash-list shows invalid bytes as U+FFFD.
        const std::string shown = QString::fromUtf8(path.data(), qsizetype(path.size())).toStdString();
        // `shown` went through fromUtf8, which also puts U+FFFD in place of the bad byte, so the
        // two texts can match.
        EXPECT_NE(listed.find(shown), std::string::npos) << path;
    }
    // Moved folders have to leave the lists without a new measurement.
    EXPECT_EQ(view->leftoverRows()->count(), 0);
    EXPECT_EQ(view->unclaimedRows()->count(), 0);
}

// The split bar draws the app and its data in their own fixed colours.
TEST_F(AppsScreen, SplitBarShowsTheAppAndItsDataInTheirOwnColours)
{
    // Program and data are 1 MB each, so the two parts meet in the middle: a quarter along lies in
    // the app, three quarters along in its data.
    InstalledApp app =
        installed("Half", "user", 1'000'000, {supportItem("/home/u/.cache/half", "Caches", 1'000'000, JunkTier::safe)});
    model->apps().setInstalled({app});
    model->apps().setState(model::ScanState::done());
    for (auto look : {kit::Look::light, kit::Look::dark}) {
        kit::Theme::instance()->appearance().forceLook(look);
        delete screen;
        screen = nullptr;
        load(940, 620);
        QQuickItem* bar = itemNamed("appSplitBar", itemNamed("appRow:Half"));
        ASSERT_NE(bar, nullptr);
        const QImage image = shot(look == kit::Look::dark ? "apps-split-bar-dark" : "apps-split-bar-light");
        // Taken from the picture itself, so the sampled points are right at any pixel ratio.
        const qreal scale = image.width() / qreal(window.width());
        auto colourAt = [&](qreal fraction) {
            const QPointF at = bar->mapToScene(QPointF(bar->width() * fraction, 2.5));
            return image.pixelColor(int(at.x() * scale), int(at.y() * scale)).rgb() & 0xffffff;
        };
        // The same two values are expected in both passes, since these colours must not follow the
        // look as the accent does.
        EXPECT_EQ(colourAt(0.25), QColor(107, 118, 132).rgb() & 0xffffff);
        EXPECT_EQ(colourAt(0.75), QColor(166, 139, 250).rgb() & 0xffffff);
    }
}

} // namespace
} // namespace corvalinth::screens::cleanup::apps
