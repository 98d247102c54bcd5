/*
 * Checks, mostly with tables of cases, the rules applied to a group of identical files: which copy
 * to keep, what risk holds the group back, which copies a bulk selection ticks and how many bytes
 * can be freed. The tests build DuplicateFile values in memory and set by hand the fields that a
 * look at the disk would fill, so the copies need not exist. The results are tied together: a risk
 * on the group keeps its copies unticked, and the keeper mark, another owner or a second hard link
 * bear on both the ticks and the byte figure.
 */
#include "cleanup/duplicates/duplicate_finder.h"
#include "platform/xdg_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

using namespace corvalinth;

namespace {

// Takes the name from what follows the last slash. Without a slash rfind gives npos, and npos + 1
// wraps to 0, so the whole path becomes the name. The shared default date makes copies tie on age
// unless a case passes its own.
DuplicateFile copyAt(const std::string& path, std::int64_t modified = 1000)
{
    DuplicateFile f;
    f.path = path;
    f.name = path.substr(path.rfind('/') + 1);
    f.modified = modified;
    return f;
}

} // namespace

// The rules are tried in the order of the title, and a later one counts only on a tie. In the age
// case x.bin sorts before y.bin, yet y.bin is kept because 1000 is older than 2000, so age comes
// before the path's sorting order.
TEST(DuplicateKeeper, PrefersPlainPlacesThenShallowerOlderAndFirstSortingPaths)
{
    struct Case {
        const char* what;
        std::vector<DuplicateFile> files;
        // Index into files, not a path. In the composition case a comparison by bytes would pick
        // 0, since "e" (0x65) sorts before 0xC3; with both spellings equal, "y" sorts before "z"
        // and the answer is 1.
        std::size_t keeper;
    } cases[] = {
        {"not disfavoured beats shallower",
         {copyAt("/home/a/.cache/x.bin"), copyAt("/home/a/Documents/Deep/Folder/x.bin")},
         1},
        {"fewer pieces", {copyAt("/home/a/x.bin"), copyAt("/home/a/b/x.bin")}, 0},
        {"older at equal depth", {copyAt("/home/a/x.bin", 2000), copyAt("/home/a/y.bin", 1000)}, 1},
        {"first sorting path at equal depth and date", {copyAt("/home/a/y.bin"), copyAt("/home/a/x.bin")}, 1},
        {"disfavoured test on the lower-cased path", {copyAt("/home/a/TMP/x.bin"), copyAt("/home/a/b/c/d/x.bin")}, 1},
        {"node_modules is disfavoured", {copyAt("/p/node_modules/x"), copyAt("/p/q/r/s/x")}, 1},
        {"earliest of equals stays", {copyAt("/home/a/x.bin"), copyAt("/home/a/x.bin")}, 0},
        // Composed and decomposed spellings of "é" compare as the same text,
        // so the path after them decides.
        {"canonical composition", {copyAt("/d/e\xCC\x81z"), copyAt("/d/\xC3\xA9y")}, 1},
    };
    // The index is compared with an optional, so a missing suggestion fails the row as a wrong
    // index does.
    for (const Case& c : cases)
        EXPECT_EQ(DuplicateFinder::suggestKeeper(c.files), c.keeper) << c.what;
    // An empty list has no valid index, so the answer is nullopt and not 0, which would point past
    // the end.
    EXPECT_EQ(DuplicateFinder::suggestKeeper({}), std::nullopt);
    // A lone copy is its own keeper, although there is nothing to choose between.
    EXPECT_EQ(DuplicateFinder::suggestKeeper({copyAt("/x")}), 0u);
}

TEST(DuplicateRisk, FirstMatchingRuleDecides)
{
    // Passed in instead of read from the system, so the rules about the home give the same answers
    // on every machine. It also makes /home/v a stranger's home, whose hidden folders do not count
    // here.
    const std::string home = "/home/u";
    struct Case {
        const char* what;
        // One matching path is enough to mark the whole group, and its position does not matter:
        // the .mozilla copy comes first in its row, the .factorio copy second. The version chain
        // is the exception, as it needs two different library names side by side: libz.1.dylib and
        // libz.1.2.dylib both reduce to libz.dylib, but count only within one folder.
        std::vector<std::string> paths;
        // The expected risk is the first rule that matches. In the second row one path lies in a
        // framework and the other in a repository, and the framework is reported.
        DuplicateRisk risk;
    } cases[] = {
        {"plain copies", {"/home/u/Documents/a.bin", "/home/u/Music/a.bin"}, DuplicateRisk::none},
        {"framework wins over repository",
         {"/x/A.framework/Versions/A/lib", "/src/.git/objects/lib"},
         DuplicateRisk::framework},
        {"inside an app package",
         {"/opt/MyApp.app/Contents/Resources/i.png", "/home/u/i.png"},
         DuplicateRisk::insideBundle},
        {"photos library",
         {"/home/u/Photos Library.photoslibrary/x.jpg", "/home/u/x.jpg"},
         DuplicateRisk::insideBundle},
        {"lproj", {"/r/en.lproj/Strings", "/home/u/Strings"}, DuplicateRisk::insideBundle},
        {"a file named like a package is not inside one", {"/home/u/x.app", "/home/u/y.app"}, DuplicateRisk::none},
        {"repository", {"/home/u/src/.git/objects/ab", "/home/u/ab"}, DuplicateRisk::versionControl},
        {"version chain in one folder", {"/lib/libz.1.dylib", "/lib/libz.1.2.dylib"}, DuplicateRisk::versionChain},
        {"so chain in one folder", {"/usr/lib/libssl.so.3", "/usr/lib/libssl.so"}, DuplicateRisk::versionChain},
        {"same names in different folders", {"/a/libz.1.dylib", "/b/libz.1.2.dylib"}, DuplicateRisk::none},
        {"one name in two folders", {"/a/libz.dylib", "/b/libz.dylib"}, DuplicateRisk::none},
        {"dependencies", {"/p/Pods/x", "/q/x"}, DuplicateRisk::dependencies},
        {"names are case-sensitive", {"/p/pods/x", "/q/x"}, DuplicateRisk::none},
        {"site-packages", {"/p/lib/python3/site-packages/m.py", "/q/m.py"}, DuplicateRisk::dependencies},
        {"flatpak app data", {"/home/u/.var/app/org.x.Y/data/f", "/home/u/f"}, DuplicateRisk::appManaged},
        {"snap app data", {"/home/u/snap/firefox/common/f", "/home/u/f"}, DuplicateRisk::appManaged},
        // Every hidden entry directly in the home is a program's; not the
        // cache folder, and not a hidden folder further down.
        {"a browser's dot-folder",
         {"/home/u/.mozilla/firefox/p/places.sqlite", "/home/u/Backups/places.sqlite"},
         DuplicateRisk::appManaged},
        {"a game's dot-folder",
         {"/home/u/Backups/base.zip", "/home/u/.factorio/saves/base.zip"},
         DuplicateRisk::appManaged},
        {"a hidden file in the home",
         {"/home/u/.bash_history", "/home/u/Backups/bash_history"},
         DuplicateRisk::appManaged},
        {"the home's cache folder", {"/home/u/.cache/thumbnails/x.png", "/home/u/x.png"}, DuplicateRisk::none},
        {"a hidden folder below the home", {"/home/u/Documents/.old/a.bin", "/home/u/a.bin"}, DuplicateRisk::none},
        {"a hidden folder in another home", {"/home/v/.mozilla/a.bin", "/home/u/a.bin"}, DuplicateRisk::none},
    };
    for (const Case& c : cases) {
        // Built from the paths alone, without setting any of the flags that the later tests use,
        // so the text of the paths decides each row.
        std::vector<DuplicateFile> files;
        for (const auto& p : c.paths)
            files.push_back(copyAt(p));
        EXPECT_EQ(DuplicateFinder::risk(files, home), c.risk) << c.what;
    }
    // A single copy carries no risk, even in a place that marks a pair as app data: with nothing
    // to remove there is nothing to hold back.
    EXPECT_EQ(DuplicateFinder::risk({copyAt("/home/u/.var/app/a/x")}, home), DuplicateRisk::none);

    // The XDG configuration and data homes hold apps' data; the cache home does not.
    const std::string real = platform::homeFolder();
    // Puts one copy below the given folder and the other in a neutral place, so a risk can come
    // only from that folder.
    auto pair = [&](const std::string& folder) {
        return std::vector<DuplicateFile>{copyAt(platform::joinPath(folder, "app/f")), copyAt("/elsewhere/f")};
    };
    // The real home is needed here, because the platform's folders belong to the user running the
    // test and would not lie under the invented /home/u.
    EXPECT_EQ(DuplicateFinder::risk(pair(platform::configHome()), real), DuplicateRisk::appManaged);
    EXPECT_EQ(DuplicateFinder::risk(pair(platform::dataHome()), real), DuplicateRisk::appManaged);
    // By XDG default this is ~/.cache, a hidden entry directly in the home, so the rule for hidden
    // entries has to leave it out.
    EXPECT_EQ(DuplicateFinder::risk(pair(platform::cacheHome()), real), DuplicateRisk::none);
}

TEST(DuplicateRisk, ACopyInAProgramsOwnPlaceHoldsTheGroupBackAsAppData)
{
    // The finder records whether a copy lies in a Wine prefix or an
    // installed program's own folder; the rule reads only that.
    const std::string home = "/home/u";
    // Takes the file by value, so the flag is set on a copy and the result can be used directly in
    // a list of files.
    auto inProgram = [](DuplicateFile f) {
        f.insideProgramFolder = true;
        return f;
    };
    // Only the first of the two copies is flagged, and that is enough to hold back both.
    EXPECT_EQ(DuplicateFinder::risk({inProgram(copyAt("/home/u/Games/a/drive_c/windows/Fonts/tahoma.ttf")),
                                     copyAt("/home/u/Games/b/drive_c/windows/Fonts/tahoma.ttf")},
                                    home),
              DuplicateRisk::appManaged);
    // The same two paths without the flag: a drive_c folder in the path means nothing by itself,
    // so the flag made the difference above.
    EXPECT_EQ(DuplicateFinder::risk({copyAt("/home/u/Games/a/drive_c/windows/Fonts/tahoma.ttf"),
                                     copyAt("/home/u/Games/b/drive_c/windows/Fonts/tahoma.ttf")},
                                    home),
              DuplicateRisk::none);
}

// What the finder found on the disk, through links and by what the folders
// above a copy list, holds the group back too; a store says so before a
// repository, program code or app data do (a password store kept in git,
// container storage full of programs, Thunderbird's mbox in its dot-folder).
TEST(DuplicateRisk, AStoreOrOtherProgramsDataFoundOnTheDiskHoldsTheGroupBack)
{
    const std::string home = "/home/u";
    // Marks a single copy as part of a store. Each store row flags one copy and leaves the other
    // plain, so one is enough for the group.
    auto store = [](DuplicateFile f) {
        f.partOfStore = true;
        return f;
    };
    // Needed where the path gives no hint: /data/moz is neither hidden nor in the home, so the app
    // data row rests on this flag.
    auto appData = [](DuplicateFile f) {
        f.otherProgramsData = true;
        return f;
    };
    // Several store rows also match another rule by path: .git would give versionControl, libx.so
    // programCode and .thunderbird appManaged. The store must win over all three, but an app
    // package still comes before a store, as the Mail.app row shows.
    const struct {
        const char* what;
        std::vector<DuplicateFile> files;
        DuplicateRisk risk;
    } cases[] = {
        {"a store",
         {store(copyAt("/home/u/vms/debian.qcow2")), copyAt("/home/u/Backups/debian.qcow2")},
         DuplicateRisk::insideStore},
        {"a store kept in a repository",
         {store(copyAt("/home/u/pass/.git/objects/ab/cd")), copyAt("/home/u/Backups/cd")},
         DuplicateRisk::insideStore},
        {"a store's program code",
         {store(copyAt("/home/u/c/diff/usr/lib/libx.so")), copyAt("/home/u/libx.so")},
         DuplicateRisk::insideStore},
        {"a store in a dot-folder",
         {copyAt("/home/u/Backups/Inbox"), store(copyAt("/home/u/.thunderbird/p/Mail/Local Folders/Inbox"))},
         DuplicateRisk::insideStore},
        {"inside an app package first",
         {store(copyAt("/opt/Mail.app/Contents/x")), copyAt("/home/u/x")},
         DuplicateRisk::insideBundle},
        {"app data through a link",
         {appData(copyAt("/data/moz/places.sqlite")), copyAt("/home/u/places.sqlite")},
         DuplicateRisk::appManaged},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DuplicateFinder::risk(c.files, home), c.risk) << c.what;
}

// A copy is ticked only if four things hold together: the group has no risk, the copy is not the
// keeper, no other user owns it and its data has a single name. The one ticked row meets all four,
// and the others break at least one.
TEST(DuplicateSelection, SelectAllButKeepersTicksOnlyTheUsersOwnSpareCopies)
{
    struct Case {
        const char* what;
        DuplicateRisk risk;
        bool keeper;
        // Being set is what marks another user's copy, not the number in it. Root's id is 0, so a
        // test of the value for truth would take root's copy for the user's own.
        std::optional<unsigned> otherOwner;
        bool ticked;
        // Stands last with a default of 1, so that rows about other things can leave it out.
        std::uint32_t links = 1;
    } cases[] = {
        {"the user's spare copy", DuplicateRisk::none, false, std::nullopt, true},
        {"the keeper", DuplicateRisk::none, true, std::nullopt, false},
        {"another user's spare copy", DuplicateRisk::none, false, 1001u, false},
        {"another user's copy owned by root", DuplicateRisk::none, false, 0u, false},
        {"another user's keeper", DuplicateRisk::none, true, 1001u, false},
        {"a copy in a held-back group", DuplicateRisk::appManaged, false, std::nullopt, false},
        {"a copy of program code", DuplicateRisk::programCode, false, std::nullopt, false},
        {"a copy in a group with a store", DuplicateRisk::insideStore, false, std::nullopt, false},
        {"the user's spare copy whose data keeps another name", DuplicateRisk::none, false, std::nullopt, false, 2},
        {"... and three names", DuplicateRisk::none, false, std::nullopt, false, 3},
        {"a linked keeper", DuplicateRisk::none, true, std::nullopt, false, 2},
    };
    for (const Case& c : cases) {
        // A fresh group for each row, so no risk or file carries over from the row before.
        DuplicateGroup g;
        g.risk = c.risk;
        DuplicateFile f = copyAt("/team/plan.pdf");
        f.isKeeper = c.keeper;
        f.otherOwner = c.otherOwner;
        f.links = c.links;
        // The second copy stays plain in every row; the outcome is checked for the first one only.
        g.files = {f, copyAt("/team/plan-2.pdf")};
        EXPECT_EQ(ticksWithKeepersKept(g, g.files[0]), c.ticked) << c.what;
    }
}

TEST(DuplicateRisk, BadgesAndExplanationsExistForEveryRiskButNone)
{
    // A group without risk has nothing to show, so both texts must be absent here, not merely
    // empty.
    EXPECT_FALSE(badge(DuplicateRisk::none));
    EXPECT_FALSE(explanation(DuplicateRisk::none));
    // The list is written out by hand, so a newly added risk is checked only once it is entered
    // here as well.
    for (DuplicateRisk r : {DuplicateRisk::versionChain, DuplicateRisk::framework, DuplicateRisk::insideBundle,
                            DuplicateRisk::versionControl, DuplicateRisk::dependencies, DuplicateRisk::appManaged,
                            DuplicateRisk::programCode, DuplicateRisk::insideStore}) {
        EXPECT_TRUE(badge(r)) << name(r);
        EXPECT_TRUE(explanation(r)) << name(r);
    }
    EXPECT_EQ(*badge(DuplicateRisk::versionControl), "INSIDE A REPOSITORY");
    // Saved and exported under a name of its own; the older names stay.
    EXPECT_STREQ(name(DuplicateRisk::programCode), "programCode");
    // These strings are part of saved data, so renaming an enumerator must not change them.
    // EXPECT_STREQ compares the characters, where EXPECT_EQ on C strings would compare pointers.
    EXPECT_STREQ(name(DuplicateRisk::appManaged), "appManaged");
    EXPECT_STREQ(name(DuplicateRisk::insideStore), "insideStore");
    // Held-back groups read alike: an upper-case badge, a sentence that ends
    // the same way.
    for (DuplicateRisk r : {DuplicateRisk::appManaged, DuplicateRisk::programCode, DuplicateRisk::insideStore}) {
        const std::string b = *badge(r);
        // Refuses lower-case letters only, so spaces and punctuation pass. The parameter is an
        // unsigned char because std::islower is undefined for negative values, which a plain char
        // can hold.
        EXPECT_TRUE(std::none_of(b.begin(), b.end(), [](unsigned char c) { return std::islower(c); })) << b;
        // The leading space is part of the check: the closing words must follow an earlier
        // sentence, not stand alone.
        EXPECT_TRUE(explanation(r)->ends_with(" Not selected automatically.")) << name(r);
    }
    // Pins the one consequence that reaches beyond this machine, so rewording the explanation
    // cannot silently drop it.
    EXPECT_NE(
        explanation(DuplicateRisk::insideStore)->find("a mail sync may then delete a moved message on the server"),
        std::string::npos);
}

// A copy that is an executable or a shared library, by name or by content,
// holds its group back wherever it lies: a program loads it by its place.
TEST(DuplicateRisk, ProgramCodeByNameOrContentHoldsTheGroupBackAnywhere)
{
    const std::string home = "/home/u";
    // Stands for a finding from the file's content, for names such as runner or tool.bin that do
    // not give it away.
    auto code = [](DuplicateFile f) {
        f.programCodeContent = true;
        return f;
    };
    // Program code ranks below a version chain and a repository but above dependencies and app
    // data, so _x.so in site-packages is reported as code. By name, setup.EXE counts whatever its
    // case, and libx.so.1.2 counts because numbers follow .so, while libx.so.txt does not.
    const struct {
        const char* what;
        std::vector<DuplicateFile> files;
        DuplicateRisk risk;
    } cases[] = {
        {"two games' library in Downloads",
         {copyAt("/home/u/Downloads/a/d3dcompiler_47.dll"), copyAt("/home/u/Downloads/b/d3dcompiler_47.dll")},
         DuplicateRisk::programCode},
        {"one name of the two is code",
         {copyAt("/home/u/a/setup.EXE"), copyAt("/home/u/b/setup.bak")},
         DuplicateRisk::programCode},
        {"versioned shared library in two folders",
         {copyAt("/home/u/a/libx.so.1.2"), copyAt("/home/u/b/libx.so.1.2")},
         DuplicateRisk::programCode},
        {"an ELF without an extension",
         {code(copyAt("/home/u/a/runner")), code(copyAt("/home/u/b/runner"))},
         DuplicateRisk::programCode},
        {"a PE under another extension",
         {code(copyAt("/home/u/a/tool.bin")), code(copyAt("/home/u/b/tool.dat"))},
         DuplicateRisk::programCode},
        {"text named like a library",
         {copyAt("/home/u/a/libx.so.txt"), copyAt("/home/u/b/libx.so.txt")},
         DuplicateRisk::none},
        {"code inside dependencies says it is code",
         {copyAt("/home/u/p/.venv/lib/site-packages/_x.so"), copyAt("/home/u/q/_x.so")},
         DuplicateRisk::programCode},
        {"code in app data says it is code",
         {copyAt("/home/u/.var/app/org.x.Y/lib/libx.so"), copyAt("/home/u/libx.so")},
         DuplicateRisk::programCode},
        {"a version chain keeps its own sentence",
         {copyAt("/home/u/lib/libssl.so.3"), copyAt("/home/u/lib/libssl.so")},
         DuplicateRisk::versionChain},
        {"a repository keeps its own sentence",
         {copyAt("/home/u/src/.git/x.dll"), copyAt("/home/u/x.dll")},
         DuplicateRisk::versionControl},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DuplicateFinder::risk(c.files, home), c.risk) << c.what;
}

// A copy whose data keeps another name (a hard link elsewhere) stays on
// disk whatever moves: it is the keeper unless it lies in a disfavoured place.
TEST(DuplicateKeeper, PrefersACopyWhoseDataKeepsAnotherName)
{
    // The default of 2 is the smallest count that means another name exists: this path plus one
    // elsewhere.
    auto linked = [](DuplicateFile f, std::uint32_t links = 2) {
        f.links = links;
        return f;
    };
    // Having another name ranks after the disfavoured places and before depth. In the first row
    // the plain copy has four path pieces and the linked one six, so depth alone would give 0. In
    // the last row both are linked, and the shallower path decides again.
    const struct {
        const char* what;
        std::vector<DuplicateFile> files;
        std::size_t keeper;
    } cases[] = {
        {"linked beats shallower",
         {copyAt("/home/u/Documents/report.bin"), linked(copyAt("/home/u/Photos/2023/trip/report.bin"))},
         1},
        {"three names beat one", {copyAt("/home/u/a.bin"), linked(copyAt("/home/u/x/y/a.bin"), 3)}, 1},
        {"a plain place beats a linked copy in a cache",
         {linked(copyAt("/home/u/.cache/a.bin")), copyAt("/home/u/Documents/deep/a.bin")},
         1},
        {"between linked copies the usual order",
         {linked(copyAt("/home/u/x/y/a.bin")), linked(copyAt("/home/u/x/a.bin"))},
         1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DuplicateFinder::suggestKeeper(c.files), c.keeper) << c.what;
}

// Numeric pieces are dropped from the end, before .dylib or after .so: libz.1.2.13.dylib loses 13,
// 2 and 1. A piece that is not a number stops this, so libfoo.A.dylib stays whole, and so does an
// empty piece, as in libx..dylib. The first piece is never dropped, which is why 1.2.dylib becomes
// 1.dylib.
TEST(DuplicateNames, LibraryBaseNames)
{
    struct Case {
        const char* name;
        // Empty when the name is not a library's, as for libfoo.so.1a, where the part after .so is
        // no number. A library without a version gives its own name, so libssl.so and libssl.so.3
        // come out equal.
        std::optional<std::string> base;
    } cases[] = {
        {"libz.1.2.13.dylib", "libz.dylib"}, {"libz.1.dylib", "libz.dylib"}, {"libfoo.A.dylib", "libfoo.A.dylib"},
        {"libz.dylib", "libz.dylib"},        {".dylib", std::nullopt},       {"1.2.dylib", "1.dylib"},
        {"libx..dylib", "libx..dylib"},      {"libssl.so.3", "libssl.so"},   {"libssl.so", "libssl.so"},
        {"libc.so.6.1", "libc.so"},          {"libfoo.so.1a", std::nullopt}, {"readme.txt", std::nullopt},
        {"libq.so.\xD9\xA3", "libq.so"}, // Arabic-Indic digit three is numeric
    };
    for (const Case& c : cases)
        EXPECT_EQ(DuplicateFinder::libraryBaseName(c.name), c.base) << c.name;
}

TEST(DuplicateNames, PackageTestLooksAtFolderExtensionsOnly)
{
    // The extension is matched without regard to case.
    EXPECT_TRUE(DuplicateFinder::isInsidePackage("/Apps/Thing.APP/Contents/x"));
    EXPECT_TRUE(DuplicateFinder::isInsidePackage("/d/Doc.docset/x"));
    // The last piece is the file itself, and only the folders above it count.
    EXPECT_FALSE(DuplicateFinder::isInsidePackage("/d/x.app"));
    // A trailing dot leaves an empty extension, which must not match.
    EXPECT_FALSE(DuplicateFinder::isInsidePackage("/d/ends./x"));
    EXPECT_FALSE(DuplicateFinder::isInsidePackage("/d/plain/x"));
}

TEST(DuplicateGroupFigures, ReclaimableBytesAndClones)
{
    // A private size of nullopt means it is unknown, and the full allocated size counts instead.
    // When it is known, only that part is freed, since shared blocks stay in use by another clone.
    auto file = [](std::int64_t allocated, std::optional<std::int64_t> priv, std::optional<std::uint64_t> clone) {
        DuplicateFile f;
        f.path = "/x" + std::to_string(allocated);
        f.allocated = allocated;
        f.privateAllocated = priv;
        f.cloneID = clone;
        return f;
    };
    DuplicateGroup g;
    g.files = {file(100, std::nullopt, std::nullopt), file(300, std::nullopt, std::nullopt)};
    // No keeper is marked, so the largest copy is taken to stay: 100 + 300 - 300 = 100.
    EXPECT_EQ(g.reclaimableBytes(), 100);
    EXPECT_FALSE(g.isAllClones());

    // All blocks are shared, so each copy has 0 private bytes and removing any of them frees
    // nothing.
    g.files = {file(4096, 0, 77), file(4096, 0, 77), file(4096, 0, 77)};
    EXPECT_EQ(g.reclaimableBytes(), 0);
    EXPECT_TRUE(g.isAllClones());

    // A clone id of 0 means no clone family, so two zeros do not make a match. Of the two private
    // 4096 bytes, one copy's stay.
    g.files = {file(4096, 4096, 0), file(4096, 4096, 0)};
    EXPECT_EQ(g.reclaimableBytes(), 4096);
    EXPECT_FALSE(g.isAllClones());

    g.files = {file(4096, 0, 77), file(4096, 4096, 78)};
    EXPECT_FALSE(g.isAllClones());

    g.files = {file(100, std::nullopt, std::nullopt)};
    // The only copy has to stay, so its 100 bytes are not counted.
    EXPECT_EQ(g.reclaimableBytes(), 0);

    // Another user's copies never move and free nothing. One copy stays: the
    // keeper when it is another user's, else one of the user's own.
    auto theirs = [&](std::int64_t allocated, bool keeper) {
        DuplicateFile f = file(allocated, std::nullopt, std::nullopt);
        f.otherOwner = 1001;
        f.isKeeper = keeper;
        return f;
    };
    const auto own100 = file(100, std::nullopt, std::nullopt);
    const auto own300 = file(300, std::nullopt, std::nullopt);
    // In the first row the user must keep a copy, so 300 stays and 100 is freed. In the second the
    // other user's keeper is the copy that stays, so both own copies can go: 100 + 300 = 400. The
    // 500 never counts.
    struct Case {
        const char* what;
        std::vector<DuplicateFile> files;
        std::int64_t bytes;
    } cases[] = {
        {"the user's keeper stays", {theirs(500, false), own100, own300}, 100},
        {"the other user's keeper stays", {theirs(500, true), own100, own300}, 400},
        {"only the other user's copies", {theirs(500, true), theirs(700, false)}, 0},
        {"one copy each, the user's kept", {theirs(500, false), own100}, 0},
        {"one copy each, the other user's kept", {theirs(500, true), own100}, 100},
    };
    for (const Case& c : cases) {
        g.files = c.files;
        EXPECT_EQ(g.reclaimableBytes(), c.bytes) << c.what;
    }

    // A copy whose data keeps another name frees nothing when it moves, and
    // stays on disk anyway: the others may all go. The figure is what
    // ticking those copies gives back.
    auto linked = [&](std::int64_t allocated, std::uint32_t links, bool keeper = false) {
        DuplicateFile f = file(allocated, std::nullopt, std::nullopt);
        f.links = links;
        f.isKeeper = keeper;
        return f;
    };
    // Of 500 allocated bytes only priv are its own, so the row with 40 expects 40.
    auto shared = [&](std::int64_t allocated, std::int64_t priv) { return file(allocated, priv, 9); };
    const Case linkedCases[] = {
        {"a linked copy and a plain one", {linked(500, 2), own100}, 100},
        {"a linked keeper and two plain copies", {linked(500, 2, true), own100, own300}, 400},
        {"a linked copy that is not the keeper", {own300, linked(500, 2), own100}, 400},
        {"three names", {linked(500, 3), own300}, 300},
        {"every copy linked", {linked(500, 2), linked(500, 2)}, 0},
        {"a linked copy beside another user's", {linked(500, 2), theirs(500, false)}, 0},
        {"a linked copy beside shared blocks", {linked(500, 2), shared(500, 40)}, 40},
    };
    for (const Case& c : linkedCases) {
        g.files = c.files;
        EXPECT_EQ(g.reclaimableBytes(), c.bytes) << c.what;
    }
    g.files.clear();
    // A check that all copies share one id holds trivially for an empty list, so the empty group
    // needs its own answer.
    EXPECT_FALSE(g.isAllClones());
}
