// Drawing the frames of the acquisition loop on the real-time window (UI thread): the instrument
// state changes they carry, then maps, filled traces with afterglow, or the XY polygon.
#include "control/live/live_ids.h"
#include "control/live/live_state.h"
#include "control/live/live_view.h"
#include "instrument/instrument_globals.h"
#include "instrument/model_band.h"
#include "platform/graph/graph_model.h"
#include "platform/ui/graph_control.h"
#include "platform/ui/ui.h"
#include "shell/state/shell_state.h"

namespace vk::control::live {

namespace il = instrument::live;
using instrument::instrumentGlobals;

namespace {

// The grid polyline drawn over the maps, X for 500 points.
constexpr std::array<int, 34> kGridX{50,  50,  100, 100, 150, 150, 200, 200, 250, 250, 300, 300,
                                     350, 350, 400, 400, 450, 450, 500, 510, -10, -10, 510, 510,
                                     -10, -10, 510, 510, -10, -10, 510, 510, -10, -10};
// Paired with kGridX, this makes one unbroken line: up and down at every 50 points between 0x60000
// and 0xA0000, then back and forth at steps of 0x8000, one eighth of the height. The moves between
// the horizontal strokes run at X -10 and 510, outside the 500 points. Both arrays must keep the
// same length and order.
constexpr std::array<int, 34> kGridY{0x60000, 0xA0000, 0xA0000, 0x60000, 0x60000, 0xA0000, 0xA0000,
                                     0x60000, 0x60000, 0xA0000, 0xA0000, 0x60000, 0x60000, 0xA0000,
                                     0xA0000, 0x60000, 0x60000, 0xA0000, 0xA0000, 0x98000, 0x98000,
                                     0x90000, 0x90000, 0x88000, 0x88000, 0x80000, 0x80000, 0x78000,
                                     0x78000, 0x70000, 0x70000, 0x68000, 0x68000, 0x60000};

graph::PlotHandle drawGrid(graph::GraphModel& g, double xScale) {
    // Handle 0 means that no grid was drawn; deleteAccumulationMap relies on this.
    if (!instrumentGlobals().SetUp.liveGrid) return 0;
    std::vector<double> x(kGridX.size()), y(kGridY.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = kGridX[i] * xScale;
        y[i] = kGridY[i];
    }
    const auto colour = graph::Colour(shell::shellState().color[shell::colour_entry::Grid]);
    graph::TraceStyle style;
    style.colour = colour;
    return g.plotXY(x, y, style, graph::Redraw::Delayed);
}

// Takes the accumulation map and its grid off the graph.
void deleteAccumulationMap(graph::GraphModel& g) {
    // Both handles are zeroed after the delete, so a second call finds nothing to take off.
    auto& st = liveState();
    for (int* handle : {&st.accumulationPlot, &st.accumulationGrid}) {
        if (*handle) g.deletePlot(*handle, graph::Redraw::Delayed);
        *handle = 0;
    }
}

// Places a grid of cells on the same axes as the traces. xScale is the number of trace points per
// grid point: with 1000 points in a frame it is 2, and each column is then 4 points wide.
graph::PlotHandle drawMap(graph::GraphModel& g, const std::vector<std::uint8_t>& cells, int columns, int rows,
                          std::size_t paletteSize, double xScale) {
    const auto& st = liveState();
    const auto& gl = instrumentGlobals();
    // On these models row 0 lies at the top: the offset starts at 0xA0000 and the gain is
    // negative. Otherwise row 0 lies at 0x60000 and the rows go up.
    const bool drlTopDown = !st.ethernet && instrument::ModelBand::inDrlSubBand(gl.SetUp.modelNumber);
    graph::IntensityMap map;
    map.columns = columns;
    map.rows = rows;
    map.cells = cells;
    // A short cell array is filled up with 16 and a long one is cut, so the size always equals
    // columns times rows.
    map.cells.resize(std::size_t(columns) * std::size_t(rows), 16);
    map.xGain = 2 * xScale;
    // The rows share a height of 0x40000, or 262144: at 1489 each that is about 176 rows, at 1481
    // about 177.
    const double gain = st.udp ? 1481 : 1489;
    map.yGain = drlTopDown ? -gain : gain;
    map.yOffset = drlTopDown ? 0xA0000 : 0x60000;
    // TabCol must hold at least paletteSize entries, as they are copied without a test.
    map.palette.assign(gl.TabCol.begin(), gl.TabCol.begin() + std::ptrdiff_t(paletteSize));
    map.aboveColour = graph::Colour(shell::shellState().color[shell::colour_entry::Trace5]);
    return g.plotIntensity(std::move(map), graph::Redraw::Delayed);
}

// The instrument state a frame reports: channels on, their colours, their positions.
void applyStateChanges(const il::LiveFrame& frame) {
    auto& st = liveState();
    auto& s = instrumentGlobals().SetUp;
    bool moved = false;
    if (frame.mask) {
        // Bit c stands for channel c: a mask of 5 turns on channels 0 and 2 and turns off 1 and 3.
        // Controls are touched only where the state differs from the stored one.
        for (int c = 0; c < 4; ++c) {
            const auto i = std::size_t(c);
            const int on = (*frame.mask >> c) & 1;
            if ((s.channelOn[i] != 0) == (on != 0)) continue;
            s.channelOn[i] = on;
            ui::setVisible(st.panel, rt::FirstGroundMarker + c, on != 0);
        }
    }
    // Runs after the mask, so a channel that this frame switches on also gets its colour from the
    // same frame.
    if (s.colourVariant) {
        for (std::size_t c = 0; c < 4; ++c) {
            if (!s.channelOn[c] || !frame.colourIndex[c]) continue;
            const int index = *frame.colourIndex[c];
            const auto colour = std::int32_t(kCouleurTrace[std::size_t(index)]);
            if (colour == s.channelColours[c]) continue;
            s.channelColours[c] = colour;
            ui::setTextColour(st.panel, rt::FirstGroundMarker + int(c), colour);
            // Each channel has one control in each of five groups of four: channel 2 recolours
            // controls 4, 8, 12, 16 and 20.
            if (ui::isPanel(st.controlPanel))
                for (int first : {2, 6, 10, 14, 18})
                    ui::setTextColour(st.controlPanel, first + int(c), colour);
            if (s.triggerSource == int(c)) triggerArrowColour(colour);
            st.CoulDegrad[c] = kCoulDegradBase[std::size_t(st.CorrespondCoul[std::size_t(index)])];
        }
        // Row 4 belongs to the XY trace, whose shades do not follow a channel's colour.
        st.CoulDegrad[4] = kCoulDegradBase[4];
    }
    for (std::size_t c = 0; c < 4; ++c) {
        if (!frame.position[c] || *frame.position[c] == s.verticalPosition[c]) continue;
        s.verticalPosition[c] = *frame.position[c];
        moved = true;
    }
    // The markers are redrawn once, after all the positions are stored.
    if (moved) AfficheRepere();
}

// The polygon of a trace: the even samples out and the odd ones back.
std::vector<double> polygonY(const std::vector<std::int32_t>& codes) {
    // An odd last sample is dropped, because the samples are used in pairs. Codes 10, 1, 20, 2
    // become 10, 20, 2, 1: out along the even samples and back along the odd ones, which closes
    // the outline. polygonX must fold in the same way.
    const std::size_t n = codes.size() & ~std::size_t(1);
    std::vector<double> y(n);
    for (std::size_t i = 0; i < n / 2; ++i) {
        y[i] = codes[2 * i];
        y[n - 1 - i] = codes[2 * i + 1];
    }
    return y;
}

// With minMax both samples of a pair share one X: four samples give 0, 2, 2, 0. Without it each
// keeps its own place: 0, 2, 3, 1.
std::vector<double> polygonX(std::size_t n, bool minMax, double xScale) {
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n / 2; ++i) {
        x[i] = double(2 * i) * xScale;
        x[n - 1 - i] = double(minMax ? 2 * i : 2 * i + 1) * xScale;
    }
    return x;
}

} // namespace

void clearLivePlots() {
    auto& st = liveState();
    if (auto* g = st.panel ? ui::graphModel(st.panel, rt::Graph) : nullptr) g->deleteAllPlots();
    // The handles are dropped even when there is no graph, so that later frames do not delete or
    // recolour plots that are gone.
    st.HandleVoie = {};
    st.accumulationPlot = st.accumulationGrid = 0;
}

// Rebuilds the afterglow shades from colour indexes. An index outside 0 to 7 leaves that channel's
// shades as they were.
void colourIndexesRead(const std::array<int, 4>& colourIndexes) {
    auto& st = liveState();
    for (std::size_t c = 0; c < 4; ++c) {
        const int index = colourIndexes[c];
        if (index < 0 || index > 7) continue;
        st.CoulDegrad[c] = kCoulDegradBase[std::size_t(st.CorrespondCoul[std::size_t(index)])];
    }
    st.CoulDegrad[4] = kCoulDegradBase[4];
}

// Draws one frame, or does nothing when the window has no graph. State changes are applied first,
// because the drawing below reads the same settings. A frame with a map replaces everything and
// returns early. Otherwise the accumulation map is renewed, then the traces are drawn either as
// one XY polygon or as one polygon per channel. HandleVoie keeps eight plots per channel as a
// ring, and the slot chosen here is the newest.
void applyFrame(const il::LiveFrame& frame) {
    auto& st = liveState();
    auto* g = st.panel ? ui::graphModel(st.panel, rt::Graph) : nullptr;
    if (!g) return;
    applyStateChanges(frame);
    const auto& s = instrumentGlobals().SetUp;
    // Points carried per channel are at most NbPtsTrame; the X axis spans NbPtsTrame.
    const double mapScale = st.NbPtsTrame / 500.0;
    // Lives until the function returns, so it covers the early returns as well.
    graph::DeferredRedraw hold(*g);
    ++st.framesDrawn;

    // With afterglow the slot runs from 0 to 7 and round again; without it slot 0 is reused, so
    // each frame replaces the one before.
    const int slot = s.afterglow ? (st.afterglowSlot = (st.afterglowSlot + 1) % 8) : (st.afterglowSlot = 0);
    const bool anyOn = std::any_of(s.channelOn.begin(), s.channelOn.end(), [](int on) { return on != 0; });
    if (!anyOn || frame.map) {
        g->deleteAllPlots(graph::Redraw::Delayed);
        st.HandleVoie = {};
        st.accumulationPlot = st.accumulationGrid = 0;
    }
    if (frame.map) {
        drawMap(*g, frame.mapCells, il::kMapColumns, il::kMapRows, graph::kPersistencePaletteSize, mapScale);
        drawGrid(*g, mapScale);
        return;
    }
    // The accumulation map is drawn only while the mode is on; a frame without one takes the last
    // one away.
    deleteAccumulationMap(*g);
    if (s.accumulationMode && !frame.accumulationCells.empty()) {
        st.accumulationPlot = drawMap(*g, frame.accumulationCells, il::kAccumulationColumns,
                                      il::kAccumulationRows, 16, mapScale);
        st.accumulationGrid = drawGrid(*g, mapScale);
    }

    std::array<std::vector<double>, 4> ys;
    for (std::size_t c = 0; c < 4; ++c)
        if (s.channelOn[c] && frame.carried[c]) ys[c] = polygonY(frame.codes[c]);
    // The starting channel moves on with each frame, so the one drawn last changes too. With four
    // channels the orders are 0123, 1230, 2301 and 3012, then the first again.
    std::array<int, 4> order{};
    for (int k = 0; k < 4; ++k)
        order[std::size_t(k)] = (st.rotation + k) % 4;
    if (++st.rotation >= std::max(1, s.channelCount)) st.rotation = 0;
    // Frees the slot before it is reused; with afterglow this is the oldest copy. Channels without
    // data in this frame are left alone.
    for (int c : order)
        if (!ys[std::size_t(c)].empty() && st.HandleVoie[std::size_t(c)][std::size_t(slot)]) {
            g->deletePlot(st.HandleVoie[std::size_t(c)][std::size_t(slot)], graph::Redraw::Delayed);
            st.HandleVoie[std::size_t(c)][std::size_t(slot)] = 0;
        }

    // Recolours the seven older copies by age. With slot 2, the copy three frames old is in slot
    // (2 - 3 + 8) % 8 = 7 and gets shade 3. The shade row and the handle row are separate because
    // XY uses shade row 4 but stores its plots in handle row 0.
    auto age = [&](int row, std::size_t handleRow) {
        if (!s.afterglow) return;
        for (int j = 1; j < 8; ++j) {
            const int h = st.HandleVoie[handleRow][std::size_t((slot - j + 8) % 8)];
            const auto shade = st.CoulDegrad[std::size_t(row)][std::size_t(j)];
            if (h && g->setPlotColour(h, shade, graph::Redraw::Delayed))
                g->setPlotFillColour(h, shade, graph::Redraw::Delayed);
        }
    };

    const auto xc = std::size_t(std::clamp(s.xChannel, 0, 3)), yc = std::size_t(std::clamp(s.yChannel, 0, 3));
    if (s.xyOn && !ys[xc].empty() && !ys[yc].empty()) {
        auto& handle = st.HandleVoie[0][std::size_t(slot)];
        // The loop above clears this slot only when channel 0 carried data, and the XY pair may be
        // two other channels.
        if (handle) g->deletePlot(handle, graph::Redraw::Delayed);
        // Both arrays are cut to the shorter length, since each X needs its Y.
        const std::size_t n = std::min(ys[xc].size(), ys[yc].size());
        std::vector<double> x(ys[xc].begin(), ys[xc].begin() + std::ptrdiff_t(n));
        std::vector<double> y(ys[yc].begin(), ys[yc].begin() + std::ptrdiff_t(n));
        const auto colour = st.CoulDegrad[4][0];
        handle = g->plotPolygon(std::move(x), std::move(y), colour, colour, graph::Redraw::Delayed);
        age(4, 0);
        return;
    }
    // With XY on and one of its two channels empty, the frame does not fall back to separate
    // traces.
    if (s.xyOn) return;
    for (int c : order) {
        const auto i = std::size_t(c);
        if (ys[i].empty()) {
            // A channel switched off loses its afterglow at once.
            if (!s.channelOn[i] && s.afterglow && st.HandleVoie[i][std::size_t(slot)]) {
                // All eight slots go, not just the current one, and each is zeroed so that age
                // skips it.
                for (auto& h : st.HandleVoie[i]) {
                    if (h) g->deletePlot(h, graph::Redraw::Delayed);
                    h = 0;
                }
            }
            // A channel that is on but carried nothing keeps its plots and their shades.
            continue;
        }
        const auto colour = graph::Colour(s.channelColours[i]);
        // The scale is 1 because traces are plotted by sample number, whereas maps and grid are
        // laid out for 500 points.
        auto x = polygonX(ys[i].size(), s.minMax != 0, 1.0);
        st.HandleVoie[i][std::size_t(slot)] =
            g->plotPolygon(std::move(x), ys[i], colour, colour, graph::Redraw::Delayed);
        age(c, i);
    }
}

} // namespace vk::control::live
