#include "cleanup/apps/store_contents.h"

#include "platform/ascii_text.h"
#include "platform/text_lines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace corvalinth {

namespace {

using Names = std::set<std::string, std::less<>>;

// Files that are a keyring, a password database or a private key by name.
const Names& keyringExtensions()
{
    static const Names names = {
        "keyring",                       // GNOME keyring
        "kwl",     "salt",               // KWallet
        "kdbx",    "kdb",      "psafe3", // KeePass, Password Safe
        "ppk",                           // PuTTY private key
        "jks",     "keystore",           // Java and Android signing keys
    };
    return names;
}

const Names& keyringNames()
{
    static const Names names = {
        "pubring.kbx", "pubring.gpg", "secring.gpg",                                               // GnuPG homes
        "id_rsa",      "id_dsa",      "id_ecdsa",    "id_ed25519", "id_ecdsa_sk", "id_ed25519_sk", // ssh keys
    };
    return names;
}

// Disk images of virtual machines and exported appliances.
const Names& diskImageExtensions()
{
    static const Names names = {"qcow2", "qcow", "qed", "vdi", "vmdk", "vhd", "vhdx", "ova"};
    return names;
}

// Machine definitions: the folder holding one is the machine's own (its
// disks, snapshots and logs lie below it).
const Names& machineDefinitionExtensions()
{
    static const Names names = {"vbox", "vmx"};
    return names;
}

// A Xapian database (notmuch and mu keep their mail index in one; so do
// desktop search indexes, which are never offered either).
const Names& xapianNames()
{
    static const Names names = {"iamglass", "iamchert", "postlist.glass", "termlist.glass"};
    return names;
}

// The marks an MH mail folder keeps beside its messages (nmh's sequences,
// Claws Mail's and Sylpheed's marks and caches): the folder is mail.
bool isMhMark(const std::string& lower)
{
    constexpr std::string_view sylpheed = ".sylpheed_";
    return lower == ".mh_sequences" || lower == ".claws_mark" || lower == ".claws_cache"
           || (lower.size() > sylpheed.size() && lower.starts_with(sylpheed));
}

// Extensions of common formats whose files are never a store, however they
// begin (pictures, sound, video and fonts; source code and styles; program
// code, resource packs, archives and documents): the store watch spends its
// reads on the others.
const Names& neverStoreExtensions()
{
    static const Names names = {"png",  "jpg",  "jpeg", "gif",  "webp", "bmp", "ico",  "icns",  "svg",  "tif",  "tiff",
                                "heic", "avif", "xcf",  "psd",  "mp3",  "ogg", "oga",  "opus",  "flac", "wav",  "m4a",
                                "aac",  "mp4",  "m4v",  "mkv",  "webm", "avi", "mov",  "ttf",   "otf",  "woff", "woff2",
                                "js",   "mjs",  "cjs",  "ts",   "map",  "css", "html", "htm",   "py",   "pyc",  "rb",
                                "lua",  "c",    "h",    "cc",   "cpp",  "hpp", "java", "class", "go",   "rs",   "md",
                                "so",   "dll",  "exe",  "node", "wasm", "pak", "jar",  "zip",   "gz",   "bz2",  "xz",
                                "zst",  "7z",   "rar",  "tar",  "deb",  "rpm", "whl",  "pdf",   "epub"};
    return names;
}

std::string_view extensionOf(std::string_view lowerName)
{
    auto dot = lowerName.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return lowerName.substr(dot + 1);
}

// A raw disk image's extension (lower-case, as extensionOf gives it).
bool isRawImageExtension(std::string_view extension)
{
    return extension == "img" || extension == "raw";
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view lineAt(std::string_view text, std::size_t& from)
{
    auto end = text.find('\n', from);
    if (end == std::string_view::npos)
        return {};
    std::string_view line = text.substr(from, end - from);
    from = end + 1;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

bool hasClockTime(std::string_view line)
{
    for (std::size_t i = 0; i + 5 <= line.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(line[i])) && std::isdigit(static_cast<unsigned char>(line[i + 1]))
            && line[i + 2] == ':' && std::isdigit(static_cast<unsigned char>(line[i + 3]))
            && std::isdigit(static_cast<unsigned char>(line[i + 4])))
            return true;
    return false;
}

// "Return-Path: <…>", "X-Mozilla-Status: 0001": a mail header field.
bool isHeaderField(std::string_view line)
{
    auto colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos)
        return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (line[i] <= ' ' || line[i] > '~')
            return false;
    return true;
}

// An mbox file opens with a "From " line carrying the sender and the date,
// followed by the first message's header. Text that merely begins with the
// word "From" has no header after it.
bool looksLikeMbox(std::string_view head)
{
    std::size_t at = 0;
    std::string_view first = lineAt(head, at);
    if (!startsWith(first, "From ") || first.size() < 8 || first[5] == ' ' || !hasClockTime(first))
        return false;
    return isHeaderField(lineAt(head, at));
}

bool isBase64Text(std::string_view line)
{
    return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=';
    });
}

// "-----BEGIN RSA PRIVATE KEY-----", "-----BEGIN ENCRYPTED PRIVATE KEY-----",
// "-----BEGIN PGP PRIVATE KEY BLOCK-----", and the SSH2 form
// "---- BEGIN SSH2 ENCRYPTED PRIVATE KEY ----": a private key's opening line.
bool isPrivateKeyBoundary(std::string_view line)
{
    std::string_view label;
    for (auto [begin, dashes] : {std::pair<std::string_view, std::string_view>{"-----BEGIN ", "-----"},
                                 std::pair<std::string_view, std::string_view>{"---- BEGIN ", " ----"}})
        if (line.size() > begin.size() + dashes.size() && line.starts_with(begin) && line.ends_with(dashes)) {
            label = line.substr(begin.size(), line.size() - begin.size() - dashes.size());
            break;
        }
    if (!std::all_of(label.begin(), label.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '; }))
        return false;
    return label.ends_with("PRIVATE KEY") || label.ends_with("PRIVATE KEY BLOCK");
}

// A PEM private key: its opening line on a line of its own (after a
// certificate, the attributes openssl writes, or an indent in a settings
// file), then its encoded lines or its headers ("Proc-Type: 4,ENCRYPTED"),
// or the end of what was read. A line that only quotes the opening in
// prose, or a placeholder under it ("..."), is no key.
bool holdsPrivateKey(std::string_view head)
{
    if (head.find("PRIVATE KEY") == std::string_view::npos)
        return false;
    // A byte-order mark before the first line, as some editors save text.
    if (head.starts_with("\xef\xbb\xbf"))
        head.remove_prefix(3);
    const std::vector<std::string_view> lines = platform::textLines(head);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!isPrivateKeyBoundary(platform::trimmedBlanks(lines[i])))
            continue;
        std::size_t next = i + 1;
        while (next < lines.size() && platform::trimmedBlanks(lines[next]).empty())
            ++next;
        if (next == lines.size())
            return true; // the block lies beyond what was read
        const std::string_view body = platform::trimmedBlanks(lines[next]);
        if (isBase64Text(body) || isHeaderField(body))
            return true;
    }
    return false;
}

std::uint32_t littleEndian32(std::string_view head, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(head[at + i]);
    return v;
}

// What a file's name says, after the markers of a password store and a
// container's config have been told apart.
std::optional<ListedStore> fileNameSign(std::string_view name, const std::string& lower, std::string_view extension)
{
    if (keyringNames().count(lower) || keyringExtensions().count(extension))
        return ListedStore{{StoreKind::keyring, "a keyring or key (" + std::string(name) + ")"}, false};
    if (extension == "gpg" || extension == "age")
        return std::nullopt;
    if (diskImageExtensions().count(extension))
        return ListedStore{{StoreKind::machineImage, "a virtual-machine image (" + std::string(name) + ")"}, false};
    if (machineDefinitionExtensions().count(extension))
        return ListedStore{{StoreKind::machineImage, "a virtual-machine image (" + std::string(name) + ")"}, true};
    if (lower == "oci-layout")
        return ListedStore{{StoreKind::machineImage, "an OCI image layout"}, true};
    if (xapianNames().count(lower))
        return ListedStore{{StoreKind::mailStore, "a Xapian database (" + std::string(name) + ")"}, true};
    if (isMhMark(lower))
        return ListedStore{{StoreKind::mailStore, "an MH mail folder (" + std::string(name) + ")"}, true};
    return std::nullopt;
}

bool isSecretsMarker(const std::string& lower)
{
    return lower == ".gpg-id" || lower == ".age-recipients" || lower == ".git"; // .git: a worktree's link file
}

bool isRuntimeConfig(const std::string& lower)
{
    return lower == "config" || lower == "config.json";
}

} // namespace

std::optional<StoreFinding> StoreListingSigns::wholeFolder() const
{
    for (const auto& s : byEntry)
        if (s.wholeFolder)
            return s.finding;
    if (!byFolder.empty())
        return byFolder.front().finding;
    return std::nullopt;
}

StoreListingSigns readStoreListing(const std::vector<StoreListingEntry>& entries)
{
    StoreListingSigns signs;
    bool cur = false, fresh = false, tmp = false, rootfs = false, runtimeConfig = false, dockerImages = false,
         dockerLayers = false;
    Names imageStores, layerStores;
    for (const auto& entry : entries) {
        const std::string lower = platform::asciiLowered(entry.name);
        const std::string_view extension = extensionOf(lower);
        if (entry.isFolder) {
            if (lower == "cur")
                cur = true;
            else if (lower == "new")
                fresh = true;
            else if (lower == "tmp")
                tmp = true;
            else if (lower == ".git")
                signs.secrets = true;
            else if (lower == "private-keys-v1.d")
                signs.byEntry.push_back({{StoreKind::keyring, "a GnuPG home (private-keys-v1.d)"}, true});
            else if (lower == "rootfs")
                rootfs = true;
            else if (lower == "image")
                dockerImages = true;
            else if (lower == "overlay2")
                dockerLayers = true;
            else if (lower.size() > 7 && lower.ends_with("-images"))
                imageStores.insert(lower.substr(0, lower.size() - 7));
            else if (lower.size() > 7 && lower.ends_with("-layers"))
                layerStores.insert(lower.substr(0, lower.size() - 7));
            continue;
        }
        if (isSecretsMarker(lower))
            signs.secrets = true;
        else if (isRuntimeConfig(lower))
            runtimeConfig = true;
        else if (auto sign = fileNameSign(entry.name, lower, extension))
            signs.byEntry.push_back(std::move(*sign));
        else if (extension == "gpg" || extension == "age")
            signs.encrypted = true;
    }
    if (cur && fresh && tmp)
        signs.byFolder.push_back({{StoreKind::mailStore, "a maildir (cur, new and tmp)"}, true});
    if (rootfs && runtimeConfig)
        signs.byFolder.push_back({{StoreKind::machineImage, "a container (rootfs and its config)"}, true});
    if (dockerImages && dockerLayers)
        signs.byFolder.push_back(
            {{StoreKind::machineImage, "a container engine's storage (image and overlay2)"}, true});
    for (const auto& driver : imageStores)
        if (layerStores.count(driver))
            signs.byFolder.push_back(
                {{StoreKind::machineImage, "container storage (" + driver + "-images and " + driver + "-layers)"},
                 true});
    return signs;
}

StoreFinding passwordStoreFinding()
{
    return {StoreKind::passwordStore, "encrypted entries below a .gpg-id, .age-recipients or git repository"};
}

std::optional<StoreFinding> storeFileByName(std::string_view name)
{
    const std::string lower = platform::asciiLowered(name);
    if (isSecretsMarker(lower) || isRuntimeConfig(lower))
        return std::nullopt;
    if (auto sign = fileNameSign(name, lower, extensionOf(lower)))
        return std::move(sign->finding);
    return std::nullopt;
}

bool isEncryptedEntryName(std::string_view name)
{
    const std::string lower = platform::asciiLowered(name);
    const std::string_view extension = extensionOf(lower);
    return (extension == "gpg" || extension == "age") && !keyringNames().count(lower);
}

bool isRawImageName(std::string_view name)
{
    return isRawImageExtension(extensionOf(platform::asciiLowered(name)));
}

std::optional<StoreFinding> storeByHead(std::string_view head, bool rawImageName)
{
    if (looksLikeMbox(head))
        return StoreFinding{StoreKind::mailStore, "an mbox file"};
    if (startsWith(head, std::string_view("SQLite format 3\0", 16)))
        return StoreFinding{StoreKind::database, "an SQLite database"};
    if (holdsPrivateKey(head))
        return StoreFinding{StoreKind::keyring, "a private key"};
    if (startsWith(head, "QFI\xfb") || startsWith(head, std::string_view("QED\0", 4)) || startsWith(head, "KDMV")
        || startsWith(head, "vhdxfile") || startsWith(head, "conectix") || startsWith(head, "# Disk DescriptorFile"))
        return StoreFinding{StoreKind::machineImage, "a disk image"};
    if (head.size() >= 0x44 && startsWith(head, "<<< ") && littleEndian32(head, 0x40) == 0xbeda107f)
        return StoreFinding{StoreKind::machineImage, "a disk image"};
    if (head.size() >= 520 && head.substr(512, 8) == "EFI PART")
        return StoreFinding{StoreKind::machineImage, "a disk image with a partition table"};
    if (rawImageName) {
        if (head.size() >= 512 && static_cast<unsigned char>(head[510]) == 0x55
            && static_cast<unsigned char>(head[511]) == 0xaa)
            return StoreFinding{StoreKind::machineImage, "a disk image with a partition table"};
        if (head.size() >= 1082 && static_cast<unsigned char>(head[1080]) == 0x53
            && static_cast<unsigned char>(head[1081]) == 0xef)
            return StoreFinding{StoreKind::machineImage, "a file-system image"};
    }
    return std::nullopt;
}

namespace {

int openForHead(int fd, const char* name)
{
    const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int file = openat(fd, name, flags | O_NOATIME);
    if (file < 0 && errno == EPERM)
        file = openat(fd, name, flags);
    return file;
}

} // namespace

void StoreWatch::found(StoreKind kind, std::string reason)
{
    if (!finding_)
        finding_ = StoreFinding{kind, std::move(reason)};
}

void StoreWatch::readHead(int fd, const Trash::ListedEntry& entry, std::string_view lastName,
                          std::string_view extension, bool isItem)
{
    const bool rawImageName = isRawImageExtension(extension);
    // An item that is a file is named after its app ("org.acme.Mail.Inbox"),
    // so what follows its last dot says nothing: it is always read.
    if (!isItem && neverStoreExtensions().count(extension))
        return;
    if (!S_ISREG(entry.mode) || entry.size < 64 || headReads_ >= kHeadReads)
        return;
    headReads_ += 1;
    int file = openForHead(fd, entry.name.c_str());
    if (file < 0) {
        // Gone since it was listed: nothing to judge. Anything else leaves
        // the item unknown.
        if (errno != ENOENT)
            missed_ = true;
        return;
    }
    std::array<char, kHeadBytes> buffer{};
    ssize_t got = pread(file, buffer.data(), buffer.size(), 0);
    close(file);
    if (got < 0) {
        missed_ = true;
        return;
    }
    if (auto verdict = storeByHead(std::string_view(buffer.data(), static_cast<std::size_t>(got)), rawImageName))
        found(verdict->kind, verdict->reason + " (" + std::string(lastName) + ")");
}

void StoreWatch::look(const Trash::ListedFolder& folder)
{
    if (finding_)
        return;
    const auto depth = static_cast<std::size_t>(std::max(folder.depth, 0));
    // Folders come each before what lies below it, so the levels above this
    // one are the last folders seen at those depths.
    levels_.resize(depth);
    Level level = depth > 0 ? levels_[depth - 1] : Level{};
    const std::string folderName = platform::asciiLowered(folder.name);
    if (depth > 0 && (folderName == ".git" || folderName.find("cache") != std::string::npos))
        level.noHeads = true;

    std::vector<StoreListingEntry> entries;
    entries.reserve(folder.entries.size());
    for (const auto& entry : folder.entries) {
        std::string_view name = entry.name;
        if (auto slash = name.rfind('/'); slash != std::string_view::npos)
            name.remove_prefix(slash + 1); // the item itself, named by its path
        entries.push_back({name, S_ISDIR(entry.mode)});
    }
    const StoreListingSigns signs = readStoreListing(entries);
    for (const auto& sign : signs.byEntry)
        found(sign.finding.kind, sign.finding.reason);
    level.underSecrets = level.underSecrets || signs.secrets;
    levels_.push_back(level);
    if (signs.encrypted && level.underSecrets) {
        StoreFinding password = passwordStoreFinding();
        found(password.kind, std::move(password.reason));
    }
    for (const auto& sign : signs.byFolder)
        found(sign.finding.kind, sign.finding.reason);
    if (finding_ || level.noHeads)
        return;
    for (const auto& entry : folder.entries) {
        if (finding_ || headReads_ >= kHeadReads)
            return;
        std::string_view name = entry.name;
        if (auto slash = name.rfind('/'); slash != std::string_view::npos)
            name.remove_prefix(slash + 1);
        const std::string lower = platform::asciiLowered(name);
        readHead(folder.fd, entry, name, extensionOf(lower), folder.fd == AT_FDCWD);
    }
}

} // namespace corvalinth
