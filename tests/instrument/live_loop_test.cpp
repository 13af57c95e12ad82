// The acquisition loop's pacing, on the fake clock: a trace frame is followed by the cycle pause, a
// map frame and a failure that waited out a time-out by the next cycle at once, a failure that
// waited for nothing by the pause (a VISA cycle still begins with its own wait). The link is given
// up only once no frame has come for the give-up time, with what went wrong; a short glitch is
// survived. A persistence switch draws nothing read in the mode left.
#include "instrument/live/live_loop.h"
#include "platform/clock/clock.h"
#include "platform/link/fake_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace vk::instrument::live {
namespace live_loop_test {

using std::chrono::milliseconds;

constexpr int kFailuresToLose = 3;

// A session on a fake device whose waits take their time on the fake clock: a read that finds
// nothing waits out the session's time-out there. While `closed` holds at the time of a request,
// the request goes nowhere and its reply is refused at once, as by a closed UDP port.
class ClockedSession final : public link::Session {
public:
    ClockedSession(std::shared_ptr<link::FakeDevice> device, clock::FakeClock& clock,
                   std::function<bool(milliseconds)> closed = {})
        : Session(link::InterfaceType::Tcpip, "CLOCKED"), inner_(link::makeFakeSession(std::move(device))),
          clock_(clock), closed_(std::move(closed)) {}

    // The clock's time at each request.
    std::vector<milliseconds> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Called with the last request each time its reply is waited for.
    void beforeEachReply(std::function<void(const std::string&)> hook) { beforeReply_ = std::move(hook); }

protected:
    link::Status sendBytes(std::span<const std::uint8_t> data, std::size_t& written, Deadline) override {
        const auto now = clock_.now();
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(now);
        }
        lastRequest_.assign(data.begin(), data.end());
        refused_ = closed_ && closed_(now);
        if (!refused_) return inner_->write(data, &written);
        written = data.size();
        return link::kSuccess;
    }
    link::Status receiveBytes(std::vector<std::uint8_t>& into, std::size_t max, Deadline,
                              bool& end) override {
        if (beforeReply_) beforeReply_(lastRequest_);
        if (refused_) {
            refused_ = false;
            return link::kErrorConnectionLost;
        }
        std::vector<std::uint8_t> buffer(max);
        std::size_t got = 0;
        const auto status = inner_->read(buffer, got);
        if (got == 0) {
            if (status == link::kErrorTimeout) clock_.advance(milliseconds(currentAttributes().timeoutMs));
            return status < 0 ? status : link::kErrorTimeout;
        }
        into.insert(into.end(), buffer.begin(), buffer.begin() + std::ptrdiff_t(got));
        end = status == link::kSuccess;
        return link::kSuccess;
    }
    void discardInput() override { inner_->flush(link::kFlushAllInput); }
    link::Status closeDevice() override { return inner_->close(); }

private:
    std::unique_ptr<link::Session> inner_;
    clock::FakeClock& clock_;
    std::function<bool(milliseconds)> closed_;
    bool refused_ = false;
    std::string lastRequest_;
    std::function<void(const std::string&)> beforeReply_;
    mutable std::mutex mutex_;
    std::vector<milliseconds> requests_;
};

std::unique_ptr<ClockedSession> clocked(std::shared_ptr<link::FakeDevice> device, clock::FakeClock& fake,
                                        std::function<bool(milliseconds)> closed = {}) {
    return std::make_unique<ClockedSession>(std::move(device), fake, std::move(closed));
}

// Waits (in real time, at most 10 s) until done holds.
bool waitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(1));
    return done();
}

// Runs the loop until it gives the link up; returns what it waited, in order.
std::vector<clock::Duration> waitsUntilLost(clock::FakeClock& fake, LiveLoopConfig config,
                                            LiveSettings settings) {
    config.clock = &fake;
    LiveLoop loop(std::move(config), settings);
    loop.start();
    EXPECT_TRUE(waitFor([&] { return !loop.running(); })) << "the loop never gave the link up";
    loop.stop();
    return fake.sleeps();
}

std::vector<clock::Duration> ms(std::initializer_list<int> values) {
    std::vector<clock::Duration> out;
    for (int v : values)
        out.emplace_back(v);
    return out;
}

// The most requests made within any one second.
std::size_t mostInASecond(const std::vector<milliseconds>& times) {
    std::size_t most = 0;
    for (auto t : times)
        most = std::max(most, std::size_t(std::count_if(times.begin(), times.end(), [t](milliseconds u) {
                            return u >= t && u < t + std::chrono::seconds(1);
                        })));
    return most;
}

const std::string kWholeTrace = "#42000" + std::string(2000, '\x01') + "\r\n";
const std::string kWholeMap = "#544000" + std::string(44000, '\x02') + "\r\n";
// A traces datagram that carries no channel.
const std::string kEmptyTraces = "0,0,0,";

LiveSettings oneChannel() {
    LiveSettings settings;
    settings.channelCount = 1;
    settings.channelOn[0] = true;
    return settings;
}

// A loop over the shared VISA session, its waits on the fake clock.
LiveLoopConfig visaConfig(link::Session& session, clock::FakeClock& fake) {
    LiveLoopConfig config;
    config.link = LiveLink::Visa;
    config.visa = &session;
    config.clock = &fake;
    return config;
}

TEST(LiveLoopPacing, AFailedCycleIsFollowedAtOnceByTheNext) {
    // VISA: one whole trace, then replies cut short. Each cycle waits its 100 ms first; the drawn
    // frame is followed by 10 ms after the channel and the 200 ms pause, the failures (each waits
    // out its time-out) by nothing.
    {
        clock::FakeClock fake;
        auto device = std::make_shared<link::FakeDevice>();
        device->expect("TRAC? INT1\r", kWholeTrace)
            .answer("TRAC? INT1\r", "#42000" + std::string(100, '\x01'));
        auto session = clocked(device, fake);
        LiveLoopConfig config = visaConfig(*session, fake);
        config.maxFailures = kFailuresToLose;
        EXPECT_EQ(waitsUntilLost(fake, std::move(config), oneChannel()), ms({100, 10, 200, 100, 100, 100}))
            << "VISA";
    }
    // UDP: no datagram comes back.
    {
        clock::FakeClock fake;
        auto device = std::make_shared<link::FakeDevice>();
        LiveLoopConfig config;
        config.link = LiveLink::Udp;
        config.own = clocked(device, fake);
        config.request = "/tracesScope";
        config.maxFailures = kFailuresToLose;
        EXPECT_EQ(waitsUntilLost(fake, std::move(config), {}), ms({})) << "UDP";
    }
    // HTTP: every reply cut to 30 bytes; the session is opened again for the next cycle.
    {
        clock::FakeClock fake;
        auto device = std::make_shared<link::FakeDevice>();
        const std::string request = "GET /courbe HTTP/1.1\r\n\r\n";
        device->answer(request, "HTTP/1.1 200 OK\r\nContent-Len");
        LiveLoopConfig config;
        config.link = LiveLink::Http;
        config.request = request;
        config.reopen = [device, &fake]() -> std::unique_ptr<link::Session> { return clocked(device, fake); };
        config.maxFailures = kFailuresToLose;
        EXPECT_EQ(waitsUntilLost(fake, std::move(config), {}), ms({})) << "HTTP";
        EXPECT_EQ(device->openCount(), kFailuresToLose);
    }
}

TEST(LiveLoopPacing, AMapFrameIsFollowedAtOnceByTheNextCycle) {
    // VISA with persistence on: two whole maps, then silence. Every cycle waits its 200 ms first;
    // no pause follows a map.
    clock::FakeClock fake;
    auto device = std::make_shared<link::FakeDevice>();
    device->expect("TRAC:BITMAP?\r", kWholeMap).expect("TRAC:BITMAP?\r", kWholeMap);
    auto session = clocked(device, fake);
    LiveLoopConfig config = visaConfig(*session, fake);
    config.maxFailures = kFailuresToLose;
    auto settings = oneChannel();
    settings.persistenceOn = true;
    EXPECT_EQ(waitsUntilLost(fake, std::move(config), settings), ms({200, 200, 200, 200, 200}));
    EXPECT_TRUE(device->scriptDone());
}

// A UDP link that fails from the start in one way: the give-up, its reason, and the pace of the
// requests meanwhile.
TEST(LiveLoopGiveUp, ADeadLinkEndsTheViewAfterTwoSecondsSayingWhatWentWrong) {
    struct Case {
        const char* name;
        bool closed;        // the port refuses every datagram
        const char* answer; // what the instrument answers, if anything
        LiveLoss loss;
        bool paced; // each failed cycle is followed by the pause
    };
    for (const Case& c : {Case{"port closed", true, nullptr, LiveLoss::NoAnswer, true},
                          Case{"replies refused", false, "not a frame", LiveLoss::Unreadable, true},
                          Case{"no reply", false, nullptr, LiveLoss::NoAnswer, false}}) {
        SCOPED_TRACE(c.name);
        clock::FakeClock fake;
        auto device = std::make_shared<link::FakeDevice>();
        if (c.answer) device->answer("/tracesScope", c.answer);
        auto own = clocked(device, fake, [closed = c.closed](milliseconds) { return closed; });
        auto* session = own.get();
        session->setTimeout(500);
        std::optional<LiveLoss> loss;
        milliseconds lostAt{};
        LiveLoopConfig config;
        config.link = LiveLink::Udp;
        config.own = std::move(own);
        config.request = "/tracesScope";
        config.lost = [&](LiveLoss l) {
            loss = l;
            lostAt = fake.now();
        };
        config.clock = &fake;
        LiveLoop loop(std::move(config), {});
        loop.start();
        ASSERT_TRUE(waitFor([&] { return !loop.running(); })) << "the loop never gave the link up";
        loop.stop();
        EXPECT_EQ(loss, c.loss);
        EXPECT_GE(lostAt, milliseconds(2000));
        const auto requests = session->requests();
        EXPECT_LE(mostInASecond(requests), 5u);
        const auto waits = fake.sleeps();
        EXPECT_EQ(waits, std::vector<clock::Duration>(c.paced ? requests.size() - 1 : 0, milliseconds(200)));
    }
}

TEST(LiveLoopGiveUp, AOneSecondGlitchIsSurvived) {
    // Frames until 1 s, the port closed for one second (an instrument restarting), frames again.
    clock::FakeClock fake;
    auto device = std::make_shared<link::FakeDevice>();
    device->answer("/tracesScope", kEmptyTraces);
    const milliseconds closedFrom(1000), closedUntil(2000), end(4000);
    auto own = clocked(device, fake, [&](milliseconds t) { return t >= closedFrom && t < closedUntil; });
    auto* session = own.get();
    bool lost = false;
    LiveLoopConfig config;
    config.link = LiveLink::Udp;
    config.own = std::move(own);
    config.request = "/tracesScope";
    config.lost = [&](LiveLoss) { lost = true; };
    config.clock = &fake;
    LiveLoop loop(std::move(config), {});
    loop.start();
    EXPECT_TRUE(waitFor([&] { return fake.now() >= end || !loop.running(); }));
    EXPECT_TRUE(loop.running()) << "the view ended during the glitch";
    loop.stop();
    EXPECT_FALSE(lost);
    std::vector<milliseconds> whileClosed;
    for (auto t : session->requests())
        if (t >= closedFrom && t < closedUntil) whileClosed.push_back(t);
    EXPECT_FALSE(whileClosed.empty());
    EXPECT_LE(whileClosed.size(), 5u);
    EXPECT_GT(loop.framesDelivered(), 10u); // five before the glitch, the rest after it
}

TEST(LiveLoopPersistence, ASwitchDrawsNothingReadInTheModeLeft) {
    // A trace frame waiting for the UI when persistence is switched on is not drawn.
    {
        clock::FakeClock fake;
        auto device = std::make_shared<link::FakeDevice>();
        device->expect("TRAC? INT1\r", kWholeTrace);
        auto session = clocked(device, fake);
        LiveLoopConfig config = visaConfig(*session, fake);
        LiveLoop loop(std::move(config), oneChannel());
        loop.start();
        ASSERT_TRUE(waitFor([&] { return loop.framesDelivered() == 1; }));
        auto settings = oneChannel();
        settings.persistenceOn = true;
        loop.updateSettings(settings);
        EXPECT_FALSE(loop.takeFrame().has_value());
        loop.stop();
    }
    // Switched off while the cycle waits for the session: it reads nothing; the next one reads
    // the traces.
    {
        clock::FakeClock fake;
        auto device = std::make_shared<link::FakeDevice>();
        device->expect("TRAC? INT1\r", kWholeTrace);
        auto session = clocked(device, fake);
        LiveLoopConfig config = visaConfig(*session, fake);
        auto settings = oneChannel();
        settings.persistenceOn = true;
        ASSERT_TRUE(session->busy().tryAcquire());
        LiveLoop loop(std::move(config), settings);
        loop.start();
        ASSERT_TRUE(waitFor([&] { return fake.now() >= milliseconds(1000); }));
        settings.persistenceOn = false;
        loop.updateSettings(settings);
        session->busy().release();
        ASSERT_TRUE(waitFor([&] { return loop.framesDelivered() == 1; }));
        loop.stop();
        ASSERT_FALSE(device->writes().empty());
        EXPECT_EQ(device->writes().front(), "TRAC? INT1\r");
        const auto frame = loop.takeFrame();
        ASSERT_TRUE(frame.has_value());
        EXPECT_FALSE(frame->map);
        EXPECT_TRUE(frame->carried[0]);
    }
}

TEST(LiveLoopAccumulation, ASwitchOverUdpDrawsNothingReadInTheModeLeft) {
    // Each case: the mode at the start, and whether the switch comes while a frame waits for the UI
    // (the second cycle held meanwhile) or while the second cycle waits for its traces. The
    // instrument answers the first three traces requests and every map request; then it is silent.
    struct Case {
        const char* name;
        bool accumulationBefore;
        bool inFlight;
    };
    const std::string cumul = std::string(8, '\0') + std::string(kAccumulationBytes, '\x03');
    for (const Case& c :
         {Case{"off, a frame waiting", true, false}, Case{"off, a frame in flight", true, true},
          Case{"on, a frame waiting", false, false}, Case{"on, a frame in flight", false, true}}) {
        SCOPED_TRACE(c.name);
        clock::FakeClock fake;
        auto device = std::make_shared<link::FakeDevice>();
        auto own = clocked(device, fake);
        auto* session = own.get();
        session->setTimeout(500);
        LiveLoopConfig config;
        config.link = LiveLink::Udp;
        config.own = std::move(own);
        config.request = "/tracesScope";
        config.maxFailures = 1000000;
        config.giveUpAfter = std::chrono::hours(1);
        config.clock = &fake;
        LiveSettings before;
        before.accumulation = c.accumulationBefore;
        LiveSettings after = before;
        after.accumulation = !c.accumulationBefore;
        LiveLoop loop(std::move(config), before);
        std::atomic<std::size_t> requestsAtSwitch{0};
        std::atomic<bool> switched{false};
        auto switchMode = [&] {
            loop.updateSettings(after);
            requestsAtSwitch = device->writes().size();
            switched = true;
        };
        std::atomic<int> tracesAsked{0};
        session->beforeEachReply([&](const std::string& request) {
            if (request == "/cumul") device->queue(cumul);
            if (request != "/tracesScope") return;
            if (++tracesAsked <= 3) device->queue(kEmptyTraces);
            if (tracesAsked != 2) return;
            if (c.inFlight)
                switchMode();
            else
                waitFor([&] { return switched.load(); });
        });
        loop.start();
        if (!c.inFlight) {
            // The second cycle is held at its reply, so it began in the mode left.
            ASSERT_TRUE(waitFor([&] { return loop.framesDelivered() == 1 && tracesAsked == 2; }));
            switchMode();
            EXPECT_FALSE(loop.takeFrame().has_value()) << "the frame read in the mode left is drawn";
        }
        ASSERT_TRUE(waitFor([&] {
            return switched && loop.framesDelivered() >= 2 && device->writes().size() > requestsAtSwitch + 4;
        }));
        loop.stop();
        // The cycle under way at the switch brought nothing; the frame after it is of the new mode.
        EXPECT_EQ(loop.framesDelivered(), 2u);
        const auto frame = loop.takeFrame();
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(frame->accumulationCells.empty(), !after.accumulation);
        // No map is asked once the mode is off; once on, one with the traces the instrument answered.
        const auto writes = device->writes();
        const auto maps = std::count(writes.begin() + std::ptrdiff_t(requestsAtSwitch.load()), writes.end(),
                                     std::string("/cumul"));
        EXPECT_EQ(maps, after.accumulation ? 1 : 0);
    }
}

} // namespace live_loop_test
} // namespace vk::instrument::live
