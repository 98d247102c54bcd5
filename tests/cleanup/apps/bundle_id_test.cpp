/*
 * Checks how AppInventory's static functions normalise folder names, match them to bundle
 * identifiers and judge an identifier's shape. Each answer is reduced to a string so that one loop
 * can compare them all. The raw scores behind the choice of best match are then checked on their
 * own, since the table shows only which identifier won.
 */
#include "cleanup/apps/app_inventory.h"

#include <gtest/gtest.h>

using corvalinth::AppInventory;

// The identifier-matching rules in one table: each row names the function,
// its input and the expected answer ("" for none / false, "true" for true).
TEST(BundleIDMatching, EdgeCases)
{
    // One identifier here is a dotted prefix of the other, so a name can match both:
    // "com.acme.notes.cache" extends each of them, and the longer one, 14 characters against 8,
    // has to win.
    const std::set<std::string> acme{"com.acme", "com.acme.notes"};
    const std::set<std::string> notes{"com.acme.notes"};
    // Folds "no match" into an empty string, testing the result before reading it, so a row can
    // expect "" where nothing fits.
    auto best = [&](const std::string& name) {
        auto m = AppInventory::bestBundleID(name, acme);
        return m ? m->bundleID : std::string();
    };
    auto match = [&](const std::string& name) { return AppInventory::matchingBundleID(name, notes).value_or(""); };
    auto flag = [](bool b) { return std::string(b ? "true" : ""); };

    // The rows are filled in as the array is built, so every call has already run before the first
    // comparison.
    struct Row {
        const char* what;
        std::string got;
        std::string want;
    } rows[] = {
        {"team prefix dropped", AppInventory::normalizedFolderName("ABCDE12345.com.acme.notes"), "com.acme.notes"},
        {"two parts unchanged", AppInventory::normalizedFolderName("ABCDE12345.notes"), "ABCDE12345.notes"},
        {"lower case unchanged", AppInventory::normalizedFolderName("abcde12345.com.acme.notes"),
         "abcde12345.com.acme.notes"},
        {"nine characters unchanged", AppInventory::normalizedFolderName("ABCDE1234.com.acme.notes"),
         "ABCDE1234.com.acme.notes"},
        {"empty parts dropped", AppInventory::normalizedFolderName("ABCDE12345..com.acme"), "com.acme"},
        {"prefix, longer id", best("com.acme.notes.cache"), "com.acme.notes"},
        {"equal beats prefix", best("com.acme.notes"), "com.acme.notes"},
        {"suffix", best("group.com.acme.notes"), "com.acme.notes"},
        {"prefix ends at a dot", best("com.acmenotes"), ""},
        {"extension removed wins", match("com.acme.notes.plist"), "com.acme.notes"},
        {"case-sensitive", match("COM.ACME.NOTES"), ""},
        {"component: freedesktop", flag(AppInventory::isDesktopComponentName("org.freedesktop")), "true"},
        {"component: shell, any case", flag(AppInventory::isDesktopComponentName("Org.Gnome.Shell.Extensions")),
         "true"},
        {"component: inside a name", flag(AppInventory::isDesktopComponentName("group.org.kde.plasma.desktop")),
         "true"},
        {"component: settings daemon", flag(AppInventory::isDesktopComponentName("org.gnome.SettingsDaemon.Power")),
         "true"},
        {"not a component", flag(AppInventory::isDesktopComponentName("org.freedesktopper.app")), ""},
        {"not a component: other GNOME app", flag(AppInventory::isDesktopComponentName("org.gnome.Nautilus")), ""},
        {"shape ok", flag(AppInventory::looksLikeBundleID("com.acme.notes")), "true"},
        {"shape ok with - and digit", flag(AppInventory::looksLikeBundleID("net.my-tool.app2")), "true"},
        {"two parts", flag(AppInventory::looksLikeBundleID("com.acme")), ""},
        {"empty part", flag(AppInventory::looksLikeBundleID("com..acme")), ""},
        {"part starts with -", flag(AppInventory::looksLikeBundleID("com.-acme.notes")), ""},
        {"underscore", flag(AppInventory::looksLikeBundleID("com.acme.notes_beta")), ""},
        {"non-ASCII letter", flag(AppInventory::looksLikeBundleID("com.acmé.notes")), ""},
    };
    // EXPECT_EQ lets the loop carry on after a mismatch; the row's label is what tells failures
    // apart, as they all report the same source line.
    for (const auto& r : rows)
        EXPECT_EQ(r.got, r.want) << r.what;

    // The relations are a million apart: equal > prefix > suffix, then length.
    EXPECT_EQ(AppInventory::bestBundleID("com.acme.notes.plist", notes)->score, 2000014);
    // The last digits are the length of the identifier, not of the name: 3,000,000 for equality
    // plus 14 for "com.acme.notes".
    EXPECT_EQ(AppInventory::bestBundleID("com.acme.notes", notes)->score, 3000014);
    // The name has 20 characters, yet only the identifier's 14 are added to the 1,000,000 for a
    // suffix.
    EXPECT_EQ(AppInventory::bestBundleID("group.com.acme.notes", notes)->score, 1000014);
}
