/*
 * Decides from a name alone whether an entry is one of the user's stores. Two fixed lower-case
 * sets feed one test: the name is lowered, looked up whole in both sets, and, if it holds a dot,
 * looked up part by part in the set of program names. The disk is never read, so the answer
 * depends on the name and nothing else.
 */
#include "cleanup/apps/app_paths.h"

#include "platform/ascii_text.h"
#include "platform/path_text.h"

namespace corvalinth {

// Lookups in this set are exact, so a caller must lower the name first, and an entry added here
// with a capital letter would never match.
const std::set<std::string>& neverOfferNames()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const std::set<std::string> names = {
        // the Trash and software installations
        "trash",
        "flatpak",
        "snap",
        "applications",
        "appimagekit",
        "appimagelauncher",
        // keyrings and password stores
        "keyrings",
        "password-store",
        "gnupg",
        "kwalletd",
        "kwalletd5",
        "kwalletd6",
        "keepassxc",
        "keepass",
        "kwallet",
        "pass",
        "passage",
        "gopass",
        "enpass",
        "1password",
        // containers and virtual machines
        "containers",
        "docker",
        "libvirt",
        "gnome-boxes",
        "virtualbox",
        "virtualbox vms",
        "vagrant.d",
        "lxc",
        "lxd",
        "multipass",
        "qemu",
        "waydroid",
        "toolbox",
        "distrobox",
        "podman",
        "buildah",
        "vagrant",
        "vmware",
        "lima",
        "colima",
        "incus",
        // mail stores
        "evolution",
        "geary",
        "kmail2",
        "akonadi",
        "local-mail",
        "mail",
        "maildir",
        "claws-mail",
        "thunderbird",
        "mutt",
        "neomutt",
        "mails",
        "email",
        ".maildir",
        "mbox",
        "nmh",
        "notmuch",
        "mu",
        "isync",
        "mbsync",
        "offlineimap",
        "lieer",
        "getmail",
        "fetchmail",
        "aerc",
        "alpine",
        "himalaya",
        "meli",
        "astroid",
        "alot",
        // fonts, icons, themes and desktop files
        "fonts",
        "icons",
        "themes",
        "mime",
        "sounds",
        "backgrounds",
        "desktop-directories",
        "menus",
        "color",
        "icc",
        // search indexes
        "tracker",
        "tracker3",
        "baloo",
        "zeitgeist",
        "recoll",
        "localsearch",
        // the desktop's own state
        "gnome-shell",
        "gvfs-metadata",
        "dconf",
        "pulse",
        "pipewire",
        "wireplumber",
        "systemd",
        "autostart",
        "user-places.xbel",
        "recently-used.xbel",
        "xdg-desktop-portal",
        "ibus",
        "kscreen",
        "plasma",
        "kwin",
        "kded5",
        "kded6",
        "session",
        "sessions",
    };
    return names;
}

} // namespace corvalinth

namespace corvalinth {

namespace {

// Names (lower-case) of programs keeping mail, keys and passwords, machine
// or container images, or a search index, as folder names or as parts of
// application ids.
const std::set<std::string>& protectedProgramNames()
{
    // Repeating a name from neverOfferNames() has an effect: only this set is tried on the parts
    // of a dotted id. "mail" stands in the other set alone, so a folder "mail" is protected while
    // "org.acme.Mail" is not. A common word added here would protect every id that has it as a
    // part.
    static const std::set<std::string> parts = {
        // mail
        "thunderbird", "betterbird", "evolution", "geary", "kmail", "kmail2", "claws-mail", "mailspring",
        "sylpheed", "balsa", "trojita", "akonadi", "mutt", "neomutt", "notmuch", "offlineimap", "mbsync", "isync",
        "aerc", "himalaya", "astroid",
        // keyrings and password stores
        "keyring", "keyrings", "seahorse", "keepassxc", "keepass", "keeweb", "passwordsafe", "secrets",
        "bitwarden", "kwallet", "kwalletmanager", "password-store", "gopass", "enpass", "1password",
        // virtual machines and containers
        "boxes", "gnome-boxes", "virtualbox", "virt-manager", "qemu", "quickemu", "libvirt", "podman",
        "podmandesktop", "docker", "containers", "distrobox", "waydroid", "multipass", "lxd", "vagrant",
        "vmware",
        // search indexes
        "tracker", "tracker3", "localsearch", "baloo", "recoll",
    };
    return parts;
}

} // namespace

bool isProtectedStore(const std::string& name)
{
    const std::string lower = platform::asciiLowered(name);
    if (neverOfferNames().count(lower) || protectedProgramNames().count(lower))
        return true;
    // Without a dot the whole name is the only part, and it has just been looked up. Hyphens do
    // not split: "docker-desktop" ends here with false.
    if (lower.find('.') == std::string::npos)
        return false;
    // Parts must match in full, wherever they stand: ".docker" and "docker.old" both give "docker"
    // and are protected, "org.acme.Dockerish" is not.
    for (const auto& part : platform::splitNonEmpty(lower, '.'))
        if (protectedProgramNames().count(part))
            return true;
    return false;
}

} // namespace corvalinth
