// The live view's per-cycle work against its 200 ms cycle: decoding, drawing and repainting the
// largest trace frame (four channels of 2500 points, 8 afterglow slots), with the percentiles of
// 200 frames; decoding and drawing a 44000-byte map; and the
// frames per second the acquisition loop gets from the simulator over loopback UDP and HTTP.
#include "bench_clock.h"
#include "instrument/live/live_frame.h"
#include "instrument/live/live_loop.h"
#include "platform/graph/graph_model.h"
#include "platform/graph/graph_renderer.h"
#include "platform/graph/graph_view.h"
#include "platform/link/resource_manager.h"
#include "platform/link/socket_session.h"
#include "sim/instrument_harness.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

using namespace vk::graph;
namespace il = vk::instrument::live;

// An HTTP frame of layout D (Pavona IV line, little-endian): four channels of 2500 samples, a
// noisy sine moving from frame to frame as a live signal does.
std::vector<std::uint8_t> traceFrame(int frameNumber) {
    // Layout D: P, U, N, M, S, C1..C4, Y1..Y4, three U, a text, one more field.
    const std::string header = "0,7,4,F,2500,1,2,3,4,0,0,0,0,7,7,7,text,7,";
    std::vector<std::uint8_t> frame(header.begin(), header.end());
    std::uint32_t noise = 12345u + std::uint32_t(frameNumber) * 2654435761u;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 2500; ++i) {
            noise = noise * 1103515245u + 12345u;
            const double phase = 0.05 * frameNumber * (c + 1);
            const std::uint32_t w = 0x80000 + std::uint32_t(0x10000 * std::sin(i * 0.01 * (c + 1) + phase) +
                                                            0x10000 + double((noise >> 16) % 0x800));
            for (int b = 0; b < 4; ++b)
                frame.push_back(std::uint8_t(w >> (8 * b)));
        }
    return frame;
}

std::vector<std::uint8_t> mapFrame() {
    const std::string header = "1,7,0,0,0,1,2,3,4,0,0,0,0,7,7,7,7,";
    std::vector<std::uint8_t> frame(header.begin(), header.end());
    for (int i = 0; i < 44000; ++i)
        frame.push_back(std::uint8_t(i % 252));
    return frame;
}

constexpr int kFrames = 200;        // frames timed per run
constexpr double kCycleMs = 200;    // the live loop's pause between cycles
constexpr int kDistinctFrames = 50; // frames prepared before timing, replayed in turn

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const double at = p * double(v.size() - 1);
    const auto i = std::size_t(at);
    return i + 1 < v.size() ? v[i] + (at - double(i)) * (v[i + 1] - v[i]) : v[i];
}

// One live cycle as the real-time window sees it: the frame decoded, its four trace polygons
// replacing those of the afterglow slot, the seven older ones of each channel recoloured, and
// the window's graph repainted (the graph control on screen, offscreen platform). Each frame is
// timed on its own; the counters give the percentiles of the 200 frames, in ms and in percent of
// the 200 ms cycle, wall and CPU (every thread of the process).
void BM_LiveTracesWithAfterglow(benchmark::State& state) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (int f = 0; f < kDistinctFrames; ++f)
        frames.push_back(traceFrame(f));
    GraphView view;
    view.resize(600, 400);
    view.show();
    for (int i = 0; i < 100 && !(view.windowHandle() && view.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!view.windowHandle() || !view.windowHandle()->isExposed()) state.SkipWithError("graph not shown");
    GraphModel& model = view.model();
    model.setAxisRange(AxisId::X, 0, 2500);
    model.setAxisRange(AxisId::Y, 0x60000, 0xA0000);
    std::array<std::array<PlotHandle, 8>, 4> handles{};
    int slot = 0;
    std::vector<double> x(2500);
    for (std::size_t i = 0; i < 1250; ++i) {
        x[i] = double(2 * i);
        x[2499 - i] = double(2 * i + 1);
    }
    std::vector<double> wall, cpu;
    int frameNumber = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = vk::bench::processCpuMs();
        const auto frame = il::parseHttpFrame(frames[std::size_t(frameNumber++ % kDistinctFrames)],
                                              il::HttpLayout::D, false, true);
        if (!frame) state.SkipWithError("frame refused");
        slot = (slot + 1) % 8;
        {
            DeferredRedraw hold(model);
            for (std::size_t c = 0; c < 4; ++c) {
                const auto& codes = frame->codes[c];
                std::vector<double> y(2500);
                for (std::size_t i = 0; i < 1250; ++i) {
                    y[i] = codes[2 * i];
                    y[2499 - i] = codes[2 * i + 1];
                }
                if (handles[c][std::size_t(slot)])
                    model.deletePlot(handles[c][std::size_t(slot)], Redraw::Delayed);
                handles[c][std::size_t(slot)] = model.plotPolygon(x, y, 0xFFFF00, 0xFFFF00, Redraw::Delayed);
                for (int j = 1; j < 8; ++j)
                    if (const auto h = handles[c][std::size_t((slot - j + 8) % 8)]) {
                        model.setPlotColour(h, 0x202000u * std::uint32_t(j), Redraw::Delayed);
                        model.setPlotFillColour(h, 0x202000u * std::uint32_t(j), Redraw::Delayed);
                    }
            }
        }
        view.repaint();
        wall.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(vk::bench::processCpuMs() - c0);
    }
    state.counters["p50_ms"] = percentile(wall, 0.5);
    state.counters["p90_ms"] = percentile(wall, 0.9);
    state.counters["p90_cycle_pct"] = 100 * percentile(wall, 0.9) / kCycleMs;
    state.counters["cpu_p50_ms"] = percentile(cpu, 0.5);
    state.counters["cpu_p90_ms"] = percentile(cpu, 0.9);
}

void BM_LiveMap(benchmark::State& state) {
    const auto bytes = mapFrame();
    GraphModel model;
    model.setAxisRange(AxisId::X, 0, 500);
    model.setAxisRange(AxisId::Y, 0x60000, 0xA0000);
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    std::vector<Colour> palette(252);
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = Colour(i * 0x010101);
    for (auto _ : state) {
        const auto frame = il::parseHttpFrame(bytes, il::HttpLayout::E, false, false);
        if (!frame || !frame->map) state.SkipWithError("map refused");
        model.deleteAllPlots(Redraw::Delayed);
        IntensityMap map;
        map.columns = 250;
        map.rows = 176;
        map.cells = frame->mapCells;
        map.xGain = 2;
        map.yGain = 1489;
        map.yOffset = 0x60000;
        map.palette = palette;
        model.plotIntensity(std::move(map), Redraw::Delayed);
        QPainter p(&image);
        renderContent(p, model, image.rect(), TraceDrawing::Decimated);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Frames per second from the simulator, the loop without its pause between cycles.
void loopback(benchmark::State& state, const std::string& link) {
    vk::testing::InstrumentSim sim({"--tcp", "--" + link, "--live", "--live-mask", "15"});
    if (!sim.ready()) {
        state.SkipWithError("simulator not ready");
        return;
    }
    const int port = sim.outputPort(link == "udp" ? "UDP" : "HTTP");
    for (auto _ : state) {
        il::LiveLoopConfig config;
        config.cyclePause = std::chrono::milliseconds(0);
        if (link == "udp") {
            config.link = il::LiveLink::Udp;
            vk::link::openUdpSession("127.0.0.1", std::uint16_t(port), "UDP", config.own);
            config.own->setTimeout(500);
            config.request = "/tracesScope";
        } else {
            config.link = il::LiveLink::Http;
            config.layout = il::HttpLayout::E;
            config.reopen = [port] {
                std::unique_ptr<vk::link::Session> s;
                vk::link::openResource("TCPIP0::127.0.0.1::" + std::to_string(port) + "::SOCKET", s);
                if (s) s->setTimeout(500);
                return s;
            };
            config.request = "GET /courbe HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Keep-Alive\r\n\r\n";
        }
        il::LiveLoop loop(std::move(config), il::LiveSettings{});
        loop.start();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        loop.stop();
        state.counters["frames_per_s"] = double(loop.framesDelivered()) / 2.0;
        state.counters["refused"] = double(loop.framesRefused());
    }
}

void BM_LoopbackUdp(benchmark::State& state) {
    loopback(state, "udp");
}
void BM_LoopbackHttp(benchmark::State& state) {
    loopback(state, "http");
}

BENCHMARK(BM_LiveTracesWithAfterglow)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopbackUdp)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoopbackHttp)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
