// Connecting to the instrument simulator: over a socat pty pair (the speed search; the
// simulator hears only at its own speed) and over loopback TCP.
#include "instrument/instrument_session.h"
#include "instrument/model_band.h"
#include "instrument_fixture.h"
#include "platform/link/serial_ports.h"
#include "sim/instrument_harness.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

using namespace vk::instrument;
using Lines = std::vector<std::string>;

namespace {

// The simulator's log without the bytes it dropped at a wrong speed, and those dropped.
Lines heard(const vk::testing::InstrumentSim& sim, bool dropped = false, std::size_t atLeast = 0) {
    Lines out;
    for (const auto& line : sim.heardAtLeast(atLeast))
        if ((line.find(" DROP ") != std::string::npos) == dropped) out.push_back(line);
    return out;
}

class SerialSimTest : public vk::testing::InstrumentTest {
protected:
    void SetUp() override {
        if (!vk::testing::SocatPair::available()) GTEST_SKIP() << "socat is not installed";
        pair_ = std::make_unique<vk::testing::SocatPair>();
        ASSERT_TRUE(pair_->ok());
        port_ = std::make_unique<vk::link::ScopedSerialPortOverride>(960, pair_->programEnd());
        rm_->setPassThrough(true);
        auto& g = instrumentGlobals();
        g.IdRessource = kInterfaceRs232;
        g.ressource[kInterfaceRs232] = "ASRL960";
    }
    std::unique_ptr<vk::testing::InstrumentSim> startSim(std::vector<std::string> options) {
        options.insert(options.begin(), {"--serial", pair_->peerEnd(), "--peer", pair_->programEnd()});
        auto sim = std::make_unique<vk::testing::InstrumentSim>(options);
        EXPECT_TRUE(sim->ready()) << sim->errors();
        return sim;
    }
    termios programEndSettings() const {
        termios t{};
        const int fd = ::open(pair_->programEnd().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        ::tcgetattr(fd, &t);
        ::close(fd);
        return t;
    }

    // The simulator's timing is real: the instrument needs the fixed waits.
    vk::clock::SystemClock realClock_;
    vk::clock::ScopedClock useRealClock_{realClock_};
    std::unique_ptr<vk::testing::SocatPair> pair_;
    std::unique_ptr<vk::link::ScopedSerialPortOverride> port_;
};

} // namespace

TEST_F(SerialSimTest, InstrumentAt38400AnswersOnTheThirdTryAndIsSwitchedTo115200) {
    auto sim = startSim({"--baud", "38400", "--idn", "DRL2672,V1.12,SIM"});
    ASSERT_EQ(OpenDev(), 0) << sim->errors();
    auto& g = instrumentGlobals();
    EXPECT_EQ(g.SetUp.FamilyCode, 'M');
    EXPECT_EQ(g.SetUp.modelNumber, model::k9676);
    EXPECT_EQ(g.SetUp.identificationText, "DRL2672,V1.12,SIM");
    const Lines dropped = heard(*sim, true);
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0], "115200 DROP \\r*IDN?\\r");
    EXPECT_EQ(dropped[1], "57600 DROP \\r*IDN?\\r");
    EXPECT_EQ(heard(*sim, false, 9), (Lines{"38400 *IDN?", "38400 SYST:COMM:SER:BAUD 115200", "115200 *CLS",
                                            "115200 SYST:COMM:SER:CONT:DTR 1", "115200 *CLS",
                                            "115200 FORM:DATA INT;DINT ON", "115200 TRAC:LIM 0,49999,1"}));
    const termios t = programEndSettings();
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B115200));
    EXPECT_NE(t.c_cflag & CRTSCTS, 0u);
    // The session goes on at 115200: the link check is answered.
    EXPECT_EQ(OpenDev(), 0);
    EXPECT_EQ(heard(*sim, false, 10).back(), "115200 *IDN?");
}

TEST_F(SerialSimTest, AReplyWithoutTheCurrentPatternsGoesToTheOlderProbeAtThatSpeed) {
    auto sim = startSim(
        {"--family", "older", "--line-end", "any", "--baud", "115200", "--idn", "KORVAL,SCOPE,OX 12 34G,V1"});
    ASSERT_EQ(OpenDev(), 0) << sim->errors();
    auto& g = instrumentGlobals();
    EXPECT_EQ(g.SetUp.FamilyCode, 'G');
    EXPECT_EQ(g.Setup, 72);
    EXPECT_TRUE(heard(*sim, true).empty());
    EXPECT_EQ(heard(*sim, false, 3),
              (Lines{"115200 *IDN?", "115200 *IDN?", "115200 *CLS;:FORM:DATA INT;:FORM:DINT ON"}));
}

namespace {

class TcpSimTest : public vk::testing::InstrumentTest {
protected:
    // A simulator answering idn (and the given options) as the Ethernet resource.
    std::unique_ptr<vk::testing::InstrumentSim> connect(const std::string& idn, const Lines& options = {}) {
        Lines all{"--tcp", "--idn", idn};
        all.insert(all.end(), options.begin(), options.end());
        auto sim = std::make_unique<vk::testing::InstrumentSim>(all);
        EXPECT_TRUE(sim->ready()) << sim->errors();
        rm_->setPassThrough(true);
        auto& g = instrumentGlobals();
        g.IdRessource = kInterfaceEthernet;
        g.ressource[kInterfaceEthernet] = "TCPIP0::127.0.0.1::" + std::to_string(sim->port()) + "::SOCKET";
        return sim;
    }
};

} // namespace

TEST_F(TcpSimTest, ConnectsChecksAndClosesOverLoopback) {
    auto sim = connect("DRL2672,V1.12,SIM");
    ASSERT_EQ(OpenDev(), 0) << sim->errors();
    auto& g = instrumentGlobals();
    EXPECT_EQ(g.SetUp.FamilyCode, 'M');
    EXPECT_EQ(g.interface, 6);
    EXPECT_EQ(calls_.back(), "AfficheCom 1");
    EXPECT_EQ(OpenDev(), 0);
    EXPECT_EQ(dvKT5833_close(g.session), 0);
    EXPECT_TRUE(called("stopFtpServer"));
    EXPECT_EQ(sim->heardAtLeast(5),
              (Lines{"0 *IDN?", "0 *CLS", "0 FORM:DATA INT;DINT ON", "0 TRAC:LIM 0,49999,1", "0 *IDN?"}));
}

TEST_F(TcpSimTest, AMiddleGenerationInstrumentGivesItsPalette) {
    auto sim = connect("DRL2972,V3.10,SIM");
    ASSERT_EQ(OpenDev(), 0) << sim->errors();
    ASSERT_TRUE(palette_);
    EXPECT_EQ((*palette_)[1], 0x01FE03u);
    EXPECT_EQ((*palette_)[16], 0x000099u);
    EXPECT_EQ(instrumentGlobals().tables.Bdt[13], "25 µs");
}

TEST_F(TcpSimTest, ABandSevenInstrumentReportsItsRecordLength) {
    auto sim = connect("2581683 ,V4.20,SIM");
    ASSERT_EQ(OpenDev(), 0) << sim->errors();
    auto& st = instrumentGlobals().SetUp;
    EXPECT_EQ(st.recordLength, 50000);
    EXPECT_EQ(st.upperLine, 1);
    EXPECT_EQ(st.storageChoiceAvailable, 1);
    EXPECT_EQ(sim->heardAtLeast(8),
              (Lines{"0 *IDN?", "0 *CLS", "0 FORM:DATA INT;DINT ON", "0 TRIG:RUN:STAT?", "0 FORM HEX",
                     "0 ZC:CAL:CONFIG?", "0 FORM INT", "0 TRAC:LIM 0,49999,1"}));
}

// A reply longer than the read count is not an answer, on TCP as on a serial port: the
// identification fails with message 20, and so does the link check.
TEST_F(TcpSimTest, AReplyLongerThanTheReadCountIsAFailure) {
    const std::string tooLong = "DRL2672,V1.12," + std::string(4100, 'x');
    {
        auto sim = connect(tooLong);
        EXPECT_EQ(OpenDev(), -1) << sim->errors();
        EXPECT_TRUE(called("PopupErreur 20"));
        EXPECT_EQ(instrumentGlobals().ouverture, 0);
        EXPECT_FALSE(instrumentGlobals().session);
    }
    calls_.clear();
    auto sim = connect("DRL2672,V1.12,SIM", {"--idn-later", tooLong});
    ASSERT_EQ(OpenDev(), 0) << sim->errors();
    EXPECT_EQ(OpenDev(), -1);
    EXPECT_TRUE(called("PopupErreur -1"));
    EXPECT_EQ(instrumentGlobals().ouverture, 0);
}

namespace {
// The simulator's timing is real: a late reply must really come after the read's time-out.
class LateSimTest : public TcpSimTest {
protected:
    vk::clock::SystemClock realClock_;
    vk::clock::ScopedClock useRealClock_{realClock_};
};
} // namespace

// A run-state reply that comes after its time-out is not read as the calibration reply: the record
// length is the instrument's, and the run state, never read, is left as it is.
TEST_F(LateSimTest, ALateRunStateReplyIsNotTakenForTheNextAnswer) {
    auto sim = connect("2581683 ,V4.20,SIM", {"--run-state", "1", "--late", "TRIG:RUN:STAT?=2.3"});
    ASSERT_EQ(OpenDev(), 0) << sim->errors();
    EXPECT_EQ(instrumentGlobals().SetUp.recordLength, 50000);
    EXPECT_EQ(sim->heardAtLeast(8),
              (Lines{"0 *IDN?", "0 *CLS", "0 FORM:DATA INT;DINT ON", "0 TRIG:RUN:STAT?", "0 FORM HEX",
                     "0 ZC:CAL:CONFIG?", "0 FORM INT", "0 TRAC:LIM 0,49999,1"}));
}

// A clock reply that comes late is dropped before the next query: the link check and the mode
// query that follow read their own answers.
TEST_F(LateSimTest, ALateClockReplyIsDroppedBeforeTheNextQuery) {
    auto sim = connect("2587619,V1.00,SIM", {"--late", "SYST:TIME?=2.2"});
    ASSERT_EQ(OpenDev(), 0) << sim->errors();
    EXPECT_FALSE(called("confirmClockSync"));
    std::this_thread::sleep_for(std::chrono::milliseconds(600)); // the late reply is in by now
    ASSERT_EQ(OpenDev(), 0);
    auto& session = *instrumentGlobals().session;
    session.write("\rDEV:MOD?\r");
    std::string mode;
    session.read(mode, 20);
    EXPECT_EQ(mode.substr(0, 4), "SCOP");
}

// A serial device is held by one session at a time: a second program (or a second session) cannot
// talk to the same instrument, and gets message 20.
TEST_F(SerialSimTest, ASecondSessionOnTheSamePortIsRefused) {
    auto sim = startSim({"--idn", "DRL2672,V1.12,SIM"});
    std::unique_ptr<vk::link::Session> other;
    ASSERT_EQ(vk::link::openResource("ASRL960", other), vk::link::kSuccess);
    EXPECT_EQ(OpenDev(), -1);
    EXPECT_TRUE(called("PopupErreur 20"));
    EXPECT_TRUE(heard(*sim).empty()) << "nothing reached the instrument";
    other->close();
    calls_.clear();
    ASSERT_EQ(OpenDev(), 0) << sim->errors();
    std::unique_ptr<vk::link::Session> third;
    EXPECT_EQ(vk::link::openResource("ASRL960", third), vk::link::kErrorResourceBusy);
    EXPECT_FALSE(third);
}

// A resource number outside the mapping rule is refused at once: no port is opened or written.
TEST_F(SerialSimTest, AnUnmappedPortNumberIsRefusedAtOnce) {
    auto sim = startSim({"--idn", "DRL2672,V1.12,SIM"});
    vk::link::ScopedSerialPortOverride com1(1, pair_->programEnd());
    auto& g = instrumentGlobals();
    for (const char* name : {"ASRL9999", "ASRL0", "ASRL300", "ASRL123456"}) {
        SCOPED_TRACE(name);
        calls_.clear();
        g.ressource[kInterfaceRs232] = name;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(OpenDev(), -1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
        EXPECT_TRUE(called("PopupErreur 20"));
    }
    EXPECT_TRUE(heard(*sim).empty());
}
