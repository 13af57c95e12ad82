#include "shell/opener/trace_opener.h"

#include "files/error_numbers.h"
#include "files/files_state.h"
#include "files/trace_file.h"
#include "platform/message_numbers.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursor.h"
#include "shell/display/display_commands.h"
#include "shell/display/legend.h"
#include "shell/errors/popup_erreur.h"
#include "shell/graph_windows/file_commands.h"
#include "shell/graph_windows/window_layout.h"
#include "shell/opener/choice_dialogs.h"
#include "shell/opener/opener_services.h"
#include "shell/opener/trace_window.h"
#include "shell/options/options_hooks.h"
#include "shell/shell_hooks.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/windows_files/backing_files.h"

#include <optional>
#include <system_error>

namespace vk::files {

namespace fs = std::filesystem;

namespace {

// The scroll bar's events run from 1 to 6; the older families' openers send the last one.
constexpr auto kScrollFollowEvent = static_cast<ui::Event>(6);

struct Placement {
    int window = 0;
    int slot = 0;
};

bool isGraphWindow(int w) {
    return w >= 0 && w < shell::shellState().nb_panel;
}

// File command 3; true when it made a window (which is then the active one).
bool newWindow() {
    const int before = shell::shellState().nb_panel;
    shell::CmdFileNew();
    return shell::shellState().nb_panel > before && isGraphWindow(shell::shellState().grafic);
}

// The window and the free slot the trace goes to; nothing when no window could be made (File
// command 3 has said why).
std::optional<Placement> chooseWindowAndSlot() {
    auto& sh = shell::shellState();
    if (!isGraphWindow(sh.grafic) && !newWindow()) return std::nullopt;
    int w = sh.grafic;
    std::optional<int> t = filesState().waveInfo.freeSlot(w);
    // A window holding a result of another kind only takes a trace when it is empty.
    if (!t || (*t > 0 && sh.Info[static_cast<std::size_t>(w)].kind != 0)) {
        if (!newWindow()) return std::nullopt;
        w = sh.grafic;
        t = 0;
    }
    sh.Info[static_cast<std::size_t>(w)].kind = 0;
    return Placement{w, *t};
}

bool isCurrentFamily(const DecoderChoice& c) {
    return c.decoder == TraceDecoder::CurrentFamily;
}

bool hasBackingFile(const DecoderChoice& c) {
    return c.decoder != TraceDecoder::TextTrace;
}

// The X axis of the window before the trace is plotted: the current family's zoom preset, zoomed
// out once; the older families' axis follows the scroll bar.
void prepareAxis(int w, const DecoderChoice& choice) {
    auto& sh = shell::shellState();
    auto& info = sh.Info[static_cast<std::size_t>(w)];
    ui::setValue(info.panel, sh.GRAPH_SCROLL, 0);
    if (isCurrentFamily(choice)) {
        info.zoom = zoomPreset(choice.kind);
        shell::GestionAffichage(0, shell::display::command::ZoomOut, nullptr,
                                shell::panelHandle(shell::panel_number::MainPanel));
    } else {
        shell::ScrollBarCallback(info.panel, sh.GRAPH_SCROLL, kScrollFollowEvent, 0, 0);
    }
}

} // namespace

void OuvertureFichier(const fs::path& path, int userFlag) {
    auto& st = filesState();
    auto& sh = shell::shellState();
    if (const auto e = missingTraceFileError(path, userFlag != 0, st.MemoChannel)) {
        shell::PopupErreur(*e);
        return;
    }
    const auto place = chooseWindowAndSlot();
    if (!place) {
        st.MemoChannel = 0;
        return;
    }
    const int w = place->window;
    const int t = place->slot;
    const int panel = sh.Info[static_cast<std::size_t>(w)].panel;
    const int colour = sh.color[static_cast<std::size_t>(t)];

    ui::WaitCursor wait;
    TraceFileOutcome out = decodeTraceFile(path, choiceDialogHooks(), st.MemoChannel);
    if (!out.result || !out.result->ok()) {
        wait.release();
        shell::PopupErreur(out.result ? out.result->error : err::InvalidFormat);
        return;
    }
    Trace trace = std::move(out.result->trace);

    if (hasBackingFile(out.choice)) {
        // Saving, grouping and copying the trace work from its backing file: without one the
        // trace is not shown.
        // The copy holds the bytes the decoder read: the file is not read a second time.
        if (!writeBackingFile(path, w, t, out.bytes)) {
            wait.release();
            shell::PopupErreur(msg::WriteError);
            return;
        }
        prepareAxis(w, out.choice);
    }
    trace.descriptor.plotHandle = plotTrace(panel, trace, colour);
    if (trace.descriptor.plotHandle == 0) {
        // No graph to show it in: the slot stays free, without a backing file.
        std::error_code ec;
        fs::remove(shell::backingFilePath(w, t), ec);
        return;
    }
    Trace& stored = st.waveInfo.at(w, t) = std::move(trace);
    if (hasBackingFile(out.choice)) placePositionMarker(panel, t, stored.descriptor, colour);

    if (sh.Info[static_cast<std::size_t>(w)].stripWidth == shell::display::kStripWidth)
        if (const auto& legend = openerServices().afficheLegende) legend();
    if (userFlag) MemoFichier(path);
    nudgeCursor(panel);
}

void MemoFichier(const fs::path& path) {
    auto& nom = filesState().nom;
    pushRecentFile(nom, path.string());
    const int tab = shell::shellState().PanelTab[shell::tab_page::File];
    ui::clearItems(tab, shell::file_tab::Recent);
    for (const auto& item : recentRingItems(nom))
        ui::insertItem(tab, shell::file_tab::Recent, -1, item.label, item.value);
}

} // namespace vk::files
