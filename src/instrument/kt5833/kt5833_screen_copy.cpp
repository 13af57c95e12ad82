// `dvKT5833_screenCopy`: the instrument's screen as a drawing, read trace by trace.
#include "instrument/driver/catalogue_names.h"
#include "instrument/driver/driver_io.h"
#include "instrument/instrument_globals.h"
#include "instrument/kt5833/dvkt5833.h"
#include "instrument/kt5833/kt5833_acquisition.h"
#include "instrument/kt5833/kt5833_state.h"
#include "instrument/kt5833/kt5833_tables.h"
#include "instrument/screen_copy/screen_drawing.h"

#include <algorithm>
#include <array>
#include <optional>

namespace vk::instrument {

namespace {
constexpr std::size_t kDisplayReplyMax = 300;
constexpr int kPoints = 1000;
constexpr int kFirstX = -500;
constexpr double kProductScale = 0.04;

enum Mode { Ch1 = 0, Ch2 = 1, BothT = 2, Both = 3, Sum = 4, XY = 5, Product = 6 };

struct Names {
    std::string_view ch1, ch2, ch1Low, ch1High, ch2Low, ch2High;
};

Names namesFor(std::uint8_t family, int feed) {
    if (!kt5833::hasTwoTimeBases(family)) return {"CH1", "CH2", "CH1L", "CH1H", "CH2L", "CH2H"};
    const bool ch1A = feed == 0 || feed == 2, ch2A = feed == 0 || feed == 3;
    return {ch1A ? "CH1A" : "CH1B",   ch2A ? "CH2A" : "CH2B",   ch1A ? "CH1AL" : "CH1BL",
            ch1A ? "CH1AH" : "CH1BH", ch2A ? "CH2AL" : "CH2BL", ch2A ? "CH2AH" : "CH2BH"};
}

int traceIndex(std::uint8_t family, std::string_view name) {
    for (int i = 0;; ++i) {
        const auto n = kt5833::traceName(family, i);
        if (!n) return -1;
        if (*n == name) return i;
    }
}

struct Read {
    std::vector<double> y; // kPoints values, 0 past the trace's end
    double secondsPerPoint = 0;
    double voltsPerUnit = 0;
    int position = 0;
};

// Reads one trace; nothing when the read fails (it is then not drawn).
std::optional<Read> readOne(link::Session& session, std::uint8_t family, std::string_view name, Read* last) {
    KT5833Trace t;
    if (dvKT5833_readTrace(session, traceIndex(family, name), t) < 0) return std::nullopt;
    Read r;
    r.y.assign(kPoints, 0.0);
    std::copy_n(t.samples.begin(), std::min<std::size_t>(t.samples.size(), kPoints), r.y.begin());
    r.secondsPerPoint = t.secondsPerPoint;
    r.voltsPerUnit = t.voltsPerUnit;
    r.position = t.position;
    if (last) *last = r;
    return r;
}

ScreenPlot plotOf(const std::vector<double>& y, const std::vector<double>* x = nullptr) {
    ScreenPlot p;
    for (int i = 0; i < kPoints; ++i) {
        p.x.push_back(static_cast<std::int16_t>(x ? (*x)[static_cast<std::size_t>(i)] : kFirstX + i));
        p.y.push_back(static_cast<std::int16_t>(y[static_cast<std::size_t>(i)]));
    }
    return p;
}

int displayMode(const std::string& reply) {
    if (reply.starts_with('X')) return XY;
    if (reply.starts_with('M')) return Product;
    if (reply.size() < 3) return Ch1;
    switch (reply[2]) {
    case '1':
        return Ch1;
    case '2':
        return Ch2;
    case 'T':
        return BothT;
    case 'O':
    case 'A':
        return Both;
    case 'D':
        return Sum;
    default:
        return Ch1;
    }
}
} // namespace

link::Status dvKT5833_screenCopy(link::Session& session, ScreenDrawing& drawing) {
    drawing = ScreenDrawing{};
    const auto family = instrumentGlobals().SetUp.FamilyCode;
    kt5833::AcquisitionPause pause(session);
    const link::Status first = pause.stop();
    if (first < 0) return first;

    int feed = 1;
    std::string reply;
    if (kt5833::hasTwoTimeBases(family)) {
        if (query(session, ":DISP:TRAC:FEED?\n", kDisplayReplyMax, reply) < 0) return first;
        feed = reply.starts_with("AB") ? 2 : reply.starts_with("BA") ? 3 : reply.starts_with('A') ? 0 : 1;
    }
    const Names names = namesFor(family, feed);
    std::string catalogue;
    kt5833::traceCatalogue(session, catalogue);
    const auto listed = [&](std::string_view n) { return catalogueHolds(catalogue, n, NameCase::Ignored); };
    const bool two = kt5833::hasTwoTimeBases(family);
    const bool ch1Envelope = two ? listed("CH1AL") || listed("CH1BL") : listed("CH1L");
    const bool ch2Envelope = two ? listed("CH2AL") || listed("CH2BL") : listed("CH2L");

    addScreenFrame(drawing);
    if (query(session, ":DISP:MODE?\n", kDisplayReplyMax, reply) < 0) return first;
    const int mode = displayMode(reply);
    const auto legend = [&](int c, const Read& r) {
        drawing.legends.push_back(
            {screen_panel::kFirstLegend + c,
             FormatEchelle(c + 1, r.secondsPerPoint, r.voltsPerUnit, kt5833::kt5833State().uncal)});
    };

    // One channel with its own legend and mark: the envelope's two curves, or a screen trace.
    const auto drawChannel = [&](int c, bool envelope, std::string_view low, std::string_view high,
                                 std::string_view plain) {
        Read last;
        bool any = false;
        for (const auto name : envelope ? std::array{low, high} : std::array{plain, std::string_view{}}) {
            if (name.empty()) continue;
            if (const auto r = readOne(session, family, name, &last)) {
                drawing.plots.push_back(plotOf(r->y));
                any = true;
            }
        }
        if (!any) return;
        legend(c, last);
        drawing.marks.push_back(positionMark(c, last.position));
    };

    if (mode == Ch1 || mode == BothT || mode == Both)
        drawChannel(0, ch1Envelope, names.ch1Low, names.ch1High, "S1");
    if (mode == Ch2 || mode == BothT || mode == Both)
        drawChannel(1, ch2Envelope, names.ch2Low, names.ch2High, mode == Ch2 ? "S1" : "S2");

    if (mode == Sum || mode == XY || mode == Product) {
        const bool env1 =
            two ? listed("CH1AL") || (listed("CH1BL") && (feed == 1 || feed == 3)) : listed("CH1L");
        const bool env2 =
            two ? listed("CH2AL") || (listed("CH2BL") && (feed == 1 || feed == 2)) : listed("CH2L");
        Read l1, l2;
        const auto a = readOne(session, family, env1 ? names.ch1Low : names.ch1, &l1);
        const auto aHigh = env1 ? readOne(session, family, names.ch1High, &l1) : std::nullopt;
        const auto b = readOne(session, family, env2 ? names.ch2Low : names.ch2, &l2);
        const auto bHigh = env2 ? readOne(session, family, names.ch2High, &l2) : std::nullopt;
        if (a) legend(0, l1);
        if (b) legend(1, l2);
        const auto pointwise = [](const Read& p, const Read& q, auto op) {
            std::vector<double> y(kPoints);
            for (int i = 0; i < kPoints; ++i)
                y[static_cast<std::size_t>(i)] =
                    op(p.y[static_cast<std::size_t>(i)], q.y[static_cast<std::size_t>(i)]);
            return y;
        };
        const auto highOf = [](const std::optional<Read>& high, const std::optional<Read>& plain) {
            return high ? high : plain;
        };
        const bool highs = env1 || env2;
        if (a && b) {
            if (mode == Sum) {
                const auto add = [](double p, double q) { return p + q; };
                drawing.plots.push_back(plotOf(pointwise(*a, *b, add)));
                const auto h1 = highOf(aHigh, a), h2 = highOf(bHigh, b);
                if (highs && h1 && h2) drawing.plots.push_back(plotOf(pointwise(*h1, *h2, add)));
            } else if (mode == XY) {
                drawing.xRange = {{-125, 125}};
                drawing.lines.push_back({125, -100, 125, 100});
                drawing.plots.push_back(plotOf(b->y, &a->y));
                if (aHigh && bHigh) drawing.plots.push_back(plotOf(bHigh->y, &aHigh->y));
            } else {
                const auto mul = [](double p, double q) { return p * q * kProductScale; };
                drawing.plots.push_back(plotOf(pointwise(*a, *b, mul)));
                if (aHigh && bHigh) drawing.plots.push_back(plotOf(pointwise(*aHigh, *bHigh, mul)));
            }
        }
    }
    pause.restore();
    return first;
}

} // namespace vk::instrument
