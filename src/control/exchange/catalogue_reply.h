#pragma once
// `CatalogueReply`: the instrument's memory listing as the import dialog reads it (pure, no I/O).
// The reply is taken within its received length: nothing beyond it is read and no search goes
// before its start. Searches ignore case. A name that does not fit its field, or that holds a
// path separator, a quote or a control character, is refused (counted, never cut into another
// name).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vk::control {

// The most a listing reply may hold, and the usable lengths of a listed name and of a name in the
// Pavona IV folder tree.
inline constexpr std::size_t kCatalogueReplyMax = 1600000;
inline constexpr std::size_t kListedNameMax = 61;
inline constexpr std::size_t kTreeNameMax = 99;
// A KT6333 listing entry: a comma, a quote and a 12-character 8.3 name.
inline constexpr std::size_t kKt6333NameLength = 12;

struct CatalogueNames {
    bool found = false;             // the extension occurs somewhere in the reply
    std::vector<std::string> names; // listed names, in reply order
    std::size_t refused = 0;        // names left out because they cannot be used
};

// Current family: every text that holds the extension (which starts with '.'; "." alone marks
// every name) is a name running from after the nearest ',' before its '.' (or the reply's start,
// or an opening quote) to the end of its entry (the next ',' or '"', a line end or the reply's
// end). A name may hold several dots: its extension is what follows the last one, and it is
// listed, whole, when that extension is the kind's (any, for "."). A name that the reply's end
// cuts before three characters follow its last dot is refused. The instrument's own
// "def_4up.INI" is never listed.
CatalogueNames currentFamilyNames(std::string_view reply, std::string_view extension,
                                  std::size_t maxName = kListedNameMax);

// KT6333 family: entries ",\"" followed by a 12-character name; an entry is listed when the
// extension occurs within the 15 characters from its comma; the name in lower case.
CatalogueNames kt6333Names(std::string_view reply, std::string_view extension);

// True when a name taken from a listing may be shown and asked for: no separator, quote or
// control character, at most maxName bytes, not only dots.
bool usableListedName(std::string_view name, std::size_t maxName);

} // namespace vk::control
