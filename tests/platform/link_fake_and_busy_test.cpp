// The scripted fake session and the busy lock.
#include "platform/link/busy_lock.h"
#include "platform/link/fake_session.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace vk::link;

TEST(FakeSession, ScriptAnswersAndLogsEveryByte) {
    auto device = std::make_shared<FakeDevice>();
    device->expect("\r*IDN?\r", "DRL2672,V1.12\n\r").answer("DEV:MOD?\r", "SCOP\n\r");
    auto session = makeFakeSession(device, "TCPIP0::1.2.3.4::23::SOCKET");
    std::string text;
    EXPECT_EQ(session->read(text, 50), kErrorTimeout); // nothing asked yet
    EXPECT_EQ(session->write("\r*IDN?\r"), kSuccess);
    // The script counts as done although "DEV:MOD?" has not been asked yet: only expect() steps
    // are used up, while answer() rules stand outside the count.
    EXPECT_TRUE(device->scriptDone());
    EXPECT_EQ(session->read(text, 50), kSuccess);
    EXPECT_EQ(text, "DRL2672,V1.12\n\r");
    // Two rounds show that an answer() rule replies each time it is asked. The second round starts
    // clean because the two reads of the first take all six bytes of the reply, three and three.
    for (int i = 0; i < 2; ++i) {
        session->write("DEV:MOD?\r");
        EXPECT_EQ(session->read(text, 3), kSuccessMaxCount);
        EXPECT_EQ(text, "SCO");
        EXPECT_EQ(session->read(text, 50), kSuccess);
        EXPECT_EQ(text, "P\n\r");
    }
    session->write("*CLS\r");
    // "*CLS\r" matches neither the expected step nor the answer rule, so it is listed here, yet it
    // still takes its place in writes() below.
    EXPECT_EQ(device->unexpected(), std::vector<std::string>{"*CLS\r"});
    EXPECT_EQ(device->writes(),
              (std::vector<std::string>{"\r*IDN?\r", "DEV:MOD?\r", "DEV:MOD?\r", "*CLS\r"}));
    session->setTimeout(500);
    session->flush(kFlushAllInput);
    session->close();
    const auto events = device->events();
    EXPECT_EQ(events.front(), "open TCPIP0::1.2.3.4::23::SOCKET");
    EXPECT_NE(std::find(events.begin(), events.end(), "timeout 500"), events.end());
    EXPECT_EQ(events.back(), "close");
    EXPECT_FALSE(device->sessionOpen());
}

TEST(FakeSession, SerialRepliesEndOnlyOnTheTerminationCharacter) {
    auto device = std::make_shared<FakeDevice>(InterfaceType::Serial);
    auto session = makeFakeSession(device, "ASRL1");
    session->setTermChar(13);
    device->queue("NO END");
    std::string text;
    // A queued message has no end of its own on a serial line: six bytes without byte 13 and short
    // of the count of 50 time out, but are still handed over and leave the queue.
    EXPECT_EQ(session->read(text, 50), kErrorTimeout);
    EXPECT_EQ(text, "NO END");
    device->queue("AB\rCD\r");
    EXPECT_EQ(session->read(text, 50), kSuccess);
    EXPECT_EQ(text, "AB\r");
    // LastBit mode: a byte with bit 7 set ends the read.
    session->setSerialEndIn(SerialEndIn::LastBit);
    // The explicit length keeps all four bytes. 0xB5 is 1011 0101 in binary, so bit 7 is set and
    // the read ends there; the carriage return of the leftover "CD\r" no longer ends it, and "Z"
    // stays queued.
    device->queue(std::string("XY\xB5Z", 4));
    EXPECT_EQ(session->read(text, 50), kSuccess);
    EXPECT_EQ(text, "CD\rXY\xB5");
}

TEST(FakeSession, FailingWritesAndReadsReturnTheirStatus) {
    auto device = std::make_shared<FakeDevice>(InterfaceType::Serial);
    // The write failure belongs to the scripted step, the read failure is armed separately, so
    // each call reports its own status.
    device->expect("\n*IDN?\n", "", kErrorIo).failNextRead(kErrorIo);
    auto session = makeFakeSession(device);
    // Starts at a value no write here could give, so a failing write that left the count alone
    // would be noticed.
    std::size_t written = 99;
    EXPECT_EQ(session->write(std::string_view("\n*IDN?\n"), &written), kErrorIo);
    EXPECT_EQ(written, 0u);
    std::string text;
    EXPECT_EQ(session->read(text, 50), kErrorIo);
}

TEST(FakeSession, DrainTakesWhatIsStillQueuedThenFlushes) {
    auto device = std::make_shared<FakeDevice>(InterfaceType::Tcpip);
    auto session = makeFakeSession(device);
    device->queue("0123456789").queue("abcdef").queue("XYZ");
    std::string part;
    ASSERT_EQ(session->read(part, 4), kSuccessMaxCount);
    EXPECT_EQ(part, "0123");
    // The six bytes left of the first message and the two later messages: the fake line is quiet
    // at once after them, so the drain costs no time.
    EXPECT_EQ(session->drainAndFlush(), 15u);
    const auto events = device->events();
    ASSERT_GE(events.size(), 2u);
    // The flush is logged before the drain's total, so the total is the last event.
    EXPECT_EQ(events[events.size() - 2], "flush input");
    EXPECT_EQ(events.back(), "drain 15");
    EXPECT_EQ(session->read(part, 10), kErrorTimeout);
    EXPECT_EQ(session->attributes().timeoutMs, 2000); // no attribute touched

    // The byte cap ends a drain that would go on; the flush still drops the rest.
    device->queue("11111111").queue("22222222").queue("33333333");
    DrainLimits limits;
    limits.maxBytes = 10;
    // The cap falls inside the second message: 8 bytes of the first and 2 of the second make 10.
    // The other 14 of the 24 are dropped by the flush, which is why the next read times out.
    EXPECT_EQ(session->drainAndFlush(limits), 10u);
    EXPECT_EQ(session->read(part, 10), kErrorTimeout);
}

TEST(FakeResourceManager, OpensRegisteredDevicesAndRecordsAttempts) {
    FakeResourceManager rm;
    auto device = std::make_shared<FakeDevice>();
    rm.add("ASRL3", device);
    rm.addFailure("ASRL4", kErrorIo);
    std::unique_ptr<Session> s;
    // A registered failure gives its own status, while a name never added gives "not found". Both
    // still count as attempts, in the order they were made.
    EXPECT_EQ(rm.open("ASRL4", s), kErrorIo);
    EXPECT_EQ(rm.open("ASRL5", s), kErrorResourceNotFound);
    EXPECT_EQ(rm.open("ASRL3", s), kSuccess);
    EXPECT_EQ(s->resourceName(), "ASRL3");
    EXPECT_EQ(rm.openAttempts(), (std::vector<std::string>{"ASRL4", "ASRL5", "ASRL3"}));
    EXPECT_EQ(device->openCount(), 1);
}

TEST(BusyLock, KeepsTheBusyFlagRules) {
    BusyLock lock;
    EXPECT_FALSE(lock.isSet());
    lock.acquire();
    // The lock does not count its holds: the single release further down must free it after these
    // two acquires, or the other thread would wait forever and join() with it.
    lock.acquire(); // setting it again from the holder changes nothing
    EXPECT_TRUE(lock.isSet());
    std::atomic<bool> otherHeld{false};
    std::thread other([&] {
        lock.release(); // not the holder: no effect
        EXPECT_TRUE(lock.isSet());
        EXPECT_FALSE(lock.tryAcquire());
        lock.acquire(); // waits for the holder
        otherHeld = true;
        lock.release();
    });
    // Gives the other thread time to get past acquire() if it wrongly did not wait. A thread that
    // starts late cannot fail the check, since the flag then simply stays false.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(otherHeld.load());
    lock.release();
    other.join();
    EXPECT_TRUE(otherHeld.load());
    EXPECT_FALSE(lock.isSet());
}

TEST(BusyLock, GuardReleasesOnlyWhatItTook) {
    BusyLock lock;
    lock.acquire();
    { BusyGuard inner(lock); }
    EXPECT_TRUE(lock.heldByThisThread()); // the outer hold survives the inner guard
    lock.release();
    {
        BusyGuard guard(lock);
        EXPECT_TRUE(lock.isSet());
    }
    EXPECT_FALSE(lock.isSet());
}

TEST(SessionLock, EachSessionOwnsItsBusyLock) {
    auto device = std::make_shared<FakeDevice>();
    // Both sessions share one device, so a lock kept with the device would show as set on b as
    // well.
    auto a = makeFakeSession(device);
    auto b = makeFakeSession(device);
    a->busy().acquire();
    EXPECT_TRUE(a->busy().isSet());
    EXPECT_FALSE(b->busy().isSet());
    a->busy().release();
}
