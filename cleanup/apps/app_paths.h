#pragma once

#include <set>
#include <string>

// Names shared by the inventory's passes.
namespace corvalinth {

// Folder names in the XDG folders that hold the desktop's or the user's own
// things (the Trash, software installations, keyrings and password stores,
// container and VM images, mail stores, fonts, icons, desktop entries,
// search indexes): never support data, never leftovers, never unclaimed.
// Lower-case.
const std::set<std::string>& neverOfferNames();

// Whether an entry of a support location is one of the user's stores that
// no pass ever offers, whoever's app it looks like: a name of
// neverOfferNames() (ignoring case), or the name of a mail program, a
// keyring or password manager, a virtual-machine or container tool or a
// search index, alone or as a part of an application id
// ("org.mozilla.Thunderbird", "org.gnome.Boxes", "org.keepassxc.KeePassXC"). Mail, passwords and disk
// images are the user's own data whatever happened to the app. The names
// are the quick path; what a folder holds decides as well (store_contents.h).
bool isProtectedStore(const std::string& name);

} // namespace corvalinth
