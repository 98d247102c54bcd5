// The file chooser: what Save does with a typed name, what a folder lists in
// either form, and the chooser's state driven as its window drives it, for
// saving the report and for choosing a folder to scan.
#include "app/folder_entries.h"
#include "app/file_chooser.h"
#include "app/save_target.h"
#include "tests/qt_support/wait_until.h"
#include "tests/support/test_home.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace corvalinth::app;
using corvalinth::testing::TempFolder;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::waitUntil;
namespace fs = std::filesystem;

// saveTarget() gets the folder shown, the typed text, the home folder and a test for folders, and
// answers with a kind, a path and a problem. As the folder test is passed in, the table below can
// describe a whole disk without creating anything on it.
TEST(SaveTarget, TypedNamesAndPathsAreReadAgainstTheFolderShown)
{
    // Folders that exist here; nothing else does.
    const std::set<std::string> folders = {"/",
                                           "/home",
                                           "/home/u",
                                           "/home/u/Desktop",
                                           "/home/u/Notes",
                                           "/home/u/Desktop/Old",
                                           "/tmp",
                                           "/home/u/caf\xE9",
                                           "/home/u/Desktop/Plans.txt",
                                           "/home/u/Desktop/v1.2",
                                           "/home/u/.notes"};
    // This matches exact strings only, so a path has to be tidied before it is asked about:
    // "/tmp/" is not in the set, and the row "/tmp/" comes out as a folder only when "/tmp" is
    // what gets looked up.
    const auto isFolder = [&](const std::string& path) { return folders.count(path) > 0; };
    using Kind = SaveTarget::Kind;
    // Paths are compared as bytes, since some names here are not UTF-8. Kind::none comes in two
    // forms: with a problem when the folder is missing, and with an empty one when nothing was
    // typed, which is no mistake to report. The extension is settled before the folder test has
    // its last say: "Plans" is no folder, becomes "Plans.txt", and that is one, so the row expects
    // Kind::folder.
    struct Case {
        const char* what;
        std::string typed;
        Kind kind;
        std::string path;
        std::string problem;
    } cases[] = {
        {"a new name", "new-report.txt", Kind::file, "/home/u/Desktop/new-report.txt", ""},
        {"no extension: the report is text", "new-report", Kind::file, "/home/u/Desktop/new-report.txt", ""},
        {"another extension is kept", "report.log", Kind::file, "/home/u/Desktop/report.log", ""},
        {"a hidden name has no extension", ".report", Kind::file, "/home/u/Desktop/.report.txt", ""},
        {"blanks inside are kept", "my report.txt", Kind::file, "/home/u/Desktop/my report.txt", ""},
        {"a folder's name enters it", "Old", Kind::folder, "/home/u/Desktop/Old", ""},
        {"a folder named like a text file", "Plans.txt", Kind::folder, "/home/u/Desktop/Plans.txt", ""},
        {"the extension added names a folder", "Plans", Kind::folder, "/home/u/Desktop/Plans.txt", ""},
        {"up one", "..", Kind::folder, "/home/u", ""},
        {"a path from here", "../Notes/r.txt", Kind::file, "/home/u/Notes/r.txt", ""},
        {"a path from the root", "/tmp/r.txt", Kind::file, "/tmp/r.txt", ""},
        {"a path from home", "~/Notes/r", Kind::file, "/home/u/Notes/r.txt", ""},
        // The extension is the last name's alone: a dot in ".." or in a
        // folder's name is not one.
        {"a path from here, no extension", "../Notes/r", Kind::file, "/home/u/Notes/r.txt", ""},
        {"a folder with a dot, no extension", "v1.2/report", Kind::file, "/home/u/Desktop/v1.2/report.txt", ""},
        {"a folder with a dot, .txt kept once", "v1.2/report.txt", Kind::file, "/home/u/Desktop/v1.2/report.txt", ""},
        {"a hidden folder, no extension", "~/.notes/r", Kind::file, "/home/u/.notes/r.txt", ""},
        {"home itself", "~", Kind::folder, "/home/u", ""},
        {"a folder path", "/tmp/", Kind::folder, "/tmp", ""},
        {"doubled slashes", "Old//r.txt", Kind::file, "/home/u/Desktop/Old/r.txt", ""},
        {"a name that is not UTF-8", "caf\xE9.txt", Kind::file, "/home/u/Desktop/caf\xE9.txt", ""},
        {"into a folder that is not UTF-8", "~/caf\xE9/r.txt", Kind::file, "/home/u/caf\xE9/r.txt", ""},
        {"a folder that is not there", "Gone/r.txt", Kind::none, "", "There is no folder \u201C~/Desktop/Gone\u201D."},
        {"a folder path that is not there", "Gone/", Kind::none, "", "There is no folder \u201C~/Desktop/Gone\u201D."},
        {"nothing typed", "", Kind::none, "", ""},
        {"only blanks", "  ", Kind::none, "", ""},
        {"a dot", ".", Kind::folder, "/home/u/Desktop", ""},
        {"a name called ~x is a name", "~x", Kind::file, "/home/u/Desktop/~x.txt", ""},
    };
    // Each row starts from the Desktop with /home/u as home, so "../Notes/r" leads to
    // /home/u/Notes and then gains ".txt". The checks don't stop the test, so one run shows every
    // row that fails.
    for (const Case& c : cases) {
        const SaveTarget target = saveTarget("/home/u/Desktop", c.typed, "/home/u", isFolder);
        EXPECT_EQ(target.kind, c.kind) << c.what;
        EXPECT_EQ(target.path, c.path) << c.what;
        EXPECT_EQ(target.problem, c.problem) << c.what;
    }
    // At the root, ".." stays there.
    EXPECT_EQ(saveTarget("/", "../r.txt", "/home/u", isFolder).path, "/r.txt");
}

TEST(ChooserEntries, ListsFoldersThenTextFilesOrFoldersAloneByNameLeavingOutHiddenOnes)
{
    // A real folder is needed here, because the listing depends on file types and on where links
    // lead.
    TempFolder t;
    const fs::path f = t.path();
    // "zeta.txt" is a folder with a text file's name: it has to be listed among the folders, which
    // shows that the type on disk decides and not the extension.
    for (const char* folder : {"beta", "Alpha", ".hidden", "zeta.txt"})
        fs::create_directory(f / folder);
    // "A.TXT" shows that the extension counts in capitals too. "c.pdf" and "notes" are not text by
    // name, and ".txt" is a hidden name, not an extension with nothing before it.
    for (const char* file : {"b.txt", "A.TXT", "c.pdf", ".secret.txt", "notes", "caf\xE9.txt", ".txt"})
        std::ofstream(f / file) << "x";
    // Links are judged by what they lead to: the first is listed as a folder, the second as a text
    // file, and the third, which leads nowhere, is left out.
    fs::create_symlink(f / "beta", f / "link-to-beta");
    fs::create_symlink(f / "b.txt", f / "link.txt");
    fs::create_symlink(f / "nowhere", f / "dangling.txt");

    const auto entries = chooserEntries(f.string(), ChooserListing::foldersAndText);
    ASSERT_TRUE(entries.has_value());
    std::vector<std::pair<std::string, bool>> listed;
    for (const FolderEntry& entry : *entries)
        listed.emplace_back(entry.name, entry.folder);
    // Comparing whole vectors checks the order and the folder flag as well as the names: folders
    // come first, then files, each group sorted by itself, so "zeta.txt" stands before "A.TXT".
    const std::vector<std::pair<std::string, bool>> expected = {
        {"Alpha", true},  {"beta", true},   {"link-to-beta", true}, {"zeta.txt", true},
        {"A.TXT", false}, {"b.txt", false}, {"caf\xE9.txt", false}, {"link.txt", false},
    };
    EXPECT_EQ(listed, expected);

    // Folders alone: no file, whatever its name.
    const auto folders = chooserEntries(f.string(), ChooserListing::foldersOnly);
    ASSERT_TRUE(folders.has_value());
    listed.clear();
    for (const FolderEntry& entry : *folders)
        listed.emplace_back(entry.name, entry.folder);
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, bool>>{
                          {"Alpha", true}, {"beta", true}, {"link-to-beta", true}, {"zeta.txt", true}}));

    // A folder that can't be read gives no value at all, not an empty list, so a caller can tell
    // it from a folder with nothing to show.
    for (ChooserListing listing : {ChooserListing::foldersAndText, ChooserListing::foldersOnly})
        EXPECT_FALSE(chooserEntries((f / "missing").string(), listing).has_value());
}

class FileChooserTest : public TempHomeTest {};

TEST_F(FileChooserTest, TheTypedNameSurvivesMovingAboutAndSaveNamesTheFileByItsBytes)
{
    const fs::path desktop = home() / "Desktop";
    const fs::path odd = home() / "caf\xE9";
    fs::create_directories(desktop);
    fs::create_directories(odd / "inner");
    // The byte 0xFF never occurs in UTF-8, so this name can't survive a trip through QString.
    // Saving over this file works only if its bytes are kept beside the shown text.
    std::ofstream(odd / "old \xFF.txt") << "keep";

    FileChooser chooser;
    // The spy has to exist before the first accept(). Each takeFirst() below empties it again, so
    // waiting for a count of 1 means a new answer and not an earlier one.
    QSignalSpy chosen(&chooser, &FileChooser::chosen);
    // The second argument is the proposed name, which the chooser has to remember: it comes back
    // further down, after a typed folder name has been entered.
    chooser.open(QByteArray::fromStdString(desktop.string()), "Corvalinth diagnostic report.txt");
    EXPECT_EQ(chooser.folderText(), "~/Desktop");
    ASSERT_TRUE(waitUntil([&] { return !chooser.reading(); }));
    EXPECT_FALSE(chooser.unreadable());

    // Typed, then the folder changed three ways: the name stays.
    chooser.setName("new-report.txt");
    chooser.goUp();
    // The folder changes at once but its rows arrive later, so row numbers mean nothing until the
    // wait below has seen both folders of the home.
    EXPECT_EQ(chooser.folder().toStdString(), home().string());
    ASSERT_TRUE(waitUntil([&] { return !chooser.reading() && chooser.entries()->count() == 2; }));
    // Row 0 relies on a sort that ignores case: by plain bytes "D" (0x44) would come before "c"
    // (0x63), and this would enter the Desktop.
    chooser.enterRow(0); // "caf\xE9" sorts before "Desktop"
    EXPECT_EQ(chooser.folder().toStdString(), odd.string());
    ASSERT_TRUE(waitUntil([&] { return !chooser.reading() && chooser.entries()->count() == 2; }));
    EXPECT_EQ(chooser.name(), "new-report.txt");
    chooser.accept();
    ASSERT_TRUE(waitUntil([&] { return chosen.count() == 1; }));
    EXPECT_EQ(chosen.takeFirst().at(0).toByteArray().toStdString(), (odd / "new-report.txt").string());

    // A file clicked: its own bytes are saved over, though its shown name
    // lost them; typing over it uses the typed name.
    chooser.pickRow(1);
    // Row 0 is the folder "inner" and row 1 the old file. The name shown holds U+FFFD in place of
    // 0xFF, so a path built from that text would name a different, new file.
    EXPECT_EQ(chooser.name(), QString::fromUtf8("old \xFF.txt"));
    chooser.accept();
    ASSERT_TRUE(waitUntil([&] { return chosen.count() == 1; }));
    EXPECT_EQ(chosen.takeFirst().at(0).toByteArray().toStdString(), (odd / "old \xFF.txt").string());
    chooser.setName("typed.txt");
    chooser.accept();
    ASSERT_TRUE(waitUntil([&] { return chosen.count() == 1; }));
    EXPECT_EQ(chosen.takeFirst().at(0).toByteArray().toStdString(), (odd / "typed.txt").string());

    // A folder's name goes there and gives back the proposed name; a missing
    // folder is said, and the next change clears it.
    chooser.setName("inner");
    // The typed text is taken as a folder here, so accept() moves into it instead of sending
    // chosen().
    chooser.accept();
    ASSERT_TRUE(waitUntil([&] { return chooser.folder().toStdString() == (odd / "inner").string(); }));
    EXPECT_EQ(chooser.name(), "Corvalinth diagnostic report.txt");
    chooser.setName("nowhere/r.txt");
    chooser.accept();
    ASSERT_TRUE(waitUntil([&] { return !chooser.problem().isEmpty(); }));
    // The problem is text for people: the home is shortened to "~" and the byte 0xE9 appears as
    // U+FFFD.
    EXPECT_EQ(chooser.problem(), QString::fromUtf8("There is no folder \u201C~/caf\uFFFD/inner/nowhere\u201D."));
    chooser.setName("r.txt");
    EXPECT_EQ(chooser.problem(), QString());
    // This covers both accepts above, the one that entered a folder and the one that failed:
    // neither may hand out a path.
    EXPECT_EQ(chosen.count(), 0);

    // Blanks give Save nothing to act on.
    chooser.setName("   ");
    EXPECT_FALSE(chooser.canAccept());

    // A folder that can't be read says so, and the name still stands.
    chooser.setName("r.txt");
    // enter() leaves the typed name alone, unlike accepting a folder's name, which puts the
    // proposed one back.
    chooser.enter(QByteArray::fromStdString((home() / "missing").string()));
    ASSERT_TRUE(waitUntil([&] { return !chooser.reading(); }));
    EXPECT_TRUE(chooser.unreadable());
    EXPECT_EQ(chooser.entries()->count(), 0);
    EXPECT_EQ(chooser.name(), "r.txt");
}

// Choosing a folder to scan: only folders are listed, the one chosen is the
// row picked or else the folder shown, and Scan answers with its bytes.
TEST_F(FileChooserTest, FoldersOnlyChoosesThePickedRowOrTheFolderShownByItsBytes)
{
    // Bytes that are not UTF-8 sit at two levels, so both the folder entered and the row picked
    // inside it must keep theirs. The two files are there to be left out.
    const fs::path odd = home() / "caf\xE9";
    fs::create_directories(odd / "inner \xFF");
    fs::create_directories(odd / "Music");
    fs::create_directories(home() / "Empty");
    std::ofstream(odd / "notes.txt") << "x";
    std::ofstream(odd / "photo.jpg") << "x";

    FileChooser chooser;
    // Set before open(), so that the first listing already holds folders alone.
    chooser.setFoldersOnly(true);
    QSignalSpy chosen(&chooser, &FileChooser::chosen);
    chooser.open(QByteArray::fromStdString(home().string()), QString());
    ASSERT_TRUE(waitUntil([&] { return !chooser.reading(); }));
    // The name is empty here, which would block Save; in this form the folder shown is enough to
    // act on.
    EXPECT_TRUE(chooser.canAccept()) << "the folder shown can be chosen";
    EXPECT_EQ(chooser.listName(), "Folders in ~");
    // This reads the rows anew at each call, so it must follow a wait for the listing. It returns
    // the names' bytes, not the text shown.
    const auto names = [&] {
        std::vector<std::string> out;
        for (const FolderEntry& entry : chooser.entries()->entries())
            out.push_back(entry.name);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"caf\xE9", "Empty"}));

    // Into the folder whose name is not UTF-8: its folders only.
    chooser.enterRow(0);
    ASSERT_TRUE(waitUntil([&] { return !chooser.reading(); }));
    EXPECT_EQ(chooser.folder().toStdString(), odd.string());
    EXPECT_EQ(names(), (std::vector<std::string>{"inner \xFF", "Music"}));

    // What Scan takes, as each step leaves it.
    struct Step {
        // "pick" is a row number in the two-row list "inner \xFF", "Music"; -1 and 7 both mean no
        // row. "choice" is the path in bytes and "shown" the same path as readable text.
        const char* what;
        int pick;
        std::string choice;
        QString shown;
    } steps[] = {
        {"no row: the folder shown", -1, odd.string(), QString::fromUtf8("~/caf\uFFFD")},
        {"a row picked", 0, (odd / "inner \xFF").string(), QString::fromUtf8("~/caf\uFFFD/inner \uFFFD")},
        {"another row", 1, (odd / "Music").string(), QStringLiteral("~/caf\uFFFD/Music")},
        {"a row past the end: none", 7, odd.string(), QString::fromUtf8("~/caf\uFFFD")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The steps build on one another: row 7 comes while row 1 is still picked, so the last
        // step shows that a number past the end drops the pick instead of keeping the old one.
        chooser.pickRow(step.pick);
        EXPECT_EQ(chooser.choice(), step.choice);
        EXPECT_EQ(chooser.choiceText(), step.shown);
        EXPECT_TRUE(chooser.canAccept());
        chooser.accept();
        ASSERT_TRUE(waitUntil([&] { return chosen.count() == 1; }));
        EXPECT_EQ(chosen.takeFirst().at(0).toByteArray().toStdString(), step.choice);
    }

    // A listing starts with no row picked.
    chooser.pickRow(1);
    // Checked without waiting for the new rows: a row number carried over from the old folder
    // would soon point at "Empty" in the home.
    chooser.goUp();
    EXPECT_EQ(chooser.choice(), home().string());

    // A folder picked that has gone since it was listed: said, not chosen.
    chooser.enter(QByteArray::fromStdString(odd.string()));
    ASSERT_TRUE(waitUntil([&] { return !chooser.reading(); }));
    chooser.pickRow(1);
    // The chooser still lists "Music" at this point, so only a fresh look at the disk during
    // accept() can find it gone.
    fs::remove(odd / "Music");
    chooser.accept();
    ASSERT_TRUE(waitUntil([&] { return !chooser.problem().isEmpty(); }));
    EXPECT_EQ(chooser.problem(), QString::fromUtf8("There is no folder \u201C~/caf\uFFFD/Music\u201D."));
    EXPECT_EQ(chosen.count(), 0);
    // Picking a row clears the problem, just as typing a name does in the saving form.
    chooser.pickRow(0);
    EXPECT_EQ(chooser.problem(), QString());

    // What the empty list says, and whether Scan can act, in each form.
    struct Empty {
        // "text" is what stands in place of the rows and is empty when there are some. An empty
        // folder can still be scanned or saved into, so canAccept turns false only for the one
        // that can't be read.
        const char* what;
        bool foldersOnly;
        fs::path folder;
        QString text;
        bool canAccept;
    } empties[] = {
        {"folders only, files but no folder", true, odd / "inner \xFF", "No folders here.", true},
        {"folders only, nothing", true, home() / "Empty", "No folders here.", true},
        {"folders only, unreadable", true, home() / "missing", QString::fromUtf8("This folder can\u2019t be read."),
         false},
        {"saving, nothing", false, home() / "Empty", "No folders or text files here.", true},
        {"folders only, with rows", true, odd, "", true},
        {"saving, with rows", false, odd, "", true},
    };
    // Written only now, so that the first case has a folder that is not empty and yet has no row
    // to list.
    std::ofstream(odd / "inner \xFF" / "only-a-file.txt") << "x";
    // The saving cases need a name, as the chooser was opened with none and Save would otherwise
    // have nothing to act on.
    chooser.setName(QStringLiteral("r.txt"));
    for (const Empty& empty : empties) {
        SCOPED_TRACE(empty.what);
        // When a case changes the form, it changes the folder right after. The checks below hold
        // only if the listing of the folder entered last is the one that stands.
        chooser.setFoldersOnly(empty.foldersOnly);
        chooser.enter(QByteArray::fromStdString(empty.folder.string()));
        // Checked before the wait, while the rows are still to come: a message now would call a
        // folder empty before anyone had looked.
        EXPECT_EQ(chooser.emptyText(), QString()) << "nothing said while reading";
        ASSERT_TRUE(waitUntil([&] { return !chooser.reading(); }));
        EXPECT_EQ(chooser.emptyText(), empty.text);
        EXPECT_EQ(chooser.canAccept(), empty.canAccept);
    }

    // Switching the form lists the folder shown again: the text file comes
    // and goes.
    chooser.enter(QByteArray::fromStdString(odd.string()));
    chooser.setFoldersOnly(false);
    ASSERT_TRUE(waitUntil([&] { return !chooser.reading(); }));
    // "Music" was removed above and "photo.jpg" is not text, which leaves one folder and one file.
    EXPECT_EQ(names(), (std::vector<std::string>{"inner \xFF", "notes.txt"}));
    chooser.setFoldersOnly(true);
    ASSERT_TRUE(waitUntil([&] { return !chooser.reading(); }));
    EXPECT_EQ(names(), (std::vector<std::string>{"inner \xFF"}));
}
