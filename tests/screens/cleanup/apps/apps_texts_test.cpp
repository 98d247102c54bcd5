/*
 * Checks the wording that the cleanup screen for installed apps shows: what clearing data or
 * uninstalling takes, what stays and why, and what the lists, tabs and rows say. Two small
 * builders make support items and apps with fixed defaults, and the tests change just the fields
 * that their case is about. Much of the work is table-driven: a local struct pairs inputs with the
 * expected text, and a loop feeds each row to the function under test. Texts are compared whole,
 * so a changed space, dash or order of names fails. The tests share no mutable state, and home
 * folders are passed in as plain strings.
 */
#include "screens/cleanup/apps/apps_texts.h"

#include <gtest/gtest.h>

namespace corvalinth::screens::cleanup::apps {
namespace {

// Builds a support item from its category, with defaults that keep unrelated sentences out of the
// texts: no licence files, and a single claimant, so an uninstall takes the item instead of
// keeping it as shared.
SupportItem item(std::string category, std::int64_t size = 1000, std::vector<std::string> licences = {},
                 JunkTier tier = JunkTier::review, int claimants = 1)
{
    SupportItem s;
    // The path has to be built before the category is moved into the item on the next line; after
    // the move the parameter's content is unspecified.
    s.path = "/home/u/.config/" + category;
    s.category = std::move(category);
    s.size = size;
    s.licences = std::move(licences);
    s.tier = tier;
    s.claimants = claimants;
    return s;
}

// Builds an app installed by the user, with a round program size that reads as 5.0 MB. It sets no
// desktop file and no reason for keeping a program, so the uninstall text calls it "The app" until
// a test says otherwise.
InstalledApp app(std::string name, std::vector<SupportItem> items = {})
{
    InstalledApp a;
    a.name = std::move(name);
    // Reads the name from the member, because the parameter has already been moved from.
    a.bundlePath = "/home/u/.local/bin/" + a.name;
    a.bundleSize = 5'000'000;
    a.supportItems = std::move(items);
    a.source = "user";
    return a;
}

TEST(AppsClearData, WorkedExampleReadsWordForWord)
{
    // The two items are deliberately out of alphabetical order: the sentence names the categories
    // sorted, Preferences before Saved State, while the list of paths keeps the order in which
    // they were ticked.
    const std::vector<SupportItem> ticked{item("Saved State"), item("Preferences", 1000, {"/x/y/license.dat"})};
    // The home given here is the one the items' paths start with, so they show with "~". The false
    // argument brings in the sentence about what does not rebuild, and the licence file on the
    // second item adds the last paragraph.
    EXPECT_EQ(clearDataMessage(ticked, false, "Notes Pro", "/home/u").toStdString(),
              "2 items. Notes Pro stays installed, but this includes Preferences, Saved State \u2014 its settings "
              "and history go, and it will start as though newly installed. Some of it does not rebuild \u2014 check "
              "the rows first.\n\nGoing to the "
              "Trash:\n~/.config/Saved State\n~/.config/Preferences\n\nThis includes what looks like a licence "
              "\u2014 license.dat. If you reinstall, you may be asked for your key again.");
}

TEST(AppsClearData, CountsCategoriesAndRebuildSentence)
{
    // One clear-data message. The allSafe flag picks between the two rebuild sentences and is
    // passed separately, not worked out from the items' tiers: the helper gives every item here
    // the review tier, yet two rows pass true. The third row holds Preferences twice: it counts 3
    // items and lists both paths, but names the category once.
    struct Case {
        std::vector<SupportItem> ticked;
        bool allSafe;
        const char* expected;
    };
    // In another home the paths show whole.
    const Case cases[] = {
        {{item("Caches")},
         true,
         "1 item. Edit stays installed and keeps its settings. Everything ticked rebuilds on its own.\n\nGoing to "
         "the Trash:\n/home/u/.config/Caches"},
        {{item("Caches"), item("Logs")},
         true,
         "2 items. Edit stays installed and keeps its settings. Everything ticked rebuilds on its own.\n\nGoing to "
         "the Trash:\n/home/u/.config/Caches\n/home/u/.config/Logs"},
        {{item("Preferences"), item("Preferences"), item("Container")},
         false,
         "3 items. Edit stays installed, but this includes Container, Preferences \u2014 its settings and data go, "
         "and it will start as though newly installed. Some of it does not rebuild \u2014 check the rows first."
         "\n\nGoing to the Trash:\n/home/u/.config/Preferences\n/home/u/.config/Preferences\n"
         "/home/u/.config/Container"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clearDataMessage(c.ticked, c.allSafe, "Edit", "/elsewhere").toStdString(), c.expected);
    // A selection emptied while the dialog is up counts nothing.
    EXPECT_EQ(clearDataMessage({}, true, "Edit", "/elsewhere").toStdString(), "Nothing is ticked, so nothing will move.");
    // Sizes are decimal, so 2'500'000 bytes read as 2.5 MB.
    EXPECT_EQ(clearDataTitle(2'500'000, "Edit").toStdString(), "Clear 2.5 MB of Edit data?");
}

// The sentence about what the app keeps follows the categories listed under
// it: settings are configuration, preferences and the data folders beside
// them; state is its history; an autostart entry its start at login.
TEST(AppsClearData, ConsequenceSaysWhatTheTickedCategoriesTake)
{
    // One set of ticked categories and the sentence it must give. A category that the wording has
    // no phrase for, such as "Something Else", changes nothing, so the app still "keeps its
    // settings".
    struct Case {
        std::vector<const char*> categories;
        const char* expected;
    };
    // The rows go from no loss to all kinds at once. Losing settings replaces "keeps its settings"
    // and brings in "as though newly installed"; losing history alone does not. The autostart
    // entry is not named among the categories: by itself it extends the first sentence, and beside
    // other losses it becomes a sentence of its own. Names come out sorted and without repeats
    // whatever order they are ticked in.
    const Case cases[] = {
        {{"Caches"}, "Edit stays installed and keeps its settings."},
        {{"Caches", "Logs", "Something Else"}, "Edit stays installed and keeps its settings."},
        {{"Configuration"},
         "Edit stays installed, but this includes Configuration \u2014 its settings go, and it will "
         "start as though newly installed."},
        {{"Caches", "Configuration", "Configuration"},
         "Edit stays installed, but this includes Configuration \u2014 its settings go, and it will start as though "
         "newly installed."},
        {{"Application Support"},
         "Edit stays installed, but this includes Application Support \u2014 its settings "
         "and data go, and it will start as though newly installed."},
        {{"Container"},
         "Edit stays installed, but this includes Container \u2014 its settings and data go, and it "
         "will start as though newly installed."},
        {{"State"},
         "Edit stays installed and keeps its settings, but this includes State \u2014 it loses its history "
         "and the session it would restore."},
        {{"State", "Caches"},
         "Edit stays installed and keeps its settings, but this includes State \u2014 it loses "
         "its history and the session it would restore."},
        {{"Launch Agent"}, "Edit stays installed and keeps its settings, but will no longer start at login."},
        {{"Caches", "Launch Agent"}, "Edit stays installed and keeps its settings, but will no longer start at login."},
        {{"State", "Configuration"},
         "Edit stays installed, but this includes Configuration, State \u2014 its "
         "settings and history go, and it will start as though newly installed."},
        {{"State", "Launch Agent"},
         "Edit stays installed and keeps its settings, but this includes State \u2014 it loses its history and the "
         "session it would restore. It will no longer start at login."},
        {{"Launch Agent", "State", "Container", "Configuration", "Caches", "Application Support"},
         "Edit stays installed, but this includes Application Support, Configuration, Container, State \u2014 its "
         "settings, data and history go, and it will start as though newly installed. It will no longer start at "
         "login."},
        {{"Group Container", "Application Support", "Configuration"},
         "Edit stays installed, but this includes Application Support, Configuration, Group Container \u2014 its "
         "settings and data go, and it will start as though newly installed."},
    };
    // The failure output reads the first category, so a row must have at least one.
    for (const auto& c : cases) {
        std::vector<SupportItem> ticked;
        for (const char* category : c.categories)
            ticked.push_back(item(category));
        EXPECT_EQ(clearDataConsequence(ticked, "Edit").toStdString(), c.expected)
            << c.categories.size() << " " << c.categories[0];
    }
}

// Every path up to five, else four and the count of the rest; the home as
// "~" only where a path lies inside it.
TEST(AppsMovingPaths, TheFirstFewThenHowManyMore)
{
    // The order matters, since each row takes its paths from the front of this list and expects
    // them back in the same order.
    const std::vector<std::string> seven = {"/home/u/.config/Code",     "/home/u/.cache/Code",
                                            "/home/u/.local/share/Code", "/home/u/.config/Code - OSS",
                                            "/home/u/.var/app/x",        "/home/u/snap/code",
                                            "/home/u/.config/autostart/code.desktop"};
    // How many paths to pass and the lines expected back. Six paths give four lines and "and 2
    // more", which is five lines in total, the same height as five paths shown in full.
    struct Case {
        std::size_t count;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0, {}},
        {1, {"~/.config/Code"}},
        {5, {"~/.config/Code", "~/.cache/Code", "~/.local/share/Code", "~/.config/Code - OSS", "~/.var/app/x"}},
        {6, {"~/.config/Code", "~/.cache/Code", "~/.local/share/Code", "~/.config/Code - OSS", "and 2 more"}},
        {7, {"~/.config/Code", "~/.cache/Code", "~/.local/share/Code", "~/.config/Code - OSS", "and 3 more"}},
    };
    for (const auto& c : cases) {
        // Copies the first count paths. A count above seven would step past the end of the list,
        // so a longer row needs more sample paths first.
        const std::vector<std::string> paths(seven.begin(), seven.begin() + static_cast<std::ptrdiff_t>(c.count));
        QStringList expected;
        for (const auto& line : c.lines)
            expected << QString::fromStdString(line);
        EXPECT_EQ(movingPathLines(paths, "/home/u"), expected) << c.count;
        // The block, unlike the bare lines, carries a heading, so it has to be empty when there
        // are no paths; otherwise a heading would stand over nothing.
        EXPECT_EQ(movingPathsBlock(paths, "/home/u").isEmpty(), c.count == 0) << c.count;
    }
    // Paths outside the home, a home's namesake beside it, and bytes that are no UTF-8.
    EXPECT_EQ(movingPathLines({"/home/user2/.config/x", "/home/u", "/home/u/caf\xe9"}, "/home/u"),
              (QStringList{"/home/user2/.config/x", "~", QStringLiteral("~/caf\ufffd")}));
}

TEST(AppsLicences, SentenceAndNoteNameTheFirstFiles)
{
    // Both texts are made from the same list of files. The sentence shows file names without their
    // folders, and a name with no folder, like serial.txt, as it is.
    struct Case {
        std::vector<std::string> names;
        const char* sentence;
        const char* note;
    };
    // Up to two names are written out; from the third on the rest are counted, so three files read
    // "key.lic, serial.txt and 1 more". The short note gives the full number, 3. An empty list
    // gives two empty texts, which lets a message append the sentence without a check.
    const Case cases[] = {
        {{}, "", ""},
        {{"/a/b/license.dat"},
         "\n\nThis includes what looks like a licence \u2014 license.dat. If you reinstall, you may be asked for your "
         "key again.",
         "1 licence-like file inside"},
        {{"/a/key.lic", "serial.txt"},
         "\n\nThis includes what looks like a licence \u2014 key.lic, serial.txt. If you reinstall, you may be asked "
         "for your key again.",
         "2 licence-like files inside"},
        {{"/a/key.lic", "/b/serial.txt", "/c/d/activation.xml"},
         "\n\nThis includes what looks like a licence \u2014 key.lic, serial.txt and 1 more. If you reinstall, you may "
         "be asked for your key again.",
         "3 licence-like files inside"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(licenceSentence(c.names).toStdString(), c.sentence);
        EXPECT_EQ(licenceLikeNote(c.names).toStdString(), c.note);
    }
}

TEST(AppsUninstall, MessageParagraphsFollowTheApp)
{
    // The closing paragraph of each uninstall message. It brings its own blank line, so expected
    // texts are joined to it directly; the space that many first paragraphs end with is part of
    // the compared text.
    const std::string users = "\n\nOnly your user data is included. Anything installed for all users \u2014 system "
                              "services, packages, other users' settings \u2014 stays where it is.";
    InstalledApp bare = app("Edit");
    InstalledApp running = app("Edit", {item("Caches")});
    running.isRunning = true;
    // Three items of which two go: Configuration has two claimants, so it is kept and reported as
    // 1 folder. The licence belongs to State, which goes, so its file is named.
    InstalledApp shared = app("Edit", {item("Caches"), item("Configuration", 10, {}, JunkTier::review, 2),
                                       item("State", 10, {"/s/licence.key"})});
    // Both folders have more than one claimant, so no support item is counted and the message says
    // just that the app goes. The licence file is not mentioned either, because the folder that
    // holds it stays. The safe tier on the first one does not override the sharing.
    InstalledApp twoShared = app("Edit", {item("Caches", 10, {}, JunkTier::safe, 2),
                                          item("Configuration", 10, {"/q/no.lic"}, JunkTier::review, 3)});
    InstalledApp unreadable = app("Edit", {item("Caches"), item("Logs")});
    // One item with unreadable folders is enough to add the closing remark that the figure is a
    // floor.
    unreadable.supportItems[1].unreadable = 2;
    // Programs that stay: one another app runs too, an interpreter.
    InstalledApp sharedProgram = app("Edit", {item("Caches")});
    // The entry file itself is what gets moved here, so both fields name it, and the message
    // speaks of "The app's menu entry" instead of "The app".
    sharedProgram.desktopFile = sharedProgram.bundlePath = "/home/u/.local/share/applications/edit.desktop";
    sharedProgram.keptProgram = "/home/u/suite/program/soffice";
    // This word selects the clause that explains why the program stays. The apps copied from this
    // one below change it together with the program path and keep the rest.
    sharedProgram.keptBecause = "shared";
    InstalledApp interpreter = sharedProgram;
    interpreter.keptProgram = "/home/u/miniconda3/bin/python3.11";
    interpreter.keptBecause = "interpreter";
    // A script in a folder other programs share, which may start them.
    InstalledApp script = sharedProgram;
    script.keptProgram = "/home/u/.local/bin/todo";
    script.keptBecause = "script";
    // A program the entry only hands to another one (`pkill syncthing`).
    InstalledApp handed = sharedProgram;
    handed.keptProgram = "/home/u/bin/syncthing";
    handed.keptBecause = "handed";
    // Shortcuts: neovim handed a document, a game launcher's link through
    // the desktop's opener, and one whose program the entry finds nowhere.
    InstalledApp documentShortcut = app("Todo");
    // This one starts from a new app, so it has no support items and no kept program. The text
    // takes the opening program from the executable and the opened thing from shortcutTo.
    documentShortcut.desktopFile = documentShortcut.bundlePath = "/home/u/.local/share/applications/todo.desktop";
    documentShortcut.keptBecause = "shortcut";
    documentShortcut.executable = "/home/u/.local/bin/nvim";
    documentShortcut.shortcutTo = "/home/u/Documents/todo.md";
    InstalledApp linkShortcut = documentShortcut;
    linkShortcut.executable = "/usr/bin/xdg-open";
    linkShortcut.shortcutTo = "heroic://launch/legendary/Terraria";
    InstalledApp programless = documentShortcut;
    // With no executable the sentence cannot say "with" what the shortcut opens, so it speaks of
    // "the program that opens it" without a path.
    programless.executable.clear();
    // A launcher of a program elsewhere, keeping nothing in the home folder.
    InstalledApp launcher = app("My Project");
    launcher.desktopFile = launcher.bundlePath = "/home/u/.local/share/applications/my-project.desktop";
    // A menu entry with no reason for keeping a program: the message says nothing about one, with
    // or without support items.
    InstalledApp launcherWithData = launcher;
    launcherWithData.supportItems = {item("Caches"), item("Logs")};
    InstalledApp runningAlone = app("Edit");
    runningAlone.isRunning = true;

    // Holds a pointer, not a copy, so the apps above must stay alive and in place until the loop
    // has run. The needsAdministrator flag puts a paragraph in front saying that nothing will be
    // removed; the usual text still follows it.
    struct Case {
        const InstalledApp* app;
        bool needsAdministrator;
        std::string expected;
    };
    // The rows fix the order of the parts: administrator paragraph, what goes, why a program stays
    // or that the app is running, the note on user data, the licence, then kept or unreadable
    // folders.
    const Case cases[] = {
        {&bare, false, "The app goes to the Trash. " + users},
        {&running, false,
         "The app and 1 support item in your home folder go to the Trash. It's running right now \u2014 quit it "
         "first, or the removal will be refused."
             + users},
        {&shared, false,
         "The app and 2 support items in your home folder go to the Trash. " + users
             + "\n\nThis includes what looks like a licence \u2014 licence.key. If you reinstall, you may be asked "
               "for your key again.\n\n1 folder is being kept: another installed app answers to the same name."},
        {&twoShared, false,
         "The app goes to the Trash. " + users
             + "\n\n2 folders are being kept: another installed app answers to the same name."},
        {&unreadable, true,
         "The system won't let Corvalinth move this app without an administrator password, so nothing will be "
         "removed. Move it to the Trash in your file manager, then clear what it left behind from Leftovers.\n\n"
         "The app and 2 support items in your home folder go to the Trash. "
             + users + "\n\nSome folders inside couldn't be read, so the figure above is a floor, not the total."},
        {&sharedProgram, false,
         "The app's menu entry and 1 support item in your home folder go to the Trash. Its program "
         "/home/u/suite/program/soffice stays where it is: another app runs it too. "
             + users},
        {&interpreter, false,
         "The app's menu entry and 1 support item in your home folder go to the Trash. Its program "
         "/home/u/miniconda3/bin/python3.11 stays where it is: it is an interpreter other programs may need. "
             + users},
        {&script, false,
         "The app's menu entry and 1 support item in your home folder go to the Trash. Its program "
         "/home/u/.local/bin/todo stays where it is: it is a script in a folder other programs share, and may "
         "start one of them. "
             + users},
        {&handed, false,
         "The app's menu entry and 1 support item in your home folder go to the Trash. Its program "
         "/home/u/bin/syncthing stays where it is: the entry only hands it to another program, so it may not be "
         "this app's own. "
             + users},
        {&documentShortcut, false,
         "The app's menu entry goes to the Trash. It is a shortcut that opens /home/u/Documents/todo.md with "
         "/home/u/.local/bin/nvim: the program, its data and what it opens stay where they are. "
             + users},
        {&linkShortcut, false,
         "The app's menu entry goes to the Trash. It is a shortcut that opens heroic://launch/legendary/Terraria "
         "with /usr/bin/xdg-open: the program, its data and what it opens stay where they are. "
             + users},
        {&programless, false,
         "The app's menu entry goes to the Trash. It is a shortcut that opens /home/u/Documents/todo.md: what it "
         "opens and the program that opens it stay where they are, with their data. "
             + users},
        {&launcher, false, "The app's menu entry goes to the Trash. " + users},
        {&launcher, true,
         "The system won't let Corvalinth move this app without an administrator password, so nothing will be "
         "removed. Move it to the Trash in your file manager, then clear what it left behind from Leftovers.\n\n"
         "The app's menu entry goes to the Trash. "
             + users},
        {&launcherWithData, false,
         "The app's menu entry and 2 support items in your home folder go to the Trash. " + users},
        {&runningAlone, false,
         "The app goes to the Trash. It's running right now \u2014 quit it first, or the removal will be refused."
             + users},
    };
    // The list of moving paths is empty, so no such section appears, and the home is a different
    // one, so program paths show in full.
    for (const auto& c : cases)
        EXPECT_EQ(uninstallMessage(*c.app, c.needsAdministrator, {}, "/elsewhere").toStdString(), c.expected);

    // What moves is listed after what is kept, and only when anything will move.
    const std::vector<std::string> moving = {"/home/u/.local/share/applications/edit.desktop", "/home/u/.config/Code"};
    // With the matching home, the program path in the sentence is shortened as well as the listed
    // ones. The list stands between that sentence and the note on user data.
    EXPECT_EQ(uninstallMessage(sharedProgram, false, moving, "/home/u").toStdString(),
              "The app's menu entry and 1 support item in your home folder go to the Trash. Its program "
              "~/suite/program/soffice stays where it is: another app runs it too. \n\nGoing to the Trash:\n"
              "~/.local/share/applications/edit.desktop\n~/.config/Code"
                  + users);
    // Looks for the list's heading, since the first paragraph still says that things "go to the
    // Trash" even when an administrator is needed.
    EXPECT_FALSE(uninstallMessage(sharedProgram, true, moving, "/home/u").contains("Going to the Trash"));

    // The button counts the program and the data that goes, never a shared folder.
    EXPECT_EQ(uninstallButtonTitle(bare).toStdString(), "Move 5.0 MB to Trash");
    // The program, Caches at 1000 and State at 10 add up to 5'001'010 bytes. The 10 bytes of
    // Configuration are left out because a second app claims that folder.
    EXPECT_EQ(uninstallBytes(shared), 5'000'000 + 1000 + 10);
    EXPECT_EQ(uninstallTitle(bare).toStdString(), "Uninstall Edit?");
}

// What the dialog's receipt says stays after an uninstall, for each reason
// a program stays; nothing when the program went.
TEST(AppsUninstall, TheKeptNoteNamesWhatStays)
{
    // One reason for staying and the note it gives. The executable has a default, so rows where it
    // plays no part can leave it off.
    struct Case {
        const char* keptBecause;
        const char* keptProgram;
        const char* note;
        const char* executable = ""; // as the entry finds its program
    };
    // A kept folder has its own wording because everything in it stays, not just the program. The
    // shared, interpreter, script and handed reasons read alike here, although the message before
    // the uninstall explains each one differently. An empty reason gives an empty note.
    const Case cases[] = {
        {"folder", "/home/u/Apps/Foo",
         "Its folder ~/Apps/Foo stays where it is, with the program and everything else "
         "inside."},
        {"shared", "/home/u/suite/program/soffice", "Its program ~/suite/program/soffice stays where it is."},
        {"interpreter", "/home/u/conda/bin/python3", "Its program ~/conda/bin/python3 stays where it is."},
        {"script", "/home/u/.local/bin/todo", "Its program ~/.local/bin/todo stays where it is."},
        {"handed", "/home/u/bin/syncthing", "Its program ~/bin/syncthing stays where it is."},
        // A shortcut keeps no program of its own; the one it opens with stays.
        {"shortcut", "", "Only the shortcut went: its program ~/.local/bin/nvim stays where it is.",
         "/home/u/.local/bin/nvim"},
        {"shortcut", "", "Only the shortcut went.", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        InstalledApp a = app("Edit");
        a.keptBecause = c.keptBecause;
        a.keptProgram = c.keptProgram;
        a.executable = c.executable;
        EXPECT_EQ(keptNote(a, "/home/u").toStdString(), c.note) << c.keptBecause;
    }
}

TEST(AppsSources, ManagedAppsSayWhyTheyStay)
{
    // The managed flag and the system flag are separate on purpose: the last row is a system app
    // that no package manager owns, and its source reads "system" instead of "installed by you".
    struct Case {
        const char* source;
        bool system;
        const char* shown;
        bool managed;
    };
    const Case cases[] = {
        {"flatpak", true, "Flatpak", true},         {"snap", true, "Snap", true},
        {"package", true, "package", true},         {"appImage", false, "AppImage", false},
        {"user", false, "installed by you", false}, {"user", true, "system", false},
    };
    for (const auto& c : cases) {
        InstalledApp a = app("Edit");
        a.source = c.source;
        a.isSystemApp = c.system;
        EXPECT_EQ(sourceText(a).toStdString(), c.shown) << c.source;
        EXPECT_EQ(isPackageManaged(a), c.managed) << c.source;
        // Whether there is a note depends on the system flag, not on being managed: the system app
        // with source "user" gets one, while an AppImage gets none.
        EXPECT_EQ(cannotRemoveNote(a).isEmpty(), !c.system) << c.source;
    }
    InstalledApp flatpak = app("Edit");
    flatpak.source = "flatpak";
    flatpak.isSystemApp = true;
    EXPECT_EQ(cannotRemoveNote(flatpak).toStdString(),
              "This app was installed by the system's software manager, so Corvalinth can't move it and will "
              "remove nothing. Uninstall it there, then clear what it left behind from Leftovers.");
}

TEST(AppsTabs, OfferedTabsAndTheStoredChoice)
{
    // The first flag offers the leftovers tab and the second the unclaimed one; the applications
    // tab is there even when both are false.
    EXPECT_EQ(availableTabs(false, false), std::vector<Tab>{Tab::apps});
    EXPECT_EQ(availableTabs(true, false), (std::vector<Tab>{Tab::apps, Tab::leftovers}));
    EXPECT_EQ(availableTabs(false, true), (std::vector<Tab>{Tab::apps, Tab::unclaimed}));
    // A stored choice that is not on offer falls back to the applications tab, so the screen does
    // not open on a tab that is not there.
    EXPECT_EQ(currentTab(Tab::leftovers, availableTabs(false, true)), Tab::apps);
    EXPECT_EQ(currentTab(Tab::leftovers, availableTabs(true, true)), Tab::leftovers);
    EXPECT_EQ(tabFromRaw("unclaimed"), Tab::unclaimed);
    // Stored names must match exactly: a capital letter gives no tab, and the caller has to handle
    // the empty result.
    EXPECT_FALSE(tabFromRaw("Apps").has_value());
    EXPECT_EQ(tabTitle(Tab::apps).toStdString(), "Applications");
}

TEST(AppsFilter, NamesOnlyIgnoringCaseAndSystemAppsOnRequest)
{
    InstalledApp editor = app("Text Editor");
    // An identifier with a word that is not in the name, so the "writer" query below shows that
    // identifiers are not searched.
    editor.bundleID = "org.example.Writer";
    InstalledApp files = app("Files");
    files.isSystemApp = true;
    const std::vector<InstalledApp> list{editor, files};
    struct Case {
        bool system;
        const char* query;
        std::size_t count;
    };
    // An empty query matches every app that the system switch lets through. A query may match
    // inside the name, as "EDIT" does in "Text Editor". It is not trimmed, so " files" finds
    // nothing, and a system app stays hidden with the switch off even when its name matches.
    const Case cases[] = {
        {false, "", 1},      {true, "", 2},       {true, "EDIT", 1},   {true, "text e", 1},
        {true, "writer", 0}, {true, " files", 0}, {false, "files", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filteredApps(list, c.system, QString::fromUtf8(c.query)).size(), c.count) << c.query;
    // The applications tab says "shown" and the unclaimed one "found". Counts carry no thousands
    // separator, and a size of zero is still written, as "0 B".
    EXPECT_EQ(countLine(Tab::apps, 12, 1'500'000).toStdString(), "12 shown \u00b7 1.5 MB");
    EXPECT_EQ(countLine(Tab::unclaimed, 1234, 0).toStdString(), "1234 found \u00b7 0 B");
}

TEST(AppsRows, FooterNotesAndReadouts)
{
    // Zero bytes ticked takes precedence over the flag that everything is safe, so an empty
    // selection gives no promise about the app.
    EXPECT_EQ(footerNote(0, true, "Edit").text.toStdString(), "Nothing ticked.");
    EXPECT_EQ(footerNote(10, true, "Edit").text.toStdString(), "Edit keeps working exactly as it is.");
    EXPECT_EQ(footerNote(10, false, "Edit").text.toStdString(), "Includes items Edit will not rebuild.");
    EXPECT_EQ(footerNote(10, false, "Edit").tone.toStdString(), "warning");
    // Two claimants read as "neither"; from three on the wording changes to "any one of them".
    EXPECT_EQ(sharedHelp(2).toStdString(), "2 installed apps answer to this name, so neither uninstall takes it.");
    EXPECT_EQ(sharedHelp(3).toStdString(),
              "3 installed apps answer to this name, so uninstalling any one of them leaves it.");

    // The numbers are apps done, apps in total and bytes counted. With a total of zero there is no
    // "done / total" readout, and with no bytes there is no size readout, so nothing is shown at
    // the start.
    EXPECT_TRUE(progressReadout({"Scanning", 0, 0, 0}).empty());
    const auto onlyBytes = progressReadout({"Editor", 0, 0, 2'000'000});
    // Stops the test on a wrong size, because the next line indexes into the list.
    ASSERT_EQ(onlyBytes.size(), 1u);
    EXPECT_EQ(onlyBytes[0].label.toStdString(), "counted in Editor");
    // Both parts are known here: the count of apps comes first and the bytes second, even when
    // there are just 5 of them.
    const auto both = progressReadout({"Editor", 3, 40, 5});
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].value.toStdString(), "3 / 40");
    EXPECT_EQ(both[0].label.toStdString(), "apps measured");

    // False means that the search was incomplete, which adds the second half of the line: an app
    // that could not be read might own one of these folders.
    EXPECT_EQ(leftoversHeaderDetail(false).toStdString(),
              "no installed app claims these \u2014 check the name before ticking \u00b7 some application folders "
              "could not be read, so the search was incomplete");
    // The same object is changed step by step down to the last label check, so the order of these
    // lines matters: once marked unclaimed, it stays so for the hard link cases.
    Leftover left;
    left.bundleID = "org.gone.App";
    left.size = 2'000'000;
    EXPECT_EQ(leftoverCheckLabel(left).toStdString(), "Select leftover org.gone.App, 2.0 MB");
    left.isUnclaimed = true;
    EXPECT_EQ(leftoverCheckLabel(left).toStdString(), "Select unclaimed folder org.gone.App, 2.0 MB");
    // What a hard link outside keeps is said with the size it leaves.
    left.linkedOutside = 2'000'000;
    left.size = 0;
    EXPECT_EQ(leftoverCheckLabel(left).toStdString(), "Select unclaimed folder org.gone.App, 0 B, "
                                                      "shares its files with another folder, so moving it frees nothing");
    // The folder would hold 2 MB in all, of which 1.5 MB is also linked from outside. Moving it
    // frees the remaining 500 KB, so the label says "only" that much instead of "nothing".
    left.linkedOutside = 1'500'000;
    left.size = 500'000;
    EXPECT_EQ(leftoverCheckLabel(left).toStdString(), "Select unclaimed folder org.gone.App, 500 KB, "
                                                      "shares its files with another folder, so moving it frees only "
                                                      "500 KB");
    // The argument is the list of licence files found in the ticked folders; the sentence added is
    // the same one that clearing data and uninstalling use.
    EXPECT_EQ(leftoversMessage({"/k/a.lic"}).toStdString(),
              "No installed app claims these. Check each name before moving it to the Trash. Items still in the "
              "Trash can generally be restored in your file manager.\n\nThis includes what looks like a licence "
              "\u2014 a.lic. If you reinstall, you may be asked for your key again.");
}

} // namespace
} // namespace corvalinth::screens::cleanup::apps
