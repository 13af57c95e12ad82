// Opening, probing, identifying and closing the instrument session on fake devices.
#include "instrument/firmware_check.h"
#include "instrument/instrument_session.h"
#include "instrument/model_band.h"
#include "instrument_fixture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace vk::instrument;
using vk::link::FakeDevice;
using vk::link::InterfaceType;
using Writes = std::vector<std::string>;

namespace {

const std::string kTcp = "TCPIP0::10.0.0.9::23::SOCKET";

class SessionTest : public vk::testing::InstrumentTest {
protected:
    std::shared_ptr<FakeDevice> add(const std::string& resource, InterfaceType type) {
        auto device = std::make_shared<FakeDevice>(type);
        rm_->add(resource, device);
        return device;
    }
    // An Ethernet instrument answering the identification request with idn.
    std::shared_ptr<FakeDevice> ethernetInstrument(const std::string& idn) {
        auto& g = instrumentGlobals();
        g.IdRessource = kInterfaceEthernet;
        g.ressource[kInterfaceEthernet] = kTcp;
        auto device = add(kTcp, InterfaceType::Tcpip);
        device->answer("\r*IDN?\r", idn);
        return device;
    }
    std::shared_ptr<FakeDevice> serialInstrument() {
        auto& g = instrumentGlobals();
        g.IdRessource = kInterfaceRs232;
        g.ressource[kInterfaceRs232] = "ASRL3";
        return add("ASRL3", InterfaceType::Serial);
    }
    static Writes eventsStartingWith(const FakeDevice& d, const std::string& prefix) {
        Writes out;
        for (const auto& e : d.events())
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    Writes lastCalls(std::size_t n) const {
        return Writes(calls_.end() - static_cast<std::ptrdiff_t>(std::min(n, calls_.size())), calls_.end());
    }
};

} // namespace

TEST_F(SessionTest, OpenDevFailureClosesShowsMessage20AndOpensTheDialog) {
    auto& g = instrumentGlobals();
    g.IdRessource = kInterfaceEthernet;
    g.ressource[kInterfaceEthernet] = kTcp; // nothing answers there
    EXPECT_EQ(OpenDev(), -1);
    EXPECT_EQ(lastCalls(3), (Writes{"AfficheCom 0", "PopupErreur 20", "GestionOptions 29"}));
    EXPECT_EQ(g.ouverture, 0);
    EXPECT_FALSE(g.session);
}

TEST_F(SessionTest, LoaderHandOverIsSilent) {
    ethernetInstrument("DRL2672,V1.12\n\r");
    flashResult_ = kLoaderHandOver;
    EXPECT_EQ(OpenDev(), -1);
    EXPECT_TRUE(called("Flash"));
    EXPECT_FALSE(called("PopupErreur 20"));
    EXPECT_FALSE(called("GestionOptions 29"));
    EXPECT_EQ(instrumentGlobals().ouverture, 0);
}

TEST_F(SessionTest, EthernetConnectionIdentifiesAndTheNextCallChecksTheLink) {
    auto device = ethernetInstrument("DRL2672,V1.12\n\r");
    auto& g = instrumentGlobals();
    ASSERT_EQ(OpenDev(), 0);
    EXPECT_EQ(g.ouverture, 1);
    EXPECT_EQ(g.interface, 6);
    EXPECT_EQ(g.SetUp.FamilyCode, 'M');
    EXPECT_EQ(g.SetUp.modelNumber, model::k9676);
    EXPECT_EQ(g.SetUp.identificationText, "DRL2672,V1.12");
    EXPECT_EQ(calls_.back(), "AfficheCom 1");
    EXPECT_EQ(device->writes(),
              (Writes{"\r*IDN?\r", "*CLS\r", "FORM:DATA INT;DINT ON\r", "TRAC:LIM 0,49999,1\r"}));
    EXPECT_EQ(eventsStartingWith(*device, "timeout"), (Writes{"timeout 500", "timeout 2000"}));
    EXPECT_EQ(g.session->attributes().termChar, 13);
    // Open: the next command only checks that the instrument still answers.
    EXPECT_EQ(OpenDev(), 0);
    EXPECT_EQ(device->writes().back(), "\r*IDN?\r");
    EXPECT_EQ(device->openCount(), 1);
}

TEST_F(SessionTest, TheLivenessCheckWaitsForTheSessionLock) {
    auto device = ethernetInstrument("DRL2672,V1.12\n\r");
    ASSERT_EQ(OpenDev(), 0);
    auto& lock = instrumentGlobals().session->busy();
    const auto writesBefore = device->writes().size();
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    std::thread liveLoop([&] {
        lock.acquire();
        holding = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock.release();
    });
    while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::atomic<int> result{1};
    std::thread command([&] { result = OpenDev(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(device->writes().size(), writesBefore); // still waiting
    release = true;
    liveLoop.join();
    command.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(device->writes().size(), writesBefore + 1);
    EXPECT_FALSE(DialCom::isSet());
}

TEST_F(SessionTest, ALinkThatNoLongerAnswersIsClosedWithTheTimeOutMessage) {
    auto& g = instrumentGlobals();
    g.IdRessource = kInterfaceEthernet;
    g.ressource[kInterfaceEthernet] = kTcp;
    auto device = add(kTcp, InterfaceType::Tcpip);
    device->expect("\r*IDN?\r", "DRL2672,V1.12\n\r"); // answers once only
    ASSERT_EQ(OpenDev(), 0);
    DialCom::set();
    EXPECT_EQ(OpenDev(), -1);
    EXPECT_TRUE(called("PopupErreur -1"));
    EXPECT_EQ(g.ouverture, 0);
    EXPECT_FALSE(g.session);
    EXPECT_FALSE(device->sessionOpen());
    EXPECT_FALSE(DialCom::isSet());
    EXPECT_EQ(g.SetUp.FamilyCode, 0);
}

TEST_F(SessionTest, CloseSendsTheInUseMarkerOffOnlyToItsModels) {
    struct Case {
        const char* idn;
        bool marker;
    };
    for (const auto& c : {Case{"KT0802,V1.0\n\r", true}, Case{"DRL1502 C,V1.0\n\r", true},
                          Case{"DRL2672,V1.12\n\r", false}, Case{"KORVAL,SCOPE,OX 12 34G\n", false}}) {
        SCOPED_TRACE(c.idn);
        calls_.clear();
        auto device = ethernetInstrument(c.idn);
        device->answer("\n*IDN?\n", c.idn).answer("DISP:TRAC:PERS:COLOR?\r", "");
        auto& g = instrumentGlobals();
        ASSERT_EQ(OpenDev(), 0);
        const auto sleepsBefore = fakeClock_.sleeps().size();
        EXPECT_EQ(dvKT5833_close(g.session), 0);
        const auto writes = device->writes();
        EXPECT_EQ(writes.back() == "\rZC:USED 0\r", c.marker);
        const auto sleeps = fakeClock_.sleeps();
        const std::vector<vk::clock::Duration> closing(
            sleeps.begin() + static_cast<std::ptrdiff_t>(sleepsBefore), sleeps.end());
        using ms = std::chrono::milliseconds;
        const std::vector<vk::clock::Duration> expected =
            c.marker ? std::vector<vk::clock::Duration>{ms(1500), ms(500)}
                     : std::vector<vk::clock::Duration>{ms(500)};
        EXPECT_EQ(closing, expected);
        EXPECT_FALSE(device->sessionOpen());
        EXPECT_FALSE(g.session);
        EXPECT_EQ(g.ouverture, 0);
        EXPECT_EQ(g.SetUp.FamilyCode, 0);
        // The Control panel goes first; over Ethernet the FTP server is stopped; the status bar last.
        const auto first = std::find(calls_.begin(), calls_.end(), "closeControlPanel");
        ASSERT_NE(first, calls_.end());
        EXPECT_NE(std::find(first, calls_.end(), "stopFtpServer"), calls_.end());
        EXPECT_EQ(calls_.back(), "AfficheCom 0");
    }
}

TEST_F(SessionTest, UnrecognisedReplyPausesFlushesAndFails) {
    auto device = ethernetInstrument("HELLO THERE\n\r");
    device->answer("\n*IDN?\n", "NOBODY,HERE\n");
    auto& g = instrumentGlobals();
    EXPECT_EQ(dvKT5833_init(kTcp, 1, g.session), -1);
    EXPECT_EQ(g.SetUp.FamilyCode, kFamilyUnknown);
    const auto sleeps = fakeClock_.sleeps();
    EXPECT_EQ(sleeps.back(), std::chrono::milliseconds(1000));
    EXPECT_EQ(device->events().back(), "flush input");
    EXPECT_EQ(device->writes(), (Writes{"\r*IDN?\r", "\n*IDN?\n"}));
}

TEST_F(SessionTest, SerialWithoutAnswerProbesTheOlderFamiliesAt19200WithLineFeeds) {
    auto device = serialInstrument();
    device->answer("\n*IDN?\n", "KORVAL,SCOPE,OX 12 34G,V1\n");
    auto& g = instrumentGlobals();
    ASSERT_EQ(OpenDev(), 0);
    EXPECT_EQ(g.SetUp.FamilyCode, 'G');
    EXPECT_EQ(g.Setup, 72);
    EXPECT_EQ(g.interface, 4);
    EXPECT_EQ(eventsStartingWith(*device, "baud"),
              (Writes{"baud 115200", "baud 57600", "baud 38400", "baud 19200", "baud 9600", "baud 19200"}));
    EXPECT_EQ(eventsStartingWith(*device, "termchar "),
              (Writes{"termchar 13", "termchar 13", "termchar 10"}));
    EXPECT_EQ(eventsStartingWith(*device, "flow"), Writes{"flow rts/cts"});
    Writes expected(5, "\r*IDN?\r");
    expected.push_back("\n*IDN?\n");
    expected.push_back("*CLS;:FORM:DATA INT;:FORM:DINT ON\n");
    EXPECT_EQ(device->writes(), expected);
}

TEST_F(SessionTest, SerialOlderProbeFallsBackTo9600) {
    auto device = serialInstrument();
    device->answer("*IDN?\n", "KORVAL,KT6333,9 8a\n");
    ASSERT_EQ(OpenDev(), 0);
    EXPECT_EQ(instrumentGlobals().SetUp.FamilyCode, 'a');
    const auto writes = device->writes();
    ASSERT_GE(writes.size(), 9u);
    EXPECT_EQ(Writes(writes.begin() + 5, writes.begin() + 9),
              (Writes{"\n*IDN?\n", "\n\n", "*IDN?\n", "*CLS;:FORM INT;:FORM:DINT OFF\n"}));
    EXPECT_EQ(eventsStartingWith(*device, "baud").back(), "baud 9600");
}

TEST_F(SessionTest, CurrentFamilyOnSerialAtTheFirstSpeed) {
    auto device = serialInstrument();
    device->answer("\r*IDN?\r", "DRL2672,V1.12\n\r");
    auto& g = instrumentGlobals();
    ASSERT_EQ(OpenDev(), 0);
    EXPECT_EQ(g.SetUp.FamilyCode, 'M');
    EXPECT_EQ(device->writes(), (Writes{"\r*IDN?\r", "SYST:COMM:SER:CONT:DTR 1\r", "\r\r\r", "*CLS\r",
                                        "FORM:DATA INT;DINT ON\r", "TRAC:LIM 0,49999,1\r"}));
    EXPECT_EQ(eventsStartingWith(*device, "baud"), Writes{"baud 115200"});
}

TEST_F(SessionTest, TheFramedProbeIdentifiesTheKT7833Family) {
    auto device = serialInstrument();
    device->expect("\r*IDN?\r", "")
        .expect("\r*IDN?\r", "")
        .expect("\r*IDN?\r", "")
        .expect("\r*IDN?\r", "")
        .expect("\r*IDN?\r", "")
        .expect("\n*IDN?\n", "", vk::link::kErrorIo)
        .expect(std::string("\x02"
                            "00010000001"
                            "\x03",
                            13),
                "\x06\x05")
        .expect(std::string("\x02"
                            "000500000005"
                            "\x03",
                            14),
                "\x06\x02"
                "00050004"
                "0005\x05");
    auto& g = instrumentGlobals();
    ASSERT_EQ(OpenDev(), 0);
    EXPECT_TRUE(device->scriptDone());
    EXPECT_EQ(g.SetUp.FamilyCode, kFamilyKT7833);
    EXPECT_TRUE(device->unexpected().empty()); // no identification, no default set-up
    EXPECT_EQ(eventsStartingWith(*device, "flow").back(), "flow xon/xoff");
    EXPECT_EQ(eventsStartingWith(*device, "termchar ").back(), "termchar 5");
    EXPECT_EQ(calls_.back(), "AfficheCom 1");
}

TEST_F(SessionTest, TheFramedProbeFailsWithoutAnAck) {
    for (const std::string& reply : {std::string("\x15\x05"), std::string()}) {
        auto device = serialInstrument();
        for (int i = 0; i < 5; ++i)
            device->expect("\r*IDN?\r", "");
        device->expect("\n*IDN?\n", "", vk::link::kErrorIo);
        device->expect(std::string("\x02"
                                   "00010000001"
                                   "\x03",
                                   13),
                       reply);
        auto& g = instrumentGlobals();
        const int result = dvKT5833_init("ASRL3", 1, g.session);
        if (reply.empty()) {
            EXPECT_EQ(result, vk::link::kErrorTimeout); // the failed read cleans up
            EXPECT_FALSE(g.session);
        } else {
            EXPECT_EQ(result, -1);
        }
        EXPECT_NE(g.SetUp.FamilyCode, kFamilyKT7833);
        g.session.reset();
    }
}

TEST_F(SessionTest, UsbBridgesOnlyTheSecondAnswersWithALeadingZeroByte) {
    auto& g = instrumentGlobals();
    g.IdRessource = kInterfaceUsb;
    rm_->setSerialPorts({{"/dev/ttyS0", std::nullopt, std::nullopt, ""},
                         {"/dev/ttyUSB0", 0x10C4, 0xEA60, "0001"},
                         {"/dev/ttyUSB1", 0x10C4, 0xEA60, "0002"},
                         {"/dev/ttyUSB2", 0x10C4, 0xEA60, "0003"}});
    rm_->addFailure("ASRL100", vk::link::kErrorIo); // a bridge that cannot be opened is skipped
    auto silent = add("ASRL101", InterfaceType::Serial);
    auto answering = add("ASRL102", InterfaceType::Serial);
    answering->expect("\r*IDN?\r", "").expect("\r*IDN?\r", std::string("\0KT4302,V1.0\n\r", 14));
    ASSERT_EQ(OpenDev(), 0);
    EXPECT_EQ(g.ressource[kInterfaceUsb], "ASRL102");
    EXPECT_EQ(g.session->resourceName(), "ASRL102");
    EXPECT_EQ(silent->openCount(), 1);
    EXPECT_FALSE(silent->sessionOpen());
    EXPECT_EQ(eventsStartingWith(*silent, "baud"),
              (Writes{"baud 921600", "baud 460800", "baud 115200", "baud 57600"}));
    EXPECT_EQ(eventsStartingWith(*answering, "baud"), (Writes{"baud 921600", "baud 460800"}));
    EXPECT_EQ(g.SetUp.FamilyCode, 'M');
    EXPECT_EQ(g.SetUp.identificationText, " KT4302,V1.0");
    EXPECT_EQ(rm_->openAttempts(), (Writes{"ASRL100", "ASRL101", "ASRL102"}));
}

TEST_F(SessionTest, UsbRawDeviceThatDoesNotAnswerIsSkippedForTheSerialPorts) {
    auto& g = instrumentGlobals();
    g.IdRessource = kInterfaceUsb;
    const std::string raw = "USB0::0x6A3C::0x0001::SN7::RAW";
    rm_->setUsbRaw({raw});
    rm_->setSerialPorts(
        {{"/dev/ttyS0", std::nullopt, std::nullopt, ""}, {"/dev/ttyS1", std::nullopt, std::nullopt, ""}});
    auto rawDevice = add(raw, InterfaceType::Usb);
    rawDevice->answer("\r*IDN?\r", "KT2102,V1.0\n\r"); // not "DRL": skipped
    add("ASRL1::INSTR", InterfaceType::Serial);
    auto port = add("ASRL2::INSTR", InterfaceType::Serial);
    port->answer("\r*IDN?\r", "KT2102,V1.0\n\r");
    ASSERT_EQ(OpenDev(), 0);
    EXPECT_FALSE(rawDevice->sessionOpen());
    EXPECT_EQ(g.ressource[kInterfaceUsb], "ASRL2::INSTR");
    EXPECT_EQ(g.SetUp.modelNumber, 2102);
    EXPECT_TRUE(eventsStartingWith(*port, "baud").empty()); // probed at its current speed
}

TEST_F(SessionTest, UsbRawDeviceAnsweringDrlIsTaken) {
    auto& g = instrumentGlobals();
    g.IdRessource = kInterfaceUsb;
    const std::string raw = "USB0::0x6A3C::0x0001::SN7::RAW";
    rm_->setUsbRaw({raw});
    add(raw, InterfaceType::Usb)->answer("\r*IDN?\r", "DRL2672,V1.12\n\r");
    ASSERT_EQ(OpenDev(), 0);
    EXPECT_EQ(g.ressource[kInterfaceUsb], raw);
    EXPECT_EQ(g.SetUp.identificationText, "DRL2672,V1.12");
}

TEST_F(SessionTest, UsbSearchWithNothingToFindFails) {
    instrumentGlobals().IdRessource = kInterfaceUsb;
    EXPECT_EQ(OpenDev(), -1);
    EXPECT_TRUE(called("PopupErreur 20"));
}
