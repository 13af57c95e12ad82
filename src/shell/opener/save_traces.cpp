/*
 * Runs the panel that saves the active window's traces. ChoixTrace handles its controls and hands
 * a save to save(), which picks one of three forms from the window kind, the format and the ticked
 * box: a whole recording, a group of all traces or a single slot. Native formats are made from the
 * backing files written when the traces were opened, text formats from the decoded traces in
 * waveInfo. The panel closes after a save and stays when the user cancels the file dialog or a
 * backing file is missing. The last function connects the callbacks and openers to the rest of the
 * program.
 */
#include "files/decoder_choice.h"
#include "files/files_state.h"
#include "files/group_file.h"
#include "files/text_table.h"
#include "platform/bytes/byte_reader.h"
#include "platform/paths/atomic_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursor.h"
#include "platform/ui/panels.h"
#include "platform/ui/prompter.h"
#include "platform/ui/registry.h"
#include "shell/errors/popup_erreur.h"
#include "shell/opener/opener_services.h"
#include "shell/opener/window_glue.h"
#include "shell/opener/window_openers.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/local_text.h"
#include "shell/text/shell_texts.h"
#include "shell/windows_files/backing_files.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>
#include <system_error>

namespace vk::shell {

namespace fs = std::filesystem;
using namespace opener;

namespace {

namespace st = save_traces;
constexpr int kSave = 2;
constexpr int kCancel = 3;
constexpr int kNative = 0;
constexpr int kTabText = 1;
// The trace boxes and AllTraces form one run of control ids with AllTraces at its end; the loops
// in ChoixTrace depend on that order.
constexpr int kLastTraceChoice = st::AllTraces;

// A trace opened from a text table has no file of the instrument's format behind it.
const LocalText noBinaryFile{{
    "Cette courbe vient d'un fichier texte : enregistrez-la au format texte (*.txt, *.csv).",
    "This waveform comes from a text file: save it in a text format (*.txt, *.csv).",
    "Diese Kurve stammt aus einer Textdatei: speichern Sie sie im Textformat (*.txt, *.csv).",
    "Esta curva procede de un archivo de texto: guárdela en formato texto (*.txt, *.csv).",
    "Questa curva proviene da un file di testo: salvarla in formato testo (*.txt, *.csv).",
}};
const LocalText groupTooLarge{{
    "Les courbes ne tiennent pas dans un fichier de groupe (*.grf).",
    "The waveforms do not fit in a group file (*.grf).",
    "Die Kurven passen nicht in eine Gruppendatei (*.grf).",
    "Las curvas no caben en un archivo de grupo (*.grf).",
    "Le curve non entrano in un file di gruppo (*.grf).",
}};

void tell(const LocalText& text) {
    ui::prompter().message(std::string(texts::saveTitle.shown()), std::string(text.shown()));
}

void closePanel(int panel) {
    ui::removePopup(panel);
    ui::discardPanel(panel);
    // Clears the stored handle along with the panel, so that the shared state does not keep a
    // handle to a discarded one.
    shellState().FenPrinc[panel_number::SaveTracesPanel] = 0;
}

// Empty when the file cannot be read, which callers take to mean that no instrument file stands
// behind the trace. The size limit is set to the maximum so that long recordings are read whole.
std::optional<std::string> backingBytes(int w, int t) {
    return paths::readWholeFile(backingFilePath(w, t), std::numeric_limits<std::size_t>::max());
}

// The file dialog, asked again while the user declines to replace an existing file.
std::optional<fs::path> chooseTarget(const std::string& defaultName, const std::string& filter) {
    const std::string title = std::string(texts::saveTitle.shown());
    ui::FileRequest request;
    request.mode = ui::FileRequest::Mode::Save;
    request.title = title;
    std::error_code ec;
    request.folder = fs::current_path(ec);
    request.pattern = defaultName;
    request.filters = {filter};
    // The dialog's own check is off because the loop below asks the question itself; otherwise the
    // user would be asked twice.
    request.confirmOverwrite = false;
    // Ends when the user cancels, picks a name that does not exist yet or agrees to replace the
    // file. A refusal shows the dialog again.
    for (;;) {
        auto chosen = ui::prompter().selectFile(request);
        if (!chosen) return std::nullopt;
        if (!fs::exists(*chosen, ec)) return chosen;
        if (ui::prompter().question(title, std::string(texts::replaceQuestion.shown()),
                                    std::string(texts::noYes.shownSecond()),
                                    std::string(texts::noYes.shownFirst()), false, false))
            return chosen;
    }
}

// Shows the error message itself, so callers need not report a failed write.
bool write(const fs::path& target, std::string_view bytes) {
    if (paths::writeFileAtomically(target, bytes)) return true;
    PopupErreur(kWriteError);
    return false;
}

// The embedded file of slot t: one channel of a multi-channel file, else the whole backing file.
std::optional<std::vector<std::uint8_t>> groupPart(int w, int t) {
    const auto bytes = backingBytes(w, t);
    if (!bytes) return std::nullopt;
    const auto file = vk::bytes::asBytes(*bytes);
    const files::DecoderChoice choice = files::chooseDecoder(file, file.size());
    // The backing file of such a slot holds several channels, so embedding it whole would bring in
    // channels belonging to other slots. The descriptor tells which one this slot shows.
    if (choice.decoder == files::TraceDecoder::CurrentFamily &&
        choice.kind == files::current_kind::MultiChannel)
        return files::singleChannelPart(file, files::filesState().waveInfo.at(w, t).descriptor.channel);
    return std::vector<std::uint8_t>(file.begin(), file.end());
}

// Returns false when nothing was written (and the dialog stays).
bool saveGroup(int w, const fs::path& target) {
    const auto& W = shellState().Info[static_cast<std::size_t>(w)];
    files::TraceGroup group;
    group.title = ui::panelTitle(W.panel);
    for (std::size_t k = 0; k < W.insertedText.size(); ++k) {
        const auto& t = W.insertedText[k];
        group.texts[k] = {t.plotHandle, t.x, t.y, t.text};
    }
    for (int t = 0; t < files::kSlotCount; ++t) {
        // Parts keep the index of their slot: with slots 0 and 2 in use, parts 0 and 2 are filled
        // and part 1 stays as constructed.
        if (!files::filesState().waveInfo.at(w, t).inUse()) continue;
        auto part = groupPart(w, t);
        // One trace without a backing file stops the whole group before anything is written,
        // rather than leaving that trace out unnoticed.
        if (!part) {
            tell(noBinaryFile);
            return false;
        }
        group.parts[static_cast<std::size_t>(t)] = std::move(*part);
    }
    const auto bytes = files::encodeTraceGroup(group);
    if (!bytes) {
        tell(groupTooLarge);
        return false;
    }
    write(target, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    return true;
}

// Writes the instrument's bytes unchanged, with no decoding or encoding on the way.
bool copyBacking(int w, int t, const fs::path& target) {
    const auto bytes = backingBytes(w, t);
    if (!bytes) {
        tell(noBinaryFile);
        return false;
    }
    write(target, *bytes);
    return true;
}

// "run.rec" from a title "Graph 2 : run.rec": after ": " up to the last ".".
std::string recordingName(const std::string& title) {
    // Splits at the first ": " and cuts at the last dot: "Graph 2 : run.1.rec" gives "run.1", to
    // which the caller adds the new extension. A title without ": " is used whole.
    const auto at = title.find(": ");
    std::string name = at == std::string::npos ? title : title.substr(at + 2);
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    return name;
}

void save(int panel) {
    auto& sh = shellState();
    const int w = sh.grafic;
    if (!isGraphWindow(w)) return;
    const auto& W = sh.Info[static_cast<std::size_t>(w)];
    const auto& traces = files::filesState().waveInfo.window(w);
    bool any = false;
    for (const auto& t : traces)
        any = any || t.inUse();
    if (!any) {
        PopupErreur(kNoWaveform);
        return;
    }
    // The chosen format is kept in the shared state, even for a persistence window, where the next
    // step overrides it.
    sh.valText = ui::intValue(panel, st::Format);
    // Persistence maps have no text form: they are saved as the instrument wrote them.
    const int format = W.kind == kPersistenceKind ? kNative : sh.valText;
    const char separator = format == kTabText ? '\t' : ';';
    const char* const extensions[] = {"rec", "txt", "csv"};
    // The clamp keeps the index inside the table: a format of 5 would give "csv". The "rec" entry
    // serves recorder windows; other native saves set their own pattern below.
    const std::string ext = extensions[std::clamp(format, 0, 2)];

    std::string defaultName;
    std::string filter;
    int slot = -1;
    const bool recorder = W.kind == kRecorderKind;
    // A recording is saved whole whatever boxes are ticked, and a text table holds no group, so
    // both are left out here.
    const bool group = !recorder && format == kNative && ui::intValue(panel, st::AllTraces) != 0;
    if (recorder) {
        defaultName = fmt::format("{}.{}", recordingName(ui::panelTitle(W.panel)), ext);
        filter = "*." + ext;
    } else if (group) {
        filter = "*.grf";
        defaultName = filter;
    } else {
        // Should several boxes be ticked, the highest slot wins. If none is, slot stays -1 and the
        // test below refuses the save; this also covers AllTraces ticked alone with a text format.
        for (int t = 0; t < files::kSlotCount; ++t)
            if (ui::intValue(panel, st::FirstTrace + t) != 0) slot = t;
        if (slot < 0 || !traces[static_cast<std::size_t>(slot)].inUse()) {
            PopupErreur(kNoWaveform);
            return;
        }
        filter = W.kind == kPersistenceKind ? "*.per" : format == kNative ? "*.trc" : "*." + ext;
        defaultName = filter;
    }
    const auto target = chooseTarget(defaultName, filter);
    // Cancelling the file dialog leaves the panel open with its choices.
    if (!target) return;

    ui::WaitCursor wait;
    bool done = true;
    if (group) {
        done = saveGroup(w, *target);
    } else if (recorder && format == kNative) {
        // Slot 0 because the recorder opener stores the whole recording there, whatever number of
        // traces it shows.
        done = copyBacking(w, 0, *target);
        if (done) {
            // The recording now has a copy in this folder, so navigation starts from there; a
            // transfer file had an empty folder until now. An undated recording, with StartTime 0,
            // has no place in the order and its navigation is not shown.
            ui::setValue(W.panel, recorder_window::Folder, target->parent_path().string());
            if (ui::intValue(W.panel, recorder_window::StartTime) != 0)
                NavigFichier(W.panel, recorder_window::ShowNavigation, ui::Event::Commit, 0, 0);
        }
    } else if (recorder) {
        // The table is built from all slots of the window, unlike the single trace table below.
        write(*target, files::recorderTextTable(traces, separator));
    } else if (format == kNative) {
        done = copyBacking(w, slot, *target);
    } else {
        write(*target, files::traceTextTable(traces[static_cast<std::size_t>(slot)], W.kind, separator));
    }
    wait.release();
    if (done) closePanel(panel);
}

} // namespace

int ChoixTrace(int panel, int control, ui::Event event, int, int) {
    if (event != ui::Event::Commit) return 0;
    auto& sh = shellState();
    switch (control) {
    case kSave:
        save(panel);
        break;
    case kCancel:
        closePanel(panel);
        break;
    case st::Format: {
        const int w = sh.grafic;
        // Recorder windows are skipped because their save does not look at AllTraces.
        if (isGraphWindow(w) && sh.Info[static_cast<std::size_t>(w)].kind != kRecorderKind) {
            const bool text = ui::intValue(panel, st::Format) != kNative;
            // Cleared as well as dimmed, since save() would otherwise find no single slot chosen.
            // Returning to the native format enables the box again but does not tick it.
            if (text) ui::setValue(panel, st::AllTraces, 0);
            ui::setDimmed(panel, st::AllTraces, text);
        }
        break;
    }
    default:
        if (control >= st::FirstTrace && control <= kLastTraceChoice) {
            // Makes the boxes act as radio buttons: the whole run is cleared, then the pressed one
            // is set, so pressing a ticked box leaves it ticked.
            for (int c = st::FirstTrace; c <= kLastTraceChoice; ++c)
                ui::setValue(panel, c, 0);
            ui::setValue(panel, control, 1);
        }
        break;
    }
    return 0;
}

// Has to run before files of these four types are opened, since an empty service means the type is
// not available yet. The legend, setup and image services are left as they are.
void installWindowFileOpeners() {
    ui::registerCallback("NavigFichier", NavigFichier);
    ui::registerCallback("ChoixTrace", ChoixTrace);
    auto& s = files::openerServices();
    s.OuvertureEnregistreur = OuvertureEnregistreur;
    s.OuverturePersistance = OuverturePersistance;
    s.OuvertureGraphic = OuvertureGraphic;
    s.OuvertureFonction = OuvertureFonction;
}

} // namespace vk::shell
