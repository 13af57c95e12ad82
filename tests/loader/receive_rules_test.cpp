// What the loader makes of the texts a boot loader sends.
#include <gtest/gtest.h>

#include "loader/receive_rules.h"

namespace vk::loader {
namespace {

// Expected actions as letters: I ignored, M model error, T take the port, R release it,
// S write START, K answer START OK, 1/2/3 phase, E error, A append to the message area.
std::string actionLetters(const ReceiveActions& a) {
    std::string out;
    if (a.ignored) out += 'I';
    if (a.modelError) out += 'M';
    if (a.port == PortDecision::Take) out += 'T';
    if (a.port == PortDecision::Release) out += 'R';
    if (a.writeStart) out += 'S';
    if (a.startOk) out += 'K';
    if (a.state) out += static_cast<char>('0' + *a.state);
    if (a.error) out += 'E';
    if (a.append) out += 'A';
    return out;
}

TEST(ReceiveRules, Table) {
    const std::string hexBanner = "Please send '.hex' file\r\n";
    const std::string v2Banner = "BOOTLOAD *V2.1* Please send '.hex' file\r\n";
    struct Case {
        std::string text;
        int image;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"send\r", 0, "I"}, // 5 bytes
        {hexBanner, 0, "TA"},
        {"please SEND FILE\r", 6, "TA"},
        {hexBanner, 4, "TA"},
        {v2Banner, 4, "M"},
        {v2Banner, 7, "M"},
        {hexBanner, 8, "M"},
        {hexBanner, 10, "M"},
        {v2Banner, 8, "TA"},
        {v2Banner, 6, "TA"},
        {"BOOTLOAD *V2.1* Please send '.bin' file\r", 10, "RA"},
        {"Please send '.bin' file\r", 9, "RA"},
        {"Please send '.bin' file\r", 12, "RA"},
        {"Please send '.bin' file\r", 0, "TA"},
        {"quillaven bootloader V1.0\r", 11, "TSA"},
        {"START OK\r\n", 11, "KA"},
        {"START OK\r\n", 0, "A"},
        {"FILE OK\r\n", 11, "1A"},
        {"ERASE OK\r\n", 11, "2A"},
        {"WRITE OK\r\n", 11, "3A"},
        {"FILE OK\r\nERASE OK\r\nWRITE OK\r\n", 11, "3A"},
        {"WRITE OK\r\n", 0, "A"},
        {"ERROR: bad record\r\n", 0, "EA"},
        {"Flash erasing ... ERROR\r\n", 0, ""},
        {"ERROR erasing\r", 11, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(actionLetters(classifyText(c.text, c.image)), c.expected)
            << c.text << " / image " << c.image;
}

TEST(TextCollector, CarriageReturnMakesATextOfAtMostAThousandBytes) {
    TextCollector c;
    auto feed = [&](const std::string& s) {
        c.feed({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
    };
    feed(std::string("Plea\0se", 7));
    EXPECT_FALSE(c.ready());
    feed(" send file\r\n");
    ASSERT_TRUE(c.ready());
    EXPECT_EQ(c.take(), "Plea se send file\r\n");
    EXPECT_TRUE(c.empty());

    feed(std::string(1500, 'a') + "\r");
    EXPECT_EQ(c.take().size(), kMaxTextBytes);
    EXPECT_TRUE(c.ready());
    EXPECT_EQ(c.take().size(), 501u);

    feed(std::string(10000, 'b')); // no carriage return ever: the oldest bytes go
    EXPECT_EQ(c.size(), kMaxPendingBytes);
}

} // namespace
} // namespace vk::loader
