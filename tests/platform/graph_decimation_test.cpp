// Decimated trace drawing must light exactly the pixels of drawing every point.
#include "platform/graph/graph_model.h"
#include "platform/graph/graph_renderer.h"
#include "platform/graph/trace_pixels.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace vk::graph {
namespace {

QImage render(const GraphModel& model, QSize size, TraceDrawing drawing) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    renderContent(p, model, QRect(QPoint(0, 0), size), drawing);
    return image;
}

// Number of differing pixels, and how many pixels the trace lit at all.
struct Comparison {
    long differing = 0;
    long lit = 0;
};

Comparison compare(const QImage& a, const QImage& b) {
    Comparison c;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) ++c.differing;
            if (a.pixel(x, y) != qRgb(0, 0, 0)) ++c.lit;
        }
    return c;
}

std::vector<double> noisySine(std::size_t n, double periods, double noise, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> gauss(0, noise);
    std::vector<double> y(n);
    for (std::size_t i = 0; i < n; ++i)
        y[i] = 100 * std::sin(2 * M_PI * periods * double(i) / double(n)) + gauss(rng);
    return y;
}

struct Scene {
    std::string name;
    QSize size;
    std::function<void(GraphModel&)> build;
};

void PrintTo(const Scene& scene, std::ostream* os) {
    *os << scene.name;
}

class DecimationTest : public ::testing::TestWithParam<Scene> {};

TEST_P(DecimationTest, SamePixelsAsEveryPoint) {
    GraphModel model;
    model.setBackgroundColour(0x000000);
    GetParam().build(model);
    const QImage every = render(model, GetParam().size, TraceDrawing::EveryPoint);
    const QImage decimated = render(model, GetParam().size, TraceDrawing::Decimated);
    const Comparison c = compare(every, decimated);
    EXPECT_GT(c.lit, 50) << "the scene drew (almost) nothing";
    EXPECT_EQ(c.differing, 0);
    // The painter lit exactly the pixels of the rasteriser, segment by segment, with no painter
    // in between.
    const QSize size = GetParam().size;
    std::vector<char> mask(std::size_t(size.width() * size.height()), 0);
    auto mark = [&](int column, int top, int bottom) {
        for (int r = top; r <= bottom; ++r)
            mask[std::size_t(r * size.width() + column)] = 1;
    };
    const Viewport vp = model.viewport(PlotArea{0, 0, size.width(), size.height()});
    for (const Plot& plot : model.plots()) {
        PixelPolylines<QPoint> lines;
        traceToPixels(plot, vp, false, lines);
        rasterisePolylines(lines, SpanClip{0, 0, size.width() - 1, size.height() - 1}, mark);
    }
    long mismatched = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if ((decimated.pixel(x, y) != qRgb(0, 0, 0)) != bool(mask[std::size_t(y * size.width() + x)]))
                ++mismatched;
    EXPECT_EQ(mismatched, 0);
    if (c.differing) {
        every.save(QString::fromStdString("/tmp/graph_every_" + GetParam().name + ".png"));
        decimated.save(QString::fromStdString("/tmp/graph_decimated_" + GetParam().name + ".png"));
    }
}

const TraceStyle kYellow{0xFFFF00};

INSTANTIATE_TEST_SUITE_P(
    Scenes, DecimationTest,
    ::testing::Values(Scene{"noise100k",
                            {1000, 500},
                            [](GraphModel& m) {
                                m.setAxisRange(AxisId::X, 0, 99999);
                                m.setAxisRange(AxisId::Y, -150, 150);
                                m.plotY(noisySine(100000, 3, 20, 1), kYellow);
                            }},
                      Scene{"fiveTraces",
                            {400, 200},
                            [](GraphModel& m) {
                                m.setAxisRange(AxisId::X, 0, 49999);
                                m.setAxisRange(AxisId::Y, -200, 200);
                                const Colour colours[5] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF};
                                for (unsigned k = 0; k < 5; ++k) {
                                    std::vector<double> y = noisySine(50000, 1 + k, 5 + 10 * k, 10 + k);
                                    for (double& v : y)
                                        v += 40.0 * k - 80;
                                    m.plotY(y, TraceStyle{colours[k]});
                                }
                            }},
                      Scene{"offscreenSpikesAndGaps",
                            {300, 150},
                            [](GraphModel& m) {
                                m.setAxisRange(AxisId::X, 0, 29999);
                                m.setAxisRange(AxisId::Y, -10, 10);
                                std::vector<double> y = noisySine(30000, 7, 0.5, 3);
                                for (std::size_t i = 0; i < y.size(); i += 997)
                                    y[i] = (i % 2) ? 1e9 : -1e7;
                                for (std::size_t i = 5000; i < 5100; ++i)
                                    y[i] = std::nan("");
                                y[20000] = std::numeric_limits<double>::infinity();
                                m.plotY(y, kYellow);
                            }},
                      Scene{"zoomedIntoLongTrace",
                            {500, 200},
                            [](GraphModel& m) {
                                m.setAxisRange(AxisId::X, 41234.5,
                                               43234.5); // 2000 samples of 100000 on 500 pixels
                                m.setAxisRange(AxisId::Y, -150, 150);
                                m.plotY(noisySine(100000, 40, 15, 4), kYellow);
                            }},
                      Scene{"int16WaveformWithTimeAxis",
                            {640, 240},
                            [](GraphModel& m) {
                                m.setAutoscale(AxisId::X, true);
                                m.setAutoscale(AxisId::Y, true);
                                std::vector<std::int16_t> y(65000);
                                std::mt19937 rng(5);
                                for (std::size_t i = 0; i < y.size(); ++i)
                                    y[i] = std::int16_t(int(rng() % 2000) - 1000 + int(i / 100));
                                m.plotWaveform(y, 1e-3, 2e-6, kYellow);
                            }},
                      Scene{"lissajousXY",
                            {300, 300},
                            [](GraphModel& m) {
                                m.setAxisRange(AxisId::X, -125, 125);
                                m.setAxisRange(AxisId::Y, -100, 100);
                                std::vector<double> x(40000), y(40000);
                                for (std::size_t i = 0; i < x.size(); ++i) {
                                    x[i] = 110 * std::sin(i * 0.0013);
                                    y[i] = 90 * std::sin(i * 0.0031 + 0.4);
                                }
                                m.plotXY(x, y, kYellow);
                            }},
                      Scene{"logarithmicX",
                            {500, 200},
                            [](GraphModel& m) {
                                m.setLogarithmic(AxisId::X, true);
                                m.setAxisRange(AxisId::X, 0.1, 5000);
                                m.setAxisRange(AxisId::Y, -100, 0);
                                std::vector<double> y = noisySine(50000, 2, 10, 6);
                                for (double& v : y)
                                    v = v / 4 - 50;
                                m.plotWaveform(y, 0, 0.1, kYellow);
                            }}),
    [](const ::testing::TestParamInfo<Scene>& info) { return info.param.name; });

struct SegmentCase {
    int xa, ya, xb, yb;
    SpanClip clip;
    std::vector<std::array<int, 3>> spans; // column, top, bottom
};

TEST(TracePixels, SegmentSpans) {
    const SpanClip wide{-100, -100, 100, 100};
    const std::vector<SegmentCase> cases = {
        // shallow: y = x / 2 rounded, halves upwards
        {0, 0, 4, 2, wide, {{0, 0, 0}, {1, 1, 1}, {2, 1, 1}, {3, 2, 2}, {4, 2, 2}}},
        {4, 2, 0, 0, wide, {{0, 0, 0}, {1, 1, 1}, {2, 1, 1}, {3, 2, 2}, {4, 2, 2}}},
        // steep: one column per row, grouped into spans
        {0, 0, 1, 3, wide, {{0, 0, 1}, {1, 2, 3}}},
        {1, 3, 0, 0, wide, {{0, 0, 1}, {1, 2, 3}}},
        {5, 7, 5, -2, wide, {{5, -2, 7}}},
        {3, 3, 3, 3, wide, {{3, 3, 3}}},
        {0, 0, 3, -3, wide, {{0, 0, 0}, {1, -1, -1}, {2, -2, -2}, {3, -3, -3}}},
        // cut to the window
        {0, -50, 0, 500, SpanClip{0, 0, 9, 9}, {{0, 0, 9}}},
        {-20, 4, 30, 4, SpanClip{0, 0, 2, 9}, {{0, 4, 4}, {1, 4, 4}, {2, 4, 4}}},
        {20, 0, 21, 5, SpanClip{0, 0, 9, 9}, {}},
    };
    for (const SegmentCase& c : cases) {
        std::vector<std::array<int, 3>> got;
        rasteriseSegment(c.xa, c.ya, c.xb, c.yb, c.clip, [&](int col, int top, int bottom) {
            got.push_back({col, top, bottom});
        });
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.spans) << c.xa << "," << c.ya << " -> " << c.xb << "," << c.yb;
    }
}

TEST(TracePixels, AtMostFourPointsPerColumn) {
    GraphModel model;
    model.setAxisRange(AxisId::X, 0, 99999);
    model.setAxisRange(AxisId::Y, -150, 150);
    const PlotHandle h = model.plotY(noisySine(100000, 3, 20, 7));
    const Viewport vp = model.viewport(PlotArea{0, 0, 1000, 500});
    struct P {
        int px, py;
        P(int a, int b) : px(a), py(b) {}
        int x() const { return px; }
        int y() const { return py; }
    };
    PixelPolylines<P> lines;
    traceToPixels(*model.plot(h), vp, true, lines);
    ASSERT_EQ(lines.polylineCount(), 1u);
    EXPECT_LE(lines.points.size(), 4u * 1000u);
    EXPECT_GE(lines.points.size(), 1000u);
    for (std::size_t i = 1; i < lines.points.size(); ++i)
        EXPECT_GE(lines.points[i].x(), lines.points[i - 1].x());
}

} // namespace
} // namespace vk::graph
