#include "tests/support/grouping_locale.h"

#include "storage/format/size_format.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <memory>

namespace fs = std::filesystem;

namespace corvalinth::testing {

namespace {
bool localeLoads(const std::string& name)
{
    locale_t l = newlocale(LC_ALL_MASK, name.c_str(), locale_t{});
    if (l)
        freelocale(l);
    return l != nullptr;
}

bool loadsFrom(const std::string& folder, const std::vector<std::string>& sources)
{
    setenv("LOCPATH", folder.c_str(), 1);
    for (const auto& s : sources)
        if (!localeLoads(s + ".UTF-8"))
            return false;
    return true;
}

void compile(const std::string& folder, const std::vector<std::string>& sources)
{
    for (const auto& s : sources) {
        int status = 0;
        runCommand("localedef -i " + s + " -f UTF-8 '" + folder + "/" + s + ".UTF-8' >/dev/null 2>&1", &status);
    }
}

// Every test runs in a process of its own and compiling a locale takes
// seconds, so the build keeps one folder of the locales the tests use,
// compiled by the first test that needs them. It is made whole in a folder
// of its own and renamed into place, so a test running beside never sees it
// half made; the loser of a race uses the winner's.
bool sharedFolderServes(const std::vector<std::string>& sources)
{
    const std::string shared = CORVALINTH_TEST_LOCALE_FOLDER;
    if (loadsFrom(shared, sources))
        return true;
    std::string pattern = shared + ".XXXXXX";
    if (!mkdtemp(pattern.data()))
        return false;
    std::vector<std::string> all = {"en_US", "de_DE"};
    for (const auto& s : sources)
        if (std::find(all.begin(), all.end(), s) == all.end())
            all.push_back(s);
    compile(pattern, all);
    std::error_code ec;
    fs::permissions(pattern,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
                        | fs::perms::others_exec,
                    ec);
    if (std::rename(pattern.c_str(), shared.c_str()) != 0)
        fs::remove_all(pattern, ec);
    return loadsFrom(shared, sources);
}
} // namespace

bool makeLocalesAvailable(const std::vector<std::string>& sources)
{
    bool all = true;
    for (const auto& s : sources)
        all = all && localeLoads(s + ".UTF-8");
    if (all)
        return true;
    if (sharedFolderServes(sources))
        return true;
    // The build folder cannot be written (another user's build): a folder
    // of this process.
    static std::unique_ptr<TempFolder> folder;
    if (!folder)
        folder = std::make_unique<TempFolder>();
    compile(folder->str(), sources);
    return loadsFrom(folder->str(), sources);
}

GroupingLocale::GroupingLocale()
{
    if (!makeLocalesAvailable({"en_US"}))
        return;
    unsetenv("LANGUAGE");
    setenv("LC_ALL", "en_US.UTF-8", 1);
    available_ = formatCount(1200) == "1,200";
}

} // namespace corvalinth::testing
