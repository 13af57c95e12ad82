#pragma once
// `RetourneCatalogue`: which traces the connected instrument can deliver, for the import dialogs,
// and the list items made of its answer. No UI here: the dialogs fill their lists from the items.
#include "platform/link/session.h"

#include <string>
#include <string_view>
#include <vector>

namespace vk::instrument {
struct InstrumentState;
}

namespace vk::control::older {

// Fills answer by family (`FamilyCode` of state):
//  - KT7833: three bytes: the state of CH1 and CH2 ('0' available) and the memory state (the
//    register's three low digits, kept in one byte). Each request is repeated every 0.5 s until a
//    well-formed reply comes, at most kt7833::kMaxTries times (then the time-out status);
//  - current family: ",INT<n>" for each displayed channel n, after an empty start
//    (displayedChannels);
//  - KT5833: the catalogue reply (comma-separated trace names).
// Returns 0 or a positive status, or the first negative status of a write or read. Other families:
// nothing asked, answer empty, 0.
link::Status RetourneCatalogue(link::Session& session, const instrument::InstrumentState& state,
                               std::string& answer);

struct CatalogueItem {
    std::string label;
    int value = 0;
    bool operator==(const CatalogueItem&) const = default;
};

// The KT7833 trace list: "CH1" (0) and "CH2" (1) when their state is '0', then "Mem0" to "Mem9"
// (2 to 11). A short answer offers the memories only.
std::vector<CatalogueItem> kt7833CatalogueItems(std::string_view answer);

// The KT5833 trace list: each text before a ',' that is not exactly two characters long, in
// order, valued 0, 1, 2 ... (the text after the last ',' is not listed). Texts holding control
// characters or quotes are left out: they could not be sent back as a trace name.
std::vector<CatalogueItem> kt5833CatalogueItems(std::string_view answer);

// A trace name the user may send to a KT5833 instrument: not empty, no control character, no
// quote, no comma.
bool acceptableTraceName(std::string_view name);

} // namespace vk::control::older
