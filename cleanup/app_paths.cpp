/*
 * Lists the entry names of a folder and supplies one fixed set of folder names to compare against.
 * A folder that cannot be opened comes back as nullopt, which a caller can tell apart from the
 * empty vector of an empty folder. The set does exact lookups, so a name must be lower-cased
 * before it is looked up.
 */
#include "cleanup/app_paths.h"

#include <cctype>
#include <dirent.h>

namespace corvalinth {

std::optional<std::vector<std::string>> listFolder(const std::string& path)
{
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return std::nullopt;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        // The entry belongs to the directory stream and the next readdir may overwrite it, so the
        // name is copied out first.
        std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    }
    ::closedir(dir);
    return names;
}

const std::set<std::string>& neverOfferNames()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::set<std::string> names = {
        // the Trash and software installations
        "trash", "flatpak", "snap", "applications", "appimagekit", "appimagelauncher",
        // keyrings and password stores
        "keyrings", "password-store", "gnupg", "kwalletd", "kwalletd5", "kwalletd6", "keepassxc",
        // containers and virtual machines
        "containers", "docker", "libvirt", "gnome-boxes", "virtualbox", "virtualbox vms", "vagrant.d",
        "lxc", "lxd", "multipass", "qemu", "waydroid", "toolbox", "distrobox", "podman",
        // mail stores
        "evolution", "geary", "kmail2", "akonadi", "local-mail", "mail", "maildir", "claws-mail",
        "thunderbird", "mutt", "neomutt",
        // fonts, icons, themes and desktop files
        "fonts", "icons", "themes", "mime", "sounds", "backgrounds", "desktop-directories", "menus",
        "color", "icc",
        // search indexes
        "tracker", "tracker3", "baloo", "zeitgeist", "recoll", "localsearch",
        // the desktop's own state
        "gnome-shell", "gvfs-metadata", "dconf", "pulse", "pipewire", "wireplumber", "systemd",
        "autostart", "user-places.xbel", "recently-used.xbel", "xdg-desktop-portal", "ibus",
        "kscreen", "plasma", "kwin", "kded5", "kded6", "session", "sessions",
    };
    return names;
}

} // namespace corvalinth
