#include "cleanup/app_paths.h"

#include <cctype>
#include <dirent.h>

namespace corvalinth {

std::string toLower(const std::string& s)
{
    std::string out = s;
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::vector<std::string>> listFolder(const std::string& path)
{
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return std::nullopt;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    }
    ::closedir(dir);
    return names;
}

std::string normalizedPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        std::string part = path.substr(start, slash - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string out;
    for (const auto& p : parts)
        out += "/" + p;
    return out.empty() ? "/" : out;
}

bool overlapsAny(const std::string& path, const std::vector<std::string>& roots)
{
    const std::string p = normalizedPath(path);
    auto inside = [](const std::string& a, const std::string& b) {
        // a inside b (b is a folder above a)
        if (b == "/")
            return a != "/";
        return a.size() > b.size() && a.compare(0, b.size(), b) == 0 && a[b.size()] == '/';
    };
    for (const auto& root : roots) {
        const std::string r = normalizedPath(root);
        if (p == r || inside(p, r) || inside(r, p))
            return true;
    }
    return false;
}

const std::set<std::string>& neverOfferNames()
{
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
