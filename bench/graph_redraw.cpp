// Redraw of five 100000-point traces into a 1000 x 500 image: decimated per pixel column, every
// point through the same rasteriser, and every point through the painter's own polyline.
#include "platform/graph/graph_model.h"
#include "platform/graph/graph_renderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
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

void redraw(benchmark::State& state, TraceDrawing drawing) {
    GraphModel& model = scene();
    QImage image(1000, 500, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        renderContent(p, model, image.rect(), drawing);
        p.end();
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

// Every point handed to the painter as one polyline per trace, the plain way to draw a trace.
void BM_RedrawEveryPointPainterPolyline(benchmark::State& state) {
    GraphModel& model = scene();
    QImage image(1000, 500, QImage::Format_ARGB32_Premultiplied);
    const Viewport vp = model.viewport(PlotArea{0, 0, 1000, 500});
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
    return 0;
}
