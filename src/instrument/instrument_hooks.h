#pragma once
// What the instrument code asks of the shell and the rest of the program, as replaceable calls.
// Each defaults to doing nothing (or the neutral answer) until the shell installs its own;
// tests install recording ones.
#include "platform/link/resource_manager.h"
#include "platform/link/session.h"
#include "platform/scoped_override.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vk::instrument {

struct FirmwareUpgrade;

// The persistence palette (`TabCol`): entry i has data value i and this colour, 0xRRGGBB.
using PersistencePalette = std::array<std::uint32_t, 252>;

struct InstrumentHooks {
    // `PopupErreur(n)`: message n, or a negative status (an unmapped one also closes the session).
    std::function<void(int)> popupErreur;
    // `GestionOptions` with this Options item (29 opens the communication dialog).
    std::function<void(int)> gestionOptions;
    // `AfficheCom(on)`: the status bar's connection text.
    std::function<void(int)> afficheCom;
    // Wait cursor on (true) or back to normal (false).
    std::function<void(bool)> setWaitCursor;
    // `Flash`: the firmware check after identification; 0, or -9999 when it closed the session
    // to hand over to the loader.
    std::function<int(std::unique_ptr<link::Session>&)> flash;
    // After `Flash` closed the session for an upgrade: tells the user and starts the loader or
    // opens the download page.
    std::function<void(const FirmwareUpgrade&)> firmwareUpgrade;
    // The clock question (title "Warning !", text `SynchroDateHeure`, Yes/No); true for Yes.
    std::function<bool()> confirmClockSync;
    // Closes the Control panel through its own close handling when it is open.
    std::function<void()> closeControlPanel;
    // Over Ethernet: unregisters the FTP server when it is registered.
    std::function<void()> stopFtpServer;
    // Colour 4 of `DisplayColours` (the fifth trace colour), 0xRRGGBB.
    std::function<std::uint32_t()> traceColour4;
    // Receives the persistence palette fetched from the instrument.
    std::function<void(const PersistencePalette&)> storePersistencePalette;
    // Opens the resource manager (the system's by default).
    std::function<link::Status(std::shared_ptr<link::ResourceManager>&)> openDefaultRM;
    // The replace question for a file that exists (title the word for Save, text `confir2`,
    // Yes/No with No the default); true for Yes. By default No.
    std::function<bool()> confirmReplace;
    // A file-save dialog titled with the word for Save, proposing a name; nullopt for Cancel
    // (the default).
    std::function<std::optional<std::filesystem::path>(const std::string& proposed)> chooseSaveFile;
};

// The hooks in force.
InstrumentHooks& instrumentHooks();
// Every hook at its default.
InstrumentHooks defaultInstrumentHooks();

// Installs hooks for the life of this object (unset members take their defaults), then puts the
// previous ones back.
// `hooks` with every unset member at its default.
InstrumentHooks withDefaultInstrumentHooks(InstrumentHooks hooks);

struct ScopedInstrumentHooks : ScopedOverride<InstrumentHooks> {
    explicit ScopedInstrumentHooks(InstrumentHooks value)
        : ScopedOverride(instrumentHooks(), withDefaultInstrumentHooks(std::move(value))) {}
};

// Shows the wait cursor for a scope.
class WaitCursorScope {
public:
    WaitCursorScope();
    ~WaitCursorScope();
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

} // namespace vk::instrument
