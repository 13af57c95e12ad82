// Resource names, the serial port rule, usbtmc discovery through sysfs, and GPIB without its library.
#include "platform/link/gpib_session.h"
#include "platform/link/resource_manager.h"
#include "platform/link/resource_name.h"
#include "platform/link/serial_ports.h"
#include "platform/link/usbtmc_session.h"
#include "sim/instrument_harness.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

using namespace vk::link;
using Kind = ResourceName::Kind;
namespace fs = std::filesystem;

TEST(ResourceName, ParsesEveryFormTheProgramUses) {
    struct Case {
        const char* text;
        Kind kind;
        int number;
        // Holds the serial device path, the host or the USB serial number, depending on the kind.
        // The USB ids have no column: they are fixed in the switch, so a USB row with other ids
        // needs columns of its own.
        const char* hostOrPath;
        int port;
    };
    const Case cases[] = {
        {"ASRL5", Kind::Serial, 5, "", 0},
        {"asrl12::INSTR", Kind::Serial, 12, "", 0},
        {"ASRL/dev/ttyAMA0::INSTR", Kind::Serial, 0, "/dev/ttyAMA0", 0},
        {"TCPIP0::192.168.0.10::23::SOCKET", Kind::Tcp, 0, "192.168.0.10", 23},
        {"TCPIP::scope.local::5025::SOCKET", Kind::Tcp, 0, "scope.local", 5025},
        {"UDP0::10.0.0.2::50010::SOCKET", Kind::Udp, 0, "10.0.0.2", 50010},
        {"GPIB::1", Kind::Gpib, 1, "", 0},
        {"GPIB0::7::INSTR", Kind::Gpib, 7, "", 0},
        {"USB0::0x6A3C::0x0102::SN0042::RAW", Kind::Usb, 0, "SN0042", 0},
    };
    for (const auto& c : cases) {
        const auto r = parseResourceName(c.text);
        // Must stop the test here, as everything below reads through r.
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->kind, c.kind) << c.text;
        switch (c.kind) {
        case Kind::Serial:
            EXPECT_EQ(r->portNumber, c.number) << c.text;
            EXPECT_EQ(r->devicePath, c.hostOrPath) << c.text;
            break;
        case Kind::Tcp:
        case Kind::Udp:
            EXPECT_EQ(r->host, c.hostOrPath) << c.text;
            EXPECT_EQ(r->port, c.port) << c.text;
            break;
        case Kind::Gpib:
            EXPECT_EQ(r->primaryAddress, c.number) << c.text;
            break;
        case Kind::Usb:
            EXPECT_EQ(r->vendorId, 0x6A3C);
            EXPECT_EQ(r->productId, 0x0102);
            EXPECT_EQ(r->serialNumber, c.hostOrPath);
            break;
        }
    }
    // A second number after the primary address is the secondary one; the table has no column for
    // it.
    EXPECT_EQ(parseResourceName("GPIB::3::5::INSTR")->secondaryAddress, 5);
}

TEST(ResourceName, RefusesMalformedNames) {
    // Besides missing parts, these cover values out of range (serial port 0, TCP ports 0 and
    // 70000, GPIB address 31) and device paths that lie outside /dev/ or climb out of it with
    // "..".
    for (const char* bad : {"", "USB", "ASRL", "ASRL0", "ASRLx", "ASRL5::SOCKET", "ASRL/etc/passwd::INSTR",
                            "ASRL/dev/../etc/passwd::INSTR", "TCPIP0::192.168.0.10",
                            "TCPIP0::1.2.3.4::0::SOCKET", "TCPIP0::1.2.3.4::70000::SOCKET",
                            "TCPIP0::::23::SOCKET", "GPIB::31", "GPIB::", "USB0::0x6A3C::RAW", "COM5"})
        EXPECT_FALSE(parseResourceName(bad)) << bad;
}

TEST(SerialPorts, OneRuleFromNumberToDeviceAndBack) {
    // Numbers from 1 map to ttyS one lower, so 5 gives ttyS4; from 100 to ttyUSB and from 200 to
    // ttyACM by the difference, so 103 gives ttyUSB3.
    EXPECT_EQ(serialDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(serialDevicePath(5), "/dev/ttyS4");
    EXPECT_EQ(serialDevicePath(100), "/dev/ttyUSB0");
    EXPECT_EQ(serialDevicePath(103), "/dev/ttyUSB3");
    EXPECT_EQ(serialDevicePath(200), "/dev/ttyACM0");
    EXPECT_FALSE(serialDevicePath(300));
    EXPECT_EQ(serialPortNumber("/dev/ttyS4"), 5);
    EXPECT_EQ(serialPortNumber("/dev/ttyUSB3"), 103);
    EXPECT_EQ(serialPortNumber("/dev/ttyACM1"), 201);
    // Adding 100 would give 200, which already means ttyACM0, so such a device has no number.
    EXPECT_FALSE(serialPortNumber("/dev/ttyUSB100"));
    // With the leading zero accepted this would become 101, and 101 leads back to ttyUSB1, another
    // path.
    EXPECT_FALSE(serialPortNumber("/dev/ttyUSB01"));
    EXPECT_EQ(serialResourceName("/dev/ttyUSB0"), "ASRL100");
    // A device outside the three families is named by its path instead of a number.
    EXPECT_EQ(serialResourceName("/dev/ttyAMA0"), "ASRL/dev/ttyAMA0::INSTR");
}

TEST(SerialPorts, OverridesComeFirstFromTheProgramThenTheEnvironment) {
    // A character device outside /dev/ (here through a link, as socat makes them) is taken; an
    // entry that names something else is refused aloud, and its number opens no other port.
    const fs::path folder = fs::temp_directory_path() / ("vk-asrl-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // /dev/null serves as a character device that is there on any Linux system; the plain file
    // below is the entry to be refused.
    fs::create_symlink("/dev/null", folder / "ttyV0");
    std::ofstream(folder / "plain") << "x";
    ::setenv("VKDORAN_ASRL_PORTS",
             ("5=/dev/pts/77;6=" + (folder / "plain").string() + ";7=" + (folder / "ttyV0").string() +
              ";8=relative/tty;x=/dev/pts/1")
                 .c_str(),
             1);
    ::testing::internal::CaptureStderr();
    // The path comes back as the entry gives it, not resolved to the link's target.
    EXPECT_EQ(serialDevicePath(7), folder / "ttyV0");
    EXPECT_FALSE(serialDevicePath(6));
    EXPECT_FALSE(serialDevicePath(8));
    serialDevicePath(6); // said once per entry
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("VKDORAN_ASRL_PORTS: 6=" + (folder / "plain").string()), std::string::npos) << said;
    EXPECT_NE(said.find("VKDORAN_ASRL_PORTS: 8=relative/tty"), std::string::npos) << said;
    EXPECT_NE(said.find("VKDORAN_ASRL_PORTS: x=/dev/pts/1"), std::string::npos) << said;
    // Searches on from just past the first "6=": finding no second one shows that the repeated
    // lookup of port 6 stayed silent.
    EXPECT_EQ(said.find("6=", said.find("6=") + 1), std::string::npos) << said;
    fs::remove_all(folder);
    EXPECT_EQ(serialDevicePath(5), "/dev/pts/77");
    // The way back from device to number sees the overrides too, so this path gets the short form
    // rather than the one with the path in it.
    EXPECT_EQ(serialResourceName("/dev/pts/77"), "ASRL5");
    {
        // An override set by the program wins over the environment's entry for the same number,
        // and only while this object lives: after the block port 5 is /dev/pts/77 again.
        ScopedSerialPortOverride o(5, "/dev/pts/88");
        EXPECT_EQ(serialDevicePath(5), "/dev/pts/88");
    }
    EXPECT_EQ(serialDevicePath(5), "/dev/pts/77");
    ::unsetenv("VKDORAN_ASRL_PORTS");
    // The built-in rule is back as soon as the variable is gone, so its value must not be kept
    // from the first lookup.
    EXPECT_EQ(serialDevicePath(5), "/dev/ttyS4");
}

TEST(SerialPorts, AMissingDeviceIsNotFound) {
    ScopedSerialPortOverride o(951, "/dev/vkdoran-no-such-port");
    std::unique_ptr<Session> session;
    // 951 has a device path through the override, but nothing exists there; 9999 has no path at
    // all. Both give the same status, while a name that cannot be parsed gives a different one.
    EXPECT_EQ(openResource("ASRL951", session), kErrorResourceNotFound);
    EXPECT_EQ(openResource("ASRL9999", session), kErrorResourceNotFound);
    EXPECT_EQ(openResource("NOT A RESOURCE", session), kErrorInvalidResource);
    EXPECT_FALSE(session);
}

TEST(Usbtmc, DevicesAreFoundThroughSysfs) {
    vk::testing::TempFolder root;
    namespace fs = std::filesystem;
    const fs::path usbDevice = root.path() / "devices/usb1/1-2";
    auto writeLine = [](const fs::path& f, const std::string& s) { std::ofstream(f) << s << "\n"; };
    // usbtmc1 is made first on purpose: the list is expected in order of node name, not of
    // creation.
    for (const auto& [name, vendor, product, serial] :
         {std::tuple{"usbtmc1", "6a3c", "0102", "SN0042"}, std::tuple{"usbtmc0", "0957", "1755", "MY1:23"}}) {
        // The name is appended to the string, not joined as a path, so each device gets a folder
        // of its own, such as "1-2usbtmc1".
        const fs::path dev = usbDevice.string() + name;
        fs::create_directories(dev / "1-2:1.0");
        writeLine(dev / "idVendor", vendor);
        writeLine(dev / "idProduct", product);
        writeLine(dev / "serial", serial);
        fs::create_directories(root.path() / "class" / name);
        // As in the real sysfs, "device" links to the interface folder, while the ids and the
        // serial number lie one level up in the USB device's folder. The search has to follow the
        // link before it goes to the parent.
        fs::create_directory_symlink(dev / "1-2:1.0", root.path() / "class" / name / "device");
    }
    const auto found = listUsbtmcDevices(root.path() / "class", "/dev");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].node, "/dev/usbtmc0");
    EXPECT_EQ(found[1].node, "/dev/usbtmc1");
    // The files hold bare hexadecimal digits: "6a3c" has to be read in base 16 without a 0x
    // prefix.
    EXPECT_EQ(found[1].vendorId, 0x6A3C);
    EXPECT_EQ(found[1].productId, 0x0102);
    EXPECT_EQ(usbResourceName(found[1]), "USB0::0x6A3C::0x0102::SN0042::RAW");
    // A serial number that would break the name is replaced by the node name.
    EXPECT_EQ(usbResourceName(found[0]), "USB0::0x0957::0x1755::usbtmc0::RAW");
    // The node name put in for "MY1:23" holds no colon, so the finished name can be parsed again.
    EXPECT_TRUE(parseResourceName(usbResourceName(found[0])));
}

TEST(Gpib, WithoutTheLibraryOpeningSaysSoClearly) {
    // With the library present the open would go further and end in some other status, so the test
    // has nothing to check there.
    if (gpibAvailable()) GTEST_SKIP() << "linux-gpib is installed here";
    std::unique_ptr<Session> session;
    const Status s = openResource("GPIB::1", session);
    EXPECT_EQ(s, kErrorGpibUnavailable);
    EXPECT_EQ(statusDescription(s), "GPIB is not available on this system");
    EXPECT_FALSE(session);
}

TEST(Status, WarningsArePositiveErrorsNegativeAndApartFromDriverCodes) {
    EXPECT_GT(kSuccessMaxCount, 0);
    EXPECT_GT(kSuccessTermChar, 0);
    for (const Status e :
         {kErrorTimeout, kErrorIo, kErrorInvalidSession, kErrorGpibUnavailable, kErrorBlockTooLarge}) {
        EXPECT_LT(e, 0);
        // The upper 16 bits must differ from 0xBFFC: a status such as 0xBFFC0001 would be masked
        // to 0xBFFC0000 and fail here. The cast lets the negative status be compared as a plain
        // bit pattern.
        EXPECT_NE(static_cast<std::uint32_t>(e) & 0xFFFF0000u, 0xBFFC0000u);
        EXPECT_NE(e, -9999);
    }
}
