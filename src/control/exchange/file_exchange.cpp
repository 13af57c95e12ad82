/*
 * Opens the import dialog with its presets, or sends one chosen file to the instrument. Import
 * loads the panel, stores its handle in the exchange state, presets kind and source from there,
 * and has Importer6333 fill the panel through simulated commits before it shows as a popup. Export
 * lets the user pick a file and reads its head and size, from which planExport picks the route; a
 * switch then makes the matching driver call. Both commands open the connection first and test the
 * session before they dereference it.
 */
#include "control/exchange/file_exchange.h"

#include "control/exchange/exchange_state.h"
#include "control/exchange/exchange_texts.h"
#include "control/exchange/export_route.h"
#include "control/exchange/import_dialog.h"
#include "control/exchange/older_dialogs_link.h"
#include "instrument/drl9676/dialogue.h"
#include "instrument/drl9676/file_transfer.h"
#include "instrument/drl9676/setup_save.h"
#include "instrument/drl9676/transfer_state.h"
#include "instrument/instrument_globals.h"
#include "instrument/instrument_hooks.h"
#include "instrument/instrument_session.h"
#include "instrument/kt5833/dvkt5833.h"
#include "instrument/kt7833/dvkt7833.h"
#include "instrument/model_band.h"
#include "platform/clock/clock.h"
#include "platform/message_numbers.h"
#include "platform/paths/atomic_file.h"
#include "platform/text/nocase.h"
#include "platform/ui/controls.h"
#include "platform/ui/panels.h"
#include "platform/ui/prompter.h"
#include "shell/errors/popup_erreur.h"
#include "shell/numero_fichier/numero_fichier.h"
#include "shell/options/options_hooks.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/shell_texts.h"
#include "shell/translate/traduc_dialogs.h"

#include <filesystem>
#include <vector>

namespace vk::control {

namespace {

namespace fs = std::filesystem;
using instrument::instrumentGlobals;

constexpr std::size_t kModeReplyBytes = 20;
// The wait blocks the calling thread and is spent only after a switch out of the home screen.
constexpr int kModeSwitchWaitMs = 5000;
// A setup restore the instrument refused for want of room.
constexpr int kRestoreMemoryFull = -321;

fs::path resourceFile() {
    return shell::shellState().directory / shell::kResourceFileName;
}

std::string shown(std::string_view s) {
    return std::string(s);
}

// The current family's presets of the import dialog.
void presetCurrentFamily(int panel, link::Session& session) {
    using namespace import_panel;
    // lectM and fileM are changed in the shared state itself, before CmdFileImport copies them
    // into the panel's controls.
    auto& st = exchangeState();
    const auto& setUp = instrumentGlobals().SetUp;
    if (setUp.pavonaIV) {
        // The reply describes the mode before any switch, so HOME counts as known: by then the
        // instrument has already been told to go to oscilloscope mode.
        const std::string mode = oscilloscopeModeCheck(session);
        const bool known = text::containsNoCase(mode, "HOME") || text::containsNoCase(mode, "SCOP") ||
                           text::containsNoCase(mode, "EYE");
        // An instrument in another mode (a recorder) has no front panel to take traces from.
        if (!known && st.lectM == import_source::FrontPanel) st.lectM = import_source::Memory;
    }
    // Without a storage choice the catalogue command names no storage, so the source list gives up
    // an entry.
    if (!setUp.storageChoiceAvailable) ui::deleteItems(panel, Source, 2, 1);
    const int band = instrument::ModelBand::of(setUp.modelNumber);
    // These models have the front panel as their fixed source, so the control is hidden. The kinds
    // from index 2 on are removed, and a remembered kind above Setups falls back to Traces,
    // because CmdFileImport later selects st.fileM in the shortened list: a remembered
    // ScreenCopies would have no entry there.
    if (band == 1 || band == 2) {
        st.lectM = import_source::FrontPanel;
        ui::setVisible(panel, Source, false);
        if (st.fileM > import_kind::Setups) st.fileM = import_kind::Traces;
        ui::deleteItems(panel, Kind, 2, -1);
    }
}

// Without numbering the file is sent before this returns. For a numbered export nothing is sent
// here: the path is left in FichierExport, the popup is opened and control goes back to the
// caller.
void exportCurrentTrace(link::Session& session, const fs::path& file, bool numbered) {
    auto& transfer = instrument::drl9676::transferState();
    transfer.FichierExport = file;
    if (!numbered) {
        if (instrument::dvDRL9676_fileTransfer(session, file.string(), 0, 1, 0, 0) < 0)
            shell::PopupErreur(msg::NameTooLong);
        return;
    }
    const int panel =
        ui::loadPanel(shell::mainPanel(), resourceFile(), shell::panel_number::TraceNumberPanel);
    if (panel <= 0) return;
    namespace tn = shell::trace_number_panel;
    shell::TraducNumFichier(panel);
    // Keeps the last two digits of the counter: 123 shows as 23.
    ui::setValue(panel, tn::Number, transfer.valNumFichier % 100);
    // The handler is called directly with the event of a user's change, so the panel has been
    // through it once with this number before it shows.
    shell::NumeroFichier(panel, tn::Number, ui::Event::ValueChanged, 0, 0);
    ui::installPopup(panel);
}

// Sends the chosen file by its route.
void routeExport(link::Session& session, const fs::path& file) {
    auto& st = exchangeState();
    const auto& setUp = instrumentGlobals().SetUp;
    const auto head = paths::readWholeFile(file, kExportHeadBytes);
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // On failure file_size yields the largest uintmax_t, so ec must be tested before size reaches
    // planExport.
    if (!head || ec) {
        shell::PopupErreur(msg::OpenError);
        return;
    }
    const std::string name = file.filename().string();
    const ExportPlan plan =
        planExport({*head, size, name, shell::panelHandle(shell::panel_number::ControlPanel) != 0}, setUp);
    // A plan without a value leaves the previous idxEx2, from which chooseExportFile preselects
    // the pattern next time.
    if (plan.idxEx2) st.idxEx2 = *plan.idxEx2;
    std::vector<std::uint8_t> setupBytes;
    // The setup is cut out of the head: with setupStart 11 and a head of 200 bytes, 189 bytes are
    // sent. setupStart must not lie beyond the end of the head, or the iterator range is invalid.
    if (plan.route == ExportRoute::Kt7833Setup || plan.route == ExportRoute::OlderSetup)
        setupBytes.assign(head->begin() + static_cast<std::ptrdiff_t>(plan.setupStart), head->end());
    switch (plan.route) {
    case ExportRoute::Refused:
        shell::PopupErreur(plan.message);
        break;
    case ExportRoute::Kt7833Setup:
        if (instrument::dvKT7833_readWriteSetup(session, 0, setupBytes) < 0)
            shell::PopupErreur(msg::ResponseError);
        break;
    case ExportRoute::OlderSetup:
        if (instrument::dvKT5833_readWriteSetup(session, 0, setupBytes) < 0)
            shell::PopupErreur(msg::ResponseError);
        break;
    case ExportRoute::CurrentSetup: {
        instrument::drl9676::transferState().FichierExport = file;
        const link::Status status = instrument::dvDRL9676_saveSetup(session, 0, file, 1);
        // Tested before the general case, since -321 is negative too and would otherwise end as
        // ResponseError.
        if (status == kRestoreMemoryFull)
            shell::PopupErreur(msg::MemoryFull);
        else if (status < 0)
            shell::PopupErreur(msg::ResponseError);
        break;
    }
    case ExportRoute::CurrentTrace:
        exportCurrentTrace(session, file, plan.numbered);
        break;
    }
}

// The file chooser of an export: the current family's kinds, or the older families' setups.
std::optional<fs::path> chooseExportFile() {
    const auto& setUp = instrumentGlobals().SetUp;
    ui::FileRequest request;
    request.mode = ui::FileRequest::Mode::Open;
    request.title = shown(texts::exportTitle);
    std::error_code ec;
    // The overload with ec does not throw; if the current folder cannot be read, the request's
    // folder is left empty.
    request.folder = fs::current_path(ec);
    const std::string waveform = shown(shell::texts::fileKinds[0].shown());
    const std::string setup = shown(shell::texts::fileKinds[1].shown());
    const std::string persistence = shown(shell::texts::persistence.shown());
    const int band = instrument::ModelBand::of(setUp.modelNumber);
    if (setUp.FamilyCode == instrument::kFamilyCurrent && band >= 3) {
        request.filters = {waveform + " (*.trc)", setup + " (*.cfg)"};
        if (setUp.middleGeneration) request.filters.push_back(persistence + " (*.per)");
        constexpr std::string_view patterns[] = {"*.trc", "*.cfg", "*.per"};
        const int kind = exchangeState().idxEx2;
        // The kind of the last export selects the pattern: 1 gives "*.cfg", while a value outside
        // 0 to 2 falls back to "*.trc".
        request.pattern = shown(patterns[kind >= 0 && kind <= 2 ? kind : 0]);
    } else {
        request.filters = {setup + " (*.cfg)"};
        request.pattern = "*.cfg";
        // Current-family models below band 3 also land here; they may pick another extension, the
        // other families may not.
        request.restrictExtension = setUp.FamilyCode != instrument::kFamilyCurrent;
    }
    return ui::prompter().selectFile(request);
}

} // namespace

std::string oscilloscopeModeCheck(link::Session& session) {
    // The cursor stays up through the sleep as well. The text returned is the one read before the
    // switch; the mode is not asked again.
    instrument::WaitCursorScope wait;
    const auto reply = instrument::drl9676::ask(session, "DEV:MOD?\r", kModeReplyBytes);
    if (text::containsNoCase(reply.text, "HOME")) {
        session.write("DEV:MOD SCOP\r");
        clock::sleepMs(kModeSwitchWaitMs);
    }
    return reply.text;
}

void CmdFileImport() {
    if (instrument::OpenDev() < 0) return;
    auto& g = instrumentGlobals();
    if (!g.session) return;
    const auto family = g.SetUp.FamilyCode;
    if (instrument::isKT5833Family(family) || family == instrument::kFamilyKT7833) {
        if (const auto& open = olderDialogsLink().importOlder)
            open();
        else
            shell::options::notYetAvailable("The import dialog of the KT5833 and KT7833 families",
                                            "the older families' dialogs");
        return;
    }
    if (family != instrument::kFamilyKT6333 && family != instrument::kFamilyCurrent) return;
    const int panel = ui::loadPanel(shell::mainPanel(), resourceFile(), import_panel::Number);
    if (panel <= 0) return;
    auto& st = exchangeState();
    // Must be set before Importer6333 runs: the catalogue methods take the panel from the state,
    // not from a parameter.
    st.importPanel = panel;
    const bool current = family == instrument::kFamilyCurrent;
    shell::TraducImporter6333(panel);
    if (current) presetCurrentFamily(panel, *g.session);
    ui::setValue(panel, import_panel::Source, st.lectM);
    // refresh overwrites st.fileM with what the Kind control shows, so the remembered kind is
    // saved here. The first commit, with the source already set, lets refresh add the Recordings
    // and AllFiles entries; a remembered Recordings can be selected only after that, and the
    // second commit then lists it.
    const int kind = st.fileM;
    Importer6333(panel, import_panel::Kind, ui::Event::Commit, 0, 0);
    if (!ui::isPanel(panel)) return; // the link check closed it
    ui::setValue(panel, import_panel::Kind, kind);
    Importer6333(panel, import_panel::Kind, ui::Event::Commit, 0, 0);
    if (ui::isPanel(panel)) ui::installPopup(panel);
}

void CmdFileExport() {
    if (instrument::OpenDev() < 0) return;
    auto& g = instrumentGlobals();
    if (!g.session) return;
    const auto family = g.SetUp.FamilyCode;
    // This family exports the selected graph, not a file from disk, so a graph must be selected
    // and be of kind 0.
    if (family == instrument::kFamilyKT6333) {
        const auto& s = shell::shellState();
        if (s.grafic < 0) {
            shell::PopupErreur(msg::NoGraphSelected);
        } else if (s.Info[static_cast<std::size_t>(s.grafic)].kind != 0) {
            shell::PopupErreur(msg::InvalidGraphType);
        } else if (const auto& open = olderDialogsLink().export6333) {
            open();
        } else {
            shell::options::notYetAvailable("The export dialog of the KT6333 family",
                                            "the older families' dialogs");
        }
        return;
    }
    // The reply is not needed here; the call is made for its switch out of the home screen, before
    // the chooser opens.
    if (family == instrument::kFamilyCurrent && g.SetUp.pavonaIV) oscilloscopeModeCheck(*g.session);
    const auto file = chooseExportFile();
    if (!file) return;
    instrument::drl9676::transferState().FichierExport = *file;
    // Created after the chooser has closed, so the user does not choose under a wait cursor; it
    // lasts until the transfer returns.
    instrument::WaitCursorScope wait;
    routeExport(*g.session, *file);
}

} // namespace vk::control
