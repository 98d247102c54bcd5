// The user's stores (passwords, mail, keys, databases, machine and container
// images) are never offered as leftovers or unclaimed folders: by their
// common names, and by what they hold whatever they are called.

#include "cleanup/app_data_and_stores.h"
#include "cleanup/apps/app_inventory.h"
#include "cleanup/duplicates/program_code.h"
#include "platform/desktop_entry.h"
#include "tests/support/fixture_registry.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/run_as.h"
#include "tests/support/store_files.h"
#include "tests/support/test_home.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace corvalinth;
using corvalinth::testing::allocateFile;
using corvalinth::testing::desktopEntryText;
using corvalinth::testing::pemBlock;
using corvalinth::testing::sqliteDatabase;
using corvalinth::testing::TempHomeTest;
using corvalinth::testing::writeFile;
using corvalinth::testing::writeText;
namespace fs = std::filesystem;

namespace {

const Leftover* findLeftover(const std::vector<Leftover>& list, const fs::path& path)
{
    for (const auto& l : list)
        if (l.path == path.string())
            return &l;
    return nullptr;
}

// A file that starts with `head` and has `bytes` allocated in all.
void headedFile(const fs::path& path, const std::string& head, off_t bytes = 4096)
{
    writeText(path, head);
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(posix_fallocate(fd, 0, bytes), 0);
    ::close(fd);
}

// A head of `size` bytes, zero but for `what` at `offset`.
std::string bytesAt(std::size_t size, std::size_t offset, const std::string& what)
{
    std::string head(size, '\0');
    head.replace(offset, what.size(), what);
    return head;
}

struct Form {
    const char* what;
    std::function<void(const fs::path&)> build;
};

// The shapes a store takes, none of them named like one.
const std::vector<Form>& storeForms()
{
    static const std::vector<Form> forms = {
        // password stores
        {"pass store: .gpg files below a .gpg-id",
         [](const fs::path& f) {
             writeText(f / ".gpg-id", "0123456789ABCDEF\n");
             writeFile(f / "email/me.gpg", 600);
         }},
        {"gopass mount under stores/<name>",
         [](const fs::path& f) {
             writeText(f / "stores/root/.gpg-id", "0123456789ABCDEF\n");
             writeFile(f / "stores/root/web/bank.gpg", 600);
         }},
        {".gpg files in a git repository with no .gpg-id",
         [](const fs::path& f) {
             writeText(f / ".git/HEAD", "ref: refs/heads/main\n");
             writeFile(f / "vault/site.gpg", 600);
         }},
        {".gpg files in a git worktree (a .git file)",
         [](const fs::path& f) {
             writeText(f / "secrets/.git", "gitdir: /elsewhere/.git/worktrees/secrets\n");
             writeFile(f / "secrets/site.gpg", 600);
         }},
        {"age store: .age files below .age-recipients",
         [](const fs::path& f) {
             writeText(f / ".age-recipients", "age1qqqq\n");
             writeFile(f / "shop.age", 300);
         }},
        // mail
        {"maildir three folders down",
         [](const fs::path& f) {
             for (const char* sub : {"cur", "new", "tmp"})
                 fs::create_directories(f / "Personal/INBOX" / sub);
             writeText(f / "Personal/INBOX/cur/1700000000.M1P1.host:2,S", "Subject: hi\n\nbody\n");
         }},
        {"mbox file with no extension",
         [](const fs::path& f) {
             writeText(f / "Sent", "From alice@example.org Mon Jan  1 10:00:00 2024\nReturn-Path: <alice@example.org>\n"
                                   "Subject: hello\n\nHello Bob, this is the body of the message.\n");
         }},
        {"mbox file as a mail client's profile keeps it",
         [](const fs::path& f) {
             writeText(f / "Mail/Local Folders/Inbox",
                       "From - Mon Jan 01 10:00:00 2024\nX-Mozilla-Status: 0001\nSubject: hello\n\n"
                       "A message long enough to be read as one, with a line or two of text.\n");
         }},
        {".mbox file",
         [](const fs::path& f) {
             writeText(f / "archive.mbox", "From bob@example.org Tue Feb  6 08:30:00 2024\nReceived: from mx\n"
                                           "Subject: old\n\nAn archived message body of some length.\n");
         }},
        {"notmuch database (glass)",
         [](const fs::path& f) {
             writeFile(f / "default/xapian/iamglass", 200);
             writeFile(f / "default/xapian/postlist.glass", 8192);
         }},
        {"Xapian database (chert)", [](const fs::path& f) { writeFile(f / "xapian/iamchert", 200); }},
        {"Xapian database tables only", [](const fs::path& f) { writeFile(f / "xapian/termlist.glass", 8192); }},
        {"Xapian database's marker alone (glass)", [](const fs::path& f) { writeFile(f / "xapian/iamglass", 200); }},
        {"Xapian database's posting table alone",
         [](const fs::path& f) { writeFile(f / "xapian/postlist.glass", 8192); }},
        {"MH mail folder",
         [](const fs::path& f) {
             writeText(f / "inbox/.mh_sequences", "unseen: 1\n");
             writeText(f / "inbox/1", "Subject: hi\n\nbody\n");
         }},
        // An MH folder by each of its mail clients' marks.
        {"Claws Mail folder by its marks",
         [](const fs::path& f) {
             writeFile(f / "Mail/archive/.claws_mark", 200);
             writeText(f / "Mail/archive/3", "Subject: plans\n\nbody\n");
         }},
        {"Claws Mail folder by its cache", [](const fs::path& f) { writeFile(f / "Mail/sent/.claws_cache", 900); }},
        {"Sylpheed folder by its marks", [](const fs::path& f) { writeFile(f / "Mail/inbox/.sylpheed_mark", 200); }},
        {"Sylpheed folder by its cache", [](const fs::path& f) { writeFile(f / "Mail/inbox/.sylpheed_cache", 900); }},
        // databases, whatever their names
        {"SQLite database (.sqlite)", [](const fs::path& f) { sqliteDatabase(f / "Zotero/zotero.sqlite"); }},
        {"SQLite database (.db)", [](const fs::path& f) { sqliteDatabase(f / "Library/metadata.db"); }},
        {"SQLite database with no extension", [](const fs::path& f) { sqliteDatabase(f / "Default/History"); }},
        {"SQLite database under an extension of its own",
         [](const fs::path& f) { sqliteDatabase(f / "User 1/collection.anki2"); }},
        // keyrings and keys
        {"GNOME keyring", [](const fs::path& f) { writeFile(f / "login.keyring", 2000); }},
        {"KWallet wallet",
         [](const fs::path& f) {
             writeFile(f / "kdewallet.kwl", 2000);
             writeFile(f / "kdewallet.salt", 56);
         }},
        {"KeePass database", [](const fs::path& f) { writeFile(f / "Passwords.KDBX", 4000); }},
        {"GnuPG home",
         [](const fs::path& f) {
             writeFile(f / "pubring.kbx", 2000);
             writeFile(f / "private-keys-v1.d/0123.key", 500);
         }},
        {"GnuPG home with the old secret ring", [](const fs::path& f) { writeFile(f / "secring.gpg", 2000); }},
        {"ssh key by its name", [](const fs::path& f) { writeText(f / "keys/id_ed25519", "key"); }},
        {"private key under a name of its own",
         [](const fs::path& f) {
             writeText(f / "deploy", "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAABG5vbmUAAAAEbm9uZQ"
                                     "AAAAAAAAABAAAAMwAAAAtzc2gtZWQyNTUxOQ\n-----END OPENSSH PRIVATE KEY-----\n");
         }},
        {"Android signing keystore", [](const fs::path& f) { writeFile(f / "release.jks", 3000); }},
        // Private keys by their first bytes, whatever their extension.
        {"RSA private key (.pem)", [](const fs::path& f) { writeText(f / "tls/server.pem", pemBlock("RSA PRIVATE KEY")); }},
        {"EC private key (.key)", [](const fs::path& f) { writeText(f / "tls/site.key", pemBlock("EC PRIVATE KEY")); }},
        {"OpenSSH private key (.txt)",
         [](const fs::path& f) { writeText(f / "keys/id_work.txt", pemBlock("OPENSSH PRIVATE KEY")); }},
        {"encrypted private key (.p8)",
         [](const fs::path& f) { writeText(f / "keys/signing.p8", pemBlock("ENCRYPTED PRIVATE KEY")); }},
        {"private key (.pem)", [](const fs::path& f) { writeText(f / "keys/pkcs8.pem", pemBlock("PRIVATE KEY")); }},
        {"private key with Windows line ends (.pem)",
         [](const fs::path& f) { writeText(f / "keys/win.pem", pemBlock("RSA PRIVATE KEY", 4, "\r\n")); }},
        {"private key after a certificate in one file",
         [](const fs::path& f) {
             writeText(f / "tls/bundle.pem", pemBlock("CERTIFICATE", 10) + pemBlock("PRIVATE KEY"));
         }},
        {"private key after openssl's attributes",
         [](const fs::path& f) {
             writeText(f / "tls/export.pem", "Bag Attributes\n    localKeyID: 01 00 00 00\nKey Attributes: <No Attributes>\n"
                                             + pemBlock("PRIVATE KEY"));
         }},
        {"encrypted RSA key with its headers",
         [](const fs::path& f) {
             std::string key = pemBlock("RSA PRIVATE KEY");
             key.insert(key.find('\n') + 1, "Proc-Type: 4,ENCRYPTED\nDEK-Info: AES-128-CBC,0123456789ABCDEF\n\n");
             writeText(f / "keys/old.key", key);
         }},
        {"private key saved with a byte-order mark",
         [](const fs::path& f) { writeText(f / "keys/notepad", "\xef\xbb\xbf" + pemBlock("RSA PRIVATE KEY")); }},
        {"SSH2 private key as key generators export it",
         [](const fs::path& f) {
             writeText(f / "keys/server.ssh2", "---- BEGIN SSH2 ENCRYPTED PRIVATE KEY ----\nComment: \"rsa-key-2024\"\n"
                                               "P2/56wAAA+wAAAA3aWYtbW9kbntzaWdue3JzYS1wa2NzMS1zaGExfSxlbmNyeXB0\n"
                                               "---- END SSH2 ENCRYPTED PRIVATE KEY ----\n");
         }},
        {"armoured PGP secret key (.asc)",
         [](const fs::path& f) { writeText(f / "backup/secret.asc", pemBlock("PGP PRIVATE KEY BLOCK")); }},
        {"private key indented in a settings file",
         [](const fs::path& f) {
             std::string key = pemBlock("EC PRIVATE KEY");
             for (std::size_t at = 0; at < key.size(); at = key.find('\n', at) + 1)
                 key.insert(at, "  ");
             writeText(f / "vpn/config.yaml", "server: vpn.example.org\nclient_key: |\n" + key);
         }},
        // Each key-file name and extension alone, so that none stands in
        // for another.
        {"KWallet wallet alone (.kwl)", [](const fs::path& f) { writeFile(f / "kdewallet.kwl", 2000); }},
        {"KWallet salt alone (.salt)", [](const fs::path& f) { writeFile(f / "kdewallet.salt", 56); }},
        {"KeePass database in the older format (.kdb)", [](const fs::path& f) { writeFile(f / "Old.kdb", 4000); }},
        {"Password Safe database", [](const fs::path& f) { writeFile(f / "pwsafe.psafe3", 3000); }},
        {"PuTTY private key",
         [](const fs::path& f) { writeText(f / "keys/server.ppk", "PuTTY-User-Key-File-3: ssh-ed25519\n"); }},
        {"Java keystore (.keystore)", [](const fs::path& f) { writeFile(f / "debug.keystore", 2000); }},
        {"GnuPG public keybox alone", [](const fs::path& f) { writeFile(f / "pubring.kbx", 2000); }},
        {"GnuPG home's private keys alone", [](const fs::path& f) { writeFile(f / "private-keys-v1.d/0123.key", 500); }},
        {"GnuPG public ring in the older format", [](const fs::path& f) { writeFile(f / "pubring.gpg", 2000); }},
        {"ssh RSA key by its name", [](const fs::path& f) { writeText(f / "keys/id_rsa", "key"); }},
        {"ssh DSA key by its name", [](const fs::path& f) { writeText(f / "keys/id_dsa", "key"); }},
        {"ssh ECDSA key by its name", [](const fs::path& f) { writeText(f / "keys/id_ecdsa", "key"); }},
        {"ssh ECDSA security key by its name", [](const fs::path& f) { writeText(f / "keys/id_ecdsa_sk", "key"); }},
        {"ssh Ed25519 security key by its name",
         [](const fs::path& f) { writeText(f / "keys/id_ed25519_sk", "key"); }},
        // machine and container images
        {"qcow2 disk", [](const fs::path& f) { writeFile(f / "images/debian.qcow2", 5000); }},
        {"qcow2 disk with no extension (by its first bytes)",
         [](const fs::path& f) { headedFile(f / "images/win10", std::string("QFI\xfb\0\0\0\3", 8)); }},
        {"VirtualBox machine",
         [](const fs::path& f) {
             writeText(f / "Machines/vm/vm.vbox", "<VirtualBox/>\n");
             writeFile(f / "Machines/vm/vm.vdi", 5000);
         }},
        {"VMDK and VHDX disks",
         [](const fs::path& f) {
             writeFile(f / "a.vmdk", 5000);
             writeFile(f / "b.VHDX", 5000);
         }},
        // Each image and machine extension alone.
        {"qcow disk (the first version)", [](const fs::path& f) { writeFile(f / "images/old.qcow", 5000); }},
        {"QED disk", [](const fs::path& f) { writeFile(f / "images/old.qed", 5000); }},
        {"VDI disk alone", [](const fs::path& f) { writeFile(f / "vm.vdi", 5000); }},
        {"VMDK disk alone", [](const fs::path& f) { writeFile(f / "a.vmdk", 5000); }},
        {"VHD disk", [](const fs::path& f) { writeFile(f / "xp.vhd", 5000); }},
        {"VHDX disk alone", [](const fs::path& f) { writeFile(f / "b.vhdx", 5000); }},
        {"exported appliance", [](const fs::path& f) { writeFile(f / "appliance.ova", 5000); }},
        {"VMware machine definition",
         [](const fs::path& f) { writeText(f / "vm/vm.vmx", ".encoding = \"UTF-8\"\nconfig.version = \"8\"\n"); }},
        {"VirtualBox machine definition alone",
         [](const fs::path& f) { writeText(f / "Machines/vm/vm.vbox", "<VirtualBox/>\n"); }},
        // Each image format under a plain name, by its first bytes.
        {"QED disk with no extension",
         [](const fs::path& f) { headedFile(f / "images/old", std::string("QED\0\0\x10\0\0", 8)); }},
        {"VDI disk with no extension",
         [](const fs::path& f) {
             headedFile(f / "images/vbox", bytesAt(512, 0, "<<< Oracle VM VirtualBox Disk Image >>>\n")
                                               .replace(0x40, 4, std::string("\x7f\x10\xda\xbe", 4)));
         }},
        {"VMDK sparse extent with no extension",
         [](const fs::path& f) { headedFile(f / "images/disk1", std::string("KDMV\1\0\0\0", 8)); }},
        {"VMDK descriptor with no extension",
         [](const fs::path& f) {
             headedFile(f / "images/disk2", "# Disk DescriptorFile\nversion=1\nCID=fffffffe\n"
                                            "createType=\"monolithicFlat\"\n");
         }},
        {"VHD with no extension",
         [](const fs::path& f) { headedFile(f / "images/xp", std::string("conectix\0\0\0\2", 12)); }},
        {"VHDX with no extension", [](const fs::path& f) { headedFile(f / "images/win", "vhdxfile"); }},
        {"file-system image (.raw)",
         [](const fs::path& f) { headedFile(f / "root.RAW", bytesAt(2048, 1080, "\x53\xef")); }},
        {"raw disk image with a partition table (.img)",
         [](const fs::path& f) { headedFile(f / "disk.img", bytesAt(512, 510, "\x55\xaa")); }},
        {"file-system image (.img)",
         [](const fs::path& f) { headedFile(f / "root.img", bytesAt(2048, 1080, "\x53\xef")); }},
        {"GPT disk with no extension",
         [](const fs::path& f) { headedFile(f / "sda", bytesAt(1024, 512, "EFI PART")); }},
        {"OCI image layout",
         [](const fs::path& f) {
             writeText(f / "alpine/oci-layout", "{\"imageLayoutVersion\":\"1.0.0\"}");
             writeText(f / "alpine/index.json", "{}");
             writeFile(f / "alpine/blobs/sha256/0123abcd", 3000);
         }},
        {"rootless container storage",
         [](const fs::path& f) {
             for (const char* sub : {"storage/overlay/l", "storage/overlay-images", "storage/overlay-layers"})
                 fs::create_directories(f / sub);
         }},
        {"system container (rootfs beside its config)",
         [](const fs::path& f) {
             writeText(f / "c1/config", "lxc.uts.name = c1\n");
             writeText(f / "c1/rootfs/etc/hostname", "c1\n");
         }},
        {"container engine data root",
         [](const fs::path& f) {
             fs::create_directories(f / "image/overlay2");
             fs::create_directories(f / "overlay2/l");
         }},
    };
    return forms;
}

// An unpacked Electron-style app in `folder`: its program, its resource
// packs, and `part` below it (resources/app/..., resources/app.asar).
void unpackedApp(const fs::path& folder, const std::string& part)
{
    writeFile(folder / "code", 3000, 2);
    fs::permissions(folder / "code", fs::perms::owner_all);
    writeFile(folder / "resources.pak", 2000, 3);
    writeFile(folder / "locales/en-US.pak", 1000, 4);
    writeFile(folder / part, 3000, 5);
}

// Near misses: folders that look a little like a store and are not one.
const std::vector<Form>& plainForms()
{
    static const std::vector<Form> forms = {
        {"plain data", [](const fs::path& f) { writeFile(f / "data/blob.bin", 3000); }},
        {"a lone .gpg file, no .gpg-id or repository", [](const fs::path& f) { writeFile(f / "backup.tar.gpg", 900); }},
        {".gpg files beside a .gpg-id's folder, not below it",
         [](const fs::path& f) {
             writeText(f / "a/.gpg-id", "0123456789ABCDEF\n");
             writeFile(f / "b/site.gpg", 600);
         }},
        {"cur and new without tmp",
         [](const fs::path& f) {
             fs::create_directories(f / "cur");
             fs::create_directories(f / "new");
         }},
        {"text that begins with the word From",
         [](const fs::path& f) {
             writeText(f / "NOTES", "From the start of the project we kept notes.\nSecond line: more of them.\n"
                                    "And a third one, long enough to be read.\n");
         }},
        {"a public certificate",
         [](const fs::path& f) {
             writeText(f / "server", "-----BEGIN CERTIFICATE-----\nMIIBszCCAVmgAwIBAgIUQ0xjZmFrZQ\n"
                                     "-----END CERTIFICATE-----\n");
         }},
        {"an .img picture with no disk signature", [](const fs::path& f) { headedFile(f / "cover.img", "GIF89a"); }},
        // Keys' and databases' near misses.
        {"a certificate chain (.pem)",
         [](const fs::path& f) { writeText(f / "tls/chain.pem", pemBlock("CERTIFICATE") + pemBlock("CERTIFICATE")); }},
        {"a public key (.pem)", [](const fs::path& f) { writeText(f / "keys/public.pem", pemBlock("PUBLIC KEY")); }},
        {"an RSA public key (.key)",
         [](const fs::path& f) { writeText(f / "keys/rsa.key", pemBlock("RSA PUBLIC KEY")); }},
        {"an armoured PGP public key (.asc)",
         [](const fs::path& f) { writeText(f / "keys/me.asc", pemBlock("PGP PUBLIC KEY BLOCK")); }},
        {"an OpenSSH public key (.pub)",
         [](const fs::path& f) {
             writeText(f / "keys/id_work.pub",
                       "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIOMqqnkVzrm0SdG6UOoqKLsabgH5C9okWi0dh2l9GKJl"
                       " me@laptop\n");
         }},
        {"a certificate request (.csr)",
         [](const fs::path& f) { writeText(f / "tls/site.csr", pemBlock("CERTIFICATE REQUEST")); }},
        {"notes that quote a key's first line",
         [](const fs::path& f) {
             writeText(f / "notes/ssh.txt", "A key file starts with -----BEGIN OPENSSH PRIVATE KEY----- and ends with "
                                            "its END line.\nKeep it out of backups.\n");
         }},
        {"a guide that shows a key's shape without one",
         [](const fs::path& f) {
             writeText(f / "notes/howto.txt", "Paste the key here:\n\n-----BEGIN RSA PRIVATE KEY-----\n...\n"
                                              "-----END RSA PRIVATE KEY-----\n");
         }},
        {"text that names SQLite's first bytes after its start",
         [](const fs::path& f) {
             writeText(f / "notes/sqlite.txt", "Each database file begins with the sixteen bytes\n"
                                               "SQLite format 3 and a zero byte, then the page size.\n");
         }},
        {"an SQL text dump",
         [](const fs::path& f) {
             writeText(f / "backup/zotero.sql", "PRAGMA foreign_keys=OFF;\nBEGIN TRANSACTION;\n"
                                                "CREATE TABLE items (id INTEGER PRIMARY KEY, title TEXT);\nCOMMIT;\n");
         }},
        // Mail's near misses.
        {"a folder named Mail with ordinary files",
         [](const fs::path& f) {
             writeText(f / "Mail/3", "Shopping list: bread, milk, stamps for the letters.\n");
             writeFile(f / "Mail/scan.bin", 3000);
         }},
        {"names near an MH folder's marks",
         [](const fs::path& f) {
             writeText(f / "Mail/old/.mh_sequences.bak", "unseen: 1\n");
             writeText(f / "Mail/old/mh_sequences", "unseen: 1\n");
             writeText(f / "Mail/old/.sylpheedrc", "[sylpheed]\n");
             writeText(f / "Mail/old/.claws_markers", "x\n");
         }},
        {"an installation image (.iso)", [](const fs::path& f) { writeFile(f / "debian-12.iso", 4000); }},
        // A partition table or a file system's signature says "disk image"
        // only under an image's name: elsewhere it is too weak a sign.
        {"a boot-sector signature under a plain name",
         [](const fs::path& f) { headedFile(f / "bootsect", bytesAt(512, 510, "\x55\xaa")); }},
        {"an ext signature under a plain name",
         [](const fs::path& f) { headedFile(f / "superblock", bytesAt(2048, 1080, "\x53\xef")); }},
    };
    return forms;
}

} // namespace

class AppStoresTest : public TempHomeTest {
protected:
    platform::RegistryLocations registry() const { return corvalinth::testing::fixtureRegistry(home()); }

    std::unique_ptr<AppInventory> inventory()
    {
        auto where = registry();
        return std::make_unique<AppInventory>(
            AppInventory::Locations::fromEnvironment(), where, "com.vestrami.orbit", "Vestrami",
            [where](const std::string& id) { return platform::isApplicationInstalled(id, where); });
    }

    AppInventory::Inventory scan() { return inventory()->scan({}).get(); }

    // Each form built twice: as a 60 MB folder of an unclaimed root (the
    // data, configuration and state folders in turn) and as a 2 MB folder
    // named like the id of an app that is gone.
    struct Placed {
        const char* what;
        fs::path unclaimed;
        fs::path leftover;
    };
    std::vector<Placed> place(const std::vector<Form>& forms, const std::string& stem)
    {
        const fs::path roots[] = {dataHome(), configHome(), stateHome()};
        std::vector<Placed> placed;
        for (std::size_t i = 0; i < forms.size(); ++i) {
            const std::string n = std::to_string(i);
            Placed p{forms[i].what, roots[i % 3] / ("Zz" + stem + n), cacheHome() / ("org.zz." + stem + n)};
            forms[i].build(p.unclaimed);
            allocateFile(p.unclaimed / "padding", 60000000);
            forms[i].build(p.leftover);
            allocateFile(p.leftover / "padding", 2000000);
            placed.push_back(p);
        }
        return placed;
    }
};

TEST_F(AppStoresTest, FoldersHoldingAStoreAreNeverOfferedWhateverTheirName)
{
    const auto stores = place(storeForms(), "store");
    const auto plain = place(plainForms(), "plain");
    const auto inv = scan();
    for (const auto& p : stores) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(findLeftover(inv.unclaimed, p.unclaimed), nullptr);
        EXPECT_EQ(findLeftover(inv.leftovers, p.leftover), nullptr);
    }
    for (const auto& p : plain) {
        SCOPED_TRACE(p.what);
        EXPECT_NE(findLeftover(inv.unclaimed, p.unclaimed), nullptr);
        EXPECT_NE(findLeftover(inv.leftovers, p.leftover), nullptr);
    }
}

// Duplicates asks the same question of single files, looking up from a
// file where these passes look down from a folder, through the same
// reading: every form above holds a file it calls part of a store (the one
// that gave the store away, or any file in a folder that did), and no near
// miss holds one.
TEST_F(AppStoresTest, DuplicatesKnowsEveryFormByTheSameReading)
{
    AppDataAndStores whose(AppDataPlaces::fromEnvironment());
    // The regular files of a built form, with a probe added in every folder.
    auto storeFiles = [&](const fs::path& root) {
        std::vector<fs::path> folders{root};
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_directory() && !e.is_symlink())
                folders.push_back(e.path());
        for (const auto& folder : folders)
            writeFile(folder / "probe.bin", 100, 1);
        std::vector<std::string> stores;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_regular_file() || e.is_symlink())
                continue;
            std::string head;
            if (const int fd = ::open(e.path().c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
                head = readHead(fd);
                ::close(fd);
            }
            const StoreHead signs = StoreHead::of(head);
            if (whose.file(e.path().string(), &signs).store)
                stores.push_back(e.path().lexically_relative(root).string());
        }
        return stores;
    };
    for (std::size_t i = 0; i < storeForms().size(); ++i) {
        const fs::path root = home() / "stores" / std::to_string(i);
        storeForms()[i].build(root);
        EXPECT_FALSE(storeFiles(root).empty()) << storeForms()[i].what;
    }
    for (std::size_t i = 0; i < plainForms().size(); ++i) {
        const fs::path root = home() / "plain" / std::to_string(i);
        plainForms()[i].build(root);
        EXPECT_EQ(storeFiles(root), std::vector<std::string>{}) << plainForms()[i].what;
    }
}

// A leftover can be a single file: a password database or a disk image is
// the user's, a plain data file is offered.
TEST_F(AppStoresTest, FilesThatAreAStoreAreNeverLeftovers)
{
    allocateFile(dataHome() / "org.zz.Safe.kdbx", 2000000);
    allocateFile(cacheHome() / "org.zz.Disk.qcow2", 2000000);
    headedFile(cacheHome() / "org.zz.vm.Image", std::string("QFI\xfb\0\0\0\3", 8), 2000000);
    headedFile(dataHome() / "org.zz.mail.Inbox",
               "From alice@example.org Mon Jan  1 10:00:00 2024\nReturn-Path: <alice@example.org>\n\nbody\n", 2000000);
    allocateFile(cacheHome() / "org.zz.Data.bin", 2000000); // the control
    const auto inv = scan();
    ASSERT_EQ(inv.leftovers.size(), 1u);
    EXPECT_EQ(inv.leftovers[0].path, (cacheHome() / "org.zz.Data.bin").string());
}

// The common names are the quick path: such a folder is not even measured,
// whatever it holds; as a part of an app id too.
TEST_F(AppStoresTest, TheStoresCommonNamesAreNeverOffered)
{
    const char* names[] = {"gopass",  "pass",   "passage",     "notmuch",       "mu",
                           "isync",   "mbsync", "offlineimap", "mails",         "email",
                           "aerc",    "alpine", "himalaya",    "keepass",       "kwallet",
                           "vagrant", "vmware", "lima",        "Password-Store"};
    for (const char* name : names)
        allocateFile(dataHome() / name / "blob", 60000000);
    for (const char* id : {"com.github.gopasspw.gopass", "org.notmuchmail.Notmuch", "io.aerc.Aerc"})
        allocateFile(cacheHome() / id / "blob", 2000000);
    allocateFile(dataHome() / "Oldthing/blob", 60000000); // the controls: nothing claims them
    allocateFile(cacheHome() / "org.gone.App/blob", 2000000);
    const auto inv = scan();
    ASSERT_EQ(inv.unclaimed.size(), 1u);
    EXPECT_EQ(inv.unclaimed[0].path, (dataHome() / "Oldthing").string());
    ASSERT_EQ(inv.leftovers.size(), 1u);
    EXPECT_EQ(inv.leftovers[0].path, (cacheHome() / "org.gone.App").string());
}

// As reported: a gopass store and notmuch's database in their default
// places, 60 MB each, were offered as unclaimed folders.
TEST_F(AppStoresTest, GopassAndNotmuchInTheirDefaultPlacesAreNotUnclaimed)
{
    writeText(dataHome() / "gopass/stores/root/.gpg-id", "0123456789ABCDEF\n");
    writeFile(dataHome() / "gopass/stores/root/web/bank.gpg", 600);
    allocateFile(dataHome() / "gopass/stores/root/big.gpg", 60000000);
    writeFile(dataHome() / "notmuch/default/xapian/iamglass", 200);
    allocateFile(dataHome() / "notmuch/default/xapian/postlist.glass", 60000000);
    allocateFile(dataHome() / "Oldthing/blob", 60000000);
    const auto inv = scan();
    ASSERT_EQ(inv.unclaimed.size(), 1u);
    EXPECT_EQ(inv.unclaimed[0].path, (dataHome() / "Oldthing").string());
}

// An installed app's folder that holds a store is not its data to clear:
// it is left out of the app's support items, while its other folders stay.
TEST_F(AppStoresTest, AStoreInAnInstalledAppsFolderIsNotAmongItsSupportItems)
{
    writeText(dataHome() / "applications/org.acme.Mailer.desktop", desktopEntryText("Mailer", "true"));
    const fs::path mail = dataHome() / "org.acme.Mailer";
    for (const char* sub : {"cur", "new", "tmp"})
        fs::create_directories(mail / "Inbox" / sub);
    allocateFile(mail / "Inbox/cur/1.M1:2,S", 3000000);
    const fs::path settings = configHome() / "org.acme.Mailer";
    writeFile(settings / "settings.ini", 4000);
    const auto inv = scan();
    const InstalledApp* app = nullptr;
    for (const auto& a : inv.apps)
        if (a.bundleID == "org.acme.Mailer")
            app = &a;
    ASSERT_NE(app, nullptr);
    std::vector<std::string> paths;
    for (const auto& item : app->supportItems)
        paths.push_back(item.path);
    EXPECT_EQ(paths, std::vector<std::string>{settings.string()});
}

// What cannot be read might be a store: a folder with a part the user
// cannot list, or a file that would tell and cannot be opened, is held back.
TEST_F(AppStoresTest, FoldersThatCannotBeReadWholeAreHeldBack)
{
    // Permission bits do not stop root, so the pass runs as another user.
    auto user = corvalinth::testing::unprivilegedUser();
    if (!user)
        GTEST_SKIP() << "no unprivileged user to run as";
    allocateFile(dataHome() / "Zzlocked/blob", 60000000);
    const fs::path lockedPart = dataHome() / "Zzlocked/private";
    writeFile(lockedPart / "inbox", 500);
    allocateFile(dataHome() / "Zzsealed/blob", 60000000);
    const fs::path sealedFile = dataHome() / "Zzsealed/inbox";
    writeFile(sealedFile, 500);
    allocateFile(dataHome() / "Zzopen/blob", 60000000); // the control
    fs::permissions(home(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                | fs::perms::others_read | fs::perms::others_exec);
    // The folders are the user's own: another user's would be held back
    // for that alone.
    for (const char* name : {"Zzlocked", "Zzsealed", "Zzopen"}) {
        ASSERT_EQ(lchown((dataHome() / name).c_str(), user->uid, user->gid), 0);
        for (const auto& entry : fs::recursive_directory_iterator(dataHome() / name)) {
            ASSERT_EQ(lchown(entry.path().c_str(), user->uid, user->gid), 0);
        }
    }
    ASSERT_EQ(chmod(lockedPart.c_str(), 0), 0);
    ASSERT_EQ(chmod(sealedFile.c_str(), 0), 0);
    auto inv = inventory();
    const std::string open = (dataHome() / "Zzopen").string();
    const int status = corvalinth::testing::runAs(*user, [&] {
        auto found = inv->unclaimedFolders({});
        return found.size() == 1 && found[0].path == open ? 0 : 1;
    });
    chmod(lockedPart.c_str(), 0755);
    if (status == corvalinth::testing::kCannotDropPrivileges)
        GTEST_SKIP() << "could not drop privileges";
    EXPECT_EQ(status, 0);
}

// Installed programs' own folders, known by what they hold, as Duplicates
// and Developer Junk know them: never a leftover or an unclaimed folder,
// whatever their name; near misses still are.
TEST_F(AppStoresTest, FoldersHoldingAProgramsOwnFolderAreNeverOffered)
{
    const std::vector<Form> programs = {
        {"a folder of Wine prefixes (winetricks' wineprefixes)",
         [](const fs::path& f) {
             fs::create_directories(f / "game1/drive_c/windows/system32");
             writeText(f / "game1/system.reg", "WINE REGISTRY Version 2\n");
         }},
        {"a Wine prefix itself",
         [](const fs::path& f) {
             fs::create_directories(f / "drive_c/windows/system32");
             writeText(f / "system.reg", "WINE REGISTRY Version 2\n");
         }},
        {"a folder holding a Steam library",
         [](const fs::path& f) {
             writeText(f / "SteamLibrary/steamapps/appmanifest_70.acf", "\"AppState\" {}\n");
             writeFile(f / "SteamLibrary/steamapps/common/Game/game.bin", 3000);
         }},
        {"a Steam library itself",
         [](const fs::path& f) {
             writeText(f / "steamapps/appmanifest_70.acf", "\"AppState\" {}\n");
             writeFile(f / "steamapps/common/Game/game.bin", 3000);
         }},
        {"an unpacked Electron-style app itself",
         [](const fs::path& f) { unpackedApp(f, "resources/app/node_modules/lib/index.js"); }},
        {"a folder holding an unpacked app with its app archive",
         [](const fs::path& f) { unpackedApp(f / "Foo-linux-x64", "resources/app.asar"); }},
    };
    const std::vector<Form> nearMisses = {
        {"a drive_c without windows", [](const fs::path& f) { writeFile(f / "drive_c/users/me/save.dat", 3000); }},
        {"steamapps/common without a game's manifest",
         [](const fs::path& f) { writeFile(f / "steamapps/common/Game/game.bin", 3000); }},
        {"a manifest without steamapps/common",
         [](const fs::path& f) { writeText(f / "steamapps/appmanifest_70.acf", "\"AppState\" {}\n"); }},
        {"a project with resources and node_modules, no resource packs or program",
         [](const fs::path& f) {
             writeText(f / "site/package.json", "{}");
             writeFile(f / "site/resources/app/logo.svg", 3000);
             writeFile(f / "site/node_modules/lib/index.js", 3000);
         }},
        {"resource packs and a program without resources/app",
         [](const fs::path& f) { unpackedApp(f, "resources/textures/wall.bin"); }},
    };
    const auto held = place(programs, "prog");
    const auto plain = place(nearMisses, "miss");
    const auto inv = scan();
    for (const auto& p : held) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(findLeftover(inv.unclaimed, p.unclaimed), nullptr);
        EXPECT_EQ(findLeftover(inv.leftovers, p.leftover), nullptr);
    }
    for (const auto& p : plain) {
        SCOPED_TRACE(p.what);
        EXPECT_NE(findLeftover(inv.unclaimed, p.unclaimed), nullptr);
        EXPECT_NE(findLeftover(inv.leftovers, p.leftover), nullptr);
    }
}

// The folders installed programs keep their files in, as their entries and
// the game launchers' records name them (platform::ProgramPlaces): never a
// leftover, an unclaimed folder or an app's data to clear, the app's own
// folder included.
TEST_F(AppStoresTest, InstalledProgramsFoldersAreNeitherUnclaimedNorSupportData)
{
    const fs::path apps = dataHome() / "applications";
    auto program = [](const fs::path& file) {
        writeFile(file, 3000);
        fs::permissions(file, fs::perms::owner_all);
    };
    // A game Heroic installed into a folder of the data home.
    const fs::path games = dataHome() / "ZzGames";
    allocateFile(games / "Celeste/Celeste.bin", 60000000);
    writeText(configHome() / "heroic/legendaryConfig/legendary/installed.json",
              "{\"Salt\": {\"install_path\": \"" + (games / "Celeste").string() + "\", \"title\": \"Celeste\"}}");
    // An unpacked program in the state home, run by an entry of another name.
    const fs::path ide = stateHome() / "ZzIde";
    allocateFile(ide / "lib/core.jar", 60000000);
    program(ide / "bin/launch");
    writeText(apps / "org.acme.Writer.desktop", desktopEntryText("Writer", (ide / "bin/launch").string()));
    // One reached through a link on the user's PATH folder.
    const fs::path linked = configHome() / "ZzLinked";
    allocateFile(linked / "data.pak", 60000000);
    program(linked / "linked-tool");
    fs::create_directories(home() / "bin");
    fs::create_symlink(linked / "linked-tool", home() / "bin/ltool");
    writeText(apps / "org.acme.Tool.desktop", desktopEntryText("Tool", (home() / "bin/ltool").string()));
    // An app whose release lies in a data folder of its own name, and an
    // app whose data folder holds the games it installed.
    const fs::path foo = dataHome() / "Foo";
    allocateFile(foo / "lib/core.bin", 3000000);
    program(foo / "foo");
    writeText(apps / "org.acme.Foo.desktop", desktopEntryText("Foo", (foo / "foo").string()));
    writeFile(configHome() / "Foo/settings.ini", 3000);
    const fs::path store = dataHome() / "org.acme.Store";
    writeText(store / "library/steamapps/appmanifest_70.acf", "\"AppState\" {}\n");
    writeFile(store / "library/steamapps/common/Game/game.bin", 3000);
    writeText(apps / "org.acme.Store.desktop", desktopEntryText("Store", "true"));
    writeFile(configHome() / "org.acme.Store/settings.ini", 3000);

    const auto inv = scan();
    for (const fs::path& folder : {games, ide, linked}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(findLeftover(inv.unclaimed, folder), nullptr);
    }
    auto items = [&](const std::string& id) {
        std::vector<std::string> paths;
        for (const auto& a : inv.apps)
            if (a.bundleID == id)
                for (const auto& item : a.supportItems)
                    paths.push_back(item.path);
        return paths;
    };
    EXPECT_EQ(items("org.acme.Foo"), std::vector<std::string>{(configHome() / "Foo").string()});
    EXPECT_EQ(items("org.acme.Store"), std::vector<std::string>{(configHome() / "org.acme.Store").string()});
}
