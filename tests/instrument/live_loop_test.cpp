// The acquisition loop's pacing, on the fake clock: a drawn frame is followed by the cycle pause,
// a failed cycle by the next cycle at once (a VISA cycle still begins with its own wait).
#include "instrument/live/live_loop.h"
#include "platform/clock/clock.h"
#include "platform/link/fake_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vk::instrument::live {
namespace live_loop_test {

using std::chrono::milliseconds;

constexpr int kFailuresToLose = 3;

// Runs the loop until it gives the link up; returns what it waited, in order.
std::vector<clock::Duration> waitsUntilLost(LiveLoopConfig config, LiveSettings settings) {
    clock::FakeClock fake;
    config.clock = &fake;
    config.maxFailures = kFailuresToLose;
    LiveLoop loop(std::move(config), settings);
    loop.start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (loop.running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(1));
    EXPECT_FALSE(loop.running()) << "the loop never gave the link up";
    loop.stop();
    return fake.sleeps();
}

std::vector<clock::Duration> ms(std::initializer_list<int> values) {
    std::vector<clock::Duration> out;
    for (int v : values)
        out.emplace_back(v);
    return out;
}

TEST(LiveLoopPacing, AFailedCycleIsFollowedAtOnceByTheNext) {
    // VISA: one whole trace, then replies cut short. Each cycle waits its 100 ms first; the drawn
    // frame is followed by 10 ms after the channel and the 200 ms pause, the failures by nothing.
    {
        auto device = std::make_shared<link::FakeDevice>();
        const std::string whole = "#42000" + std::string(2000, '\x01') + "\r\n";
        device->expect("TRAC? INT1\r", whole).answer("TRAC? INT1\r", "#42000" + std::string(100, '\x01'));
        auto session = link::makeFakeSession(device);
        LiveLoopConfig config;
        config.link = LiveLink::Visa;
        config.visa = session.get();
        LiveSettings settings;
        settings.channelCount = 1;
        settings.channelOn[0] = true;
        EXPECT_EQ(waitsUntilLost(std::move(config), settings), ms({100, 10, 200, 100, 100, 100})) << "VISA";
    }
    // UDP: no datagram comes back.
    {
        auto device = std::make_shared<link::FakeDevice>();
        LiveLoopConfig config;
        config.link = LiveLink::Udp;
        config.own = link::makeFakeSession(device);
        config.request = "/tracesScope";
        EXPECT_EQ(waitsUntilLost(std::move(config), {}), ms({})) << "UDP";
    }
    // HTTP: every reply cut to 30 bytes; the session is opened again for the next cycle.
    {
        auto device = std::make_shared<link::FakeDevice>();
        const std::string request = "GET /courbe HTTP/1.1\r\n\r\n";
        device->answer(request, "HTTP/1.1 200 OK\r\nContent-Len");
        LiveLoopConfig config;
        config.link = LiveLink::Http;
        config.request = request;
        config.reopen = [device] { return link::makeFakeSession(device); };
        EXPECT_EQ(waitsUntilLost(std::move(config), {}), ms({})) << "HTTP";
        EXPECT_EQ(device->openCount(), kFailuresToLose);
    }
}

} // namespace live_loop_test
} // namespace vk::instrument::live
