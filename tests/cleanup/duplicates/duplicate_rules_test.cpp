#include "cleanup/duplicates/duplicate_finder.h"
#include "platform/xdg_paths.h"

#include <gtest/gtest.h>

using namespace corvalinth;

namespace {

DuplicateFile copyAt(const std::string& path, std::int64_t modified = 1000)
{
    DuplicateFile f;
    f.path = path;
    f.name = path.substr(path.rfind('/') + 1);
    f.modified = modified;
    return f;
}

} // namespace

TEST(DuplicateKeeper, PrefersPlainPlacesThenShallowerOlderAndFirstSortingPaths)
{
    struct Case {
        const char* what;
        std::vector<DuplicateFile> files;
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
    for (const Case& c : cases)
        EXPECT_EQ(DuplicateFinder::suggestKeeper(c.files), c.keeper) << c.what;
    EXPECT_EQ(DuplicateFinder::suggestKeeper({}), std::nullopt);
    EXPECT_EQ(DuplicateFinder::suggestKeeper({copyAt("/x")}), 0u);
}

TEST(DuplicateRisk, FirstMatchingRuleDecides)
{
    const std::string home = "/home/u";
    struct Case {
        const char* what;
        std::vector<std::string> paths;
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
    };
    for (const Case& c : cases) {
        std::vector<DuplicateFile> files;
        for (const auto& p : c.paths)
            files.push_back(copyAt(p));
        EXPECT_EQ(DuplicateFinder::risk(files, home), c.risk) << c.what;
    }
    EXPECT_EQ(DuplicateFinder::risk({copyAt("/home/u/.var/app/a/x")}, home), DuplicateRisk::none);

    // The XDG configuration and data homes hold apps' data; the cache home does not.
    const std::string real = platform::homeFolder();
    auto pair = [&](const std::string& folder) {
        return std::vector<DuplicateFile>{copyAt(platform::joinPath(folder, "app/f")), copyAt("/elsewhere/f")};
    };
    EXPECT_EQ(DuplicateFinder::risk(pair(platform::configHome()), real), DuplicateRisk::appManaged);
    EXPECT_EQ(DuplicateFinder::risk(pair(platform::dataHome()), real), DuplicateRisk::appManaged);
    EXPECT_EQ(DuplicateFinder::risk(pair(platform::cacheHome()), real), DuplicateRisk::none);
}

TEST(DuplicateRisk, ACopyInAProgramsOwnPlaceHoldsTheGroupBackAsAppData)
{
    // The finder records whether a copy lies in a Wine prefix or an
    // installed program's own folder; the rule reads only that.
    const std::string home = "/home/u";
    auto inProgram = [](DuplicateFile f) {
        f.insideProgramFolder = true;
        return f;
    };
    EXPECT_EQ(DuplicateFinder::risk({inProgram(copyAt("/home/u/Games/a/drive_c/windows/system32/d3dcompiler_47.dll")),
                                     copyAt("/home/u/Games/b/drive_c/windows/system32/d3dcompiler_47.dll")},
                                    home),
              DuplicateRisk::appManaged);
    EXPECT_EQ(DuplicateFinder::risk({copyAt("/home/u/Games/a/drive_c/windows/system32/d3dcompiler_47.dll"),
                                     copyAt("/home/u/Games/b/drive_c/windows/system32/d3dcompiler_47.dll")},
                                    home),
              DuplicateRisk::none);
}

TEST(DuplicateSelection, SelectAllButKeepersTicksOnlyTheUsersOwnSpareCopies)
{
    struct Case {
        const char* what;
        DuplicateRisk risk;
        bool keeper;
        std::optional<unsigned> otherOwner;
        bool ticked;
    } cases[] = {
        {"the user's spare copy", DuplicateRisk::none, false, std::nullopt, true},
        {"the keeper", DuplicateRisk::none, true, std::nullopt, false},
        {"another user's spare copy", DuplicateRisk::none, false, 1001u, false},
        {"another user's copy owned by root", DuplicateRisk::none, false, 0u, false},
        {"another user's keeper", DuplicateRisk::none, true, 1001u, false},
        {"a copy in a held-back group", DuplicateRisk::appManaged, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        DuplicateGroup g;
        g.risk = c.risk;
        DuplicateFile f = copyAt("/team/plan.pdf");
        f.isKeeper = c.keeper;
        f.otherOwner = c.otherOwner;
        g.files = {f, copyAt("/team/plan-2.pdf")};
        EXPECT_EQ(ticksWithKeepersKept(g, g.files[0]), c.ticked) << c.what;
    }
}

TEST(DuplicateRisk, BadgesAndExplanationsExistForEveryRiskButNone)
{
    EXPECT_FALSE(badge(DuplicateRisk::none));
    EXPECT_FALSE(explanation(DuplicateRisk::none));
    for (DuplicateRisk r : {DuplicateRisk::versionChain, DuplicateRisk::framework, DuplicateRisk::insideBundle,
                            DuplicateRisk::versionControl, DuplicateRisk::dependencies, DuplicateRisk::appManaged}) {
        EXPECT_TRUE(badge(r)) << name(r);
        EXPECT_TRUE(explanation(r)) << name(r);
    }
    EXPECT_EQ(*badge(DuplicateRisk::versionControl), "INSIDE A REPOSITORY");
}

TEST(DuplicateNames, LibraryBaseNames)
{
    struct Case {
        const char* name;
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
    EXPECT_TRUE(DuplicateFinder::isInsidePackage("/Apps/Thing.APP/Contents/x"));
    EXPECT_TRUE(DuplicateFinder::isInsidePackage("/d/Doc.docset/x"));
    EXPECT_FALSE(DuplicateFinder::isInsidePackage("/d/x.app"));
    EXPECT_FALSE(DuplicateFinder::isInsidePackage("/d/ends./x"));
    EXPECT_FALSE(DuplicateFinder::isInsidePackage("/d/plain/x"));
}

TEST(DuplicateGroupFigures, ReclaimableBytesAndClones)
{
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
    EXPECT_EQ(g.reclaimableBytes(), 100);
    EXPECT_FALSE(g.isAllClones());

    g.files = {file(4096, 0, 77), file(4096, 0, 77), file(4096, 0, 77)};
    EXPECT_EQ(g.reclaimableBytes(), 0);
    EXPECT_TRUE(g.isAllClones());

    g.files = {file(4096, 4096, 0), file(4096, 4096, 0)};
    EXPECT_EQ(g.reclaimableBytes(), 4096);
    EXPECT_FALSE(g.isAllClones());

    g.files = {file(4096, 0, 77), file(4096, 4096, 78)};
    EXPECT_FALSE(g.isAllClones());

    g.files = {file(100, std::nullopt, std::nullopt)};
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
    g.files.clear();
    EXPECT_FALSE(g.isAllClones());
}
