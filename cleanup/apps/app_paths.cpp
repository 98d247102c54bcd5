#include "cleanup/apps/app_paths.h"

namespace corvalinth {

const std::set<std::string>& neverOfferNames()
{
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
