// Names that are not text: a duplicate copy or a developer cache whose name
// is not valid UTF-8, holds a newline or starts with "-" is ticked through
// the screen by its raw bytes, moved, and listed by the desktop's Trash tools
// with its exact bytes in the restore record; every kind of clean-up row
// shows and copies such a name as the very item.
#include "model/background.h"
#include "storage/trash/file_identity.h"
#include "cleanup/duplicates/file_stamp.h"
#include "screens/cleanup/apps/apps_screen_state.h"
#include "tests/qt_support/file_manager_stub.h"
#include "tests/screens/cleanup/screen_harness.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QJSValue>
#include <QMimeData>
#include <QString>
#include <QUrl>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace corvalinth::screens::cleanup {
namespace {

namespace fs = std::filesystem;

// Pairs the raw bytes of a file name with its percent-encoded form, so that expected links are
// written out by hand and not computed by the code under test.
struct OddName {
    const char* name;
    const char* link; // the name as a file:// link writes it
};
// The byte E9 would begin a three-byte sequence in UTF-8, but a plain "-" follows, so it cannot be
// decoded. That "-" also ends the hex escape in the literal. The newline would split any
// line-based record that stored it raw, and "-rf" could be taken for an option by a command; it
// needs no encoding, so both of its forms are the same.
const OddName kOddNames[] = {
    {"caf\xe9-quokka-menu.pdf", "caf%E9-quokka-menu.pdf"}, // Latin-1, not UTF-8
    {"two\nlines.txt", "two%0Alines.txt"},
    {"-rf", "-rf"},
};

class OddNamesTest : public testing::ScreenTest {
protected:
    // Creates the parent folders as needed and returns the path in its native bytes, with no
    // conversion to text in between. The stream is a temporary that closes at the end of its
    // statement, so the content is written out by the time the path is returned.
    std::string write(const fs::path& path, const std::string& content)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.native();
    }
    void waitForRemoval()
    {
        // Waits for the removal and for the remaining background jobs, at most 3000 rounds of
        // about 5 ms, or some 15 seconds. On a timeout it simply returns, and the caller's checks
        // on the outcome report the failure.
        for (int i = 0; i < 3000 && (model->isRemoving() || model::backgroundJobsRunning() > 0); ++i)
            QTest::qWait(5);
        settle();
    }
    // What trash-list prints for the home Trash, bytes as they are.
    static std::string trashList()
    {
        std::string out;
        // Error output is thrown away, so if the tool is not installed the result is empty and the
        // search for a path in it fails.
        if (FILE* pipe = ::popen("trash-list 2>/dev/null", "r")) {
            char buffer[4096];
            std::size_t n = 0;
            // Appending by the number of bytes read keeps everything the tool prints, which a read
            // into a C string might cut short.
            while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
                out.append(buffer, n);
            ::pclose(pipe);
        }
        return out;
    }
    // The original paths the Trash's restore records hold, bytes exact.
    std::set<std::string> trashedOriginals() const
    {
        std::set<std::string> out;
        std::error_code ec;
        // The error code makes a missing folder an empty loop instead of an exception, so the set
        // is just empty when nothing has been trashed.
        for (const auto& entry : fs::directory_iterator(dataHome() / "Trash/info", ec)) {
            std::ifstream info(entry.path(), std::ios::binary);
            // Reading by lines is enough because a newline inside a name is percent-encoded in the
            // record: "two%0Alines.txt" stays on one line. The prefix of five characters is cut
            // off, and decoding the rest gives the original bytes.
            for (std::string line; std::getline(info, line);)
                if (line.rfind("Path=", 0) == 0)
                    out.insert(
                        QByteArray::fromPercentEncoding(QByteArray::fromStdString(line.substr(5))).toStdString());
        }
        return out;
    }
    // trash-list shows names as text: bytes that are not UTF-8 read as U+FFFD.
    static std::string asTrashListShowsIt(const std::string& path)
    {
        // Decoding and encoding again replaces each undecodable byte by U+FFFD, so "caf" followed
        // by E9 comes back as "caf" followed by the replacement character. Names in valid UTF-8
        // pass through unchanged.
        return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())).toStdString();
    }
    // The one showing checkbox whose name passes `test`.
    QQuickItem* onlyBox(const std::function<bool(const QString&)>& test)
    {
        auto found = showing(
            [&](QQuickItem* i) { return i->inherits("QQuickCheckBox") && test(i->property("name").toString()); });
        // Two matches give null just as none does, so a test can never tick whichever of several
        // boxes happens to come first.
        return found.size() == 1 ? found.front() : nullptr;
    }
};

TEST_F(OddNamesTest, DuplicateCopiesAreTickedAndMovedByTheirBytes)
{
    for (const OddName& odd : kOddNames) {
        const char* name = odd.name;
        SCOPED_TRACE(::testing::PrintToString(std::string(name)));
        // The folder is named by a hash of the odd name, so each round has a place of its own and
        // the oddity stays in the last part of the path.
        const fs::path base = home() / "dups" / std::to_string(std::hash<std::string>{}(name));
        // The fill character is the first one of the name, c, t or -, so the rounds write
        // different content while the two files within a round are identical.
        const std::string content(70'000, name[0]);
        DuplicateGroup g;
        g.id = name;
        g.size = static_cast<std::int64_t>(content.size());
        // The order matters: the keeper becomes files[0] and the copy files[1], and the checks
        // below rely on those positions.
        for (const char* place : {"kept", "copy"}) {
            DuplicateFile f;
            f.path = write(base / place / name, content);
            f.name = name;
            f.allocated = g.size;
            // The stamp is read from the file on disk, so the file has to be written before this.
            f.stamp = FileStamp::read(f.path);
            f.isKeeper = std::string(place) == "kept";
            g.files.push_back(f);
        }
        const std::string copy = g.files[1].path;
        load("DuplicatesScreen", {1160, 900});
        model->duplicates().setGroups({g});
        model->duplicates().setState(model::ScanState::done());
        settle();

        // Both files have the same name, so the box is picked by what the keeper's label adds. The
        // odd name itself is not needed for the match.
        click(onlyBox([](const QString& n) { return n.startsWith("Select ") && !n.contains("suggested keeper"); }));
        EXPECT_EQ(model->duplicates().selected(), (std::set<std::string>{copy}));
        model->trashSelectedDuplicates();
        // The move goes on in the background, so the outcome and the disk can be checked only
        // after this wait.
        waitForRemoval();
        ASSERT_TRUE(model->removals().lastOutcome());
        EXPECT_EQ(model->removals().lastOutcome()->moved, (std::vector<std::string>{copy}));
        EXPECT_FALSE(fs::exists(copy));
        EXPECT_TRUE(fs::exists(g.files[0].path));
        // The Trash is checked in two ways. The decoded restore record has to hold the exact
        // bytes, while the desktop tool's listing is compared in the form in which it shows such
        // bytes.
        EXPECT_TRUE(trashedOriginals().count(copy));
        EXPECT_NE(trashList().find(asTrashListShowsIt(copy)), std::string::npos) << trashList();
        // Every round loads a new screen, so the old one goes first and the pointer is cleared to
        // keep it from dangling.
        delete screen;
        screen = nullptr;
    }
}

TEST_F(OddNamesTest, DeveloperCachesAreTickedAndMovedByTheirBytes)
{
    DevJunkScanner::Results junk;
    for (const OddName& odd : kOddNames) {
        const char* name = odd.name;
        JunkFinding f;
        // The write puts a file into the cache folder so that the folder exists with content. The
        // path it returns is that of the inner file and is replaced at once, because the finding
        // is the folder.
        f.path = write(cacheHome() / name / "blob", std::string(30'000, 'x'));
        f.path = (cacheHome() / name).native();
        // The id is the raw path, so the selection compared further down holds bytes and not
        // displayed text.
        f.id = f.path;
        f.title = name;
        f.tier = JunkTier::caution;
        f.evidence = JunkEvidence::conventional;
        f.size = 32'768;
        f.removable = true;
        // This is taken from the real folder, unlike the default identity used for rows that are
        // just displayed, since here the folder is really moved.
        f.identity = FileIdentity::of(f.path);
        f.root = home().native();
        junk.candidates.push_back(f);
    }
    load("DevJunkScreen", {1160, 1300});
    model->junk().setResults(junk);
    model->junk().setState(model::ScanState::done());
    // Starting from an empty selection means that every id found in it later came from one of the
    // clicks.
    model->junk().setSelected({});
    settle();
    for (const auto& f : junk.candidates) {
        SCOPED_TRACE(::testing::PrintToString(f.path));
        // The title is decoded the way the box shows it, with U+FFFD for the undecodable byte, so
        // the label can be matched as text even though the selection behind it is by bytes.
        const QString shown = QString::fromUtf8(f.title);
        click(onlyBox([&](const QString& n) { return n.startsWith("Select " + shown + ", Rebuilds, "); }));
    }
    std::set<std::string> every;
    for (const auto& f : junk.candidates)
        every.insert(f.id);
    // The clicks add up: after three boxes the selection has to hold all three paths, and a single
    // removal then moves them together.
    EXPECT_EQ(model->junk().selected(), every);

    model->trashSelectedJunk();
    waitForRemoval();
    ASSERT_TRUE(model->removals().lastOutcome());
    // Only the number is compared here; the loop below follows each path to its place in the
    // Trash.
    EXPECT_EQ(model->removals().lastOutcome()->moved.size(), junk.candidates.size());
    const std::string listed = trashList();
    for (const auto& f : junk.candidates) {
        EXPECT_FALSE(fs::exists(f.path)) << f.path;
        EXPECT_TRUE(trashedOriginals().count(f.path));
        EXPECT_NE(listed.find(asTrashListShowsIt(f.path)), std::string::npos) << listed;
    }
}

// Every kind of row the clean-up screens list, each asked to show and copy
// a name that is not text. Runs on the private session bus of the
// cleanup_odd_name_actions test, where a stand-in file manager answers.
enum class RowKind { duplicateCopy, junkFinding, junkFolder, junkReview, leftover, unclaimed, supportItem, app };

// Adds rows for any kind of clean-up item to the odd-name helpers. The odd items are rows in the
// model alone, never written to disk, since showing and copying work from the path that the row
// carries.
class OddNameRowActions : public OddNamesTest {
protected:
    // Loads the screen that lists a row of this kind for each path.
    void showRows(RowKind kind, const std::vector<std::string>& paths)
    {
        // Removing the previous screen first means a later search by path cannot find one of its
        // rows.
        delete screen;
        screen = nullptr;
        const auto nameOf = [](const std::string& path) { return fs::path(path).filename().native(); };
        switch (kind) {
        case RowKind::duplicateCopy: {
            DuplicateGroup g;
            g.id = paths.front();
            g.size = 70'000;
            DuplicateFile keeper;
            keeper.path = (home() / "kept" / "original").native();
            keeper.name = "original";
            keeper.allocated = g.size;
            keeper.isKeeper = true;
            g.files.push_back(keeper);
            for (const std::string& path : paths) {
                // Each copy starts from the keeper, so the keeper flag has to be cleared again or
                // the group would have several keepers.
                DuplicateFile f = keeper;
                f.path = path;
                f.name = nameOf(path);
                f.isKeeper = false;
                g.files.push_back(f);
            }
            load("DuplicatesScreen", {1160, 900});
            model->duplicates().setGroups({g});
            model->duplicates().setState(model::ScanState::done());
            break;
        }
        // The three kinds share one loop. A finding and a folder are filled in for every path, and
        // the kind decides which of them is added and to which list.
        case RowKind::junkFinding:
        case RowKind::junkFolder:
        case RowKind::junkReview: {
            DevJunkScanner::Results junk;
            for (const std::string& path : paths) {
                JunkFinding f;
                f.id = f.path = path;
                f.title = nameOf(path);
                f.tier = kind == RowKind::junkReview ? JunkTier::review : JunkTier::caution;
                f.size = 900'000'000;
                // Folders for review are shown without being offered for removal, so this is false
                // for them.
                f.removable = kind != RowKind::junkReview;
                f.identity = FileIdentity{};
                NodeModulesFinding n;
                n.path = path;
                n.projectName = nameOf(path);
                n.size = 400'000'000;
                n.identity = FileIdentity{};
                if (kind == RowKind::junkFinding)
                    junk.findings.push_back(f);
                else if (kind == RowKind::junkFolder)
                    junk.nodeModules.push_back(n);
                else
                    junk.reviewItems.push_back(f);
            }
            junk.searchedByConvention = true;
            load("DevJunkScreen", {1160, 1300});
            model->junk().setResults(junk);
            model->junk().setState(model::ScanState::done());
            break;
        }
        case RowKind::leftover:
        case RowKind::unclaimed: {
            std::vector<Leftover> rows;
            for (const std::string& path : paths) {
                Leftover l;
                l.path = path;
                l.bundleID = nameOf(path);
                l.category = "Configuration";
                l.size = 70'000'000;
                l.isUnclaimed = kind == RowKind::unclaimed;
                rows.push_back(l);
            }
            // The model outlives the screen, so the list not being tested is emptied too;
            // otherwise rows from the previous kind would still be there.
            model->apps().setLeftovers(kind == RowKind::leftover ? rows : std::vector<Leftover>{});
            model->apps().setUnclaimed(kind == RowKind::unclaimed ? rows : std::vector<Leftover>{});
            model->apps().setInstalled({});
            model->apps().setState(model::ScanState::done());
            load("AppsScreen", {1160, 900});
            // The tab belongs to a state object inside the screen, so it can be chosen only after
            // loading, while the model is filled beforehand.
            appsView()->setTab(kind == RowKind::unclaimed ? "unclaimed" : "leftovers");
            break;
        }
        case RowKind::supportItem:
        case RowKind::app: {
            InstalledApp a;
            a.name = "Sketchbook";
            a.desktopID = "org.example.Sketchbook.desktop";
            a.bundleID = "org.example.Sketchbook";
            a.source = "user";
            a.bundleSize = 1'000'000;
            // When the application itself is tested, its bundle has the odd path and the support
            // item a plain one; for support items it is the other way round. Just the first path
            // is used for an application.
            a.bundlePath = kind == RowKind::app ? paths.front() : (home() / ".local/opt/sketchbook").native();
            for (const std::string& path : kind == RowKind::supportItem
                                               ? paths
                                               : std::vector<std::string>{(cacheHome() / "Sketchbook").native()}) {
                SupportItem item;
                item.path = path;
                item.category = "Caches";
                item.size = 5'000'000;
                item.tier = JunkTier::safe;
                item.claimants = 1;
                a.supportItems.push_back(item);
            }
            model->apps().setLeftovers({});
            model->apps().setUnclaimed({});
            model->apps().setInstalled({a});
            model->apps().setState(model::ScanState::done());
            load("AppsScreen", {1160, 900});
            appsView()->setTab("apps");
            // Opens the application's entry, addressed by its desktop id, so that the support
            // items belonging to it are on show.
            appsView()->toggleExpanded(QByteArray::fromStdString(a.desktopID));
            break;
        }
        }
        settle();
    }
    // Gives null when the loaded screen has no such state, so it is meant to be used after loading
    // the apps screen.
    apps::AppsScreenState* appsView() const { return screen->findChild<apps::AppsScreenState*>(); }

    // A showing item of this QML type whose `path` holds these bytes.
    QQuickItem* withPath(const char* type, const QByteArray& path) const
    {
        auto found = showing([&](QQuickItem* i) {
            // A type defined in QML gets a generated suffix on its class name, so the start of the
            // name is compared.
            if (!QByteArray(i->metaObject()->className()).startsWith(type))
                return false;
            // The property may arrive wrapped as a JavaScript value and is unwrapped first. After
            // that nothing but a byte array is accepted: a path that had become text would already
            // have lost the byte E9.
            QVariant value = i->property("path");
            if (value.metaType() == QMetaType::fromType<QJSValue>())
                value = value.value<QJSValue>().toVariant();
            return value.metaType() == QMetaType::fromType<QByteArray>() && value.toByteArray() == path;
        });
        return found.size() == 1 ? found.front() : nullptr;
    }
    void rightClick(QQuickItem* item)
    {
        // A null item fails here and leaves this helper, but the test that called it goes on.
        ASSERT_NE(item, nullptr);
        // The click needs window coordinates, so the item's centre is mapped from its own space
        // into the scene.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::RightButton, {}, centre.toPoint());
        settle();
    }
};

TEST_F(OddNameRowActions, ShowInFolderAndCopyPathReachTheVeryItem)
{
    if (!testing::onPrivateSessionBus())
        GTEST_SKIP() << "needs the private session bus of the cleanup_odd_name_actions test";
    testing::FileManagerStub fileManager;
    ASSERT_TRUE(fileManager.ok());

    struct Kind {
        RowKind kind;
        const char* label;
        // Applications have no button of their own for this, so their round goes through the menu
        // of the header.
        bool revealButton; // else Show in Folder is in the row's menu
        bool menu;
    };
    const Kind kinds[] = {
        {RowKind::duplicateCopy, "duplicate copy", true, true},
        {RowKind::junkFinding, "developer cache", true, true},
        {RowKind::junkFolder, "node_modules folder", true, true},
        {RowKind::junkReview, "folder for review", true, false},
        {RowKind::leftover, "leftover", true, true},
        {RowKind::unclaimed, "unclaimed folder", true, true},
        {RowKind::supportItem, "support item", true, true},
        {RowKind::app, "application", false, true},
    };
    // The space in the folder's name makes the links need encoding even for "-rf", whose own name
    // needs none.
    const fs::path folder = home() / "odd place";
    // The slash is excluded from encoding so that the path keeps its parts: "odd place" becomes
    // "odd%20place". The odd name is added later from the table, because a detour through QString
    // would change its bytes.
    const QByteArray folderLink = "file://" + QUrl::toPercentEncoding(QString::fromStdString(folder.native()), "/");
    for (const Kind& k : kinds) {
        for (const OddName& odd : kOddNames) {
            SCOPED_TRACE(std::string(k.label) + " " + ::testing::PrintToString(std::string(odd.name)));
            const std::string path = (folder / odd.name).native();
            const QByteArray bytes = QByteArray::fromStdString(path);
            const QString link = QString::fromLatin1(folderLink + "/" + odd.link);
            showRows(k.kind, {path});

            // The stub counts over all rounds, so each round waits for exactly one more call than
            // before.
            const int before = fileManager.calls;
            if (k.revealButton) {
                click(withPath("RevealButton", bytes));
            } else {
                rightClick(named("appHeader"));
                click(windowButton("Show in Folder"));
            }
            // The request travels over the session bus and arrives some time after the click, so
            // the test waits up to five seconds for it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return fileManager.calls == before + 1; }, 5000));
            EXPECT_EQ(fileManager.shownItems, QStringList{link});

            // Folders for review have no menu, so their round ends after the reveal check.
            if (!k.menu)
                continue;
            // Cleared so that a link left over from the round before cannot pass for this one.
            QGuiApplication::clipboard()->clear();
            rightClick(k.kind == RowKind::app ? named("appHeader") : withPath("PathText", bytes));
            click(windowButton("Copy Path"));
            const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
            ASSERT_NE(copied, nullptr);
            // Lines in a URI list end with a line break, which is trimmed before comparing.
            const QByteArray list = copied->data(QStringLiteral("text/uri-list")).trimmed();
            EXPECT_EQ(list, link.toLatin1());
            ASSERT_TRUE(list.startsWith("file://"));
            EXPECT_EQ(QByteArray::fromPercentEncoding(list.mid(7)), bytes);
        }
    }
}

// Two names that show alike (bytes that are not UTF-8 both read as U+FFFD):
// the pointer over one row lights that row alone.
TEST_F(OddNameRowActions, HoverLightsOnlyTheRowUnderThePointer)
{
    const fs::path folder = home() / "alike";
    // E9 here and E8 in the second name are both undecodable, so the two rows show the same text.
    // Rows told apart by that text would light up together.
    const std::string first = (folder / "caf\xe9-menu.pdf").native();
    const std::string second = (folder / "caf\xe8-menu.pdf").native();
    const std::pair<RowKind, const char*> screens[] = {
        {RowKind::duplicateCopy, "DuplicateFileRow"},
        {RowKind::junkFinding, "JunkFindingRow"},
        {RowKind::junkFolder, "JunkFolderRow"},
    };
    const QColor lit = kit::Theme::instance()->subtleFill();
    for (const auto& [kind, rowType] : screens) {
        SCOPED_TRACE(rowType);
        showRows(kind, {first, second});
        // A row: the one of this type holding the Show in Folder button for
        // the path; its own plain rectangle is the lit ground.
        const auto rowOf = [&](const std::string& path) {
            // The button identifies the row by its bytes, and the climb from there ends at the
            // enclosing row, or at null if no parent has that type.
            QQuickItem* row = withPath("RevealButton", QByteArray::fromStdString(path));
            while (row && !QByteArray(row->metaObject()->className()).startsWith(rowType))
                row = row->parentItem();
            return row;
        };
        const auto isLit = [&](QQuickItem* row) {
            // The class name is compared in full here, which picks a plain rectangle and passes
            // over types derived from it. The first such direct child decides the answer.
            for (QQuickItem* child : row->childItems())
                if (QByteArray(child->metaObject()->className()) == "QQuickRectangle")
                    return child->property("color").value<QColor>() == lit;
            ADD_FAILURE() << "no ground in the row";
            return false;
        };
        QQuickItem* a = rowOf(first);
        QQuickItem* b = rowOf(second);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // Going back to the first row also checks that the second one loses its light once the
        // pointer leaves it.
        for (QQuickItem* over : {a, b, a}) {
            QTest::mouseMove(window.get(), over->mapToScene(QPointF(over->width() / 3, over->height() / 2)).toPoint());
            settle();
            EXPECT_TRUE(isLit(over));
            EXPECT_FALSE(isLit(over == a ? b : a));
        }
    }
}

} // namespace
} // namespace corvalinth::screens::cleanup
