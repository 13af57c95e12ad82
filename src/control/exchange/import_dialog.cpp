/*
 * Runs the import dialog: lists what the instrument's memories or front panel offer, fetches the
 * chosen item into a local file and passes it to the matching opener. Importer6333 receives the
 * panel's events; a change of kind or source goes to refresh, which fills the list or tree, and an
 * import goes to runImport, which picks the fetch by kind. Kind, source and panel handle are kept
 * in the exchange state, and the handle must be there before a catalogue is shown. For the current
 * family the link is checked before a commit is acted on.
 */
#include "control/exchange/import_dialog.h"
#include "shell/text/dialog_texts.h"

#include "control/exchange/catalogue_reply.h"
#include "control/exchange/displayed_channels.h"
#include "control/exchange/exchange_state.h"
#include "control/exchange/exchange_texts.h"
#include "control/exchange/pavona_transfer.h"
#include "control/screen_copy/hardcopy.h"
#include "instrument/driver_status.h"
#include "instrument/drl9676/channel_to_file.h"
#include "instrument/drl9676/dialogue.h"
#include "instrument/drl9676/file_transfer.h"
#include "instrument/drl9676/instrument_names.h"
#include "instrument/drl9676/setup_save.h"
#include "instrument/drl9676/transfer_state.h"
#include "instrument/instrument_globals.h"
#include "instrument/instrument_hooks.h"
#include "instrument/instrument_session.h"
#include "instrument/kt6333/dvkt6333.h"
#include "platform/message_numbers.h"
#include "platform/paths/paths.h"
#include "platform/text/format.h"
#include "platform/text/nocase.h"
#include "platform/ui/controls.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/panels.h"
#include "platform/ui/prompter.h"
#include "platform/ui/registry.h"
#include "shell/errors/popup_erreur.h"
#include "shell/opener/opener_services.h"
#include "shell/opener/trace_opener.h"
#include "shell/options/options_hooks.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/shell_texts.h"

#include <filesystem>
#include <optional>

namespace vk::control {

namespace {

namespace fs = std::filesystem;
namespace ds = instrument::driver_status;
using namespace import_panel;
using instrument::instrumentGlobals;

constexpr std::size_t kLinkCheckBytes = 50;
constexpr std::size_t kModeBytes = 20;
// Applies to the catalogue read; CommandeCatalogue puts the normal timeout back afterwards.
constexpr int kLongTimeoutMs = 60000;
// Equal to export_size::kPersistence in export_route.h. importTrace tells a persistence file from
// a trace by this size alone, so the two numbers have to change together.
constexpr std::uintmax_t kPersistenceFileSize = 44044;
// A setup transfer the instrument refused for want of room.
constexpr int kSetupMemoryFull = -200;

const instrument::InstrumentState& currentSetUp() {
    return instrumentGlobals().SetUp;
}
bool isCurrent() {
    return currentSetUp().FamilyCode == instrument::kFamilyCurrent;
}
bool pavona() {
    return isCurrent() && currentSetUp().pavonaIV != 0;
}
bool quillaven() {
    return isCurrent() && currentSetUp().quillaven != 0;
}
// Borrowed from instrumentGlobals and null when there is no session, so callers test it before
// use.
link::Session* session() {
    return instrumentGlobals().session.get();
}

// The filter shown in field 7 for a kind.
std::string filterOf(int kind) {
    // Each of these texts contains "*.", by which runImport recognises that field 7 still shows a
    // filter and no file has been chosen.
    switch (kind) {
    case import_kind::Traces:
        return currentSetUp().middleGeneration ? "*.trc,*.per" : "*.trc";
    case import_kind::Setups:
        return "*.cfg";
    case import_kind::ScreenCopies:
        return pavona() ? "*.png" : "*.bmp";
    case import_kind::Recordings:
        return "*.rec";
    default:
        return "*.*";
    }
}

// The extensions a kind lists, in order.
std::vector<std::string_view> extensionsOf(int kind) {
    // AfficheCatalog asks for one extension at a time in this order, so .trc names are listed
    // ahead of .per names.
    switch (kind) {
    case import_kind::Traces:
        return {".trc", ".per"};
    case import_kind::Setups:
        return {".cfg"};
    case import_kind::ScreenCopies:
        return {pavona() ? ".png" : ".bmp"};
    case import_kind::Recordings:
        return {".rec"};
    default:
        return {"."};
    }
}

// The handle is dead after this, so callers that may find the dialog already closed test
// ui::isPanel first. importPanel is cleared only while it still names this panel, which leaves the
// handle of a newer dialog alone.
void closeDialog(int panel) {
    ui::removePopup(panel);
    ui::discardPanel(panel);
    auto& st = exchangeState();
    if (st.importPanel == panel) st.importPanel = 0;
}

// A driver status shown to the user. An error number the instrument reported about a command
// leaves a healthy link open: it gets the message for a reply that cannot be used.
void showStatus(int status) {
    // For example -113 is shown as ResponseError, while -1 or -1200 lies outside the range and is
    // itself used as the message number.
    if (status <= -100 && status >= -999)
        shell::PopupErreur(msg::ResponseError);
    else
        shell::PopupErreur(status);
}

// The link check before a commit (current family): false when the instrument does not answer.
bool linkAlive() {
    // Other families pass without any traffic.
    if (!isCurrent()) return true;
    link::Session* s = session();
    if (!s) return false;
    if (s->write("\r*IDN?\r") < 0) return false;
    std::string reply;
    // What counts is that a whole reply came; its text is not compared with anything.
    return link::wholeReply(s->read(reply, kLinkCheckBytes));
}

// Asks a second time without the leading \r when the first answer is empty. Unlike
// oscilloscopeModeCheck it leaves the instrument's mode as it is.
std::string modeReply(link::Session& s) {
    auto reply = instrument::drl9676::ask(s, "\rDEV:MOD?\r", kModeBytes);
    if (reply.text.empty()) reply = instrument::drl9676::ask(s, "DEV:MOD?\r", kModeBytes);
    return reply.text;
}

// Declared ahead because listChannels and refresh call each other.
void refresh(int panel);

// The item chosen in list 4 or tree 8 shows in field 7.
void chooseItem(int panel, int control) {
    const int kind = ui::intValue(panel, Kind);
    const int source = ui::intValue(panel, Source);
    const int index = ui::currentIndex(panel, control);
    // With no current entry, field 7 and MemoTag keep what they held.
    if (index < 0) return;
    const std::string label = ui::itemLabel(panel, control, index);
    // A tree label is the bare file name; the folder is found in the entry's tag, so the tag is
    // noted along with the choice.
    if (control == Tree) instrument::drl9676::transferState().MemoTag = ui::itemTag(panel, Tree, index);
    // For front-panel traces the label is a channel such as "CH1" and no file name, so field 7
    // stays empty; runImport takes the channel from the list entry's value instead.
    if (!(source == import_source::FrontPanel && kind == import_kind::Traces))
        ui::setValue(panel, FileName, label);
}

// The front panel's channels into list 4.
void listChannels(int panel) {
    link::Session* s = session();
    if (!s) return;
    auto& st = exchangeState();
    if (isCurrent()) {
        const std::string mode = modeReply(*s);
        // Channels can be read in these two modes only. Otherwise the dialog moves to Setups and
        // is refreshed; the recursion ends there, because refresh calls listChannels for Traces
        // alone.
        if (!text::containsNoCase(mode, "SCOP") && !text::containsNoCase(mode, "EYE")) {
            shell::PopupErreur(msg::ScopeModeRequired);
            st.fileM = import_kind::Setups;
            ui::setValue(panel, Kind, st.fileM);
            refresh(panel);
            return;
        }
        std::string answer;
        const link::Status status = displayedChannels(*s, answer);
        if (status < 0) {
            showStatus(status);
            return;
        }
        // An answer holding INT1 and INT3 lists CH1 with value 1 and CH3 with value 3. The value,
        // not the position in the list, is the channel number that importTrace passes on.
        for (int ch = 1; ch <= 4; ++ch)
            if (answer.find("INT" + std::to_string(ch)) != std::string::npos)
                ui::insertItem(panel, List, -1, "CH" + std::to_string(ch), ch);
    } else {
        // Here the values start at 0, so CH1 has value 0; importTrace adds the 1 back for this
        // family's driver.
        for (int ch = 0; ch < 4; ++ch)
            ui::insertItem(panel, List, -1, "CH" + std::to_string(ch + 1), ch);
    }
}

void refresh(int panel) {
    instrument::WaitCursorScope wait;
    auto& st = exchangeState();
    // The controls decide here and the remembered kind and source are overwritten. A caller that
    // wants to keep a kind has to save it beforehand, as CmdFileImport does.
    st.fileM = ui::intValue(panel, Kind);
    st.lectM = ui::intValue(panel, Source);
    ui::setValue(panel, FileName, "");
    ui::clearItems(panel, List);
    // The front panel offers traces, setups and screen copies only.
    if (st.lectM == import_source::FrontPanel && st.fileM > import_kind::ScreenCopies) {
        st.fileM = import_kind::Traces;
        ui::setValue(panel, Kind, st.fileM);
    }
    const bool tree = pavona() && st.fileM == import_kind::AllFiles;
    ui::setVisible(panel, List, !tree);
    ui::setVisible(panel, Tree, tree);
    if (st.lectM != import_source::FrontPanel) {
        // A count of 3 means the two extra kinds are not there yet, so repeated refreshes do not
        // add them twice. Afterwards the list holds 5 entries, or 4 for a Quillaven, which gets no
        // recordings.
        if (ui::itemCount(panel, Kind) == 3 && isCurrent()) {
            if (!quillaven())
                ui::insertItem(panel, Kind, -1,
                               std::string(pavona() ? texts::loggerWord : texts::recorderWord),
                               import_kind::Recordings);
            ui::insertItem(panel, Kind, -1, std::string(texts::allFilesWord), import_kind::AllFiles);
        }
        ui::setDimmed(panel, FileName, false);
        ui::setDimmed(panel, List, false);
        ui::setValue(panel, FileName, filterOf(st.fileM));
        // A catalogue without matching names comes back as kFileNotFound; that is no error to
        // report, the list just stays empty.
        const int status = RetourneCatalogue6333(st.fileM, st.lectM);
        if (status < 0 && status != ds::kFileNotFound) showStatus(status);
        // The list shows its first name as the current one: that name is the one chosen.
        if (!tree && ui::currentIndex(panel, List) >= 0) chooseItem(panel, List);
    } else {
        // Cuts the list back to its first three kinds, which also lets the test for 3 above
        // succeed when a memory is chosen again.
        if (ui::itemCount(panel, Kind) > 3) ui::deleteItems(panel, Kind, 3, -1);
        ui::setDimmed(panel, FileName, true);
        ui::setDimmed(panel, List, true);
        if (st.fileM == import_kind::Traces) {
            ui::setDimmed(panel, List, false);
            // Has to stay the last step: listChannels may switch to Setups and run refresh again,
            // and what that inner run has set on the panel must stand.
            listChannels(panel);
        }
    }
}

void openWith(const files::FileOpener& opener, const fs::path& path, std::string_view what,
              std::string_view providedBy) {
    // An opener that is not set only brings up a message; the import still counts as done and the
    // dialog closes.
    if (opener)
        opener(path, 0);
    else
        shell::options::notYetAvailable(what, providedBy);
}

void removeFile(const fs::path& file) {
    // The overload with ec does not throw, so a file that cannot be removed does not disturb an
    // import that has succeeded.
    std::error_code ec;
    fs::remove(file, ec);
}

// The next transfer name of a front-panel setup ("____z07_.tmp") or screen copy ("____b07_").
std::string nextTransferName(char letter, std::string_view extension) {
    // With indexTemp at 7, a setup gets "____z07_.tmp" and a screen copy taken next gets number
    // 08: both letters draw on the same counter.
    auto& st = exchangeState();
    std::string name =
        std::string("____") + letter + text::fmtIntZeroPad(st.indexTemp, 2) + "_" + std::string(extension);
    ++st.indexTemp;
    return name;
}

// A setup or screen copy (kind 1 or 2) fetched from a memory into the work folder; file receives
// the copy's path.
link::Status fetchFromMemory(link::Session& s, const std::string& name, int source, int kind,
                             fs::path& file) {
    // This driver call reports the copy's path through its last argument.
    if (!isCurrent())
        return instrument::dvKT6333_fileTransfer(s, name, source, true, 0, paths::workFolder(), &file);
    // The transfer is given the instrument's file name but no local path, so the name worked out
    // here must be the one under which it stores the copy. A name that yields no result is refused
    // before anything is sent.
    const auto local = instrument::drl9676::stemTransferName(name, pavona());
    if (!local) return ds::kBadSecondArgument;
    file = paths::workFolder() / *local;
    return instrument::dvDRL9676_fileTransfer(s, name, source, 0, kind, 0);
}

bool interfaceIsSerial(link::Session& s) {
    return s.interfaceType() == link::InterfaceType::Serial;
}

// A trace: from a memory, or a channel of the front panel. False when the dialog must stay open.
bool importTrace(int panel, link::Session& s, const std::string& name, int source, int channel) {
    // Preset for the transfers of the current family, which are fetched into this file. A memory
    // fetch of the other family replaces it with the path it reports.
    fs::path file = instrument::drl9676::transferFile();
    link::Status status = 0;
    if (source != import_source::FrontPanel) {
        if (isCurrent()) {
            status = instrument::dvDRL9676_fileTransfer(s, name, source, 0, import_kind::Traces, 0);
        } else {
            status = instrument::dvKT6333_fileTransfer(s, name, source, true, 0, paths::workFolder(), &file);
        }
        if (status < 0) {
            showStatus(status);
            return false;
        }
    } else {
        // The list values differ by family: CH2 is 2 for the current family and 1 for the other,
        // so the + 1 makes both drivers receive 2.
        status = isCurrent() ? instrument::dvDRL9676_channelToFile(s, file, channel)
                             : instrument::dvKT6333_readChToFile(s, channel + 1, 0, file.string(), true);
        if (status < 0) {
            // A failed channel read closes the dialog, whereas a failed memory fetch above leaves
            // it open for another choice. kFileNotFound is shown with the message of kMemoryFull,
            // other failures as OpenError.
            shell::PopupErreur(status == ds::kMemoryFull || status == ds::kFileNotFound ? ds::kMemoryFull
                                                                                        : msg::OpenError);
            closeDialog(panel);
            return false;
        }
    }
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // When the size cannot be read, the file goes to the trace opener like any other size.
    if (!ec && size == kPersistenceFileSize)
        openWith(files::openerServices().OuverturePersistance, file, "OuverturePersistance",
                 "the persistence files work");
    else
        files::OuvertureFichier(file, 0);
    // The file is deleted as soon as the opener returns, so an opener has to have read what it
    // needs by then.
    removeFile(file);
    return true;
}

bool importSetup(link::Session& s, const std::string& name, int source) {
    fs::path file;
    link::Status status = 0;
    if (source == import_source::FrontPanel) {
        // The front panel's setup has no file name, so one is made up. The 1 after the session
        // fetches a setup, where routeExport passes 0 to restore one. For the current family the
        // resulting path comes from setupSaveFile, not from the work folder directly.
        const std::string transfer = nextTransferName('z', ".tmp");
        if (isCurrent()) {
            status = instrument::dvDRL9676_saveSetup(s, 1, transfer, 1);
            file = instrument::setupSaveFile(transfer);
        } else {
            file = paths::workFolder() / transfer;
            status = instrument::dvKT6333_saveSetup(s, 1, 0, file.string(), true);
        }
    } else {
        status = fetchFromMemory(s, name, source, import_kind::Setups, file);
    }
    if (status < 0) {
        // Tested ahead of showStatus, which would turn -200 into ResponseError because it lies
        // between -100 and -999.
        if (status == kSetupMemoryFull)
            shell::PopupErreur(msg::MemoryFull);
        else
            showStatus(status);
        return false;
    }
    // Unlike a trace, the fetched file is not deleted after the opener returns; the same holds for
    // screen copies.
    openWith(files::openerServices().VisuSetup, file, "VisuSetup", "the setup viewer");
    return true;
}

bool importScreenCopy(link::Session& s, const std::string& name, int source) {
    fs::path file;
    link::Status status = 0;
    if (source == import_source::FrontPanel) {
        const std::string transfer = nextTransferName('b', pavona() ? ".tmpp" : ".tmp");
        // The hardcopy call gets the bare name and the viewer gets this path, so both have to mean
        // the same file in the work folder.
        file = paths::workFolder() / transfer;
        status = isCurrent() ? DeclencheHardcopyDRL9676(s, transfer)
                             : DeclencheHardcopy6333(s, transfer, interfaceIsSerial(s));
    } else {
        status = fetchFromMemory(s, name, source, import_kind::ScreenCopies, file);
    }
    if (status < 0) {
        showStatus(status);
        return false;
    }
    openWith(files::openerServices().VisuImage, file, "VisuImage", "the image viewer");
    return true;
}

bool importRecording(link::Session& s, const std::string& name, int source) {
    // Other families have no recordings to fetch; false leaves the dialog open without a message.
    if (!isCurrent()) return false;
    const link::Status status =
        instrument::dvDRL9676_fileTransfer(s, name, source, 0, import_kind::Recordings, 0);
    if (status < 0) {
        showStatus(status);
        return false;
    }
    const fs::path file = instrument::drl9676::transferFile();
    auto& shellState = shell::shellState();
    // Read before the opener runs, because the comparison afterwards is how a newly created window
    // is noticed; the opener's own result is not used.
    const int windowsBefore = shellState.nb_panel;
    const auto& opener = files::openerServices().OuvertureEnregistreur;
    if (opener)
        opener(file, 0, 0);
    else
        shell::options::notYetAvailable("OuvertureEnregistreur", "the recorder files work");
    removeFile(file);
    // Only a recorder window that this import created takes the file's name in its title.
    const int g = shellState.grafic;
    if (shellState.nb_panel > windowsBefore && g >= 0) {
        const int window = shellState.Info[static_cast<std::size_t>(g)].panel;
        // A window titled "Recorder" and the file "run.rec" give "Recorder : run.rec". The
        // selector entry at the same index g receives the same text, so window and selector agree.
        const std::string title = ui::panelTitle(window) + " : " + name;
        ui::setPanelTitle(window, title);
        ui::setItemLabel(shellState.PanelTab[shell::tab_page::Display], shell::display_tab::WindowSelector, g,
                         title);
    }
    return true;
}

// The marked files of the tree, "/folder/name" each.
std::vector<std::string> markedFiles(int panel) {
    std::vector<std::string> files;
    const int count = ui::itemCount(panel, Tree);
    for (int i = 0; i < count; ++i) {
        const std::string tag = ui::itemTag(panel, Tree, i);
        if (!ui::isItemChecked(panel, Tree, i) || tag.find('_') == std::string::npos) continue;
        files.push_back(std::string(text::fmtUntil(tag, '_')) + "/" + ui::itemLabel(panel, Tree, i));
    }
    return files;
}

void importAllFiles(int panel, link::Session& s, const std::string& name, int source) {
    if (pavona()) {
        // The marks in the tree decide what is copied; the name in field 7 is not passed on.
        const auto files = markedFiles(panel);
        // Failed files are named to the user by the transfer itself.
        PAVONA4_FileTransfer(s, files, source, import_kind::AllFiles);
        return;
    }
    // A name without a dot is ignored silently, before anything is sent.
    if (name.find('.') == std::string::npos || !isCurrent()) return;
    const link::Status status =
        instrument::dvDRL9676_fileTransfer(s, name, source, 0, import_kind::AllFiles, 0);
    if (status < 0) showStatus(status);
}

// Clears `MemoChannel` at the end of an import attempt, whatever its outcome: the channel a fetch
// noted is for that fetch's decoding only.
struct MemoChannelReset {
    ~MemoChannelReset() { instrument::drl9676::transferState().MemoChannel = 0; }
};

void runImport(int panel) {
    MemoChannelReset memoChannel;
    // The whole choice is read from the panel before anything is fetched, so the fetches work on
    // fixed values and do not depend on the controls again, apart from the marks in the tree.
    const int kind = ui::intValue(panel, Kind);
    const int source = ui::intValue(panel, Source);
    const std::string name = ui::stringValue(panel, FileName);
    const int listIndex = ui::currentIndex(panel, List);
    const auto item = listIndex >= 0 ? ui::itemValue(panel, List, listIndex) : std::nullopt;
    // get_if returns a pointer into item, which therefore has to stay a named local. Channel -1
    // stands for no current entry or a value that is not an int; for memory lists the number is
    // only a running index and goes unused.
    const int* itemNumber = item ? std::get_if<int>(&*item) : nullptr;
    const int channel = itemNumber ? *itemNumber : -1;
    const bool needsName =
        source != import_source::FrontPanel && !(pavona() && kind == import_kind::AllFiles);
    // Refuses a field that still shows a filter such as "*.trc", an empty name where a memory file
    // is needed, and a front-panel trace without a channel. The first test covers the tree too:
    // its field starts as "*.*", so an entry must have been chosen even though the marks decide
    // what is copied.
    if (name.find("*.") != std::string::npos || (needsName && name.empty()) ||
        (source == import_source::FrontPanel && kind == import_kind::Traces && channel < 0)) {
        shell::PopupErreur(msg::BadFileName);
        return;
    }
    link::Session* s = session();
    if (!s) return;
    bool done = false;
    {
        // The inner block ends the wait cursor before the dialog is closed and the graph window is
        // activated.
        instrument::WaitCursorScope wait;
        switch (kind) {
        case import_kind::Traces:
            done = importTrace(panel, *s, name, source, channel);
            break;
        case import_kind::Setups:
            done = importSetup(*s, name, source);
            break;
        case import_kind::ScreenCopies:
            done = importScreenCopy(*s, name, source);
            break;
        case import_kind::Recordings:
            done = importRecording(*s, name, source);
            break;
        default:
            // Nothing is reported back, so done stays false and the dialog stays open for further
            // files.
            importAllFiles(panel, *s, name, source);
            break;
        }
    }
    if (!done) return;
    if (ui::isPanel(panel)) closeDialog(panel);
    const auto& shellState = shell::shellState();
    // grafic is read after the import, so it names the graph selected by then. Setups and screen
    // copies go to viewers and leave the active window alone.
    if (shellState.grafic >= 0 && (kind == import_kind::Traces || kind == import_kind::Recordings))
        ui::setActivePanel(shellState.Info[static_cast<std::size_t>(shellState.grafic)].panel);
}

// A commit: the link is checked first; a dead link closes the dialog.
bool checkedCommit(int panel) {
    // After false the panel may be gone, so a caller has to return without touching it.
    if (linkAlive()) return true;
    shell::PopupErreur(-1);
    if (ui::isPanel(panel)) closeDialog(panel);
    return false;
}

} // namespace

int Importer6333(int panel, int control, ui::Event event, int, int) {
    auto& st = exchangeState();
    // Noted so that the double click which opened a folder is not taken for an import.
    if (event == ui::Event::ItemExpand) {
        st.memV = 1;
        return 0;
    }
    // A click on the current item chooses it too: it changes no value.
    if ((control == List || control == Tree) &&
        (event == ui::Event::ValueChanged || event == ui::Event::GotFocus ||
         event == ui::Event::LeftClickUp)) {
        chooseItem(panel, control);
        return 0;
    }
    if ((control == List || control == Tree) && event == ui::Event::LeftDoubleClick) {
        // Swallows one double click after an expansion; the next one imports again.
        if (st.memV == 1) {
            st.memV = 0;
            return 0;
        }
        // Chosen again so that field 7 and MemoTag match the clicked entry when runImport reads
        // them.
        chooseItem(panel, control);
        if (checkedCommit(panel)) runImport(panel);
        return 0;
    }
    if (event != ui::Event::Commit) return 0;
    // Other controls are turned away before the link check, so their commits cause no traffic with
    // the instrument.
    if (control != Import && control != Close && control != Kind && control != Source) return 0;
    if (!checkedCommit(panel)) return 0;
    switch (control) {
    // A dead link has already closed the dialog in checkedCommit, so this is reached with the
    // panel still open.
    case Close:
        closeDialog(panel);
        break;
    case Kind:
    case Source:
        // Both controls need the full refresh, since the source decides which kinds are on offer.
        refresh(panel);
        break;
    case Import:
        runImport(panel);
        break;
    default:
        break;
    }
    return 0;
}

int RetourneCatalogue6333(int kind, int source) {
    // Without a connection the result is 0, not an error, so refresh shows no message of its own
    // and nothing is listed.
    if (instrument::OpenDev() < 0) return 0;
    link::Session* s = session();
    const int panel = exchangeState().importPanel;
    if (!s) return 0;
    using instrument::drl9676::ListeMem;
    // Source 0 and an index outside the table both fall back to entry 1. The name is used for the
    // tree only; the list branch below picks its storage itself.
    const std::string storage(source > 0 && source < static_cast<int>(ListeMem.size()) ? ListeMem[source]
                                                                                       : ListeMem[1]);
    std::string reply;
    if (pavona() && kind == import_kind::AllFiles) {
        ui::clearItems(panel, Tree);
        int index = 0;
        for (const std::string_view folder : kPavonaFolders) {
            // Folder change and catalogue request go out in one write, so the reply belongs to the
            // folder just selected.
            const std::string command =
                ":MMEM:CDIR \"" + std::string(folder) + "\"\r:MMEM:CAT? " + storage + "\r";
            const link::Status status = CommandeCatalogue(command, reply);
            // The folder's node is inserted before the status is looked at: a folder that could
            // not be read still shows, without files, and the loop goes on with the next one.
            // index runs on across folders and files, so no two entries share a value.
            const int parent = ui::insertTreeItem(panel, Tree, -1, std::string(folder.substr(1)),
                                                  std::string(folder), index++);
            if (status < 0) continue;
            for (const auto& name : currentFamilyNames(reply, ".", kTreeNameMax).names)
                ui::insertTreeItem(panel, Tree, parent, name, std::string(folder), index++);
        }
        ui::setCurrentIndex(panel, Tree, 0);
        return 0;
    }
    std::string command;
    if (isCurrent()) {
        if (currentSetUp().storageChoiceAvailable) {
            // The catalogue covers the current folder, so the folder of the kind must be selected
            // first. The kind is the index into kPavonaFolders, hence the range test; a failed
            // change ends here, before another folder's files could be listed.
            if (pavona() && kind >= 0 && kind < 4) {
                const link::Status s1 = s->write("MMEM:CDIR \"" + std::string(kPavonaFolders[kind]) + "\"\r");
                if (s1 < 0) return s1;
            }
            // A source other than the card, whatever its number, is read as the local memory.
            command = source == import_source::Card ? ":MMEM:CAT? SDCARD\r" : ":MMEM:CAT? LOCAL\r";
        } else {
            command = ":MMEM:CAT?\r";
        }
    } else {
        // This family names its storage by drive and ends the command with \n: the card gives
        // :MMEM:CAT? "K:".
        command = std::string(":MMEM:CAT? \"") + (source == import_source::Card ? "K:" : "M:") + "\"\n";
    }
    const link::Status status = CommandeCatalogue(command, reply);
    if (status < 0) return status;
    return AfficheCatalog(kind, reply, ',');
}

link::Status CommandeCatalogue(const std::string& command, std::string& reply) {
    reply.clear();
    link::Session* s = session();
    if (!s) return link::kErrorInvalidSession;
    link::Status status = s->write(command);
    // Returns before the session's settings are changed, so there is nothing to put back.
    if (status < 0) return status;
    // These settings belong to the shared session. No return may come between here and their reset
    // below, or later exchanges would run with the termination character and the long timeout; the
    // read's status is therefore kept and returned at the end.
    s->setSuppressEnd(true);
    s->setTermCharEnabled(true);
    s->setTimeout(kLongTimeoutMs);
    status = s->read(reply, kCatalogueReplyMax);
    s->setTimeout(instrument::drl9676::kNormalTimeout);
    s->setTermCharEnabled(false);
    s->setSuppressEnd(false);
    // What followed the termination character is no part of the next reply.
    s->flush(link::kFlushAllInput);
    return status;
}

int AfficheCatalog(int kind, std::string_view reply, char /*separator: always ','*/) {
    const int panel = exchangeState().importPanel;
    bool found = false;
    int value = 0;
    // Names are appended, so refresh must have emptied the list before. The values run on across
    // extensions: after three .trc names with 0 to 2, the first .per name gets 3.
    for (const std::string_view extension : extensionsOf(kind)) {
        const CatalogueNames names =
            isCurrent() ? currentFamilyNames(reply, extension) : kt6333Names(reply, extension);
        found = found || names.found;
        for (const auto& name : names.names)
            ui::insertItem(panel, List, -1, name, value++);
    }
    // One extension with a match is enough for success.
    return found ? 0 : ds::kFileNotFound;
}

int PAVONA4_FileTransfer(link::Session& s, const std::vector<std::string>& files, int source, int /*kind*/) {
    const auto folder =
        ui::prompter().selectFolder(std::string(shell::texts::saveTitle.shown()), fs::current_path());
    // A cancelled folder choice counts as success with nothing copied.
    if (!folder) return 0;
    const int panel = exchangeState().importPanel;
    ui::setVisible(panel, Progress, true);
    MultiFileCalls calls;
    // The panel is captured by value, so the callback does not depend on importPanel while the
    // transfer runs.
    calls.progress = [panel](int index, int count, long long seconds) {
        ui::setValue(panel, Progress, multiFileProgressText(texts::fileWord.shown(), index, count, seconds));
        ui::processEvents(); // the line shows while the transfer goes on
    };
    calls.confirmReplace = [](const fs::path&) {
        return ui::prompter().question(std::string(shell::texts::saveTitle.shown()),
                                       std::string(shell::texts::replaceQuestion.shown()),
                                       std::string(shell::texts::noYes.shownSecond()),
                                       std::string(shell::texts::noYes.shownFirst()), false, false);
    };
    MultiFileReport report;
    const int result = transferFilesTo(s, files, source, *folder, calls, report);
    // Hidden on success and failure alike, before any message appears.
    ui::setVisible(panel, Progress, false);
    // A negative result brings the general message first, then the names from the report, one per
    // line.
    if (result < 0) {
        shell::PopupErreur(msg::OpenError);
        std::string list(texts::filesNotCopied.shown());
        for (const auto& f : report.failed)
            list += f + "\n";
        ui::prompter().message(std::string(shell::texts::importTitle.shown()), list);
    }
    return result;
}

void registerImporterCallback() {
    // The callback is registered under this string, which does not follow the function's name when
    // that is changed.
    ui::registerCallback("Importer6333", Importer6333);
}

} // namespace vk::control
