#include "shell/display/legend.h"

#include "platform/text/format.h"
#include "shell/display/display_texts.h"
#include "shell/display/readouts.h"
#include "shell/display/text_rules.h"
#include "shell/display/window_kinds.h"
#include "shell/state/colour_entries.h"

namespace vk::shell::display {

namespace {

namespace wk = window_kind;

constexpr int kCouplingGround = 2;
constexpr std::size_t kMarkLegend = 2; // after "1:"

} // namespace

ControlPlace legendPlace(int slot) {
    return {14 * slot + 16, 5, 0, 0};
}

ControlPlace commentIndicatorPlace(int slot) {
    return {14 * slot + 18, 152, 0, 0};
}

StripHeading stripHeading(int kind, int langue) {
    if (kind == wk::Recorder) return {texts::duree.in(langue), {4, 20, 0, 0}};
    return {texts::echelle.in(langue), {4, 50, 0, 0}};
}

std::string_view couplingSymbol(int coupling) {
    switch (coupling) {
    case 0:
        return "~";
    case 1:
        return "=";
    case 2:
        return "gnd";
    default:
        return "?";
    }
}

std::string_view bandwidthSymbol(int bandwidthLimit) {
    switch (bandwidthLimit) {
    case 0:
        return "    ";
    case 1:
        return "\xC2\xAF\\  ";
    case 2:
        return "\xC2\xAF\\\\ ";
    case 3:
        return "\xC2\xAF\\\\\\";
    default:
        return "?   ";
    }
}

std::string legendScaleText(int kind, const files::TraceDescriptor& t) {
    if (wk::isComputedResult(kind)) return "Auto  ";
    const double v = t.unitsPerDivision;
    if (v == 0) return "25 pixels";
    if (t.kindFlag == files::kind_flag::Current) return text::fmtFixed(v) + " A";
    if (v < 0.9) return text::fmtFixed(v * 1000, 1) + " m" + t.unit;
    if (v < 900) return text::fmtFixed(v, 1) + " " + t.unit;
    return text::fmtFixed(v * 0.001, 1) + " k" + t.unit;
}

std::string legendTimeText(double s) {
    if (s == files::kSampleIndexAxis) return "100 pixels";
    if (s < 0.0000009) return text::fmtFixed(s * 1000000000) + " ns";
    if (s < 0.0009) return text::fmtFixed(s * 1000000) + " \xC2\xB5s";
    if (s < 1) return text::fmtFixed(s * 1000) + " ms";
    if (s < 500) return text::fmtFixed(s) + " s";
    const long long whole = truncLongLong(s);
    if (s < 200000) {
        return text::fmtInt(whole / 3600) + ":" + text::fmtIntZeroPad(whole % 3600 / 60, 2) + ":" +
               text::fmtIntZeroPad(whole % 60, 2) + " (" + text::fmtInt(whole) + " s)";
    }
    return text::fmtInt(whole / 86400) + " 00:00:00";
}

bool hasLegendLine(int kind, const files::TraceDescriptor& t) {
    if (wk::isFft(kind)) return false;
    return t.plotHandle != 0 || (kind == wk::XY && t.unitsPerDivision != 0);
}

std::string legendLine(int kind, int slot, const files::TraceDescriptor& t, int xySource) {
    const std::string scale = legendScaleText(kind, t);
    const std::string time = legendTimeText(t.secondsPerDivision);
    std::string line;
    if (wk::isComputedResult(kind)) {
        line = "  " + scale + "    " + time;
    } else {
        if (kind == wk::XY)
            line.assign(1, slot == xySource ? 'X' : 'Y');
        else
            line = text::fmtInt(slot + 1);
        line += ": ";
        line += scale;
        if (t.kindFlag == files::kind_flag::Doubles) {
            line += couplingSymbol(t.coupling);
            if (t.coupling == kCouplingGround)
                line += "   ";
            else
                (line += ' ') += bandwidthSymbol(t.bandwidthLimit);
        }
        line += "    " + time;
    }
    if (t.kindFlag == files::kind_flag::Uncalibrated) markUncalibrated(line, kMarkLegend);
    return bounded(std::move(line), kLegendBufferSize);
}

std::vector<LegendEntry> legendEntries(int kind, const files::WindowTraces& traces, int xySource,
                                       const std::array<bool, files::kSlotCount>& hasLine) {
    std::vector<LegendEntry> entries;
    for (int k = 0; k < files::kSlotCount; ++k) {
        const auto& t = traces[static_cast<std::size_t>(k)].descriptor;
        if (hasLine[static_cast<std::size_t>(k)] || !hasLegendLine(kind, t)) continue;
        entries.push_back({k, legendLine(kind, k, t, xySource),
                           kind == wk::AveragePower ? colour_entry::Cursor1 : k, !t.comment.empty(),
                           t.comment});
    }
    return entries;
}

StripGeometry stripShownGeometry(int graphWidth) {
    StripGeometry g{kStripWidth, std::nullopt, kStripWidth - 1, std::nullopt, kStripWidth, kStripWidth + 3};
    if (graphWidth > kStripWidth) {
        g.graphWidth = graphWidth - kStripWidth;
        g.scrollWidth = graphWidth - (kStripWidth - 1);
    }
    return g;
}

StripGeometry stripHiddenGeometry(int graphWidth) {
    const int width = graphWidth + kStripWidth;
    return {0, width, 0, width, -kStripWidth, 3};
}

std::string zoomLabelText(double zoom) {
    if (zoom >= 1) return "X " + text::fmtFixed(zoom, 0);
    return "X " + text::fmtFixed(zoom);
}

ControlPlace zoomLabelPlace(int kind, int stripWidth) {
    const bool near = kind == wk::Traces || kind == wk::XY || kind == wk::Recorder;
    return {kZoomLabelTop, stripWidth + (near ? 10 : 100), 0, 0};
}

} // namespace vk::shell::display
