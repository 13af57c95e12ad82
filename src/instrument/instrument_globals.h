#pragma once
// The instrument subsystem's globals in one record that tests can reset: the session, its open
// flag, the interface type, the KT5833 learn-string length, the instrument state `SetUp`, the
// volts/times tables, the communication choice (`IdRessource`, `ressource`) and the persistence
// palette (`TabCol`), which the configuration file loads and saves.
//
// `DialCom`, the busy flag of the dialogues that may overlap the live view, is the open
// session's busy lock: DialCom::set() waits while another thread holds it and then holds it
// (setting it again from the holder changes nothing); DialCom::clear() frees it when this thread
// holds it. With no session open it is never set, and closing the session clears it.
#include "instrument/instrument_state.h"
#include "instrument/volt_time_tables.h"
#include "platform/link/session.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace vk::instrument {

// `IdRessource` values.
inline constexpr int kInterfaceGpib = 0;
inline constexpr int kInterfaceRs232 = 1;
inline constexpr int kInterfaceEthernet = 2;
inline constexpr int kInterfaceUsb = 3;

struct InstrumentGlobals {
    std::unique_ptr<link::Session> session; // `session`: null when none
    int ouverture = 0;                      // 1 while a session is open and identified
    std::uint16_t interface = 0;            // interface type of the session (4 serial, 6 TCP/IP)
    int Setup = 0;                          // KT5833 family's learn-string length
    InstrumentState SetUp;
    VoltTimeTables tables = VoltTimeTables::standard();
    int IdRessource = kInterfaceRs232;
    std::array<std::string, 4> ressource{"GPIB::1", "ASRL1", "TCPIP0::255.255.255.255::23::SOCKET", "USB"};
    // `TabCol`: the persistence palette, entry i has data value i and this colour (0xRRGGBB); kept in
    // the configuration file and replaced by the instrument's palette at connection.
    std::array<std::uint32_t, 252> TabCol{};
};

InstrumentGlobals& instrumentGlobals();

// Closes any session and puts every field back to its start-up value, the families' transfer
// records (current family, KT5833) included.
void resetInstrumentGlobals();

namespace DialCom {
void set();
void clear();
bool isSet();

// Holds the flag for a scope (releases it only when this guard set it).
class Guard {
public:
    Guard();
    ~Guard();
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    link::Session* session_;
    bool took_;
};
} // namespace DialCom

} // namespace vk::instrument
