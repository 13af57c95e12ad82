// Redraw of five 100000-point traces into a 1000 x 500 image: decimated per pixel column, every
// point through the same rasteriser, and every point through the painter's own polyline. The run
// ends with the decimated redraw and the painter's polyline drawn in turns, and prints both, wall
// and CPU time, and their ratio (goal: at most 2 ms decimated, at least 35 times faster than the
// polyline).
#include "bench_clock.h"
#include "platform/graph/graph_model.h"
#include "platform/graph/graph_renderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

namespace {

using namespace vk::graph;

constexpr int kTraces = 5;
constexpr int kPoints = 100000;

// Five noisy sine traces spread over the screen, as a full record would look.
GraphModel& scene() {
    static GraphModel model = [] {
        GraphModel m;
        m.setBackgroundColour(0x000000);
        m.setAxisRange(AxisId::X, 0, kPoints - 1);
        m.setAxisRange(AxisId::Y, 25, 225);
        m.setGridVisible(AxisId::X, true);
        m.setGridVisible(AxisId::Y, true);
        std::mt19937 rng(42);
        std::normal_distribution<double> noise(0, 4);
        const Colour colours[kTraces] = {0xFFFF00, 0x00FF00, 0x00FFFF, 0xFF00FF, 0xFF8000};
        for (int k = 0; k < kTraces; ++k) {
            std::vector<double> y(kPoints);
            for (int i = 0; i < kPoints; ++i)
                y[std::size_t(i)] =
                    45.0 + 35.0 * k + 15 * std::sin(2 * M_PI * (k + 1) * i / kPoints) + noise(rng);
            m.plotY(y, TraceStyle{colours[k]});
        }
        return m;
    }();
    return model;
}

void drawDecimatedOrEveryPoint(QImage& image, TraceDrawing drawing) {
    QPainter p(&image);
    renderContent(p, scene(), image.rect(), drawing);
}

// Every point handed to the painter as one polyline per trace, the plain way to draw a trace.
void drawPainterPolyline(QImage& image) {
    const GraphModel& model = scene();
    const Viewport vp = model.viewport(PlotArea{0, 0, 1000, 500});
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::black);
    std::vector<QPointF> points(kPoints);
    for (const Plot& plot : model.plots()) {
        for (int i = 0; i < kPoints; ++i)
            points[std::size_t(i)] =
                QPointF(vp.x.toPixel(plot.xAt(std::size_t(i))), vp.y.toPixel(plot.yAt(std::size_t(i))));
        p.setPen(QPen(toQColor(plot.style.colour), 0));
        p.drawPolyline(points.data(), kPoints);
    }
}

void redraw(benchmark::State& state, TraceDrawing drawing) {
    QImage image(1000, 500, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        drawDecimatedOrEveryPoint(image, drawing);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kTraces * kPoints);
}

void BM_RedrawDecimated(benchmark::State& state) {
    redraw(state, TraceDrawing::Decimated);
}
void BM_RedrawEveryPoint(benchmark::State& state) {
    redraw(state, TraceDrawing::EveryPoint);
}

void BM_RedrawEveryPointPainterPolyline(benchmark::State& state) {
    QImage image(1000, 500, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        drawPainterPolyline(image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kTraces * kPoints);
}

// The two side by side: each round draws decimated kDecimatedPerRound times and then the polyline
// once, so that both meet the same load on the machine; wall and CPU time (every thread) summed
// over the rounds.
constexpr int kDecimatedPerRound = 20;
struct Sums {
    double wallMs = 0;
    double cpuMs = 0;
    int count = 0;
};
Sums g_decimated, g_polyline;

template <typename Fn> void timed(Sums& sums, int times, Fn&& fn) {
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = vk::bench::processCpuMs();
    for (int i = 0; i < times; ++i)
        fn();
    sums.wallMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
    sums.cpuMs += vk::bench::processCpuMs() - cpu0;
    sums.count += times;
}

void BM_DecimatedBesidePolyline(benchmark::State& state) {
    QImage image(1000, 500, QImage::Format_ARGB32_Premultiplied);
    g_decimated = {};
    g_polyline = {};
    for (auto _ : state) {
        timed(g_decimated, kDecimatedPerRound, [&] {
            drawDecimatedOrEveryPoint(image, TraceDrawing::Decimated);
            benchmark::DoNotOptimize(image.constBits());
        });
        timed(g_polyline, 1, [&] {
            drawPainterPolyline(image);
            benchmark::DoNotOptimize(image.constBits());
        });
    }
}

BENCHMARK(BM_RedrawDecimated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawEveryPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawEveryPointPainterPolyline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecimatedBesidePolyline)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_decimated.count > 0 && g_polyline.count > 0) {
        const double dWall = g_decimated.wallMs / g_decimated.count,
                     dCpu = g_decimated.cpuMs / g_decimated.count;
        const double pWall = g_polyline.wallMs / g_polyline.count, pCpu = g_polyline.cpuMs / g_polyline.count;
        std::printf("decimated %.2f ms wall (%.2f ms CPU), painter polyline %.1f ms wall (%.1f ms CPU), "
                    "interleaved: ratio %.1fx wall, %.1fx CPU (goal: decimated <= 2 ms, ratio >= 35x)\n",
                    dWall, dCpu, pWall, pCpu, pWall / dWall, pCpu / dCpu);
    }
    return 0;
}
