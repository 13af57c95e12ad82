#pragma once
// The application shell's globals in one record that tests can reset: the panel table, the main
// window's handles, the graph-window table `Info` with its count and active index, the display
// colours and the settings that the configuration file keeps for the shell.
//
// The delta-cursor memories `Curs` live in the display state (shell/display/display_state.h), the
// trace descriptors `waveInfo` and the recent files `nom` in the files state, `IdRessource`,
// `ressource` and the persistence palette `TabCol` in the instrument globals, `langue` in the
// language state.
#include "files/trace_model.h"
#include "shell/layout/arrange.h"
#include "shell/layout/window_rect.h"
#include "shell/state/colour_entries.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vk::ui {
class TrayIcon;
}

namespace vk::shell {

inline constexpr int kPanelSlots = 50;
inline constexpr int kTabPages = 5;

// `grafic` values other than a window index.
inline constexpr int kNoGraph = -1;
inline constexpr int kControlPanelActive = -2;
inline constexpr int kLiveWindowActive = -3;

// A text placed on a graph window by the Edit commands.
struct InsertedText {
    int plotHandle = 0; // 0 when not placed
    double x = 0;
    double y = 0;
    std::string text;
};

// One block of a recording shown in a recorder window.
struct RecorderTimeRecord {
    std::uint32_t startTime = 0; // seconds since 1970
    std::uint32_t blockEndTime = 0;
    std::uint32_t thirdTime = 0;
    double totalSamples = 0; // as the file holds it
    std::int32_t samplesPerBlock = 0;
    std::array<std::int32_t, 4> further{};
};

// One element of `Info`.
struct GraphWindow {
    int panel = 0;    // 0 for a free element
    int menuItem = 0; // never assigned
    int kind = 0;     // WindowKind
    double zoom = 1.0;
    std::array<int, 5> legendText{};
    std::array<int, 5> commentIndicator{};
    std::array<int, 9> readoutText{};
    int zoomLabel = 0;
    std::array<int, 2> stripFrame{};
    std::array<int, 2> deltaFrame{};
    int refControl = 0;
    int stripHeading = 0;
    layout::WindowRect savedGeometry{}; // before full screen
    int stripWidth = 0;                 // 0 or 170
    std::array<InsertedText, 3> insertedText{};
    std::vector<RecorderTimeRecord> recorderTimes; // owned by the window
    int xySource = 0;
};

// The Excel export's record (the exporter fills the rest).
struct ExcelSettings {
    int started = 0;
    std::string sheetName;
    std::string folder; // working folder, kept in the configuration file
    int fileCounter = 0;
};

struct ShellState {
    std::array<int, kPanelSlots> FenPrinc{}; // slot N: handle of panel N of the resource file
    std::array<int, kTabPages> PanelTab{};   // File, Edit, Options, Display, Help pages
    int menu3 = 0;                           // GraphContextMenu
    std::unique_ptr<ui::TrayIcon> tIcon;
    int CouleurFond = 0;             // MainPanel's background as loaded
    std::filesystem::path directory; // the program folder
    std::filesystem::path repIni;    // the configuration file

    std::array<GraphWindow, files::kWindowCount> Info{};
    int nb_panel = 0;
    int grafic = kNoGraph;
    int titre = 1;
    int Nolegend = 0;
    int GRAPH_SCROLL = 0;
    layout::TileCells tiles; // haut, larg, left, top of the last tile command

    std::array<int, colour_entry::Count> color{}; // DisplayColours, confirmed
    std::array<int, colour_entry::Count> colo{};  // the copy edited in the colours dialog
    // The inserted text being edited in the insert-text dialog: its window, which one (0 to 2)
    // and its current position in graph coordinates.
    int memoWindow = -1;
    int memo = 0;
    double memoX = 0;
    double memoY = 0;
    int premInstall = 0;
    std::array<int, 2> Impress{};
    ExcelSettings Excel;
    int valText = 0; // format chosen last in the trace-selection dialog (0 native, 1 .txt, 2 .csv)

    // The main window's geometry as the configuration file holds it and as it was placed within
    // the screen; while the window stays where it was placed, saves write the file's values back.
    layout::WindowRect storedMainRect{};
    layout::WindowRect placedMainRect{};
    bool mainPlaced = false;

    std::int64_t Darvolin = -1; // process id of the remote viewer; -1 until started
    int First_Darvolin = 1;     // 1 until the viewer archive was fetched in this run

    // Files shown by viewer windows that the program created itself (transfer files): deleted when
    // their viewer closes. Viewers of the user's own files are not listed.
    std::vector<std::pair<int, std::filesystem::path>> ownedViewerFiles;
    int nbBMP = 0; // viewer windows opened so far: each new one cascades by it

    ShellState();
    ~ShellState();
    ShellState(ShellState&&) noexcept;
    ShellState& operator=(ShellState&&) noexcept;
};

ShellState& shellState();
// Every field back to its start value (the tray icon is removed).
void resetShellState();

// The panel handle of panel `number` as loaded (FenPrinc), 0 when not loaded.
int panelHandle(int number);

// The index in Info of the window whose panel is `panel`; -1 when none.
int windowIndexOfPanel(int panel);

// The main window's panel handle.
int mainPanel();

// The record of graph window `w` (an index in Info; out of range throws).
GraphWindow& windowRecord(int w);

} // namespace vk::shell
