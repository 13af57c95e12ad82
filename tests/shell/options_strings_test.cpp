// The communication dialog's resource strings and help text, and the quoted FTP address command.
#include "shell/options/communication_dialog.h"
#include "shell/options/quoted_command.h"
#include "shell/options/resource_string.h"
#include "shell/text/local_text.h"

#include <gtest/gtest.h>

using namespace vk::shell::options;
using vk::shell::kEnglish;
using vk::shell::kFrench;

TEST(OptionsResourceString, BuiltFromTheInterfaceAndTheAddressFields) {
    EXPECT_EQ(plainResourceString(0, 5), "GPIB::5");
    EXPECT_EQ(plainResourceString(1, 7), "ASRL7");
    EXPECT_EQ(plainResourceString(3, 9), "USB"); // no number for USB
    EXPECT_EQ(plainResourceString(2, 1), std::nullopt);
    EXPECT_EQ(plainResourceString(4, 1), std::nullopt);
    EXPECT_EQ(ethernetResourceString(dottedAddress({192, 168, 0, 10}), 23),
              "TCPIP0::192.168.0.10::23::SOCKET");
    EXPECT_EQ(ethernetResourceString("127.0.0.1", 40123), "TCPIP0::127.0.0.1::40123::SOCKET");
}

TEST(OptionsResourceString, AddressNumbersReadBackFromStoredStrings) {
    EXPECT_EQ(storedAddress(0, "GPIB::12"), 12);
    EXPECT_EQ(storedAddress(1, "ASRL5"), 5);
    EXPECT_EQ(storedAddress(1, "ASRL"), std::nullopt);
    EXPECT_EQ(storedAddress(0, "GPIB0::3"), std::nullopt);
    EXPECT_EQ(storedAddress(1, "GPIB::3"), std::nullopt);
    EXPECT_EQ(storedAddress(2, "ASRL5"), std::nullopt);

    using Fields = std::array<std::optional<int>, 4>;
    EXPECT_EQ(storedIpFields("TCPIP0::192.168.0.10::23::SOCKET"), (Fields{192, 168, 0, 10}));
    EXPECT_EQ(storedIpFields("TCPIP0::10.0.5"), (Fields{10, 0, 5, std::nullopt}));
    EXPECT_EQ(storedIpFields("TCPIP0::scope.lab::23::SOCKET"), Fields{});
    EXPECT_EQ(storedIpFields("ASRL5"), Fields{});
}

TEST(OptionsEthernetHelp, ListsThePcAddressesOrSaysThereAreNone) {
    EXPECT_EQ(ethernetHelpText(kEnglish, {"192.168.0.5", "10.0.0.2"}),
              "Enter oscilloscope IP address.\n\nPC address :  192.168.0.5\n 10.0.0.2\n");
    EXPECT_EQ(ethernetHelpText(kEnglish, {}), "Enter oscilloscope IP address.\n\nPC address :  No address\n");
    EXPECT_EQ(ethernetHelpText(kFrench, {"10.0.0.2"}),
              "Entrez l'adresse IP de l'oscilloscope.\n\nAdresse du PC :  10.0.0.2\n");
}

TEST(OptionsQuotedCommand, FtpAddressCommandBytesAndRefusals) {
    EXPECT_EQ(ftpServerAddressCommand("192.168.0.5", "guestuser", "guestuser"),
              "SYST:COMM:SOCK:FTPS:ADDR \"192.168.0.5\",\"guestuser\",\"guestuser\"\r");
    EXPECT_EQ(ftpServerAddressCommand("", "a b", "c,d"), "SYST:COMM:SOCK:FTPS:ADDR \"\",\"a b\",\"c,d\"\r");
    for (const std::string& bad :
         {std::string("x\"y"), std::string("x\ry"), std::string("x\ny"), std::string("x\0y", 3)}) {
        EXPECT_FALSE(isQuotableText(bad));
        EXPECT_EQ(ftpServerAddressCommand(bad, "u", "p"), std::nullopt);
        EXPECT_EQ(ftpServerAddressCommand("1.2.3.4", bad, "p"), std::nullopt);
        EXPECT_EQ(ftpServerAddressCommand("1.2.3.4", "u", bad), std::nullopt);
    }
    EXPECT_TRUE(isQuotableText("guest user;,'\t"));
}
