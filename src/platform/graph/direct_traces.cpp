#include "platform/graph/direct_traces.h"

#include "platform/graph/image_target.h"
#include "platform/graph/trace_pixels.h"
#include "platform/process/processors.h"

#include <QPoint>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

namespace vk::graph {

bool isDirectThinTrace(const Plot& plot) {
    return (plot.kind == PlotKind::Waveform || plot.kind == PlotKind::XY) &&
           plot.style.plotStyle == PlotStyle::Line && plot.style.thickness <= 1 &&
           plot.style.lineStyle == LineStyle::Solid;
}

int traceThreadCount(std::span<const Plot* const> traces, int wanted) {
    std::size_t points = 0;
    for (const Plot* plot : traces)
        if (plot->style.colour < kTransparent) points += plot->pointCount();
    if (points < kThreadedTracePoints) return 1;
    if (wanted > 0) return wanted;
    return std::clamp(process::usableProcessors(), 1, kMaxTraceThreads);
}

namespace {

// Sets each span's pixels to one colour.
struct PixelSetter {
    uchar* bits;
    qsizetype stride;
    QRgb pixel;

    void operator()(int column, int top, int bottom) const {
        uchar* at = bits + stride * top + qsizetype(column) * qsizetype(sizeof(QRgb));
        for (int r = top; r <= bottom; ++r, at += stride)
            *reinterpret_cast<QRgb*>(at) = pixel;
    }
};

// Rasterises one trace's polylines into the columns of clip. Decimated drawing merges the spans
// of each column (the same pixels, far fewer spans).
void rasteriseInto(const PixelPolylines<QPoint>& lines, const SpanClip& clip, bool decimate,
                   const PixelSetter& setter) {
    if (lines.points.empty()) return;
    if (decimate) {
        SpanMerger<const PixelSetter> merger(setter);
        rasterisePolylines(lines, clip, merger);
    } else {
        rasterisePolylines(lines, clip, setter);
    }
}

} // namespace

void drawDirectThinTraces(std::span<const Plot* const> traces, const Viewport& vp, bool decimate,
                          QImage& image, int threads) {
    if (traces.empty()) return;
    const PlotArea& a = vp.area;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int strips = std::clamp(threads, 1, std::max(1, a.width));
    std::atomic<int> nextStrip{0};
    auto work = [&] {
        // Reused from one drawing to the next (each thread its own).
        thread_local PixelPolylines<QPoint> lines;
        for (int s = nextStrip++; s < strips; s = nextStrip++) {
            // The strip's columns; the viewport keeps the whole area's mapping and only picks the
            // points that can reach the strip.
            Viewport strip = vp;
            strip.area.left = a.left + int(std::int64_t(a.width) * s / strips);
            strip.area.width = a.left + int(std::int64_t(a.width) * (s + 1) / strips) - strip.area.left;
            // Cut to the image too: nothing is set outside it, wherever the area lies.
            const SpanClip clip{std::max(strip.area.left, 0), std::max(a.top, 0),
                                std::min(strip.area.left + strip.area.width, image.width()) - 1,
                                std::min(a.top + a.height, image.height()) - 1};
            for (const Plot* plot : traces) {
                if (plot->style.colour >= kTransparent) continue; // nothing to see
                lines.clear();
                traceToPixels(*plot, strip, decimate, lines);
                rasteriseInto(lines, clip, decimate,
                              PixelSetter{bits, stride, opaquePixel(plot->style.colour)});
            }
        }
    };
    if (strips == 1) {
        work();
        return;
    }
    std::vector<std::jthread> helpers;
    helpers.reserve(std::size_t(strips - 1));
    try {
        for (int w = 1; w < strips; ++w)
            helpers.emplace_back(work);
    } catch (const std::exception&) {
        // Fewer helpers than strips: the threads that run take the other strips too.
    }
    work();
}

} // namespace vk::graph
