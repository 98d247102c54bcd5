/*
 * Exercises the saving of the diagnostic report and the defaults behind the settings, using real
 * files under the fixture's home folder. In the window tests the settings window is first built
 * through its loader; Shell then prepares the report, the chooser supplies a destination, and the
 * outcome is read from signals, from the failure or question item, and from the disk. The helpers
 * keep that order: find the chooser, prepare and wait, then choose. The last test leaves the
 * chooser out and calls Shell::saveReport directly with a table of destinations. Since the work
 * answers through the event loop, results are waited for rather than read straight after a call.
 */
#include "tests/app/window/main_window_fixture.h"
#include "tests/support/tmpfs_mount.h"

#include "app/file_chooser.h"
#include "model/settings_store.h"
#include "platform/xdg_paths.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QUrl>

#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <unistd.h>

using corvalinth::model::Settings;
using corvalinth::model::SettingsStore;
using corvalinth::testing::MainWindowTest;
using corvalinth::testing::TmpfsMount;
using corvalinth::testing::waitUntil;
namespace fs = std::filesystem;

namespace {
using corvalinth::app::FileChooser;

// The file chooser of the About page and the window that holds it.
struct ReportChooser {
    // Both pointers are borrowed from the settings window's object tree and are valid only as long
    // as it lives.
    QQuickWindow* window = nullptr;
    FileChooser* chooser = nullptr;
};

// Looks the chooser up inside its own window, so `chooser` stays null whenever `window` is null.
// Callers must check both before going on, because the other helpers use them without a test.
ReportChooser reportChooser(QObject& settings)
{
    ReportChooser found;
    found.window = settings.findChild<QQuickWindow*>("reportSaveWindow");
    if (found.window)
        found.chooser = found.window->findChild<FileChooser*>("fileChooser");
    return found;
}

// Builds the report as the About page's button does and waits for its
// save chooser.
void prepareReportAndWaitForChooser(corvalinth::app::Shell& shell, const ReportChooser& chooser)
{
    // The spy has to be connected before the report is asked for, or its signal could be missed.
    QSignalSpy ready(&shell, &corvalinth::app::Shell::reportReady);
    shell.prepareReport();
    EXPECT_TRUE(shell.preparingReport());
    // A failed ASSERT returns from this helper only, so the caller continues with its own steps.
    ASSERT_TRUE(waitUntil([&] { return ready.count() == 1; }, 120000));
    EXPECT_FALSE(shell.preparingReport());
    // The signal alone is not enough: the chooser must also be shown and have finished reading its
    // folder before a test enters another one or types a name.
    ASSERT_TRUE(waitUntil([&] { return chooser.window->isVisible() && !chooser.chooser->reading(); }));
}

// In the chooser: goes to `destination`'s folder, types its name, Save.
void chooseInChooser(const ReportChooser& chooser, const fs::path& destination)
{
    // The folder is passed as bytes but the name as text, so this helper suits only file names
    // that are valid UTF-8. Names of other bytes are tried through saveReport directly.
    chooser.chooser->enter(QByteArray::fromStdString(destination.parent_path().string()));
    chooser.chooser->setName(QString::fromStdString(destination.filename().string()));
    chooser.chooser->accept();
}

// Builds the report, checks where its chooser starts, and saves it to
// `destination`.
void saveReportTo(QObject& settings, corvalinth::app::Shell& shell, const fs::path& destination)
{
    const ReportChooser chooser = reportChooser(settings);
    ASSERT_NE(chooser.window, nullptr);
    ASSERT_NE(chooser.chooser, nullptr);
    prepareReportAndWaitForChooser(shell, chooser);
    // A window of its own big enough to use, starting on the desktop when
    // there is one, with the report's name proposed.
    EXPECT_GE(chooser.window->width(), 520);
    EXPECT_GE(chooser.window->height(), 400);
    // Looked up at the time of the call, so a test that creates the Desktop folder beforehand
    // expects the chooser to start there, and any other expects the home folder.
    const fs::path desktop = fs::path(corvalinth::platform::homeFolder()) / "Desktop";
    EXPECT_EQ(chooser.chooser->folder().toStdString(),
              fs::is_directory(desktop) ? desktop.string() : corvalinth::platform::homeFolder());
    EXPECT_EQ(chooser.chooser->name(), "Corvalinth diagnostic report.txt");
    // Connected before Save is pressed, so that neither answer can slip by.
    QSignalSpy saved(&shell, &corvalinth::app::Shell::reportSaved);
    QSignalSpy failed(&shell, &corvalinth::app::Shell::reportSaveFailed);
    chooseInChooser(chooser, destination);
    EXPECT_TRUE(waitUntil([&] { return !chooser.window->isVisible(); })) << "the chooser goes once Save answers";
    // Either outcome ends the wait. Which one it was is left to the caller, who checks the file or
    // the failure message; a destination that raises the replace question would give neither
    // signal and fail here.
    EXPECT_TRUE(waitUntil([&] { return saved.count() + failed.count() == 1; })) << "the write answers";
}
} // namespace

TEST_F(MainWindowTest, ReportIsSavedWholeOrTheFailureIsShown)
{
    openWindow();
    // Built when first asked for, not at start.
    EXPECT_EQ(named("settingsWindow"), nullptr);
    QObject* loader = named("settingsWindowLoader");
    ASSERT_NE(loader, nullptr);
    // Activating the loader builds the window at once; the lookup that follows does not wait for
    // it.
    loader->setProperty("active", true);
    QObject* settings = named("settingsWindow");
    ASSERT_NE(settings, nullptr);
    QObject* failure = settings->findChild<QObject*>("reportFailure");
    ASSERT_NE(failure, nullptr);

    // The folder must exist before saveReportTo runs, since the chooser's starting place depends
    // on it. The name is the same as the one the chooser proposes.
    const fs::path target = home() / "Desktop" / "Corvalinth diagnostic report.txt";
    fs::create_directories(target.parent_path());
    saveReportTo(*settings, shell(), target);
    std::stringstream saved;
    saved << std::ifstream(target).rdbuf();
    ASSERT_FALSE(saved.str().empty());
    // rfind with position 0 can match only at the very start, so this is a prefix test. Together
    // with the closing newline it shows that both ends of the report reached the disk.
    EXPECT_EQ(saved.str().rfind("Corvalinth diagnostic report\n", 0), 0u);
    EXPECT_EQ(saved.str().back(), '\n');
    EXPECT_FALSE(failure->property("visible").toBool());

    // A folder that cannot be written: the failure is shown, nothing is left.
    const fs::path locked = home() / "Locked";
    fs::create_directories(locked);
    std::optional<TmpfsMount> mount;
    // Permission bits do not stop root from writing, so as root the folder becomes a small tmpfs
    // remounted read-only. Where mounting is not allowed the rest of the test is skipped.
    if (geteuid() == 0) {
        mount.emplace(locked, "1m");
        if (!mount->mounted() || ::mount(nullptr, locked.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            GTEST_SKIP() << "cannot make a read-only folder as root here";
    } else {
        // Read and execute without write: the folder can still be entered and listed, but no file
        // can be created in it.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    }
    saveReportTo(*settings, shell(), locked / "report.txt");
    EXPECT_TRUE(waitUntil([&] { return failure->property("visible").toBool(); }));
    EXPECT_EQ(failure->property("title").toString(),
              QString::fromUtf8("The report \u201Creport.txt\u201D couldn\u2019t be saved."));
    // Catches a partial or temporary file that a failed save might leave in the folder.
    EXPECT_TRUE(fs::is_empty(locked));
    if (geteuid() != 0)
        fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(MainWindowTest, FreshHomeReadsTheRegisteredDefaultsWithoutWritingThem)
{
    openWindow();
    corvalinth::model::Settings& settings = model().settings();
    EXPECT_FALSE(settings.wholeDiskByDefault());
    EXPECT_TRUE(settings.preselectSafeJunk());
    EXPECT_EQ(settings.mapDepth(), 2);
    EXPECT_EQ(settings.duplicateMinimumSize(), 10'000'000);
    EXPECT_EQ(shell().defaultScanPath().toStdString(), home().string());
    // Read straight from the settings file, because the getters return the same values whether a
    // default was stored or merely assumed. When there is no file the text stays empty and the key
    // searches below pass.
    const fs::path file = corvalinth::model::SettingsStore::filePath().toStdString();
    std::stringstream stored;
    if (fs::exists(file))
        stored << std::ifstream(file).rdbuf();
    for (const char* key : {"mapDepth", "duplicateMinimumSize", "preselectSafeJunk", "scanWholeDiskByDefault"})
        EXPECT_EQ(stored.str().find(key), std::string::npos) << key;

    // The choice counts at the next scan, without a restart.
    settings.setWholeDiskByDefault(true);
    EXPECT_EQ(shell().defaultScanPath().toStdString(), "/");
    settings.setWholeDiskByDefault(false);
    EXPECT_EQ(shell().defaultScanPath().toStdString(), home().string());

    // The comparison floor is stored and starts nothing.
    settings.setDuplicateMinimumSize(1'000'000);
    EXPECT_EQ(settings.duplicateMinimumSize(), 1'000'000);
    // Asks the store itself, past the Settings object, to show that the new value was really put
    // there.
    EXPECT_EQ(
        corvalinth::model::SettingsStore::value(corvalinth::model::SettingsStore::kDuplicateMinimumSize).toLongLong(),
        1'000'000);
    EXPECT_TRUE(model().duplicates().state().isIdle());
}

TEST_F(MainWindowTest, SavingOverAFileAsksFirstAndARefusalLeavesItByteForByte)
{
    openWindow();
    QObject* loader = named("settingsWindowLoader");
    ASSERT_NE(loader, nullptr);
    loader->setProperty("active", true);
    QObject* settings = named("settingsWindow");
    ASSERT_NE(settings, nullptr);
    QObject* question = settings->findChild<QObject*>("reportReplaceQuestion");
    const ReportChooser chooser = reportChooser(*settings);
    ASSERT_NE(question, nullptr);
    ASSERT_NE(chooser.window, nullptr);
    ASSERT_NE(chooser.chooser, nullptr);

    // Someone's own notes, with bytes no report holds, where the report is
    // about to be saved.
    const fs::path target = home() / "Desktop" / "notes.txt";
    fs::create_directories(target.parent_path());
    // The length is given because the text holds a NUL byte, at which a plain literal would end: 9
    // bytes up to the first newline, the NUL, the 0xFF and 6 more make 17.
    const std::string notes("my notes\n\0\xFF kept\n", 17);
    std::ofstream(target, std::ios::binary) << notes;
    // Opens the file anew on each call, in binary, so successive checks see what is on the disk at
    // that moment.
    const auto contents = [&] {
        std::stringstream read;
        read << std::ifstream(target, std::ios::binary).rdbuf();
        return read.str();
    };

    prepareReportAndWaitForChooser(shell(), chooser);
    // The file's name typed in the chooser and Save pressed.
    chooseInChooser(chooser, target);
    ASSERT_TRUE(waitUntil([&] { return question->property("visible").toBool(); }));
    EXPECT_EQ(question->property("title").toString(), QString::fromUtf8("Replace \u201Cnotes.txt\u201D?"));
    EXPECT_EQ(question->property("message").toString(),
              QString::fromUtf8("A file named \u201Cnotes.txt\u201D already exists in \u201CDesktop\u201D. "
                                "Replacing it overwrites what it holds."));
    EXPECT_EQ(question->property("confirmText").toString(), "Replace");
    EXPECT_EQ(contents(), notes) << "nothing is written while the question is up";

    // Cancel: the file stays as it was, and the chooser comes back with the
    // name kept, to pick another.
    QObject* cancel = question->findChild<QObject*>("confirmCancel");
    ASSERT_NE(cancel, nullptr);
    // Emits the button's clicked signal, which runs its handlers without a pointer event.
    QMetaObject::invokeMethod(cancel, "clicked");
    ASSERT_TRUE(waitUntil([&] { return !question->property("visible").toBool(); }));
    EXPECT_TRUE(waitUntil([&] { return chooser.window->isVisible(); }));
    EXPECT_EQ(chooser.chooser->name(), "notes.txt");
    EXPECT_EQ(contents(), notes);

    // Asked again, and Replace: the report takes the file's place.
    chooser.chooser->accept();
    ASSERT_TRUE(waitUntil([&] { return question->property("visible").toBool(); }));
    EXPECT_EQ(contents(), notes);
    QMetaObject::invokeMethod(question, "confirm");
    ASSERT_TRUE(waitUntil([&] { return !question->property("visible").toBool(); }));
    // The question closing does not tell that the write is finished, so the new contents are
    // waited for.
    EXPECT_TRUE(waitUntil([&] { return contents().rfind("Corvalinth diagnostic report\n", 0) == 0; }));

    // A name nothing holds yet is saved without a question.
    const fs::path fresh = home() / "Desktop" / "report.txt";
    prepareReportAndWaitForChooser(shell(), chooser);
    chooseInChooser(chooser, fresh);
    // The file is waited for first; only then does the hidden question show that the save went
    // through without one.
    EXPECT_TRUE(waitUntil([&] { return fs::exists(fresh); }));
    EXPECT_FALSE(question->property("visible").toBool());
}

// The save itself, as the About page asks for it: what is already at the
// place is asked about before anything is written, and every answer comes
// later, through the event loop, once the disk work is done elsewhere.
TEST_F(MainWindowTest, ReportSaveAsksFirstAndAnswersLater)
{
    openWindow();
    using corvalinth::app::Shell;
    const fs::path folder = home() / "Reports";
    // A folder with a file-like name, so that one row below finds its destination taken by
    // something that cannot be replaced by a file.
    fs::create_directories(folder / "Folder.txt");
    const std::string notes("my notes\n\0\xFF kept\n", 17);
    std::ofstream(folder / "notes.txt", std::ios::binary) << notes;
    std::ofstream(folder / "other.txt", std::ios::binary) << notes;
    // The link leads to other.txt, which must still hold the notes at the end: saving to the link
    // without consent may change neither the link nor its target.
    fs::create_symlink(folder / "other.txt", folder / "link.txt");
    const fs::path locked = home() / "Locked";
    fs::create_directories(locked);
    std::optional<TmpfsMount> mount;
    // Turns false when root cannot set up the read-only mount. Then only the row for that folder
    // is left out and the others still run.
    bool lockedWorks = true;
    if (geteuid() == 0) {
        mount.emplace(locked, "1m");
        lockedWorks =
            mount->mounted() && ::mount(nullptr, locked.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    } else {
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const auto contents = [](const fs::path& path) {
        std::stringstream read;
        read << std::ifstream(path, std::ios::binary).rdbuf();
        return read.str();
    };
    const QString report = QStringLiteral("Corvalinth diagnostic report\nline\n");

    enum class Answer { saved, asked, failed };
    struct Row {
        const char* what;
        // Kept as bytes, because one row's name is not valid UTF-8 and would not survive a trip
        // through QString.
        std::string path;
        bool replace;
        Answer answer;
        std::string left; // what the path holds afterwards ("" for: not a file)
    };
    const std::string text = report.toStdString();
    // The order matters for notes.txt: it is first refused without consent and must keep the
    // notes, and a later row with `replace` set overwrites the same file.
    const std::vector<Row> rows = {
        {"a new name", (folder / "new.txt").string(), false, Answer::saved, text},
        {"a name that is not UTF-8", (folder / "caf\xE9 \xFF.txt").string(), false, Answer::saved, text},
        {"a file there", (folder / "notes.txt").string(), false, Answer::asked, notes},
        {"a link to a file", (folder / "link.txt").string(), false, Answer::asked, notes},
        {"a file there, replacing agreed", (folder / "notes.txt").string(), true, Answer::saved, text},
        {"a folder there: refused with its reason", (folder / "Folder.txt").string(), false, Answer::failed, ""},
        {"a folder that can't be written", (locked / "r.txt").string(), false, Answer::failed, ""},
        {"a relative path", "r.txt", false, Answer::failed, ""},
        {"no path", "", false, Answer::failed, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (!lockedWorks && row.path.starts_with(locked.string()))
            continue;
        // New spies for each row, so the counts start from zero and an earlier row's answer is not
        // taken for this one's.
        QSignalSpy saved(&shell(), &Shell::reportSaved);
        QSignalSpy asked(&shell(), &Shell::reportReplaceAsked);
        QSignalSpy failed(&shell(), &Shell::reportSaveFailed);
        shell().saveReport(QByteArray::fromStdString(row.path), report, row.replace);
        EXPECT_TRUE(shell().savingReport());
        // The request is already marked as running, yet no signal may arrive from inside the call;
        // a caller can rely on saveReport returning before any answer.
        EXPECT_EQ(saved.count() + asked.count() + failed.count(), 0) << "no answer before the event loop runs";
        ASSERT_TRUE(waitUntil([&] { return saved.count() + asked.count() + failed.count() > 0; }));
        EXPECT_FALSE(shell().savingReport());
        switch (row.answer) {
        case Answer::saved:
            ASSERT_EQ(saved.count(), 1);
            EXPECT_EQ(saved.at(0).at(0).toByteArray().toStdString(), row.path);
            break;
        case Answer::asked:
            ASSERT_EQ(asked.count(), 1);
            EXPECT_EQ(asked.at(0).at(0).toByteArray().toStdString(), row.path);
            // The question quotes the last part of the path as it was given: for the link it names
            // link.txt, not the file it points to.
            EXPECT_EQ(
                asked.at(0).at(1).toString(),
                QStringLiteral("Replace \u201C%1\u201D?").arg(QString::fromStdString(fs::path(row.path).filename())));
            break;
        case Answer::failed:
            ASSERT_EQ(failed.count(), 1);
            EXPECT_FALSE(shell().saveFailureTitle().isEmpty());
            EXPECT_FALSE(shell().saveFailureExplanation().isEmpty());
            break;
        }
        // Rows with an empty `left` have no file to read at their path, so they are covered by the
        // checks after the loop.
        if (!row.left.empty()) {
            EXPECT_EQ(contents(row.path), row.left);
        }
    }
    EXPECT_TRUE(fs::is_directory(folder / "Folder.txt"));
    EXPECT_EQ(contents(folder / "other.txt"), notes);
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    if (lockedWorks) {
        EXPECT_TRUE(fs::is_empty(locked));
    }
    // Nothing but what was saved, and no temporary file left behind.
    std::set<std::string> names;
    // The iterator leaves out only "." and "..", so a hidden temporary file would show up too and
    // break the exact comparison.
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"Folder.txt", "caf\xE9 \xFF.txt", "link.txt", "new.txt", "notes.txt",
                                            "other.txt"}));
    if (geteuid() != 0)
        fs::permissions(locked, fs::perms::owner_all);
}
