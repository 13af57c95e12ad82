// Redraw of five 100000-point traces into a 1000 x 500 image: decimated per pixel column, every
// point through the same rasteriser, and every point through the painter's own polyline. The run
// prints the decimated redraw beside the painter's polyline, wall and CPU time, and their ratio
// (goal: at most 2 ms decimated, at least 35 times faster than the polyline).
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

// Milliseconds per redraw of a whole run, wall and CPU of this thread, measured around its loop.
struct PerRedraw {
    double wallMs = 0;
    double cpuMs = 0;
};
PerRedraw g_decimated, g_polyline;

double threadCpuMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Times the loop it is made before and stores the result when it goes.
class RunTimer {
public:
    RunTimer(benchmark::State& state, PerRedraw* out) : state_(state), out_(out) {}
    RunTimer(const RunTimer&) = delete;
    RunTimer& operator=(const RunTimer&) = delete;
    ~RunTimer() {
        if (!out_ || state_.iterations() == 0) return;
        const auto n = static_cast<double>(state_.iterations());
        out_->wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0_).count() / n;
        out_->cpuMs = (threadCpuMs() - cpu0_) / n;
    }

private:
    benchmark::State& state_;
    PerRedraw* out_;
    std::chrono::steady_clock::time_point wall0_ = std::chrono::steady_clock::now();
    double cpu0_ = threadCpuMs();
};

void redraw(benchmark::State& state, TraceDrawing drawing, PerRedraw* result) {
    GraphModel& model = scene();
    QImage image(1000, 500, QImage::Format_ARGB32_Premultiplied);
    RunTimer timer(state, result);
    for (auto _ : state) {
        QPainter p(&image);
        renderContent(p, model, image.rect(), drawing);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kTraces * kPoints);
}

void BM_RedrawDecimated(benchmark::State& state) {
    redraw(state, TraceDrawing::Decimated, &g_decimated);
}
void BM_RedrawEveryPoint(benchmark::State& state) {
    redraw(state, TraceDrawing::EveryPoint, nullptr);
}

// Every point handed to the painter as one polyline per trace, the plain way to draw a trace.
void BM_RedrawEveryPointPainterPolyline(benchmark::State& state) {
    GraphModel& model = scene();
    QImage image(1000, 500, QImage::Format_ARGB32_Premultiplied);
    const Viewport vp = model.viewport(PlotArea{0, 0, 1000, 500});
    RunTimer timer(state, &g_polyline);
    for (auto _ : state) {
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
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kTraces * kPoints);
}

BENCHMARK(BM_RedrawDecimated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawEveryPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawEveryPointPainterPolyline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_decimated.wallMs > 0 && g_polyline.wallMs > 0)
        std::printf("decimated %.2f ms wall (%.2f ms CPU), painter polyline %.1f ms wall (%.1f ms CPU): "
                    "ratio %.1fx wall, %.1fx CPU (goal: decimated <= 2 ms, ratio >= 35x)\n",
                    g_decimated.wallMs, g_decimated.cpuMs, g_polyline.wallMs, g_polyline.cpuMs,
                    g_polyline.wallMs / g_decimated.wallMs, g_polyline.cpuMs / g_decimated.cpuMs);
    return 0;
}
