/*
 * Runs the KT6333 export dialog, which sends either the trace under cursor 1 or a setup file to
 * the instrument's front panel or to another destination. A change of kind or destination rebuilds
 * the name field and the list, and the Export button reads both back. Each export checks the name
 * and the file's signature before it calls the driver. Its result is a refusal message, which
 * leaves the dialog open for another try, or a link status; success closes the dialog.
 */
#include "control/older/export6333_dialog.h"

#include "control/older/older_common.h"
#include "control/older/older_ids.h"
#include "control/older/signature.h"
#include "platform/graph/graph_model.h"
#include "platform/message_numbers.h"
#include "platform/paths/paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursor.h"
#include "platform/ui/panels.h"
#include "platform/ui/registry.h"
#include "shell/display_ui/window_access.h"
#include "shell/errors/popup_erreur.h"
#include "shell/text/local_text.h"
#include "shell/translate/traduc_dialogs.h"
#include "shell/windows_files/backing_files.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace vk::control::older {

namespace {
namespace e = export6333;
namespace fs = std::filesystem;
using Event = ui::Event;

constexpr const char* kExport6333Callback = "Exporter6333";
constexpr int kExportTraces = 0;
constexpr int kSetups = 1;
constexpr int kFrontPanel = 0;
// Index of the first dot in a name with eight characters before it, as in "ABCDEFGH.trc".
constexpr std::size_t kNameDot = 8;
constexpr int kTraceMemories = 4;

// The stored trace memories as the instrument names them in each language.
constexpr std::array<shell::LocalText, kTraceMemories> kTraceMemoryNames{{
    {{"M1", "M1", "S1", "M1", "M1"}},
    {{"M2", "M2", "S2", "M2", "M2"}},
    {{"M3", "M3", "S3", "M3", "M3"}},
    {{"M4", "M4", "S4", "M4", "M4"}},
}};

// A copy of a file under the name the instrument needs, in a folder of its own inside the private
// work folder (so that no name can meet the work folder's own files), removed when the object goes
// away.
class TemporaryCopy {
public:
    TemporaryCopy(const fs::path& from, const std::string& name)
        : folder_(paths::workFolder() / "export"), path_(folder_ / name) {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        // A copy left under the same name is overwritten; any failure shows only through ok(), as
        // nothing here throws on a file error.
        ok_ = !ec && fs::copy_file(from, path_, fs::copy_options::overwrite_existing, ec) && !ec;
    }
    ~TemporaryCopy() {
        std::error_code ec;
        fs::remove(path_, ec);
        // Removes the folder only when it is empty; otherwise the error goes to ec and is ignored.
        fs::remove(folder_, ec);
    }
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;
    bool ok() const { return ok_; }
    const fs::path& path() const { return path_; }

private:
    // Must stay declared before path_, whose initialiser uses it: members are initialised in
    // declaration order.
    fs::path folder_;
    fs::path path_;
    bool ok_ = false;
};

fs::path currentFolder() {
    std::error_code ec;
    // On failure the result is an empty path instead of an exception.
    return fs::current_path(ec);
}

std::vector<std::string> setupFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    // An error while listing ends the loop and keeps the names found so far.
    for (fs::directory_iterator it(currentFolder(), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && paths::hasExtension(it->path(), ".cfg"))
            names.push_back(it->path().filename().string());
    // Directory order is unspecified, so sorting gives the list a steady order.
    std::sort(names.begin(), names.end());
    return names;
}

void refresh(int panel) {
    const int kind = ui::intValue(panel, e::Kind);
    const int destination = ui::intValue(panel, e::Destination);
    // Everything is first emptied and enabled, so each branch below only has to set what differs
    // for it.
    ui::setValue(panel, e::FileName, "");
    ui::clearItems(panel, e::List);
    ui::setDimmed(panel, e::FileName, false);
    ui::setDimmed(panel, e::List, false);
    if (kind == kExportTraces && destination == kFrontPanel) {
        // The copy for the front panel has a fixed name, so there is nothing to type; the user
        // picks a trace memory instead.
        ui::setDimmed(panel, e::FileName, true);
        for (int m = 0; m < kTraceMemories; ++m)
            ui::insertItem(panel, e::List, -1,
                           std::string(kTraceMemoryNames[static_cast<std::size_t>(m)].shown()), m);
    } else if (kind == kSetups) {
        // The name comes from the list.
        ui::setReadOnly(panel, e::FileName, true);
        // Only a pattern to start from: its dot is at index 1, so if left as it is, runExport
        // refuses it for every destination but the front panel.
        ui::setValue(panel, e::FileName, "*.cfg");
        int value = 0;
        for (const auto& name : setupFiles())
            ui::insertItem(panel, e::List, -1, name, value++);
    } else {
        // The name is typed.
        ui::setReadOnly(panel, e::FileName, false);
        ui::setDimmed(panel, e::List, true);
        ui::setValue(panel, e::FileName, "*.trc");
    }
}

void showChosenItem(int panel) {
    const int index = ui::currentIndex(panel, e::List);
    if (index < 0) return;
    // Here the list holds trace memories, whose labels are not file names.
    if (ui::intValue(panel, e::Kind) == kExportTraces && ui::intValue(panel, e::Destination) == kFrontPanel)
        return;
    ui::setValue(panel, e::FileName, ui::itemLabel(panel, e::List, index));
}

// The backing file of the trace under cursor 1 of the active graph window; nullopt when there is none.
std::optional<fs::path> traceUnderCursor() {
    const int w = shell::display_ui::activeWindowIndex();
    if (w < 0) return std::nullopt;
    const graph::GraphModel* g = shell::display_ui::windowGraph(w);
    if (!g || g->cursorCount() < 1) return std::nullopt;
    const int plot = g->cursorIndex(1).plot;
    // Zero or less is no plot handle, so the cursor is on no trace.
    if (plot <= 0) return std::nullopt;
    const auto& traces = shell::display_ui::windowTraces(w);
    // The cursor knows only the plot handle; the slot whose descriptor holds the same handle leads
    // to the backing file.
    for (int slot = 0; slot < static_cast<int>(traces.size()); ++slot)
        if (traces[static_cast<std::size_t>(slot)].descriptor.plotHandle == plot)
            return shell::backingFilePath(w, slot);
    return std::nullopt;
}

// The status of the export, or a numbered message (a non-negative number) that refuses it.
struct Outcome {
    std::optional<int> message;
    // Stays at success when a message is set, so the message has to be looked at first.
    link::Status status = link::kSuccess;
};

Outcome exportTrace(instrument::InstrumentDriver& driver, link::Session& s, int destination,
                    const std::string& typed, int memory) {
    const auto backing = traceUnderCursor();
    if (!backing) return {msg::NoWaveformInGraph};
    // Checked before the copy is made, so a trace from another family is refused with nothing
    // written or sent.
    if (!hasFamilySignature(*backing)) return {msg::CommandImpossible};
    std::string name(kFrontPanelCopyName);
    if (destination != kFrontPanel) {
        // A name that would have to be altered is refused, so the file never arrives under a name
        // the user did not type.
        const auto safe = paths::sanitizeFileName(typed);
        if (!safe || *safe != typed) return {msg::BadFileName};
        name = *safe;
    }
    // Must live until the driver call has returned, because its destructor deletes the file; both
    // returns below make their call while it still exists.
    const TemporaryCopy copy(*backing, name);
    if (!copy.ok()) return {msg::WriteError};
    // List values start at 0 and the driver's memories at 1: the third item has value 2 and goes
    // to memory 3. The typed name plays no part.
    if (destination == kFrontPanel)
        return {std::nullopt, driver.writeTraceMemory(s, {0, copy.path()}, memory + 1)};
    return {std::nullopt,
            driver.transferFile(s, name, {0, copy.path().parent_path()}, {destination, {}, true}, nullptr)};
}

Outcome exportSetup(instrument::InstrumentDriver& driver, link::Session& s, int destination,
                    const std::string& typed) {
    const auto safe = paths::sanitizeFileName(typed);
    if (!safe || *safe != typed) return {msg::BadFileName};
    // The same folder that setupFiles lists. The setup file is used where it lies, without a
    // temporary copy.
    const fs::path file = currentFolder() / *safe;
    if (!hasFamilySignature(file)) return {msg::InvalidFileType};
    if (destination == kFrontPanel) return {std::nullopt, driver.restoreSetup(s, {0, file})};
    return {std::nullopt,
            driver.transferFile(s, *safe, {0, currentFolder()}, {destination, {}, true}, nullptr)};
}

void runExport(int panel) {
    ui::WaitCursor wait;
    const int kind = ui::intValue(panel, e::Kind);
    const int destination = ui::intValue(panel, e::Destination);
    const std::string name = ui::stringValue(panel, e::FileName);
    const int index = ui::currentIndex(panel, e::List);
    // With nothing selected the value is 0, which means the first trace memory.
    const int memory = index < 0 ? 0 : ui::intValue(panel, e::List);
    // The first dot must be at index 8: "TRACE001.trc" passes, while "TRACE1.trc" (index 6) and a
    // name without a dot are refused. The front panel takes any length.
    if (destination != kFrontPanel && name.find('.') != kNameDot) {
        shell::PopupErreur(msg::EightCharacterName);
        return;
    }
    link::Session* s = openSession();
    const auto driver = connectedDriver();
    // Without a session or driver no export can work, so the dialog closes without a message.
    if (!s || !driver) {
        closeDialog(panel);
        return;
    }
    const Outcome outcome = kind == kExportTraces ? exportTrace(*driver, *s, destination, name, memory)
                                                  : exportSetup(*driver, *s, destination, name);
    if (outcome.message) {
        shell::PopupErreur(*outcome.message);
        return;
    }
    if (outcome.status < 0) {
        shell::PopupErreur(outcome.status);
        // A lost link closed the session: nothing more can be exported from here.
        if (!openSession()) closeDialog(panel);
        return;
    }
    closeDialog(panel);
}
} // namespace

int Exporter6333(int panel, int control, Event event, int, int) {
    // Moving through the list or entering it fills the name field at once, with no commit needed.
    if (control == e::List && (event == Event::ValueChanged || event == Event::GotFocus)) {
        showChosenItem(panel);
        return 0;
    }
    if (event != Event::Commit) return 0;
    switch (control) {
    case e::Kind:
    case e::Destination:
        refresh(panel);
        break;
    case e::Export:
        runExport(panel);
        break;
    case e::Close:
        closeDialog(panel);
        break;
    default:
        break;
    }
    return 0;
}

void registerExporter6333Callback() {
    ui::registerCallback(kExport6333Callback, Exporter6333);
}

int openExport6333Panel() {
    const int panel = loadDialogPanel(e::Panel);
    // A handle of 0 is turned into -1, so failure is negative for the caller in both cases.
    if (panel <= 0) return panel < 0 ? panel : -1;
    shell::TraducExporter6333(panel);
    ui::installPopup(panel);
    // Acts as if the kind had just been chosen, so that refresh fills the list and sets the name
    // field for the panel's initial values.
    Exporter6333(panel, e::Kind, Event::Commit, 0, 0);
    return panel;
}

} // namespace vk::control::older
