// The one recognition of other programs' data and of the user's stores,
// asked about single files the way Duplicates asks (the first bytes read
// once, the folders above listed): each form judged for a file in it and
// for a file deeper in the folders below that one.

#include "cleanup/app_data_and_stores.h"
#include "cleanup/duplicates/program_code.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/program_files.h"
#include "tests/support/store_files.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <unistd.h>

using namespace corvalinth;
using corvalinth::testing::contentStartingWith;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

namespace {

// What a file is held back as.
struct Held {
    bool store = false;
    bool appData = false;
    bool operator==(const Held&) const = default;
};
constexpr Held kStore{true, false}, kAppData{false, true}, kBoth{true, true}, kPlain{false, false};

std::ostream& operator<<(std::ostream& out, const Held& h)
{
    return out << (h.store ? "store" : "no store") << ", " << (h.appData ? "app data" : "not app data");
}

// Judges a file as the duplicate finder does: its first bytes, read once.
Held judged(AppDataAndStores& whose, const fs::path& file)
{
    std::string head;
    if (const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        head = readHead(fd);
        ::close(fd);
    }
    const StoreHead signs = StoreHead::of(head);
    const HeldBack held = whose.file(file.string(), &signs);
    return {held.store.has_value(), held.otherProgramsData};
}

const std::string kMbox = "From alice@example.org Mon Jan  1 10:00:00 2024\nReturn-Path: <alice@example.org>\n"
                          "Subject: hello\n\nHello Bob, this is the body of the message.\n";

std::string bytesAt(std::size_t size, std::size_t offset, const std::string& what)
{
    std::string head = contentStartingWith("", size, 3);
    head.replace(offset, what.size(), what);
    return head;
}

void maildir(const fs::path& folder)
{
    for (const char* sub : {"cur", "new", "tmp"})
        fs::create_directories(folder / sub);
}

struct Form {
    const char* what;
    // Builds the form in the home and gives the file to judge.
    std::function<fs::path(const fs::path& home)> build;
    Held file;
    Held deeper; // a file in a folder below the file's own
};

class AppDataAndStoresTest : public TempHomeTest {
protected:
    void check(const std::vector<Form>& forms)
    {
        std::vector<std::pair<const Form*, fs::path>> built;
        for (const Form& form : forms)
            built.emplace_back(&form, form.build(home()));
        // One recognition for all, as one search has: what it learnt of a
        // folder for one file must not mislead it about another.
        AppDataAndStores whose(AppDataPlaces::fromEnvironment());
        for (const auto& [form, file] : built) {
            const fs::path deeper = file.parent_path() / "deeper/sub/x.bin";
            writeFile(deeper, 3000, 9);
            EXPECT_EQ(judged(whose, file), form->file) << form->what << ": " << file;
            EXPECT_EQ(judged(whose, deeper), form->deeper) << form->what << ": " << deeper;
        }
    }
};

} // namespace

TEST_F(AppDataAndStoresTest, StoresByWhatTheyHoldOnTheFileAndTheFoldersAboveIt)
{
    const std::vector<Form> forms = {
        // As reported.
        {"a VirtualBox disk beside its machine definition",
         [](const fs::path& h) {
             writeText(h / "VirtualBox VMs/Win10/Win10.vbox", "<VirtualBox/>\n");
             writeFile(h / "VirtualBox VMs/Win10/Win10.vdi", 5000, 1);
             return h / "VirtualBox VMs/Win10/Win10.vdi";
         },
         kStore, kStore},
        {"a qcow2 disk by its name",
         [](const fs::path& h) {
             writeFile(h / "vms/debian.qcow2", 5000, 2);
             return h / "vms/debian.qcow2";
         },
         kStore, kPlain},
        {"Thunderbird's mbox in its dot-folder",
         [](const fs::path& h) {
             const fs::path inbox = h / ".thunderbird/x1y2.default-release/Mail/Local Folders/Inbox";
             writeText(inbox, "From - Mon Jan 01 10:00:00 2024\nX-Mozilla-Status: 0001\nSubject: hello\n\n"
                              "A message long enough to be read as one, with a line or two of text.\n");
             return inbox;
         },
         kBoth, kAppData},
        {"a message in a maildir++ folder's cur/",
         [](const fs::path& h) {
             maildir(h / "Maildir");
             maildir(h / "Maildir/.Archive");
             writeText(h / "Maildir/.Archive/cur/1700000000.M1P1.host:2,S", "Subject: plans\n\nbody\n");
             return h / "Maildir/.Archive/cur/1700000000.M1P1.host:2,S";
         },
         kStore, kStore},
        {"Zotero's live library database",
         [](const fs::path& h) {
             corvalinth::testing::sqliteDatabase(h / "Zotero/zotero.sqlite");
             return h / "Zotero/zotero.sqlite";
         },
         kStore, kPlain},
        {"a message in a Claws Mail folder (MH)",
         [](const fs::path& h) {
             writeFile(h / "Mail/archive/.claws_mark", 200, 1);
             writeFile(h / "Mail/archive/.claws_cache", 900, 2);
             writeText(h / "Mail/archive/3", "Subject: plans\n\nbody\n");
             return h / "Mail/archive/3";
         },
         kStore, kStore},
        // Its first bytes fall short of a database's signature: the
        // dot-folder alone holds it back.
        {"Firefox's history in its dot-folder",
         [](const fs::path& h) {
             writeText(h / ".mozilla/firefox/x1y2.default-release/places.sqlite", "SQLite format 3");
             return h / ".mozilla/firefox/x1y2.default-release/places.sqlite";
         },
         kAppData, kAppData},
        // Not named in the report.
        {"a VMDK by its first bytes under a plain name",
         [](const fs::path& h) {
             writeText(h / "Disks/win-disk", contentStartingWith("KDMV", 5000));
             return h / "Disks/win-disk";
         },
         kStore, kPlain},
        {"a VHDX by its first bytes under a plain name",
         [](const fs::path& h) {
             writeText(h / "Disks/server", contentStartingWith("vhdxfile", 5000));
             return h / "Disks/server";
         },
         kStore, kPlain},
        {"a raw disk image with a partition table (.img)",
         [](const fs::path& h) {
             writeText(h / "Images/sd.img", bytesAt(5000, 510, "\x55\xaa"));
             return h / "Images/sd.img";
         },
         kStore, kPlain},
        {"an .mbox file",
         [](const fs::path& h) {
             writeText(h / "Archive/old.mbox", kMbox);
             return h / "Archive/old.mbox";
         },
         kStore, kPlain},
        {"a message in a maildir's new/",
         [](const fs::path& h) {
             maildir(h / "Mail/INBOX");
             writeText(h / "Mail/INBOX/new/1700000001.M2P2.host", "Subject: hi\n\nbody\n");
             return h / "Mail/INBOX/new/1700000001.M2P2.host";
         },
         kStore, kStore},
        {"a .gpg file below a .gpg-id",
         [](const fs::path& h) {
             writeText(h / "Sync/pass/.gpg-id", "0123456789ABCDEF\n");
             writeFile(h / "Sync/pass/web/bank.gpg", 600, 3);
             return h / "Sync/pass/web/bank.gpg";
         },
         kStore, kStore},
        {".gpg files in a git repository",
         [](const fs::path& h) {
             writeText(h / "Projects/secrets/.git/HEAD", "ref: refs/heads/main\n");
             writeFile(h / "Projects/secrets/vault/site.gpg", 600, 4);
             return h / "Projects/secrets/vault/site.gpg";
         },
         kStore, kStore},
        {"an ssh key in ~/.ssh",
         [](const fs::path& h) {
             writeText(h / ".ssh/id_ed25519", "key");
             return h / ".ssh/id_ed25519";
         },
         kBoth, kAppData},
        {"a private key by its first bytes under a plain name",
         [](const fs::path& h) {
             writeText(h / "Work/deploy", "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAA\n"
                                          "-----END OPENSSH PRIVATE KEY-----\n");
             return h / "Work/deploy";
         },
         kStore, kPlain},
        {"a certificate and its private key in one file",
         [](const fs::path& h) {
             writeText(h / "Documents/tls/site.pem", corvalinth::testing::pemBlock("CERTIFICATE", 12)
                                                         + corvalinth::testing::pemBlock("EC PRIVATE KEY"));
             return h / "Documents/tls/site.pem";
         },
         kStore, kPlain},
        {"a database under Documents (.db)",
         [](const fs::path& h) {
             corvalinth::testing::sqliteDatabase(h / "Documents/recipes.db");
             return h / "Documents/recipes.db";
         },
         kStore, kPlain},
        {"a KeePass database among the user's documents",
         [](const fs::path& h) {
             writeFile(h / "Documents/Passwords.kdbx", 4000, 5);
             return h / "Documents/Passwords.kdbx";
         },
         kStore, kPlain},
        {"a GnuPG home outside ~/.gnupg",
         [](const fs::path& h) {
             fs::create_directories(h / "Secure/gnupg/private-keys-v1.d");
             writeFile(h / "Secure/gnupg/trustdb.gpg", 1200, 6);
             return h / "Secure/gnupg/trustdb.gpg";
         },
         kStore, kStore},
        {"a table of a Xapian database (notmuch)",
         [](const fs::path& h) {
             writeFile(h / "mail/.notmuch/xapian/iamglass", 200, 7);
             writeFile(h / "mail/.notmuch/xapian/docdata.glass", 8192, 7);
             return h / "mail/.notmuch/xapian/docdata.glass";
         },
         kStore, kStore},
        {"a file in a folder above which a .vbox lies",
         [](const fs::path& h) {
             writeText(h / "VMs/dev/dev.vbox", "<VirtualBox/>\n");
             writeText(h / "VMs/dev/Logs/VBox.log", "00:00:00.000 Log opened\n");
             return h / "VMs/dev/Logs/VBox.log";
         },
         kStore, kStore},
        {"a file in a container's image layer",
         [](const fs::path& h) {
             fs::create_directories(h / "containers/storage/overlay-images");
             fs::create_directories(h / "containers/storage/overlay-layers");
             writeText(h / "containers/storage/overlay/0a1b/diff/srv/app.js", "console.log(1)\n");
             return h / "containers/storage/overlay/0a1b/diff/srv/app.js";
         },
         kStore, kStore},
        {"a blob of an OCI image layout",
         [](const fs::path& h) {
             writeText(h / "images/alpine/oci-layout", "{\"imageLayoutVersion\":\"1.0.0\"}");
             writeFile(h / "images/alpine/blobs/sha256/0123abcd", 3000, 8);
             return h / "images/alpine/blobs/sha256/0123abcd";
         },
         kStore, kStore},
    };
    check(forms);
}

TEST_F(AppDataAndStoresTest, OtherProgramsDataIsTheXdgFoldersFlatpaksSnapsAndTheHomesHiddenEntries)
{
    const std::vector<Form> forms = {
        {"a game's own dot-folder",
         [](const fs::path& h) {
             writeFile(h / ".factorio/saves/base.zip", 3000, 1);
             return h / ".factorio/saves/base.zip";
         },
         kAppData, kAppData},
        {"a hidden file directly in the home",
         [](const fs::path& h) {
             writeFile(h / ".bash_history", 3000, 2);
             return h / ".bash_history";
         },
         kAppData, kPlain},
        {"the XDG data home (~/.local/share)",
         [this](const fs::path&) {
             writeFile(dataHome() / "tool/db.bin", 3000, 3);
             return dataHome() / "tool/db.bin";
         },
         kAppData, kAppData},
        {"the XDG configuration home",
         [this](const fs::path&) {
             writeFile(configHome() / "tool/settings.bin", 3000, 4);
             return configHome() / "tool/settings.bin";
         },
         kAppData, kAppData},
        {"the XDG state home",
         [this](const fs::path&) {
             writeFile(stateHome() / "tool/history.bin", 3000, 5);
             return stateHome() / "tool/history.bin";
         },
         kAppData, kAppData},
        {"Flatpak's ~/.var/app",
         [](const fs::path& h) {
             writeFile(h / ".var/app/org.x.Y/data/f.bin", 3000, 6);
             return h / ".var/app/org.x.Y/data/f.bin";
         },
         kAppData, kAppData},
        {"Snap's ~/snap",
         [](const fs::path& h) {
             writeFile(h / "snap/firefox/common/f.bin", 3000, 7);
             return h / "snap/firefox/common/f.bin";
         },
         kAppData, kAppData},
        // What is the user's, or no program's in particular.
        {"the user's own copy",
         [](const fs::path& h) {
             writeFile(h / "Documents/report.pdf", 3000, 8);
             return h / "Documents/report.pdf";
         },
         kPlain, kPlain},
        {"the user's backup copy",
         [](const fs::path& h) {
             writeFile(h / "Backups/report.pdf", 3000, 8);
             return h / "Backups/report.pdf";
         },
         kPlain, kPlain},
        {"the cache home: any program's to lose",
         [this](const fs::path&) {
             writeFile(cacheHome() / "thumbnails/large/x.png", 3000, 9);
             return cacheHome() / "thumbnails/large/x.png";
         },
         kPlain, kPlain},
        {"a name that merely contains 'mail'",
         [](const fs::path& h) {
             writeFile(h / "Documents/mailing list/mail-merge.odt", 3000, 10);
             return h / "Documents/mailing list/mail-merge.odt";
         },
         kPlain, kPlain},
        {"a lone .gpg file, no .gpg-id or repository",
         [](const fs::path& h) {
             writeFile(h / "Documents/tax/2023.pdf.gpg", 3000, 11);
             return h / "Documents/tax/2023.pdf.gpg";
         },
         kPlain, kPlain},
        {"cur and new without tmp",
         [](const fs::path& h) {
             fs::create_directories(h / "Projects/site/new");
             writeFile(h / "Projects/site/cur/index.html", 3000, 12);
             return h / "Projects/site/cur/index.html";
         },
         kPlain, kPlain},
        {"text that begins with the word From",
         [](const fs::path& h) {
             writeText(h / "Documents/NOTES", "From the start of the project we kept notes.\nSecond line: more.\n");
             return h / "Documents/NOTES";
         },
         kPlain, kPlain},
        {"a folder named Mail with ordinary files",
         [](const fs::path& h) {
             writeText(h / "Mail/3", "Shopping list: bread, milk, stamps for the letters.\n");
             return h / "Mail/3";
         },
         kPlain, kPlain},
        {"a certificate named like a key",
         [](const fs::path& h) {
             writeText(h / "Documents/tls/server.key", corvalinth::testing::pemBlock("CERTIFICATE"));
             return h / "Documents/tls/server.key";
         },
         kPlain, kPlain},
        {"a partition table's signature under a plain name",
         [](const fs::path& h) {
             writeText(h / "Documents/sector.bin", bytesAt(5000, 510, "\x55\xaa"));
             return h / "Documents/sector.bin";
         },
         kPlain, kPlain},
        {"a photo beside a downloaded disk image",
         [](const fs::path& h) {
             writeFile(h / "Downloads/ubuntu.qcow2", 5000, 13);
             writeFile(h / "Downloads/photo.jpg", 3000, 14);
             return h / "Downloads/photo.jpg";
         },
         kPlain, kPlain},
    };
    check(forms);
}

// The cache folder stays any program's to lose when the variable moves it,
// and so does ~/.cache, which programs that ignore the variable still use.
TEST_F(AppDataAndStoresTest, BothCacheFoldersStayOutWhenTheCacheHomeMoves)
{
    setenv("XDG_CACHE_HOME", (home() / "cache-elsewhere").c_str(), 1);
    writeFile(home() / ".cache/pip/x.whl", 3000, 1);
    writeFile(home() / "cache-elsewhere/pip/x.whl", 3000, 1);
    AppDataAndStores whose(AppDataPlaces::fromEnvironment());
    EXPECT_EQ(judged(whose, home() / ".cache/pip/x.whl"), kPlain);
    EXPECT_EQ(judged(whose, home() / "cache-elsewhere/pip/x.whl"), kPlain);
    // An XDG variable set to the home itself makes nothing a program's.
    setenv("XDG_CONFIG_HOME", home().c_str(), 1);
    writeFile(home() / "Documents/a.bin", 3000, 2);
    AppDataAndStores moved(AppDataPlaces::fromEnvironment());
    EXPECT_EQ(judged(moved, home() / "Documents/a.bin"), kPlain);
}

// A path written through a link is judged where it leads: no way round the
// recognition by a link to the home, to an XDG folder or to a store, and a
// hidden link directly in the home names a program's folder kept elsewhere.
TEST_F(AppDataAndStoresTest, APathWrittenThroughALinkIsJudgedWhereItLeads)
{
    const fs::path h = home();
    writeText(configHome() / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    writeFile(h / ".mozilla/firefox/p/places.sqlite", 3000, 1);
    writeFile(dataHome() / "tool/db.bin", 3000, 2);
    writeText(h / "VirtualBox VMs/Win10/Win10.vbox", "<VirtualBox/>\n");
    writeFile(h / "VirtualBox VMs/Win10/Logs/VBox.log", 3000, 3);
    writeFile(h / "Data/thunderbird/profile/abook.sqlite", 3000, 4);
    writeFile(h / "Documents/report.pdf", 3000, 5);
    const fs::path links = h / "Links";
    fs::create_directories(links);
    fs::create_directory_symlink(h, links / "home");
    fs::create_directory_symlink(dataHome(), links / "appdata");
    fs::create_directory_symlink(h / "VirtualBox VMs/Win10", links / "vm");
    fs::create_directory_symlink(h / "Data/thunderbird", h / ".thunderbird");
    fs::create_directory_symlink(h / "Documents", h / ".docs");

    AppDataAndStores whose(AppDataPlaces::fromEnvironment());
    const struct {
        const char* what;
        fs::path file;
        Held held;
    } cases[] = {
        {"the home through a link", links / "home/.mozilla/firefox/p/places.sqlite", kAppData},
        {"the data home through a link", links / "appdata/tool/db.bin", kAppData},
        {"a machine's folder through a link", links / "vm/Logs/VBox.log", kStore},
        {"the folder a hidden link in the home points at", h / "Data/thunderbird/profile/abook.sqlite", kAppData},
        {"the user's documents, even with a hidden link to them", h / "Documents/report.pdf", kPlain},
    };
    for (const auto& c : cases)
        EXPECT_EQ(judged(whose, c.file), c.held) << c.what;

    // The home itself as $HOME names it through a link.
    setenv("HOME", (links / "home").c_str(), 1);
    AppDataAndStores linkedHome(AppDataPlaces::fromEnvironment());
    EXPECT_EQ(judged(linkedHome, h / ".mozilla/firefox/p/places.sqlite"), kAppData);
    EXPECT_EQ(judged(linkedHome, h / "Documents/report.pdf"), kPlain);
}
