// The file server's dialogue as pure text: command lines, PORT addresses, served names, listings.
#include "instrument/ftp/command_reader.h"
#include "instrument/ftp/ftp_protocol.h"
#include "instrument/ftp/ftp_settings.h"

#include <gtest/gtest.h>

namespace vk::instrument::ftp {
namespace {

TEST(FtpProtocol, CommandLinesSplitIntoAnUpperCaseNameAndTheirArgument) {
    EXPECT_EQ(splitCommand("stor trace 1.trc\r\n").name, "STOR");
    EXPECT_EQ(splitCommand("stor trace 1.trc\r\n").argument, "trace 1.trc");
    EXPECT_EQ(splitCommand("QUIT").argument, "");
}

TEST(FtpProtocol, PortNamesOnlyTheClientItself) {
    const std::array<std::uint8_t, 4> peer{192, 168, 0, 5};
    struct Case {
        const char* argument;
        bool accepted;
        std::uint16_t port;
    };
    for (const Case& c : {Case{"192,168,0,5,4,1", true, 1025}, Case{" 192, 168, 0, 5, 0, 21", true, 21},
                          Case{"192,168,0,6,4,1", false, 0}, Case{"192,168,0,5,256,1", false, 0},
                          Case{"192,168,0,5,0,0", false, 0}, Case{"192,168,0,5,4", false, 0},
                          Case{"192,168,0,5,4,1,7", false, 0}, Case{"192,168,0,5,-4,1", false, 0},
                          Case{"", false, 0}, Case{"a,b,c,d,e,f", false, 0}}) {
        const auto a = parsePortArgument(c.argument, peer);
        EXPECT_EQ(a.has_value(), c.accepted) << c.argument;
        if (a) {
            EXPECT_EQ(a->port, c.port) << c.argument;
        }
    }
}

TEST(FtpProtocol, OnlyPlainNamesInsideTheFolderAreServed) {
    for (const char* good : {"TRACE_01.TRC", "setup 2.cfg", "a..b"})
        EXPECT_TRUE(isServableName(good)) << good;
    for (const char* bad : {"", ".", "..", "../x", "/etc/passwd", "a\\b", "C:x.trc", "a\nb",
                            "12345678901234567890123456789012345678901234567890"})
        EXPECT_FALSE(isServableName(bad)) << bad;
}

TEST(FtpProtocol, ListingsAsTheInstrumentReadsThem) {
    EXPECT_EQ(nlstListing({}), "\r\n");
    EXPECT_EQ(nlstListing({"a.trc", "b.cfg"}), "a.trc\r\nb.cfg\r\n");
    EXPECT_EQ(listLine(FileFacts{1234, 2016, 3, 5}, "x.trc"),
              "-rw-rw-rw-   1 ftp      ftp         1234  Mar  5  2016 x.trc\r\n");
}

// Feeds `input` in pieces of `piece` bytes, taking every item as it becomes ready.
std::vector<std::string> readAll(std::string_view input, std::size_t piece, std::size_t& mostHeld) {
    CommandReader reader;
    std::vector<std::string> items;
    mostHeld = 0;
    while (!input.empty()) {
        input.remove_prefix(reader.feed(input.substr(0, piece)));
        mostHeld = std::max(mostHeld, reader.held());
        if (reader.ready() == CommandReader::Kind::Line) items.emplace_back(reader.line());
        if (reader.ready() == CommandReader::Kind::TooLong) items.emplace_back("<too long>");
        if (reader.ready() != CommandReader::Kind::None) {
            EXPECT_EQ(reader.feed("NOOP\r\n"), 0u);
            reader.pop();
        }
    }
    return items;
}

TEST(FtpCommandReader, HoldsAtMostOneLineAndAnswersALongerOneOnce) {
    const std::string longest(kMaxCommandLength, 'a');
    const std::string input = "USER x\r\n" + longest + "\r\n" + longest + "b\r\n" +
                              std::string(3000000, 'c') + "\nnoop\n" + longest + "\n\r\n";
    for (const std::size_t piece : {1u, 7u, 1000u, 1001u, 1002u, 65536u}) {
        std::size_t mostHeld = 0;
        const auto items = readAll(input, piece, mostHeld);
        EXPECT_EQ(items, (std::vector<std::string>{"USER x", longest, "<too long>", "<too long>", "noop",
                                                   longest, ""}))
            << piece;
        EXPECT_LE(mostHeld, kMaxCommandLength + 2) << piece;
    }
}

TEST(FtpSettingsFile, KnownLinesAreReadAndBadValuesKeepTheDefaults) {
    const auto s = parseFtpSettings("login=scope7\r\nport=2121\nstoreLimit=1000\nother=1\nidleTimeout=45\n");
    EXPECT_EQ(s.login, "scope7");
    EXPECT_EQ(s.port, 2121);
    EXPECT_EQ(s.storeLimit, 1000u);
    EXPECT_EQ(s.idleTimeoutSeconds, 45u);
    const auto bad = parseFtpSettings("login=has space\nport=70000\nstoreLimit=-1\nidleTimeout=0\n");
    EXPECT_EQ(bad.login, "guestuser");
    EXPECT_EQ(bad.port, 21);
    EXPECT_EQ(bad.idleTimeoutSeconds, FtpSettings{}.idleTimeoutSeconds);
    EXPECT_EQ(parseFtpSettings(formatFtpSettings(s)).login, "scope7");
    EXPECT_EQ(parseFtpSettings(formatFtpSettings(s)).idleTimeoutSeconds, 45u);
}

} // namespace
} // namespace vk::instrument::ftp
