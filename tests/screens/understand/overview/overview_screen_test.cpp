// The overview's real QML, offscreen, on a real model in a temporary home:
// what it shows before and after things are measured, its two layouts, the
// ring's colours, the Empty Trash question, and screenshots of both looks.

#include "cleanup/junk/dev_junk_scanner.h"
#include "kit/theme/theme.h"
#include "model/app_model.h"
#include "model/scan_run.h"
#include "model/settings_store.h"
#include "screens/understand/overview/disk_ring.h"
#include "screens/understand/overview/overview_state.h"
#include "tests/model/model_test_support.h"
#include "tests/qt_support/qml_engine.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/gate.h"
#include "tests/support/tree_builder.h"

#include <QAccessible>
#include <QDateTime>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include "tests/qt_support/cut_texts.h"

namespace corvalinth::screens::understand::overview {
namespace {

namespace fs = std::filesystem;
using testing::waitUntil;

// A decimal gigabyte, not 2^30 bytes. The page's figures are checked in the same unit: 9 * GB and
// 4 * GB in one folder must read "13 GB".
constexpr std::int64_t GB = 1'000'000'000;

// The model comes from the base fixture and can be filled before or after load(), since the page
// follows it. What load() sets, screen and state, is null until then, so text(), shows(), tile()
// and shot() belong after it.
class OverviewScreenTest : public testing::ModelTest {
protected:
    void TearDown() override
    {
        // The screen has no owner but this fixture: setParentItem() places it in the window's
        // scene without taking ownership. It goes first, while the engine, the window and the
        // model it reads are still there.
        delete screen;
        screen = nullptr;
        // The theme is one instance for the whole process, so a look forced by a test would carry
        // over into the next one. The nullopt drops the force, and the events this queues run
        // before the base fixture tears down.
        kit::Theme::instance()->appearance().forceLook(std::nullopt);
        QCoreApplication::processEvents();
        testing::ModelTest::TearDown();
    }

    // Builds the page, puts it in the window and finds its state object. The ASSERT macros return
    // from the function they stand in, which is why this one returns void; a failure here ends
    // load() and is reported against the calling test.
    void load(QSize size = {1160, 900})
    {
        testing::addProgramImportPath(engine);
        QQmlComponent component(&engine);
        // The source is given inline, and the URL merely serves as its base address and its name
        // in error messages. The import resolves through the path added to the engine just before,
        // so that call has to come first.
        component.setData("import Corvalinth.Understand\nOverviewScreen {}", QUrl("qrc:/overview_tests/Screen.qml"));
        screen = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(screen, nullptr) << component.errorString().toStdString();
        // Without a visual parent the item belongs to no scene and would be neither laid out in
        // the window nor drawn by it.
        screen->setParentItem(window.contentItem());
        resize(size);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
        // Looked up by type among the screen's QObject descendants. The state therefore lives
        // exactly as long as the screen, and this pointer must not be used once the screen is
        // deleted.
        state = screen->findChild<OverviewState*>();
        ASSERT_NE(state, nullptr);
    }
    // The item is not anchored to the window, so both get the size: the window for what is grabbed
    // and clicked, the screen for the layout under test.
    void resize(QSize size)
    {
        window.resize(size);
        screen->setSize(size);
        settle();
    }
    // Gives queued work time to run in several short rounds, because one change can queue the
    // next: a signal updates a binding, which asks for a new layout. It waits about 25 ms and
    // checks no condition, so background work needs waitUntil() first.
    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }
    // Searches the visual tree through childItems(), which also reaches items made by repeaters
    // whatever their QObject parent is. The walk takes from the end of the list, so of two
    // siblings with the same name the later one is found. The result is null when no item has the
    // name.
    QQuickItem* named(const QString& name) const
    {
        QList<QQuickItem*> pending{screen};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeLast();
            if (item->objectName() == name)
                return item;
            pending.append(item->childItems());
        }
        return nullptr;
    }
    // A missing item is recorded as a failure and read as an empty string, so the test goes on to
    // report its other expectations instead of crashing on a null pointer.
    QString text(const QString& name) const
    {
        QQuickItem* item = named(name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item ? item->property("text").toString() : QString();
    }
    // What the ring's centre shows, as one sentence: the free figure, its
    // caption and the quiet note under them, whose "25 GB reserved" is said
    // in full ("… reserved for the system"). This machine's disk may keep
    // blocks for the system or not.
    QString centreSaid() const
    {
        QString said = text("ringFreeFigure") + " " + text("ringFreeCaption");
        // The note counts when it is visible on the page, not merely when the state has a text for
        // it. With the note hidden the sentence ends after the caption.
        const QString note = shows("ringNote") ? state->ringNote() : QString();
        if (note.endsWith(" reserved"))
            said += ", " + note + " for the system";
        else if (!note.isEmpty())
            said += ", " + note;
        return said;
    }
    // isVisible() is the effective visibility, so an item inside a hidden parent counts as not
    // shown. So does a name that is not found: EXPECT_FALSE(shows(...)) also passes for a misspelt
    // name, which makes a matching EXPECT_TRUE in some other state of the page worth having.
    bool shows(const QString& name) const
    {
        QQuickItem* item = named(name);
        return item && item->isVisible();
    }
    // Besides saving the picture this checks the whole window for texts cut by rounding, so every
    // call is a test of its own, at whatever size and look are set at that moment.
    QImage shot(const QString& name)
    {
        settle();
        QImage image = window.grabWindow();
        EXPECT_EQ(corvalinth::testing::textsCutByRounding(window.contentItem()), QStringList()) << name.toStdString();
        // The folder is relative to the working directory of the test run. mkpath() also succeeds
        // when the folder is already there.
        QDir().mkpath("screenshots");
        image.save("screenshots/" + name + ".png");
        return image;
    }
    // Every look and size of the page, saved as overview-<what>-<size>-<look>.
    void shootAll(const QString& what)
    {
        auto& appearance = kit::Theme::instance()->appearance();
        for (auto [look, lookName] : {std::pair{kit::Look::light, "light"}, std::pair{kit::Look::dark, "dark"}}) {
            appearance.forceLook(look);
            for (auto [size, sizeName] :
                 {std::pair{QSize(1160, 1000), "wide"}, std::pair{QSize(760, 1400), "narrow"}}) {
                resize(size);
                const QImage image = shot(QString("overview-%1-%2-%3").arg(what, sizeName, lookName));
                EXPECT_FALSE(image.isNull());
            }
        }
        // Leaves the light look and the default size of load(), so a test can go on after the
        // pictures with the wide layout it started from.
        appearance.forceLook(kit::Look::light);
        resize({1160, 900});
    }
    // The measurement answers later, so the total is polled until it is above 0. Tests that
    // compare disk figures call this before they load the page.
    void refreshDiskFacts()
    {
        model->disk().refresh();
        ASSERT_TRUE(waitUntil([&] { return model->disk().volume().total() > 0; }));
        settle();
    }

    // A home with a few big folders and files, measured into a tree.
    void loadHomeTree()
    {
        const std::string home = QDir::homePath().toStdString();
        // Under the root this gives Videos with 13 GB, Downloads with 6 GB, Pictures with 1.5 GB,
        // backup.tar with 1.2 GB, Music with 0.9 GB, notes.txt with 40 KB and the folder Empty
        // with nothing. Tests rely on these totals and on their order.
        testing::TreeBuilder b(home);
        b.file("Videos/Holiday.mkv", 9 * GB);
        b.file("Videos/Wedding.mp4", 4 * GB);
        b.file("Downloads/debian.iso", 3'900'000'000);
        b.file("Downloads/photos.zip", 2'100'000'000);
        b.file("Pictures/2024/a.jpg", 1'500'000'000);
        b.file("backup.tar", 1'200'000'000);
        b.file("Music/a.flac", 900'000'000);
        b.file("notes.txt", 40'000);
        b.folder("Empty");
        tree = b.finish();
        // Largest first: tests pick children by position, so index 0 has to be Videos and index 1
        // Downloads.
        b.root()->sortChildrenBySize();
        model->setScanRootPath(home);
        model->setRoot(model::NodeRef(tree, b.root()));
        model->setScanState(model::ScanState::done());
        // A bare pointer that is still used after the builder is gone. The fixture holds the tree
        // beside it, so the two have to be set together and come from the same builder.
        rootNode = b.root();
    }
    // A file in the home Trash, as the desktop's trash writes it.
    void trashFile(const std::string& name, std::uint64_t bytes)
    {
        // The trash keeps a deleted file in two halves, the data under files and a record of the
        // same name plus ".trashinfo" under info. Both are written here, and the model learns of
        // them when the Trash is measured again.
        const fs::path trash = dataHome() / "Trash";
        testing::writeFile(trash / "files" / name, bytes, 5);
        fs::create_directories(trash / "info");
        std::ofstream(trash / "info" / (name + ".trashinfo"))
            << "[Trash Info]\nPath=" << (home() / name).string() << "\nDeletionDate=2026-12-01T10:00:00\n";
    }
    // Waits for a count above 0, so at least one trashFile() call has to come before it. On an
    // empty Trash the wait would run into its time limit and fail.
    void measureTrash()
    {
        model->disk().refreshTrash();
        ASSERT_TRUE(waitUntil([&] { return model->disk().trash().items > 0; }));
        settle();
    }
    // Caches in catalogue places, measured for real.
    void measureCaches()
    {
        // Real files of a few megabytes, 2 + 3 + 1, since this measurement reads the disk, unlike
        // the tree of loadHomeTree(), whose gigabytes are just numbers.
        testing::writeFile(home() / ".android/cache/sdk.bin", 2'000'000, 1);
        testing::writeFile(cacheHome() / "pip/http/wheel", 3'000'000, 4);
        testing::writeFile(cacheHome() / "thumbnails/large/a.png", 1'000'000, 2);
        model->measureJunk(true);
        ASSERT_TRUE(waitUntil([&] { return model->junk().state().isDone(); }));
        settle();
    }
    // Recent files as a restored scan holds them, and growth since the last scan.
    void setChanges(int folders, int files)
    {
        // One reading of the clock serves all times below, so their distances are exact and the
        // texts made from them, such as "2 days ago", do not depend on how long the setup takes.
        const std::int64_t now = QDateTime::currentSecsSinceEpoch();
        const std::string home = QDir::homePath().toStdString();
        model->history().setRestoredArrivalCutoffs(ArrivalCutoffs::at(static_cast<double>(now)));
        std::vector<ArrivalListing> listings;
        // File i is 400 - 10 * i MB large and i + 1 hours old: clip0 has 400 MB and is one hour
        // old, clip9 has 310 MB and is ten hours old. Being largest and being newest give the same
        // order, and ten files all lie within one day.
        for (int i = 0; i < files; ++i)
            listings.push_back({"clip" + std::to_string(i) + ".mp4", home + "/Videos/clip" + std::to_string(i) + ".mp4",
                                (400 - i * 10) * 1'000'000LL,
                                std::chrono::sys_seconds(std::chrono::seconds(now - 3600 * (i + 1)))});
        model->history().setRestoredArrivalFiles(listings);
        Arrivals totals;
        // Day, week and month get the same totals, so what the section shows does not hang on
        // which window is chosen.
        totals.dayBytes = totals.weekBytes = totals.monthBytes = 3 * GB;
        totals.dayCount = totals.weekCount = totals.monthCount = files;
        // Makes the note about files without a usable creation date appear, with the number 2 in
        // it.
        totals.undated = 2;
        model->history().setArrivalTotals(totals);
        std::vector<ArrivalRollup::Entry> rollup;
        for (int i = 0; i < folders; ++i)
            rollup.push_back(
                {home + "/Folder" + std::to_string(i), "Folder" + std::to_string(i), (900 - i) * 1'000'000LL, 3});
        model->history().setArrivalFolders(rollup);
        model->history().setArrivalsAsOf(QDateTime::fromSecsSinceEpoch(now - 2 * 86'400));
        // Two kinds of growth: Videos has a known change of 120 MB, while Downloads carries the
        // marker for an unknown earlier size, which the page words as "previously under 50 MB or
        // new".
        model->history().setGrowth({{home + "/Videos", "Videos", 120'000'000, 13 * GB, true},
                                    {home + "/Downloads", "Downloads", GrowthEntry::kUnknownPrevious, 6 * GB, false}});
        model->history().setGrowthSince(QDateTime::fromSecsSinceEpoch(now - 7 * 86'400));
        settle();
    }
    // Finds a tile by its id, not its place in the row. An unknown id gives an empty map whose
    // values read as empty strings, so a comparison with a real text fails and nothing crashes.
    QVariantMap tile(const QString& id) const
    {
        for (const QVariant& t : state->tiles()->rows())
            if (t.toMap().value("id").toString() == id)
                return t.toMap();
        return {};
    }

    // Members are destroyed in reverse order, so the window goes before the engine. The screen,
    // made by this engine and shown in this window, is already gone by then, deleted in
    // TearDown().
    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem* screen = nullptr;
    OverviewState* state = nullptr;
    std::shared_ptr<FileTree> tree;
    FileNode* rootNode = nullptr;
};

// A volume that has not answered yet (a sleeping disk, a stalled network
// home) is no full disk: the card shows "—", not the short-of-room red, and
// no headroom tooltip until the measurement comes.
TEST_F(OverviewScreenTest, DiskCardWaitsForTheVolumeToAnswer)
{
    // Shared, because the hook runs on behalf of a measurement that can still be waiting when this
    // function is left. The copy in the lambda keeps the gate alive for it.
    auto gate = std::make_shared<testing::Gate>();
    model::DiskInfoTesting::setMeasureHook([gate](const std::string&) { gate->wait(); });
    // Cleans up on every way out of the test, including the early return of a failed ASSERT. The
    // gate opens first so that no measurement stays stuck, then the hook goes so that later tests
    // measure normally.
    struct Unhook {
        std::shared_ptr<testing::Gate> gate;
        ~Unhook()
        {
            gate->release();
            model::DiskInfoTesting::setMeasureHook({});
        }
    } unhook{gate};
    trashFile("old-movie.mkv", 47'000'000); // measured while the volume's answer waits
    // The fixture's own model was made before the hook was set, so a new one takes its place. The
    // order matters: hook first, then the model whose first measurement is to be held.
    model = model::AppModel::make(); // its first measurement waits at the gate
    // Goes on once a measurement is really held at the gate. Without this the page could be
    // checked before the measurement had even started, and the test would prove less than it says.
    ASSERT_TRUE(waitUntil([&] { return gate->waiting.load() >= 1; }));
    model->disk().refreshTrash();
    ASSERT_TRUE(waitUntil([&] { return model->disk().trash().items > 0; }));
    load();
    const auto& theme = *kit::Theme::instance();
    QQuickItem* figure = named("ringFreeFigure");
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->property("text").toString(), QString::fromUtf8("\u2014"));
    // An unknown volume has no free space to report, and treating that as 0 bytes free would look
    // like a full disk. The colour and critical() are both checked, because the page and its state
    // could disagree.
    EXPECT_NE(figure->property("color").value<QColor>(), theme.danger());
    EXPECT_FALSE(state->critical());
    EXPECT_TRUE(state->ringHelp().isEmpty());
    // Just "free", without "of" and a total, as long as the total is unknown. After the answer the
    // caption starts with "free of ".
    EXPECT_EQ(text("ringFreeCaption"), "free");
    // The ring says what the card shows: "—" and the figure beside it, no zeros.
    QAccessibleInterface* ring = QAccessible::queryAccessibleInterface(named("diskRing"));
    ASSERT_NE(ring, nullptr);
    QQuickItem* reclaimFigure = named("reclaimFigure");
    ASSERT_NE(reclaimFigure, nullptr);
    ASSERT_TRUE(reclaimFigure->isVisible());
    // 47'000'000 bytes of trash read "47 MB", and all of it counts as safe, which is why the
    // ring's sentence below names the same figure twice.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(reclaimFigure)->text(QAccessible::Name), "47 MB");
    EXPECT_EQ(ring->text(QAccessible::Name),
              QString::fromUtf8("\u2014 free, up to 47 MB can be freed, 47 MB of it safe"));
    shot("overview-disk-not-answered");

    // From here the same page has to change by itself: figure, caption, tooltip and the ring's
    // spoken name all follow the answer without a new load. The cleanup object calls release()
    // once more at the end.
    gate->release();
    ASSERT_TRUE(waitUntil([&] { return model->disk().volume().isKnown(); }));
    settle();
    EXPECT_NE(figure->property("text").toString(), QString::fromUtf8("\u2014"));
    EXPECT_TRUE(text("ringFreeCaption").startsWith("free of "));
    EXPECT_FALSE(state->ringHelp().isEmpty());
    EXPECT_EQ(ring->text(QAccessible::Name), centreSaid() + ", up to 47 MB can be freed, 47 MB of it safe");
}

TEST_F(OverviewScreenTest, BeforeAnythingIsMeasured)
{
    refreshDiskFacts();
    load();
    EXPECT_EQ(text("reclaimHeadline"), "Not measured yet") << "a readable, empty Trash alone is not everything";
    EXPECT_TRUE(shows("reclaimKicker"));
    EXPECT_FALSE(shows("reclaimFigure"));
    EXPECT_EQ(text("reclaimKicker"), "See what you can get back");
    EXPECT_FALSE(shows("biggestSection"));
    EXPECT_FALSE(shows("changeSection"));
    EXPECT_FALSE(shows("partialScanBanner"));
    EXPECT_FALSE(shows("footNotes"));
    // Free space is whatever the machine running the test has, so the text on the page is compared
    // with the state's own figure instead of a fixed number.
    EXPECT_EQ(text("ringFreeFigure"), state->ringFreeFigure());
    EXPECT_TRUE(text("ringFreeCaption").startsWith("free of "));
    // The ring is one accessible element that says what it shows.
    QAccessibleInterface* ring = QAccessible::queryAccessibleInterface(named("diskRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->text(QAccessible::Name), centreSaid());

    ASSERT_EQ(state->tiles()->count(), 4);
    EXPECT_EQ(tile("trash").value("note").toString(), "Empty");
    EXPECT_EQ(tile("caches").value("stateText").toString(), "Not measured");
    // Duplicates are looked for in a scanned tree, and no tree is set in this test, so the tile
    // names what has to come first.
    EXPECT_EQ(tile("duplicates").value("note").toString(), "Needs a storage scan first");
    for (const char* id : {"tile-caches", "tile-duplicates", "tile-leftovers", "tile-trash"})
        EXPECT_TRUE(shows(id)) << id;
    EXPECT_EQ(state->actions().size(), 2);
    EXPECT_EQ(state->actions()[0].toMap().value("label").toString(), "Scan Home Folder");
    shootAll("not-measured");
}

TEST_F(OverviewScreenTest, AfterAScanAndMeasurements)
{
    // All the data is in the model before the page is loaded, so this covers a page that opens on
    // finished measurements. Changes arriving on an open page are covered by the layout and notice
    // tests.
    refreshDiskFacts();
    trashFile("old-movie.mkv", 3'000'000);
    measureTrash();
    loadHomeTree();
    measureCaches();
    setChanges(2, 10);
    load();

    EXPECT_EQ(text("reclaimHeadline"), "Ready to clear now");
    EXPECT_TRUE(shows("reclaimFigure"));
    EXPECT_TRUE(shows("biggestSection"));
    EXPECT_EQ(state->biggestTitle(), "Biggest in your home folder");
    const QVariantList rows = state->biggestRows()->rows();
    // The root of loadHomeTree() has seven children. Six become rows and the folder Empty, which
    // holds nothing, is not among them.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0].toMap().value("name").toString(), "Videos");
    EXPECT_EQ(rows[0].toMap().value("sizeText").toString(), "13 GB");
    EXPECT_EQ(tile("caches").value("look").toString(), "measured");
    EXPECT_EQ(tile("trash").value("note").toString(), "1 item \u00b7 freed when emptied");

    // What changed: restored arrivals, collapsed.
    EXPECT_TRUE(shows("changeSection"));
    EXPECT_EQ(state->changeDetail(), "as measured 2 days ago");
    EXPECT_EQ(state->folderRows()->count(), 2);
    // Ten files arrived. The collapsed list shows 3 and the expanded one stops at 8, so the button
    // promises 8 - 3 = 5 more, not 7.
    EXPECT_EQ(state->fileRows()->count(), 3);
    EXPECT_EQ(text("moreOrFewer"), "Show 5 more");
    EXPECT_EQ(text("undatedNote"), "2 files have no usable creation date and are not counted here.");
    shootAll("measured");

    state->toggleExpanded();
    settle();
    EXPECT_EQ(state->fileRows()->count(), 8);
    EXPECT_EQ(text("moreOrFewer"), "Show fewer");
    // Growth keeps the expanded flag: its rows and "Show fewer".
    state->showGrowth();
    settle();
    // Both entries of setChanges() are listed. The second is Downloads, the one whose earlier size
    // is unknown, and its suffix says so instead of giving a change.
    EXPECT_EQ(state->growthRows()->count(), 2);
    EXPECT_EQ(state->growthRows()->rows()[1].toMap().value("suffix").toString(), "previously under 50 MB or new");
    EXPECT_EQ(state->changeDetail(), "since last week");
    EXPECT_EQ(text("moreOrFewer"), "Show fewer");
    EXPECT_FALSE(shows("undatedNote"));
    shot("overview-growth-wide-light");
    // Collapsing removes the button altogether: two growth rows fit in the collapsed list, so
    // nothing is left to show more of. While expanded it had stayed, as the way back.
    state->toggleExpanded();
    settle();
    EXPECT_FALSE(shows("moreOrFewer"));
    // A window chip returns to the arrivals.
    state->chooseWindow("week");
    settle();
    EXPECT_FALSE(state->showingGrowth());
    // The chosen window is kept in the model's history, not in the page alone, so both the page's
    // mode and the model's value are checked.
    EXPECT_EQ(model->history().arrivalWindow(), ArrivalWindow::week);
}

// The legend's entries keep every text inside their own bounds and never
// run into each other: at the page widths the window gives (default and
// smallest window, sidebar shown or hidden), in both looks, with short and
// long figures. The figure is always shown whole.
TEST_F(OverviewScreenTest, LegendEntriesHoldTheirTextsAtEveryWidth)
{
    refreshDiskFacts();
    load();
    // One finding of a given tier and size. Three of them, one per tier, decide which legend
    // entries appear: caution feeds the "rebuilds" entry and review the "review" entry, while the
    // safe one stays at 2 GB throughout.
    const auto cache = [](const char* id, JunkTier tier, std::int64_t size) {
        JunkFinding f;
        f.id = f.title = id;
        f.path = QDir::homePath().toStdString() + "/.cache/" + id;
        f.tier = tier;
        f.tool = "Python";
        f.size = size;
        f.removable = true;
        // On the home's disk, whose ring and legend count it.
        f.identity = FileIdentity::of(QDir::homePath().toStdString());
        return f;
    };
    const std::pair<std::int64_t, std::int64_t> figures[] = {
        {301'000'000, 4'200'000},              // "301 MB" beside "4.2 MB"
        {999'400'000, 999'999},                // "999 MB" beside "1000 KB"
        {12'000'000'000, 999'000'000'000'000}, // "12 GB" beside "999 TB"
    };
    // Widths of the page, not of the window. The sidebar takes 233 points, 1160 - 927 and also 940
    // - 707, and the rail 46, 1160 - 1114. If either changes its width, these numbers have to
    // follow.
    const std::pair<int, const char*> widths[] = {{927, "1160 wide with the sidebar"},
                                                  {1114, "1160 wide with the rail"},
                                                  {707, "940 wide with the sidebar"},
                                                  {640, "the narrowest pane"}};
    // An item's rectangle in scene coordinates. Entries, their texts and the legend have different
    // parents, so their own x and y could not be compared directly.
    const auto box = [](QQuickItem* item) { return item->mapRectToScene(QRectF(QPointF(), item->size())); };
    auto& appearance = kit::Theme::instance()->appearance();
    for (auto [rebuilds, review] : figures) {
        DevJunkScanner::Results junk;
        junk.findings = {cache("thumbs", JunkTier::safe, 2'000'000'000), cache("pip", JunkTier::caution, rebuilds),
                         cache("models", JunkTier::review, review)};
        // The results go in before the state turns to done, so the page does not see a finished
        // measurement that still lacks its findings.
        model->junk().setResults(junk);
        model->junk().setState(model::ScanState::done());
        settle();
        for (auto [look, lookName] : {std::pair{kit::Look::light, "light"}, std::pair{kit::Look::dark, "dark"}}) {
            appearance.forceLook(look);
            for (auto [width, what] : widths) {
                SCOPED_TRACE(std::string(what) + ", " + lookName + ", " + std::to_string(rebuilds));
                resize({width, 900});
                // Looked up again after every resize, because a new layout or new figures may
                // replace the items and leave an older pointer dangling.
                QQuickItem* rebuildsEntry = named("legendEntry_rebuilds");
                QQuickItem* reviewEntry = named("legendEntry_review");
                ASSERT_TRUE(rebuildsEntry && reviewEntry && rebuildsEntry->isVisible() && reviewEntry->isVisible());
                const QRectF legend = box(named("reclaimLegend"));
                for (QQuickItem* entry : {rebuildsEntry, reviewEntry}) {
                    const QRectF bounds = box(entry);
                    EXPECT_TRUE(legend.contains(bounds)) << "the entry lies in the legend";
                    for (QQuickItem* part : entry->findChildren<QQuickItem*>()) {
                        // The C++ class behind a QML Text is private to Qt Quick, so the type is
                        // tested by its name. Hidden texts are skipped, since their geometry says
                        // nothing about what is seen.
                        if (!part->inherits("QQuickText") || !part->isVisible())
                            continue;
                        const QString shown = part->property("text").toString();
                        EXPECT_TRUE(bounds.contains(box(part))) << shown.toStdString() << " lies inside its entry";
                    }
                    QQuickItem* figure = nullptr;
                    for (QQuickItem* part : entry->findChildren<QQuickItem*>())
                        if (part->objectName() == QLatin1String("legendFigure"))
                            figure = part;
                    ASSERT_NE(figure, nullptr);
                    // implicitWidth is the room the whole text asks for. A figure narrower than
                    // that would be cut or end in "…", even though its box still lies inside the
                    // entry and passes the bounds check above.
                    EXPECT_GE(figure->width(), figure->implicitWidth()) << "the figure is whole";
                }
                EXPECT_FALSE(box(rebuildsEntry).intersects(box(reviewEntry))) << "the entries do not overlap";
                EXPECT_EQ(corvalinth::testing::textsCutByRounding(named("reclaimLegend")), QStringList());
            }
            // Pictures are taken for the first pair of figures alone. The file names hold no
            // figures, so the later pairs would overwrite them.
            if (rebuilds == 301'000'000) {
                resize({927, 900});
                shot(QString("overview-legend-1160-%1").arg(lookName));
                resize({707, 900});
                shot(QString("overview-legend-940-%1").arg(lookName));
            }
        }
    }
    appearance.forceLook(kit::Look::light);
}

// One entry given less than its texts need, as a long figure in a narrow
// column would: the title and subtitle end in "…", the figure stays whole,
// and nothing reaches past the entry.
TEST_F(OverviewScreenTest, ALegendEntryShortOfRoomShortensItsWordsNotItsFigure)
{
    testing::addProgramImportPath(engine);
    QQmlComponent component(&engine);
    // A single entry without the page around it, so its width can be set freely. load() is not
    // called, which leaves screen and state null here: items are found from the root of this small
    // scene, not through named().
    component.setData(R"(
        import QtQuick
        import Corvalinth.Understand
        Item {
            OverviewLegendEntry {
                objectName: "entry"
                entry: ({cost: "rebuilds", title: "Rebuildable", subtitle: "Re-downloads when needed",
                         figure: "1,023.9 MB", help: ""})
            }
        })",
                      QUrl("qrc:/overview_tests/Entry.qml"));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    root->setParentItem(window.contentItem());
    window.resize(600, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QQuickItem* entry = root->findChild<QQuickItem*>("entry");
    ASSERT_NE(entry, nullptr);
    settle();
    // Read after settling, when the texts have been laid out. This is the width at which
    // everything just fits, and the cases below are measured from it.
    const qreal natural = entry->implicitWidth();
    QQuickItem* figure = root->findChild<QQuickItem*>("legendFigure");
    QQuickItem* title = root->findChild<QQuickItem*>("legendTitle");
    QQuickItem* subtitle = root->findChild<QQuickItem*>("legendSubtitle");
    ASSERT_TRUE(figure && title && subtitle);
    const auto box = [&](QQuickItem* item) { return item->mapRectToItem(entry, QRectF(QPointF(), item->size())); };
    struct Case {
        qreal width;
        bool wordsWhole;
    };
    // Room to spare, an exact fit, 30 points too few and a fixed 140 points. The exact fit matters
    // most: it must not shorten a word yet.
    const Case cases[] = {{natural + 40, true}, {natural, true}, {natural - 30, false}, {140, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        entry->setWidth(c.width);
        settle();
        const QRectF bounds(QPointF(), entry->size());
        for (QQuickItem* text : {figure, title, subtitle})
            EXPECT_TRUE(bounds.contains(box(text))) << text->property("text").toString().toStdString();
        // The figure ends 12 points before the entry's right edge at every width, at 128 when the
        // entry is 140 wide. Half a point of tolerance allows for rounding in the layout.
        EXPECT_NEAR(box(figure).right(), c.width - 12, 0.5) << "the figure keeps its place at the end";
        EXPECT_GE(figure->width(), figure->implicitWidth());
        // Whole means that neither text is shortened. For the narrow cases it is enough that one
        // of the two ends in "…".
        EXPECT_EQ(!title->property("truncated").toBool() && !subtitle->property("truncated").toBool(), c.wordsWhole);
    }
}

// The source tiles keep every text and button inside their bounds at the
// narrowest tiles the page makes (four in a row just wide enough, two in a
// row on the narrowest page), in both looks; a name longer than its room
// ends in "…" inside the tile, whatever the tile shows below it.
TEST_F(OverviewScreenTest, SourceTilesKeepTheirTextsInsideTheirBounds)
{
    refreshDiskFacts();
    trashFile("old-movie.mkv", 3'000'000);
    measureTrash();
    measureCaches();
    load();
    // Returns the texts of visible labels and buttons that reach past the tile. An empty list is
    // the pass, and on a failure the list itself names the offenders in the message.
    const auto inside = [](QQuickItem* tile) {
        QStringList out;
        const QRectF bounds = tile->mapRectToScene(QRectF(QPointF(), tile->size()));
        for (QQuickItem* part : tile->findChildren<QQuickItem*>()) {
            const bool shown = part->isVisible() && part->width() > 0;
            if (shown && (part->inherits("QQuickText") || part->inherits("QQuickAbstractButton"))
                && !bounds.contains(part->mapRectToScene(QRectF(QPointF(), part->size()))))
                out << part->property("text").toString();
        }
        return out;
    };
    auto& appearance = kit::Theme::instance()->appearance();
    // Starts above any real width and falls to the smallest tile met in the loops below. The
    // separate tile later in the test is given this width, so it is tried at the tightest size the
    // page really produces.
    qreal narrowest = 1e9;
    for (auto [look, lookName] : {std::pair{kit::Look::light, "light"}, std::pair{kit::Look::dark, "dark"}}) {
        appearance.forceLook(look);
        // The first width still gives four tiles in a row, the second is one point too narrow and
        // gives two, the third is the narrowest page. Before gaps and margins, 820 / 4 = 205 is
        // less than 640 / 2 = 320, so the tightest tile comes from the wide layout.
        for (int width : {int(OverviewState::kWideFrom), int(OverviewState::kWideFrom) - 1, 640}) {
            SCOPED_TRACE(std::string(lookName) + " " + std::to_string(width));
            resize({width, 900});
            for (const char* id : {"tile-caches", "tile-duplicates", "tile-leftovers", "tile-trash"}) {
                QQuickItem* tile = named(id);
                ASSERT_NE(tile, nullptr) << id;
                narrowest = std::min(narrowest, tile->width());
                EXPECT_EQ(inside(tile), QStringList()) << id << " shows these past its edges";
            }
            if (width == int(OverviewState::kWideFrom))
                shot(QString("overview-tiles-narrowest-%1").arg(lookName));
        }
    }
    appearance.forceLook(kit::Look::light);

    testing::addProgramImportPath(engine);
    QQmlComponent component(&engine);
    // A tile by itself with a name that cannot fit. The look is a property of its own that the
    // tile's data reads, so setting it from C++ makes the binding run again and switches what is
    // shown below the name.
    component.setData(R"(
        import QtQuick
        import Corvalinth.Understand
        OverviewSourceTile {
            property string look: "measured"
            tile: ({id: "caches", name: "Caches, builds and everything the tools keep", symbol: "hammer.fill",
                    tint: "teal", look: look, progressText: "Measuring ~/.cache/pip/http/some/long/path",
                    figure: "1,023.9 MB", figureIsEmpty: false, stateText: "Can't see it yet",
                    note: "1,023.9 MB safe · 2.0 MB rebuilds · 3.0 MB review",
                    buttons: [{action: "review", label: "Review", enabled: true}]})
        })",
                      QUrl("qrc:/overview_tests/Tile.qml"));
    std::unique_ptr<QQuickItem> tile(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(tile) << component.errorString().toStdString();
    // Placed in the loaded page, which gives it a window, and raised above it so that it is seen
    // in the picture. The unique_ptr deletes it at the end of the test body, before TearDown()
    // deletes the screen.
    tile->setParentItem(screen);
    tile->setZ(10);
    for (auto [look, lookName] : {std::pair{kit::Look::light, "light"}, std::pair{kit::Look::dark, "dark"}}) {
        appearance.forceLook(look);
        for (const char* shows : {"measured", "measuring", "notMeasured"}) {
            SCOPED_TRACE(std::string(lookName) + " " + shows);
            tile->setProperty("look", shows);
            tile->setSize({narrowest, 140});
            settle();
            EXPECT_EQ(inside(tile.get()), QStringList());
            QQuickItem* name = tile->findChild<QQuickItem*>("tileName");
            ASSERT_NE(name, nullptr);
            // The name has to be shortened in all three looks. Staying inside the bounds alone
            // would also be true of an empty name.
            EXPECT_TRUE(name->property("truncated").toBool());
        }
        shot(QString("overview-tile-long-name-%1").arg(lookName));
    }
    appearance.forceLook(kit::Look::light);
}

// Every stop of the Tab walk through the measured page shows the focus ring
// of the control that has focus: buttons, tiles, legend, chips and rows.
TEST_F(OverviewScreenTest, EveryTabStopShowsTheFocusRing)
{
    refreshDiskFacts();
    loadHomeTree();
    measureCaches();
    setChanges(2, 10);
    load({1160, 1600});
    // Key events reach an item through the active window's focus, so the walk may start only once
    // the window is active.
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Climbs the visual parents, starting with the item itself, so an item counts as lying within
    // itself.
    const auto within = [](QQuickItem* item, QQuickItem* ancestor) {
        for (QQuickItem* i = item; i; i = i->parentItem())
            if (i == ancestor)
                return true;
        return false;
    };
    QList<QQuickItem*> stops;
    bool shotTaken = false;
    // A full lap ends when focus returns to the first stop. The limit of 80 steps ends the loop
    // even if the focus chain never comes back there.
    for (int step = 0; step < 80; ++step) {
        QTest::keyClick(&window, Qt::Key_Tab);
        settle();
        QQuickItem* focused = window.activeFocusItem();
        // With no focus item, or with the focus on the window's root item, there is no control to
        // check, and the step is not counted as a stop.
        if (!focused || focused == window.contentItem())
            continue;
        if (!stops.isEmpty() && focused == stops.first())
            break;
        stops << focused;
        const std::string what =
            (focused->property("text").toString() + " (" + focused->metaObject()->className() + ")").toStdString();
        // Looks through the whole window, not just around the focused control, so a ring left
        // behind on another control is found too. Hidden branches are skipped with everything in
        // them.
        QList<QQuickItem*> rings, pending{window.contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeLast();
            if (!item->isVisible())
                continue;
            if (item->objectName() == QLatin1String("focusRing"))
                rings << item;
            pending.append(item->childItems());
        }
        EXPECT_EQ(rings.size(), 1) << "focus on " << what;
        if (rings.size() == 1) {
            // The ring may be drawn inside the control or beside it under the same parent. Either
            // place is accepted, anything further away is not.
            EXPECT_TRUE(within(rings.first(), focused) || within(rings.first(), focused->parentItem()))
                << "the ring shows away from " << what;
        }
        // The class name of a type written in QML carries a generated ending, so only its
        // beginning can be compared.
        if (!shotTaken && QByteArray(focused->metaObject()->className()).startsWith("OverviewBiggestRow")) {
            shot("overview-focus-on-a-row");
            shotTaken = true;
        }
    }
    EXPECT_TRUE(shotTaken) << "Tab reaches the biggest items";
    // Guards against a walk that ends early: with few stops the checks above would pass without
    // having looked at much of the page.
    EXPECT_GE(stops.size(), 10);
}

// The border is tried from both sides: 819 is narrow and 820 already wide. Starting narrow,
// widening and narrowing again shows that the page follows a resize in both directions, not just
// its first size.
TEST_F(OverviewScreenTest, LayoutSwitchesAt820Points)
{
    load({819, 900});
    EXPECT_FALSE(state->isWide());
    EXPECT_EQ(named("tileGrid")->property("columns").toInt(), 2);
    resize({820, 900});
    EXPECT_TRUE(state->isWide());
    EXPECT_EQ(named("tileGrid")->property("columns").toInt(), 4);
    // The lower area holds the biggest items and what changed, and both need data before its
    // columns mean anything. The data arrives on the open page here.
    loadHomeTree();
    setChanges(1, 1);
    settle();
    EXPECT_EQ(named("lowerSections")->property("columns").toInt(), 2);
    resize({819, 900});
    EXPECT_EQ(named("lowerSections")->property("columns").toInt(), 1);
}

TEST_F(OverviewScreenTest, BiggestItemsOpenTheMapOrTheFileManager)
{
    loadHomeTree();
    load();
    // The map was drilled elsewhere: a folder row replaces the whole path.
    model->setDrillPath({model::NodeRef(tree, rootNode->children()[1])});
    state->openBiggest(0);
    ASSERT_EQ(model->drillPath().size(), 1u);
    EXPECT_EQ(model->drillPath()[0]->name(), "Videos");
    EXPECT_EQ(model->pane(), model::Pane::Treemap);

    // Showing a file in its folder is asked for through a signal, so the test can count the
    // requests and read the path.
    QSignalSpy reveal(state, &OverviewState::showInFolderRequested);
    model->setPane(model::Pane::Overview);
    const QVariantList rows = state->biggestRows()->rows();
    // The state wants the row's own index, so the file is found by its name and its index taken
    // from the row. A file is shown in its folder, and the page stays where it is.
    for (const QVariant& row : rows)
        if (row.toMap().value("name") == "backup.tar")
            state->openBiggest(row.toMap().value("index").toInt());
    ASSERT_EQ(reveal.count(), 1);
    EXPECT_TRUE(reveal[0][0].toString().endsWith("/backup.tar"));
    EXPECT_EQ(model->pane(), model::Pane::Overview);

    state->openStorageMap();
    EXPECT_EQ(model->pane(), model::Pane::Treemap);
}

// A biggest item's row answers the left button alone: the right one asks
// for its menu and nothing else, the middle one does nothing (a handler
// inside a button makes it take every button, and a stray click would open
// the map or the file manager).
TEST_F(OverviewScreenTest, OnlyTheLeftButtonOpensABiggestItem)
{
    loadHomeTree();
    load();
    QQuickItem* row = named("biggest-Videos");
    ASSERT_NE(row, nullptr);
    // QTest sends clicks at window coordinates, so the middle of the row is mapped out of the
    // row's own coordinates first.
    const QPoint centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QSignalSpy menu(state, &OverviewState::rowMenuRequested);
    QSignalSpy reveal(state, &OverviewState::showInFolderRequested);
    for (Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        model->setPane(model::Pane::Overview);
        QTest::mouseClick(&window, button, {}, centre);
        settle();
        EXPECT_EQ(model->pane(), model::Pane::Overview) << "button " << button;
        EXPECT_EQ(reveal.count(), 0) << "button " << button;
    }
    // One request over both clicks: the middle button went first and must not have asked for a
    // menu.
    ASSERT_EQ(menu.count(), 1) << "the right button asks for the row's menu";
    EXPECT_TRUE(menu[0][0].toByteArray().endsWith("/Videos"));

    QTest::keyClick(&window, Qt::Key_Escape); // the menu
    settle();
    // Sent after the menu is closed, because an open popup may take the next press for itself and
    // the row would not see it.
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
    settle();
    EXPECT_EQ(model->pane(), model::Pane::Treemap);
}

// Leave and enter of neighbouring rows can arrive in either order, so leaving clears the hover
// only when the path is still the hovered one. Leaving /a while /b is hovered changes nothing, and
// leaving /b then empties it.
TEST_F(OverviewScreenTest, HoverStaysWithTheRowTheMouseEntered)
{
    load();
    state->enterRow("/a");
    state->enterRow("/b");
    state->leaveRow("/a"); // the first row's late leave
    EXPECT_EQ(state->hovered(), "/b");
    state->leaveRow("/b");
    EXPECT_EQ(state->hovered(), "");
}

TEST_F(OverviewScreenTest, EmptyTrashAsksFirstThenEmptiesTheHomeTrash)
{
    // Together 4'096 + 2'000'000 = 2'004'096 bytes, which the question rounds to "2.0 MB".
    trashFile("one.bin", 4096);
    trashFile("two.bin", 2'000'000);
    measureTrash();
    load();
    // A popup is a QObject but not an item in the page's visual tree, so named() would not find
    // it. findChild() follows QObject ownership instead.
    QObject* popup = screen->findChild<QObject*>("emptyTrashDialog");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->property("visible").toBool());

    // The tile's button merely opens the question. Deleting takes a separate call of emptyTrash(),
    // made further down.
    state->tileAction("trash", "emptyTrash");
    settle();
    EXPECT_TRUE(popup->property("visible").toBool());
    EXPECT_EQ(state->emptyTrashTitle(), "Permanently delete 2.0 MB?");
    EXPECT_EQ(state->emptyTrashMessage(), "2 items. This cannot be undone.");
    shot("overview-empty-trash-question");

    // Cancel keeps everything.
    QMetaObject::invokeMethod(popup, "close");
    settle();
    EXPECT_FALSE(state->confirmingEmpty());
    EXPECT_EQ(model->disk().trash().items, 2);
    EXPECT_TRUE(fs::exists(dataHome() / "Trash/files/one.bin"));

    state->tileAction("trash", "emptyTrash");
    settle();
    state->emptyTrash();
    // Both halves are needed: the work has ended, and the model's count has been brought to 0. The
    // files on disk are checked separately below.
    ASSERT_TRUE(waitUntil([&] { return !model->disk().isEmptyingTrash() && model->disk().trash().items == 0; }));
    settle();
    EXPECT_FALSE(popup->property("visible").toBool());
    EXPECT_FALSE(fs::exists(dataHome() / "Trash/files/one.bin"));
    EXPECT_FALSE(fs::exists(dataHome() / "Trash/files/two.bin"));
    EXPECT_EQ(tile("trash").value("note").toString(), "Empty");
}

TEST_F(OverviewScreenTest, PartialScanBannerAndFootNotes)
{
    load();
    EXPECT_FALSE(shows("partialScanBanner"));
    model->setLastScanWasPartial(true);
    model->setStalledPaths({"/mnt/a", "/mnt/b", "/mnt/c"});
    // The note names the volume by the last part of its path, so ".../Backup" has to read
    // "Backup".
    model->disk().setUnmeasuredVolumes({QDir::homePath().toStdString() + "/Backup"});
    model->history().setGrowthCoverageDiffers(true);
    settle();
    EXPECT_TRUE(shows("partialScanBanner"));
    EXPECT_EQ(state->partialScanText(),
              "3 folders stopped responding, so totals are a floor and no growth baseline was recorded.");
    EXPECT_TRUE(shows("footNotes"));
    EXPECT_EQ(state->otherVolumesNote(), "Backup is on another volume and isn't included in these totals.");
    shot("overview-notices-wide-light");

    // A failed scan shows its message, without a button.
    EXPECT_FALSE(shows("scanFailedNotice"));
    // Set directly instead of by a failing scan, since the notice is to show the given message
    // word for word.
    model->setScanState(model::ScanState::failed("Can't read /mnt/gone"));
    settle();
    EXPECT_TRUE(shows("scanFailedNotice"));
    EXPECT_EQ(named("scanFailedNotice")->property("detail").toString(), "Can't read /mnt/gone");
    EXPECT_EQ(named("scanFailedNotice")->property("title").toString(), "Scan failed");
}

TEST_F(OverviewScreenTest, ScanningNamesTheFolderAndShowsTheProgressCard)
{
    const fs::path projects = home() / "Projects";
    testing::writeFile(projects / "a.bin", 10'000, 1);
    load();
    // What the sentence said while the scan ran (it may be over quickly).
    QStringList said;
    bool cardShown = false;
    // Connected before the scan starts, so the first announcement made while scanning is caught.
    // Looking at the page after waitUntil() would be too late, as a scan of one small file can be
    // over by then.
    QObject::connect(state, &OverviewState::changed, [&] {
        if (state->scanning()) {
            said.append(state->explanation());
            cardShown = cardShown || state->scanning();
        }
    });
    model->startScan(projects.string());
    ASSERT_TRUE(waitUntil([&] { return model->scanState().isDone(); }));
    settle();
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.first().startsWith("Measuring Projects \u00b7 ")) << said.first().toStdString();
    EXPECT_TRUE(cardShown);
    EXPECT_EQ(state->biggestTitle(), "Biggest in Projects");
}

// The ring drawn on its own: pixel probes at points along the ring.
TEST(DiskRingDrawing, ArcsInTheirColoursFromTheTop)
{
    QQuickWindow window;
    window.resize(176, 176);
    // Declared after the window and therefore destroyed before it, while its visual parent still
    // exists.
    DiskRing ring(window.contentItem());
    ring.setSize({176, 176});
    // 500 GB disk, 100 GB free, 50 GB counted: grey to 0.70, safe to 0.76,
    // rebuilds to 0.79, review to 0.80.
    ring.setUsed(350.0 * GB);
    ring.setSafe(30.0 * GB);
    ring.setRebuilds(15.0 * GB);
    ring.setReview(5.0 * GB);
    ring.setFree(100.0 * GB);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(20);
    const QImage image = window.grabWindow();
    // 81.5 points from the centre, that is 6.5 inside the outer edge at 88, so that the probes
    // fall on the ring itself.
    const double radius = (176 - 13) / 2.0;
    // Turns a share of the ring into a pixel, clockwise from the top. Sine goes to x and cosine is
    // subtracted from y, because y grows downwards: share 0 lies straight above the centre, and
    // 0.25 lies to its right at (169, 88).
    auto at = [&](double fraction) {
        const double angle = fraction * 2 * M_PI;
        return image.pixelColor(
            QPoint(static_cast<int>(88 + radius * std::sin(angle)), static_cast<int>(88 - radius * std::cos(angle))));
    };
    const kit::Theme& theme = *kit::Theme::instance();
    // Each channel may be off by less than 24, which allows for smoothed edges and blending with
    // what lies behind.
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24
               && std::abs(a.blue() - b.blue()) < 24;
    };
    // Being close to the theme's colour is one way to pass, differing from the bare track is the
    // other. So this proves that the grey arc is drawn, not its exact shade.
    EXPECT_TRUE(near(at(0.35), theme.textQuaternary()) || at(0.35) != at(0.9)) << "grey arc";
    EXPECT_TRUE(near(at(0.73), theme.safe())) << at(0.73).name().toStdString();
    EXPECT_TRUE(near(at(0.775), theme.warning())) << at(0.775).name().toStdString();
    // The review arc runs from 0.79 to 0.80, one hundredth of a circumference of about 512 points,
    // so it is roughly 5 points long. The probe has to sit in its middle to miss both neighbours.
    EXPECT_TRUE(near(at(0.795), theme.danger())) << at(0.795).name().toStdString();
    EXPECT_TRUE(near(at(0.9), theme.hairline()) || at(0.9) != at(0.73)) << "free: the bare track";
    EXPECT_FALSE(near(at(0.9), theme.safe()));
}

} // namespace
} // namespace corvalinth::screens::understand::overview

namespace corvalinth::screens::understand::overview {
namespace {

// No QML here: the state object is made directly on the fixture's model, and its functions are
// called as the page would call them.
class OverviewActionsTest : public testing::ModelTest {};

TEST_F(OverviewActionsTest, NoTileCancelsARunningScanAndCancellingClearsWhatChanged)
{
    // A first scan leaves a tree and what arrived in it.
    const std::filesystem::path folder = home() / "Projects";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "new.bin") << std::string(5000, 'x');
    // A local of the test body, so it is destroyed before the fixture lets go of the model it
    // reads.
    OverviewState state(model.get());
    model->startScan(folder.string());
    ASSERT_TRUE(waitUntil([&] { return model->scanState().isDone(); }));
    // Whether a new file has a usable creation date depends on the file system. It counts as
    // arrived this week or as undated, so the sum is above 0 either way.
    ASSERT_GT(model->history().arrivalTotals().weekCount + model->history().arrivalTotals().undated, 0);

    // The re-scan of the whole disk is held at its first folder.
    auto gate = std::make_shared<testing::Gate>();
    model::ScanRunTesting::setScannerHook([gate](Scanner& scanner) {
        scanner.setFolderHook([gate](const std::string& path) {
            // The root itself passes and the first folder below it waits. The scan has then surely
            // begun and cannot finish, however fast the machine is.
            if (path != "/")
                gate->wait();
        });
    });
    model->startScan(std::string("/"));
    ASSERT_TRUE(waitUntil([&] { return gate->waiting > 0; }));
    const auto duplicates = [&] {
        for (const QVariant& t : state.tiles()->rows())
            if (t.toMap().value("id") == "duplicates")
                return t.toMap();
        return QVariantMap{};
    };
    EXPECT_TRUE(duplicates().value("buttons").toList().isEmpty()) << "no scan offered while one runs";
    // A button can still be clicked in the moment after a scan has started. The action must check
    // the running scan itself, because the missing button alone does not stop such a click.
    state.tileAction("duplicates", "scanHome"); // a click on a button drawn just before
    EXPECT_TRUE(model->scanState().isScanning());
    EXPECT_EQ(model->scanRootPath(), "/") << "the whole-disk scan goes on";

    // What changed described the tree that went with the re-scan.
    EXPECT_EQ(state.folderRows()->count() + state.fileRows()->count(), 0);
    EXPECT_EQ(model->history().arrivalTotals().weekCount + model->history().arrivalTotals().undated, 0);
    // Cancelled before the gate opens, so the scanner wakes up to find itself cancelled instead of
    // going on through the whole disk. The hook is removed afterwards for the tests that follow.
    model->cancelScan();
    gate->release();
    model::ScanRunTesting::reset();
    // Starting the second scan gave up the first one's tree, and cancelling does not bring it
    // back.
    EXPECT_FALSE(model->root());
    EXPECT_TRUE(model->history().growth().empty());
    EXPECT_FALSE(state.showsChanges());
}

TEST_F(OverviewActionsTest, ScanHomeFolderFollowsTheWholeDiskSettingAndTilesStartTheirMeasurements)
{
    OverviewState state(model.get());
    state.scanHomeFolder();
    EXPECT_EQ(model->scanRootPath(), QDir::homePath().toStdString());
    // The first scan has to be over before the next one is asked for, since a running scan is not
    // replaced by the page's own actions.
    ASSERT_TRUE(waitUntil([&] { return !model->scanState().isScanning(); }));

    model::SettingsStore::setValue(model::SettingsStore::kScanWholeDiskByDefault, true);
    // The same state object is asked again, so the setting has to be read at each call and not
    // once at the start.
    state.scanHomeFolder();
    EXPECT_EQ(model->scanRootPath(), "/");
    EXPECT_TRUE(model->scanState().isScanning());
    // What matters is which root was chosen. The scan is stopped before it walks the real disk.
    model->cancelScan();

    // The caches tile's "Measure" runs the deep measurement.
    state.tileAction("caches", "measure");
    EXPECT_TRUE(model->junk().state().isScanning());
    EXPECT_TRUE(model->junk().scanIsDeep());
    ASSERT_TRUE(waitUntil([&] { return model->junk().state().isDone(); }));
    // "Review" opens the source's screen.
    state.tileAction("leftovers", "review");
    EXPECT_EQ(model->pane(), model::Pane::Apps);
    state.openLargest("review");
    EXPECT_EQ(model->pane(), model::Pane::DevJunk) << "nothing holds review bytes: the caches screen";
}

} // namespace
} // namespace corvalinth::screens::understand::overview

namespace corvalinth::screens::understand::overview {
namespace {

// Uses the state without the page, so that announcements can be counted without a page around it
// changing anything.
class OverviewFollowsTest : public testing::ModelTest {};

// The page follows every model value it shows without being told which, and
// a part is worked out again only when what it reads changes: a measurement's
// progress reaches its tile's row without announcing the page's texts again,
// and values the page never reads leave it silent.
TEST_F(OverviewFollowsTest, EachPartFollowsWhatItReadsAndNothingElse)
{
    OverviewState state(model.get());
    QSignalSpy changed(&state, &OverviewState::changed);
    // A Latin-1 "Caf\xe9" folder: its row must carry the very bytes.
    const std::string oddPath = home().string() + "/Caf\xe9";
    testing::TreeBuilder b(home().string());
    // 5 MB against the 1 KB of notes.txt puts the oddly named folder first after sorting, where
    // the last step looks for it.
    b.file("Caf\xe9/menu.pdf", 5'000'000);
    b.file("notes.txt", 1'000);
    const auto oddTreeData = b.finish();
    b.root()->sortChildrenBySize();
    const model::NodeRef oddTree(oddTreeData, b.root());
    const auto tile = [&](const char* id) {
        for (const QVariant& t : state.tiles()->rows())
            if (t.toMap().value("id") == id)
                return t.toMap();
        return QVariantMap{};
    };
    // The steps run in order on one state and build on each other: the repeated Trash step is
    // silent because the step before it set the very same values, and progress has a tile to reach
    // because the search was started first.
    const struct Step {
        const char* what;
        std::function<void()> act;
        // How many times changed() must be emitted during the step, exactly. An extra announcement
        // is as much a failure as a missing one, since it would make the page work out its texts
        // for nothing.
        int announcements;
        std::function<bool()> shows;
    } steps[] = {
        {"the scan fails", [&] { model->setScanState(model::ScanState::failed("Can't read /x")); }, 1,
         [&] { return state.scanFailed() && state.failureMessage() == "Can't read /x"; }},
        {"another volume is left out", [&] { model->disk().setUnmeasuredVolumes({"/mnt/usb"}); }, 1,
         [&] { return !state.otherVolumesNote().isEmpty(); }},
        {"the Trash is measured",
         [&] {
             model->disk().setTrash(Trash::Contents{2, 8192, false});
         },
         1, [&] { return state.emptyTrashMessage().contains("2"); }},
        {"the same Trash again",
         [&] {
             // Equal contents, so nothing that is shown differs, and setting them must not
             // announce anything.
             model->disk().setTrash(Trash::Contents{2, 8192, false});
         },
         0, [&] { return state.emptyTrashMessage().contains("2"); }},
        {"a duplicate search starts", [&] { model->duplicates().setState(model::ScanState::scanning()); }, 1,
         [&] { return tile("duplicates").value("look") == "measuring"; }},
        {"its progress reaches the tile alone",
         [&] {
             DuplicateProgress p;
             p.phase = "Comparing";
             p.hashed = 5;
             p.total = 10;
             model->duplicates().setProgress(p);
         },
         0, [&] { return !tile("duplicates").value("progressText").toString().isEmpty(); }},
        {"ticking copies the page never shows", [&] { model->junk().setSelected({"pip"}); }, 0, [] { return true; }},
        {"a search the page never shows", [&] { model->search().setMatchCount(3); }, 0, [] { return true; }},
        // The disk card and the biggest items both read the tree.
        {"a tree whose largest item's name is not UTF-8", [&] { model->setRoot(oddTree); }, 2,
         [&] {
             const QVariantMap row = state.biggestRows()->rows().value(0).toMap();
             // Compared as bytes. A lone 0xE9 is not valid UTF-8, so passing through a QString
             // would replace it, and the path would no longer name the folder on disk.
             return row.value("path").toByteArray() == QByteArray::fromStdString(oddPath);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Emptied before each step so that the count belongs to this step alone. It is read
        // straight after the action, with no event loop in between, so announcements have to be
        // made at once and not queued.
        changed.clear();
        step.act();
        EXPECT_EQ(changed.count(), step.announcements);
        EXPECT_TRUE(step.shows());
    }
}

} // namespace
} // namespace corvalinth::screens::understand::overview
