#pragma once

#include <optional>
#include <string>
#include <vector>

// The vocabulary of the developer-cache finder and its built-in table of
// well-known cache and data locations under the home folder.
namespace corvalinth {

// How risky removing a folder is. Raw values are stored and compared.
enum class JunkTier : int {
    safe = 0,    // the tool rebuilds it by itself; may be ticked in advance
    caution = 1, // comes back by re-download or rebuild, at a cost
    review = 2,  // the user's own data, or slow or impossible to get back
};

// Converting a raw value other than 0, 1 or 2 gives no value.
std::optional<JunkTier> junkTierFromRaw(int raw);
const char* junkTierName(JunkTier tier); // "safe", "caution", "review"

// How a finding was identified.
enum class JunkEvidence {
    known,        // a catalogue row's location
    conventional, // found by cache discovery in a standard cache location
    unverified,   // a large folder offered for review that nothing identifies
};
const char* junkEvidenceName(JunkEvidence evidence);

// Which XDG base folder a row's location follows. When the variable names a
// folder other than its default, the location moves there with it
// (`baseRelativePath` below that folder); otherwise it is `relativePath`
// under the home folder.
enum class JunkBase {
    home,   // fixed under the home folder
    cache,  // $XDG_CACHE_HOME
    config, // $XDG_CONFIG_HOME
    data,   // $XDG_DATA_HOME
};

// One catalogue row.
struct JunkEntry {
    std::string id; // lower-case words joined by "-", unique
    std::string title;
    std::string relativePath; // the location under the home folder with the XDG defaults, no leading "/"
    JunkTier tier = JunkTier::caution;
    std::string consequence; // what deleting the location costs
    std::string tool;
    std::vector<std::string> owners; // application ids that write there; empty when none
    JunkBase base = JunkBase::home;
    std::string baseRelativePath; // below the XDG base folder when `base` is not `home`

    // The 54 rows, in catalogue order; built once and never changed.
    static const std::vector<JunkEntry>& catalogue();

    // The row's location on this computer for the given home folder: under
    // the XDG base folder the environment names when it is not the default,
    // else the home folder joined with `relativePath`.
    std::string location(const std::string& home) const;

    // The folder under which the location was found: the home folder when
    // the location lies inside it, else the XDG base folder it follows.
    // Route checks (no link between root and item) start from here.
    std::string root(const std::string& home) const;

    bool operator==(const JunkEntry&) const = default;
};

// Every row's location (all 54, whether or not they exist), catalogue order.
std::vector<std::string> catalogueLocations(const std::string& home);

// The XDG base folder `base` for the given home folder: the folder the
// environment names when it is not the default, else the home folder joined
// with the default (".cache", ".config", ".local/share"). The home folder
// itself for `JunkBase::home`.
std::string xdgBaseFolder(JunkBase base, const std::string& home);

// The first row whose id is `id`, or none.
const JunkEntry* catalogueEntry(const std::string& id);

} // namespace corvalinth
