/*
 * Runs the function dialog: it loads the panel, fills its pages from the shared `Fonct` settings,
 * translates the labels and shows it as a pop-up. While it is open, MajFonction hides the controls
 * that the chosen operation or filter does not use, and ChoixFonction handles the two buttons. OK
 * reads the controls back, closes the dialog and starts the computation of the active page; Cancel
 * closes without reading. The page handles in `Fonct` are valid only from opening to closing,
 * while the other settings stay for the next opening.
 */
#include "analysis/ui/function_dialog.h"

#include "analysis/analysis_state.h"
#include "analysis/arithmetic/arithmetic.h"
#include "analysis/fft/amplitude_fft.h"
#include "analysis/filters/butterworth.h"
#include "analysis/ui/analysis_ids.h"
#include "analysis/ui/analysis_texts.h"
#include "analysis/ui/computations.h"
#include "analysis/ui/result_window.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursor.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/panels.h"
#include "shell/display_ui/display_ui.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/shell_texts.h"

#include <cstdio>
#include <fmt/format.h>
#include <utility>

namespace vk::analysis {

namespace {

namespace vu = vk::ui;
using namespace ids;

std::string str(std::string_view s) {
    return std::string(s);
}

// Gives a usable handle only while the dialog is open, since closeDialog resets all of them to 0.
int pageOf(int p) {
    return analysisState().Fonct.pages[static_cast<std::size_t>(p)];
}

// Every page control from `Fonct`.
void writeControls() {
    // Needs the page handles recorded by openFunctionDialog. Each control written here is read
    // back in readControls, so a new setting must be added to both.
    const AnalysisSettings& F = analysisState().Fonct;
    vu::setValue(pageOf(page::Fft), fft_page::XScale, F.fftLogX);
    vu::setValue(pageOf(page::Fft), fft_page::Window, F.fftWindow);
    vu::setValue(pageOf(page::Fft), fft_page::YScale, F.fftDb);
    vu::setValue(pageOf(page::Arithmetic), arithmetic_page::Operation, F.operation);
    vu::setValue(pageOf(page::Arithmetic), arithmetic_page::TraceA, F.traceA);
    vu::setValue(pageOf(page::Arithmetic), arithmetic_page::TraceB, F.traceB);
    vu::setValue(pageOf(page::Filter), filter_page::Type, F.filterType);
    vu::setValue(pageOf(page::Filter), filter_page::Order, F.filterOrder);
    vu::setValue(pageOf(page::Filter), filter_page::LowCutoff, F.lowCutoff);
    vu::setValue(pageOf(page::Filter), filter_page::HighCutoff, F.highCutoff);
    vu::setValue(pageOf(page::Serial), serial_page::Baud, F.baudRate);
    vu::setValue(pageOf(page::Serial), serial_page::DataBits, F.dataBits);
    vu::setValue(pageOf(page::Serial), serial_page::Parity, F.parity);
    vu::setValue(pageOf(page::Serial), serial_page::StopBits, F.stopBits);
    vu::setValue(pageOf(page::Power), power_page::Voltage, F.voltageTrace);
    vu::setValue(pageOf(page::Power), power_page::Current, F.currentTrace);
    vu::setValue(pageOf(page::Power), power_page::Time, F.averagingTime);
}

// The active page and every page control into `Fonct`.
void readControls(int panel) {
    // Reads every page, not just the active one, so entries on the other pages are kept too. It
    // must run before closeDialog, which discards the controls.
    AnalysisSettings& F = analysisState().Fonct;
    F.activePage = vu::activeTabPage(panel, function_panel::Tabs);
    F.fftLogX = vu::intValue(pageOf(page::Fft), fft_page::XScale);
    F.fftWindow = vu::intValue(pageOf(page::Fft), fft_page::Window);
    F.fftDb = vu::intValue(pageOf(page::Fft), fft_page::YScale);
    F.operation = vu::intValue(pageOf(page::Arithmetic), arithmetic_page::Operation);
    F.traceA = vu::intValue(pageOf(page::Arithmetic), arithmetic_page::TraceA);
    F.traceB = vu::intValue(pageOf(page::Arithmetic), arithmetic_page::TraceB);
    F.filterType = vu::intValue(pageOf(page::Filter), filter_page::Type);
    F.filterOrder = vu::intValue(pageOf(page::Filter), filter_page::Order);
    F.lowCutoff = vu::doubleValue(pageOf(page::Filter), filter_page::LowCutoff);
    F.highCutoff = vu::doubleValue(pageOf(page::Filter), filter_page::HighCutoff);
    F.baudRate = vu::intValue(pageOf(page::Serial), serial_page::Baud);
    F.dataBits = vu::intValue(pageOf(page::Serial), serial_page::DataBits);
    F.parity = vu::intValue(pageOf(page::Serial), serial_page::Parity);
    F.stopBits = vu::intValue(pageOf(page::Serial), serial_page::StopBits);
    F.voltageTrace = vu::intValue(pageOf(page::Power), power_page::Voltage);
    F.currentTrace = vu::intValue(pageOf(page::Power), power_page::Current);
    F.averagingTime = vu::doubleValue(pageOf(page::Power), power_page::Time);
}

void closeDialog(int panel) {
    vu::removePopup(panel);
    vu::discardPanel(panel);
    // Drops only the page handles, which died with the panel; the settings themselves are kept.
    analysisState().Fonct.pages = {};
}

// Renames the items already in the list and adds none. Item 0 becomes "Curve 1", in step with the
// trace numbers in the titles of CalculMATH.
void curveItems(int panel, int control) {
    for (int k = 0; k < vu::itemCount(panel, control); ++k)
        vu::setItemLabel(panel, control, k, fmt::format("{} {}", texts::curve.shown(), k + 1));
}

// The plot under cursor 1 of the active window, 0 when none.
int plotUnderCursor() {
    // Must be asked before the computation, while the source window is still the active one. A
    // missing graph or cursor, or a negative plot number, gives 0, and the computation then finds
    // no source if no slot has that plot.
    const auto w = glue::activeWindow();
    if (!w) return 0;
    const graph::GraphModel* g = vu::graphModel(shell::shellState().Info[static_cast<std::size_t>(*w)].panel,
                                                shell::graph_window::Graph);
    return g && g->cursorCount() > 0 ? std::max(g->cursorIndex(1).plot, 0) : 0;
}

void runActivePage(int plot) {
    const AnalysisSettings& F = analysisState().Fonct;
    switch (F.activePage) {
    case page::Fft:
        CalculFFT(plot);
        break;
    case page::Arithmetic:
        // The arithmetic page covers two computations: operations up to the quotient combine two
        // traces, those beyond it work on the single trace under the cursor.
        if (F.operation > arithmetic::op::Quotient)
            CalculDeriveeIntegrale(plot);
        else
            CalculMATH(plot);
        break;
    case page::Filter:
        CalculFiltre(plot);
        break;
    case page::Serial:
        DecodeRS232(plot);
        break;
    case page::Power:
        PuissanceMoy();
        break;
    default:
        break;
    }
}

void runOk(int panel) {
    // The controls are read first because closing the dialog discards them. The dialog is then
    // gone before any result window or message appears.
    readControls(panel);
    AnalysisSettings& F = analysisState().Fonct;
    // Only the band filters use both edges; a low- or high-pass keeps its one edge as entered.
    if (filters::isBand(F.filterType) && F.lowCutoff > F.highCutoff) std::swap(F.lowCutoff, F.highCutoff);
    closeDialog(panel);
    // Lives to the end of the function, so it also covers the refresh after the computation.
    vu::WaitCursor wait;
    runActivePage(plotUnderCursor());
    shell::AfficheLegende();
    // Asked again because a successful computation has made its result window the active one; the
    // cursor values must be those of that window.
    if (const auto w = glue::activeWindow())
        shell::ValCurseur(shell::shellState().Info[static_cast<std::size_t>(*w)].panel,
                          shell::graph_window::Graph, vu::Event::Commit, 0, 0);
}

} // namespace

// Reaches the controls through the recorded page handles, so those must be set before the call.
void TraducFonction(int panel) {
    vu::setPanelTitle(panel, str(texts::functionTitle.shown()));
    vu::setLabel(panel, function_panel::Cancel, str(shell::texts::quit.shown()));
    const int fftPage = pageOf(page::Fft);
    vu::setLabel(fftPage, fft_page::Window, str(texts::fenetre.shown()));
    // Bounded by both the number of known windows and the length of the list, so neither is
    // overrun if they differ.
    for (int k = 0; k < fft::window::Count && k < vu::itemCount(fftPage, fft_page::Window); ++k)
        vu::setItemLabel(fftPage, fft_page::Window, k,
                         str(texts::nom_fenetre.shown(static_cast<std::size_t>(k))));
    vu::setLabel(fftPage, fft_page::YScale, str(texts::yUnit.shown()));
    vu::setLabel(fftPage, fft_page::XScale, str(texts::xScale.shown()));
    const int math = pageOf(page::Arithmetic);
    vu::setLabel(math, arithmetic_page::Operation, str(texts::functionLabel.shown()));
    vu::setLabel(math, arithmetic_page::TraceA, str(texts::source1.shown()));
    vu::setLabel(math, arithmetic_page::TraceB, str(texts::source2.shown()));
    // Counted from 0, so this is the sixth item. It is the only operation item given a translated
    // label here.
    constexpr int kIntegralItem = 5;
    vu::setItemLabel(math, arithmetic_page::Operation, kIntegralItem, str(texts::integrale.shown()));
    curveItems(math, arithmetic_page::TraceA);
    curveItems(math, arithmetic_page::TraceB);
    vu::setLabel(pageOf(page::Filter), filter_page::Type, str(texts::functionLabel.shown()));
    // The heading is written as the control's value, not as its label.
    vu::setValue(pageOf(page::Serial), serial_page::Heading, str(texts::serialHeading.shown()));
    const int power = pageOf(page::Power);
    vu::setLabel(power, power_page::Voltage, str(texts::voltage.shown()));
    vu::setLabel(power, power_page::Current, str(texts::current.shown()));
    vu::setLabel(power, power_page::Time, str(texts::integrationTime.shown()));
    curveItems(power, power_page::Voltage);
    curveItems(power, power_page::Current);
}

void openFunctionDialog() {
    const int panel = vu::loadPanel(shell::panelHandle(shell::panel_number::MainPanel),
                                    glue::analysisResourceFile(), ids::FunctionPanel);
    // Nothing has been changed in `Fonct` at this point, so a failed load leaves the settings
    // ready for another try.
    if (panel <= 0) {
        std::fprintf(stderr, "vkdoran: the function dialog cannot be loaded (%s)\n", vu::statusText(panel));
        return;
    }
    AnalysisSettings& F = analysisState().Fonct;
    // Comes first because writeControls, MajFonction and TraducFonction all find their pages
    // through these handles.
    for (int k = 0; k < page::Count; ++k)
        F.pages[static_cast<std::size_t>(k)] = vu::tabPagePanel(panel, function_panel::Tabs, k);
    vu::setActiveTabPage(panel, function_panel::Tabs, F.activePage);
    writeControls();
    // Called by hand with a Commit so that the visible controls match the restored settings from
    // the start. The values must already be written, since MajFonction reads them from the
    // controls.
    MajFonction(pageOf(page::Arithmetic), arithmetic_page::Operation, vu::Event::Commit, 0, 0);
    MajFonction(pageOf(page::Filter), filter_page::Type, vu::Event::Commit, 0, 0);
    TraducFonction(panel);
    // Shown last, so the dialog appears already filled and translated.
    vu::installPopup(panel);
}

int MajFonction(int panel, int control, vu::Event event, int, int) {
    if (event != vu::Event::Commit) return 0;
    // Both lists share this callback. Control numbers repeat between pages (Operation and Type are
    // both 2), so the panel must be compared as well.
    if (panel == pageOf(page::Arithmetic) && control == arithmetic_page::Operation) {
        // The derivative and integral use the trace under the cursor, so the two source lists are
        // hidden for them.
        const bool twoSources = vu::intValue(panel, control) <= arithmetic::op::Quotient;
        vu::setVisible(panel, arithmetic_page::TraceA, twoSources);
        vu::setVisible(panel, arithmetic_page::TraceB, twoSources);
    } else if (panel == pageOf(page::Filter) && control == filter_page::Type) {
        const int type = vu::intValue(panel, control);
        // A low-pass shows only the low cutoff and a high-pass only the high one; any other type
        // shows both. A hidden cutoff keeps its value and is still read on OK.
        vu::setVisible(panel, filter_page::LowCutoff, type != filters::type::HighPass);
        vu::setVisible(panel, filter_page::HighCutoff, type != filters::type::LowPass);
    }
    return 0;
}

int ChoixFonction(int panel, int control, vu::Event event, int, int) {
    if (event != vu::Event::Commit) return 0;
    // Cancel skips readControls, so whatever was changed on the pages is dropped and `Fonct` keeps
    // its earlier settings.
    if (control == function_panel::Cancel)
        closeDialog(panel);
    else if (control == function_panel::Ok)
        runOk(panel);
    return 0;
}

} // namespace vk::analysis
