/*
 * Asks the connected instrument which traces it can deliver and turns the reply into list items.
 * The family code picks the request, and the two item builders then work on the answer text alone,
 * without a session. In those lists the item's value, not its label, tells the traces apart.
 */
#include "control/older/catalogue.h"

#include "control/exchange/displayed_channels.h"
#include "instrument/driver/driver_io.h"
#include "instrument/instrument_state.h"
#include "instrument/kt7833/kt7833_exchange.h"
#include "platform/text/format.h"

namespace vk::control::older {

namespace {
using namespace vk::instrument;

constexpr std::size_t kCatalogueReplyMax = 100;
constexpr int kChannelStateRegister[2] = {3, 13};
constexpr int kMemoryStateRegister = 28;
constexpr int kStoredMemories = 10;
constexpr int kFirstMemoryValue = 2;
constexpr int kExcludedNameLength = 2;

// The channel's state character: the last digit of the register's data word (byte 13 of the reply).
char stateCharacter(int value) {
    return static_cast<char>('0' + value % 10);
}

link::Status kt7833Catalogue(link::Session& session, std::string& answer) {
    kt7833::discardInput(session);
    // Three zero bytes stand in from the start, so after a failed read the states not yet read
    // differ from '0' and their channels are not listed.
    answer.assign(3, '\0');
    for (int i = 0; i < 2; ++i) {
        int value = 0;
        const link::Status s =
            kt7833::readRegister(session, kChannelStateRegister[i], kt7833::Pace::WaitAndFlush, value);
        if (s < 0) return s;
        answer[static_cast<std::size_t>(i)] = stateCharacter(value);
    }
    int value = 0;
    const link::Status s =
        kt7833::readRegister(session, kMemoryStateRegister, kt7833::Pace::WaitAndFlush, value);
    if (s < 0) return s;
    // Bytes 11 to 13: the three low digits of the data word.
    answer[2] = static_cast<char>(static_cast<unsigned char>(value % 1000));
    return s;
}

} // namespace

link::Status RetourneCatalogue(link::Session& session, const InstrumentState& state, std::string& answer) {
    // Cleared first, so a family without a request below returns success with an empty answer.
    answer.clear();
    if (state.FamilyCode == kFamilyKT7833) return kt7833Catalogue(session, answer);
    if (state.FamilyCode == kFamilyCurrent) return displayedChannels(session, answer);
    if (isKT5833Family(state.FamilyCode))
        return query(session, ":FORM:DATA INT;:FORM:DINT ON;:TRAC:CAT?\n", kCatalogueReplyMax, answer);
    return link::kSuccess;
}

std::vector<CatalogueItem> kt7833CatalogueItems(std::string_view answer) {
    std::vector<CatalogueItem> items;
    if (answer.size() >= 1 && answer[0] == '0') items.push_back({"CH1", 0});
    if (answer.size() >= 2 && answer[1] == '0') items.push_back({"CH2", 1});
    for (int m = 0; m < kStoredMemories; ++m)
        items.push_back({"Mem" + text::fmtInt(m), kFirstMemoryValue + m});
    return items;
}

bool acceptableTraceName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        // Compared as unsigned: where char is signed, bytes from 0x80 up would be negative and be
        // refused as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '"' || c == '\'' || c == ',') return false;
    }
    return true;
}

std::vector<CatalogueItem> kt5833CatalogueItems(std::string_view answer) {
    std::vector<CatalogueItem> items;
    std::size_t from = 0;
    // Only text closed by a comma is taken: "CH1,M1,REF1,X" gives CH1 with value 0 and REF1 with
    // value 1, as M1 has two characters and X has no comma after it.
    for (std::size_t comma = answer.find(','); comma != std::string_view::npos;
         from = comma + 1, comma = answer.find(',', from)) {
        const std::string_view name = answer.substr(from, comma - from);
        if (name.size() == kExcludedNameLength || !acceptableTraceName(name)) continue;
        // The value is the list size before the insertion, so skipped names leave no gap in the
        // numbering.
        items.push_back({std::string(name), static_cast<int>(items.size())});
    }
    return items;
}

} // namespace vk::control::older
