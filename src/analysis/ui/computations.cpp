/*
 * Turns traces of the active graph window into spectra, combined or filtered curves, average power
 * or decoded serial bytes. The graph computations share one path: find the source, check it, take
 * its values, open the result window, then set the axis, store the result and refresh the scales.
 * The order matters because the result window becomes the active one, so source data is fetched
 * before it opens. Settings are read from the shared `Fonct`, which the dialog fills beforehand.
 * Refusals happen before a window is opened, some with a message and some silently.
 */
#include "analysis/ui/computations.h"

#include "analysis/analysis_state.h"
#include "analysis/arithmetic/arithmetic.h"
#include "analysis/common/physical.h"
#include "analysis/fft/amplitude_fft.h"
#include "analysis/filters/butterworth.h"
#include "analysis/power/average_power.h"
#include "analysis/serial_decode/serial_decode.h"
#include "analysis/ui/analysis_ids.h"
#include "analysis/ui/analysis_texts.h"
#include "analysis/ui/result_window.h"
#include "files/files_state.h"
#include "platform/graph/graph_model.h"
#include "platform/message_numbers.h"
#include "platform/text/encoding.h"
#include "platform/ui/controls.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/panels.h"
#include "shell/errors/popup_erreur.h"
#include "shell/layout/scroll_zoom.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <variant>

namespace vk::analysis {

namespace {

using namespace vk::analysis::glue;

// Kind of a linear spectrum; CalculFFT adds 1 for decibels, so the two kinds are 20 and 21.
constexpr int kFftKind = 20;
// Above kLastFilterableKind, so a power result is refused by the filter, derivative and integral.
constexpr int kPowerKind = 12;
// Filter results have the filter type plus 1 as their kind: the band-pass, type 9, gives 10.
constexpr int kLastFilterableKind = 10; // results up to the band-pass can be worked on again
// The power result comes from two traces, so it takes this colour entry rather than that of a
// source slot.
constexpr int kCursorColourEntry = 9;
constexpr const char* kKiloHertz = "kHz";
constexpr const char* kDecibels = "dB";
constexpr std::size_t kFftWordChars = 10;    // " : FFT  "
constexpr std::size_t kWindowWordChars = 15; // the word for "Window"
constexpr std::size_t kBlankChars = 2;
constexpr std::size_t kWindowNameChars = 20;

// Returns a reference into the shared files state, not a copy. Callers that go on to open a result
// window copy what they need from it first.
const files::Trace& traceAt(int w, int slot) {
    return files::filesState().waveInfo.at(w, slot);
}

bool isTimeDomain(int w) {
    return windowKind(w) == 0;
}

// The trace's values as the spectra, filters, derivative and integral take them: physical for a
// time-domain window, as they are for a result.
std::vector<double> workValues(int w, int slot) {
    // The kind belongs to the window, so all slots of one window are converted the same way.
    const files::Trace& t = traceAt(w, slot);
    return isTimeDomain(w) ? centredValues(t) : storedSamples(t);
}

std::string cut(std::string_view text, std::size_t chars) {
    return std::string(text::utf8Truncate(text, chars));
}

bool uncalibrated(const files::TraceDescriptor& d) {
    return d.kindFlag == files::kind_flag::Uncalibrated;
}

// Kinds whose traces the filter, derivative and integral refuse: XY and every kind above the
// band-pass result.
bool refusedForCalculus(int kind) {
    // XY needs its own test because the comparison covers only kinds above 10.
    return kind == shell::layout::kKindXY || kind > kLastFilterableKind;
}

struct Place {
    int window;
    int slot;
};

// The active window and the slot of `plot` for the derivative, integral and filter; nullopt when
// there is none or the window's kind is refused (message 5).
std::optional<Place> calculusSource(int plot) {
    // A missing window or plot ends silently; only a refused kind shows a message. The kind is
    // tested last, so the message appears only when there really is a trace to refuse.
    const auto w = activeWindow();
    if (!w) return std::nullopt;
    const auto t = slotOfPlot(*w, plot);
    if (!t) return std::nullopt;
    if (refusedForCalculus(windowKind(*w))) {
        shell::PopupErreur(msg::InvalidGraphType);
        return std::nullopt;
    }
    return Place{*w, *t};
}

} // namespace

// The spectrum is computed before any window is opened, so a record that cannot be transformed
// leaves the screen as it was.
int CalculFFT(int plot) {
    const auto w = activeWindow();
    if (!w) return -1;
    const auto t = slotOfPlot(*w, plot);
    if (!t) return -1;
    const AnalysisSettings& F = analysisState().Fonct;
    // A copy, since the gain, unit and time step are still needed after the result window has
    // opened.
    const files::TraceDescriptor source = traceAt(*w, *t).descriptor;
    const std::vector<double> values = workValues(*w, *t);
    const auto spectrum = fft::computeSpectrum(source, values, {F.fftWindow, F.fftLogX == 1, F.fftDb == 1});
    if (!spectrum) return -1;

    // Each part is cut to its own length before joining. The window number is clamped because it
    // indexes the list of names, so an out-of-range setting still gives a valid name.
    const std::string title = windowTitle(*w) + cut(" : FFT  ", kFftWordChars) +
                              cut(texts::fenetre.shown(), kWindowWordChars) + cut(" ", kBlankChars) +
                              cut(texts::nom_fenetre.shown(static_cast<std::size_t>(
                                      std::clamp(F.fftWindow, 0, fft::window::Count - 1))),
                                  kWindowNameChars);
    const auto r = openResultWindow(title, kFftKind + (F.fftDb == 1 ? 1 : 0));
    if (!r) return -1;
    // The step is written to every slot of the result window, not only to the one that putResult
    // fills below.
    for (int k = 0; k < files::kSlotCount; ++k)
        files::filesState().waveInfo.at(*r, k).descriptor.secondsPerPoint =
            spectrum->descriptor.secondsPerPoint;
    if (uncalibrated(source)) warnUncalibrated();

    // When the source axis counts samples instead of seconds, the frequencies are not in kHz, so
    // the axis is left without a unit.
    const bool bins = source.secondsPerDivision == files::kSampleIndexAxis;
    const bool logX = F.fftLogX == 1;
    // Without a graph model only the axis formatting is skipped; the result is still stored below.
    if (graph::GraphModel* g = vk::ui::graphModel(
            shell::shellState().Info[static_cast<std::size_t>(*r)].panel, shell::graph_window::Graph)) {
        g->setLabelsVisible(graph::AxisId::X, true);
        g->setDivisions(graph::AxisId::X, 0);
        g->setAxisName(graph::AxisId::X, bins ? "" : kKiloHertz);
        g->setLogarithmic(graph::AxisId::X, logX);
        // From the first plotted bin to bin N/2 - 2.
        const int lastBin = spectrum->length.size / 2 - 2;
        // With N = 1024, lastBin is 1024 / 2 - 2 = 510, and the axis ends at 510 times the
        // frequency step.
        g->setAxisRange(graph::AxisId::X, spectrum->frequency.front(), lastBin * spectrum->frequencyStep);
    }
    // A gain of 0 leaves the axis without a unit, even when decibels were chosen.
    setResultYAxis(*r, source.gain == 0 ? "" : F.fftDb == 1 ? kDecibels : source.unit);
    // The spectrum keeps the slot and colour of its source trace. The last argument gives the
    // frequency of each magnitude.
    putResult(*r, *t, spectrum->descriptor, spectrum->magnitude, colourEntry(*t), spectrum->frequency);

    showScales();
    auto& s = shell::shellState();
    const int panel = s.Info[static_cast<std::size_t>(*r)].panel;
    // For N = 1024 this is 511. Range and page size are both set to it, so the scroll starts with
    // one page spanning the whole spectrum.
    const int half = spectrum->length.size / 2 - 1;
    vk::ui::setRange(panel, s.GRAPH_SCROLL, 0, half);
    vk::ui::setValue(panel, s.GRAPH_SCROLL, 0);
    vk::ui::setPageSize(panel, s.GRAPH_SCROLL, half);
    // Sent last, once the range, value and page size are all in place.
    vk::ui::raiseControlEvent(panel, s.GRAPH_SCROLL, vk::ui::Event::Commit, 0, 0);
    return 0;
}

// Both operands come from the dialog's source lists, so the trace under the cursor plays no part.
// The result goes into the slot of trace A, with its colour.
int CalculMATH(int /*plot*/) {
    const auto w = activeWindow();
    if (!w) return -1;
    if (!isTimeDomain(*w)) {
        shell::PopupErreur(msg::InvalidGraphType);
        return -1;
    }
    const AnalysisSettings& F = analysisState().Fonct;
    // The settings count traces from 0 and index the slots directly, hence the clamp; the title
    // adds 1 to match the "Curve 1" names of the dialog.
    const int slotA = std::clamp(F.traceA, 0, files::kSlotCount - 1);
    const int slotB = std::clamp(F.traceB, 0, files::kSlotCount - 1);
    // Everything is taken from the source window before the result window becomes the active one.
    const files::Trace a = traceAt(*w, slotA);
    const files::Trace b = traceAt(*w, slotB);
    if (!a.inUse() || !b.inUse()) {
        shell::PopupErreur(msg::SourceNotFound);
        return -1;
    }
    // Time bases are compared by seconds per division. The user may accept a difference, and the
    // flag is then passed on to combinedDescriptor; declining ends here with no window opened.
    const bool different = a.descriptor.secondsPerDivision != b.descriptor.secondsPerDivision;
    if (different && !goOnWithDifferentTimebases()) return -1;
    const std::string source = windowTitle(*w);

    // Also the index into SigneFonc: operation 1 on slots 0 and 1 gives a title ending in ": 1 +
    // 2".
    const int operation = std::clamp(F.operation, 1, 4);
    const std::string title =
        fmt::format("{} : {} {} {}", source, slotA + 1, texts::SigneFonc[operation], slotB + 1);
    // Operations 1 to 4 give window kinds 2 to 5, all of which the filter, derivative and integral
    // accept as sources.
    const auto r = openResultWindow(title, operation + 1);
    if (!r) return -1;
    // One operand with a gain of 0 is enough to leave the axis without a unit.
    const bool gains = a.descriptor.gain != 0 && b.descriptor.gain != 0;
    setResultYAxis(*r, gains ? a.descriptor.unit : "");
    std::vector<double> values = arithmetic::combine(operation, offsetValues(a), offsetValues(b));
    const files::TraceDescriptor d = arithmetic::combinedDescriptor(a.descriptor, b.descriptor, different);
    if (uncalibrated(d)) warnUncalibrated();
    // Counted now because the values are moved into putResult two lines further down.
    const int n = static_cast<int>(values.size());
    zoomPreset(*r, n);
    putResult(*r, slotA, d, std::move(values), colourEntry(slotA));
    showScales();
    return 0;
}

// calculusSource makes the common checks and shows their message, so an empty answer needs no
// further report here.
int CalculDeriveeIntegrale(int plot) {
    const auto place = calculusSource(plot);
    if (!place) return -1;
    const auto [w, t] = *place;
    const AnalysisSettings& F = analysisState().Fonct;
    // Any operation other than the integral is treated as a derivative; runActivePage calls this
    // only for operations beyond the quotient.
    const int operation =
        F.operation == arithmetic::op::Integral ? arithmetic::op::Integral : arithmetic::op::Derivative;
    const files::TraceDescriptor source = traceAt(w, t).descriptor;
    const double dt = source.secondsPerPoint;
    // A derivative over no time has no value.
    if (operation == arithmetic::op::Derivative && !(dt != 0 && std::isfinite(dt))) {
        shell::PopupErreur(msg::CommandImpossible);
        return -1;
    }
    const std::vector<double> x = workValues(w, t);
    const std::string title = operation == arithmetic::op::Derivative
                                  ? fmt::format("{} : dY / dt", windowTitle(w))
                                  : fmt::format("{} : {}", windowTitle(w), texts::integrale.shown());
    const auto r = openResultWindow(title, operation + 1);
    if (!r) return -1;
    const files::TraceDescriptor d = arithmetic::calculusDescriptor(source, operation);
    // The unit is that of the computed descriptor, but the source's gain decides whether it is
    // shown.
    setResultYAxis(*r, source.gain == 0 ? "" : d.unit);
    std::vector<double> y =
        operation == arithmetic::op::Derivative ? arithmetic::derivative(x, dt) : arithmetic::integral(x, dt);
    zoomPreset(*r, static_cast<int>(y.size()));
    putResult(*r, t, d, std::move(y), colourEntry(t));
    showScales();
    return 0;
}

int CalculFiltre(int plot) {
    const auto place = calculusSource(plot);
    if (!place) return -1;
    const auto [w, t] = *place;
    const AnalysisSettings& F = analysisState().Fonct;
    const files::TraceDescriptor source = traceAt(w, t).descriptor;
    // A zero or negative time step gives a rate of 0, which avoids the division and leaves the
    // decision to designRefusal.
    const double fs = source.secondsPerPoint > 0 ? 1.0 / source.secondsPerPoint : 0.0;
    // The dialog's cutoffs are in kHz and the design works in Hz: 1.5 becomes 1500. The title
    // below uses the kHz values as entered.
    const double low = F.lowCutoff * 1000, high = F.highCutoff * 1000;
    // Asked before the window opens, so refused settings leave nothing on the screen.
    if (filters::designRefusal(F.filterType, F.filterOrder, low, high, fs)) {
        shell::PopupErreur(msg::CommandImpossible);
        return -1;
    }
    std::vector<double> x = workValues(w, t);

    const auto type = static_cast<std::size_t>(std::clamp(F.filterType, 0, 10));
    std::string title =
        fmt::format("{} : {} order {}", windowTitle(w), texts::SigneFonc[type], F.filterOrder);
    // Only the edges in use are named. A second-order low-pass at 1.5 kHz ends in ": Lowpass order
    // 2 Flow 1.500kHz"; a band-pass gets both parts, the low edge first.
    if (F.filterType == filters::type::LowPass || F.filterType == filters::type::BandPass)
        title = fmt::format("{} Flow {:.3f}kHz", title, F.lowCutoff);
    if (F.filterType == filters::type::HighPass || F.filterType == filters::type::BandPass)
        title = fmt::format("{} Fhigh {:.3f}kHz", title, F.highCutoff);
    const auto r = openResultWindow(title, F.filterType + 1);
    if (!r) return -1;
    setResultYAxis(*r, source.gain == 0 ? "" : source.unit);

    const files::TraceDescriptor d = resultDescriptor(source);
    // The filter works in place: x holds the source values before this call and the result after
    // it.
    filters::run(filters::design(F.filterType, F.filterOrder, low, high, fs), x);
    zoomPreset(*r, static_cast<int>(x.size()));
    putResult(*r, t, d, std::move(x), colourEntry(t));
    showScales();
    return 0;
}

// Returns 0 on every path, so the return value does not tell whether a result was made; refusals
// are reported by messages alone.
int PuissanceMoy() {
    const auto w = activeWindow();
    if (!w) return 0;
    const AnalysisSettings& F = analysisState().Fonct;
    const files::Trace v = traceAt(*w, std::clamp(F.voltageTrace, 0, files::kSlotCount - 1));
    const files::Trace i = traceAt(*w, std::clamp(F.currentTrace, 0, files::kSlotCount - 1));
    if (!v.inUse() || !i.inUse()) {
        shell::PopupErreur(msg::TwoWaveformsRequired);
        return 0;
    }
    // The two traces are multiplied point by point, so their lengths must agree.
    if (v.descriptor.pointCount != i.descriptor.pointCount) {
        shell::PopupErreur(msg::IncompatibleCurves);
        return 0;
    }
    // Both traces must hold double samples in a time-domain window; results and other sample types
    // are refused.
    if (!isTimeDomain(*w) || !std::holds_alternative<files::DoubleSamples>(v.samples) ||
        !std::holds_alternative<files::DoubleSamples>(i.samples)) {
        shell::PopupErreur(msg::InvalidGraphType);
        return 0;
    }
    // Traces of different time steps are not questioned: the averaging length comes from the
    // current's step and the result takes the voltage's time axis.
    const std::vector<double> vv = centredValues(v);
    const std::vector<double> ii = centredValues(i);
    // The shorter of the two value lists bounds the averaging length. No count means that the
    // requested time cannot be used, and the user gets a message.
    const auto k =
        power::averagingCount(F.averagingTime, i.descriptor.secondsPerPoint, std::min(vv.size(), ii.size()));
    if (!k) {
        shell::PopupErreur(msg::ResponseError);
        return 0;
    }
    std::vector<double> p = power::averagePower(vv, ii, *k);
    const std::string title = fmt::format("{} : {} / {:.3f} s {}", windowTitle(*w), texts::PowMoy.shown(),
                                          F.averagingTime, texts::Integrat.shown());
    const auto r = openResultWindow(title, kPowerKind);
    if (!r) return 0;
    const files::TraceDescriptor d = power::powerDescriptor(v.descriptor, i.descriptor);
    setResultYAxis(*r, d.gain != 0 ? d.unit : "");
    zoomPreset(*r, static_cast<int>(p.size()));
    // Always slot 0, whichever slots the voltage and current came from.
    putResult(*r, 0, d, std::move(p), colourEntry(kCursorColourEntry));
    showScales();
    return 0;
}

int DecodeRS232(int plot) {
    const auto w = activeWindow();
    if (!w) return -1;
    const auto t = slotOfPlot(*w, plot);
    if (!t) return -1;
    if (!isTimeDomain(*w)) {
        shell::PopupErreur(msg::InvalidGraphType);
        return -1;
    }
    const AnalysisSettings& F = analysisState().Fonct;
    // A reference is enough here, since no result window is opened while it is in use.
    const files::Trace& trace = traceAt(*w, *t);
    // Stored values will do: the decoder compares each sample with the midpoint of the trace's own
    // extremes. The braces fill SerialSettings by position, so their order must follow its fields.
    const auto decoded = serial::decodeSerial(storedSamples(trace), trace.descriptor.secondsPerPoint,
                                              {F.baudRate, F.dataBits, F.parity, F.stopBits});
    if (decoded.unsuitable) {
        shell::PopupErreur(msg::CommandImpossible);
        return 0;
    }
    // With no byte decoded, a panel from an earlier decoding stays open with its contents.
    if (decoded.bytes.empty()) return 0;

    AnalysisState& st = analysisState();
    // Only one decoding panel is kept, so the earlier one is closed first. The handle is checked
    // with isPanel because the panel may already be gone.
    if (st.serialPanel > 0 && vk::ui::isPanel(st.serialPanel)) {
        vk::ui::removePopup(st.serialPanel);
        vk::ui::discardPanel(st.serialPanel);
    }
    const int panel = vk::ui::loadPanel(shell::panelHandle(shell::panel_number::MainPanel),
                                        analysisResourceFile(), ids::SerialDecodePanel);
    if (panel <= 0) {
        // The earlier panel has been discarded by now, so its handle must not stay in the shared
        // state.
        st.serialPanel = 0;
        std::fprintf(stderr, "vkdoran: the serial decoding panel cannot be loaded (%s)\n",
                     vk::ui::statusText(panel));
        return 0;
    }
    st.serialPanel = panel;
    // The text stops at the first zero byte while the hexadecimal field shows every byte: 41 00 42
    // reads as "A" in one and "41 00 42 " in the other.
    vk::ui::setValue(panel, ids::serial_panel::Text, serial::byteText(decoded.bytes));
    vk::ui::setValue(panel, ids::serial_panel::Hex, std::string());
    vk::ui::setValue(panel, ids::serial_panel::Hex, serial::hexText(decoded.bytes));
    vk::ui::installPopup(panel);
    return 0;
}

int FinRS232(int panel, int /*control*/, vk::ui::Event event, int, int) {
    if (event != vk::ui::Event::Commit) return 0;
    vk::ui::removePopup(panel);
    vk::ui::discardPanel(panel);
    // Cleared only if the closed panel is the recorded one, so that the handle of another panel is
    // not lost.
    if (analysisState().serialPanel == panel) analysisState().serialPanel = 0;
    return 0;
}

} // namespace vk::analysis
