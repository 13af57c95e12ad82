// KT7833 register frames against an independent Python producer, and the setup and trace files
// the driver composes.
#include "instrument/kt7833/kt7833_files.h"
#include "instrument/kt7833/register_frame.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

using namespace vk::instrument::kt7833;

namespace {
// Each pair of hex digits becomes one byte: "0221" gives 0x02 and 0x21. "-" stands for an empty
// string, since a field read with >> cannot be empty.
std::string fromHex(const std::string& hex) {
    std::string out;
    if (hex == "-") return out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::vector<int> numbers(const std::string& csv) {
    std::vector<int> v;
    std::stringstream in(csv);
    std::string item;
    while (std::getline(in, item, ','))
        v.push_back(std::stoi(item));
    return v;
}

std::string producerOutput() {
    // If popen fails, the pointer is null, the output stays empty and pclose is not called; the
    // case counts checked by the test then fail.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        ::popen("/usr/bin/python3 '" VKDORAN_SOURCE_DIR "/tests/instrument/register_frame_oracle.py'", "r"),
        ::pclose);
    std::string out;
    char buf[4096];
    while (pipe && std::fgets(buf, sizeof buf, pipe.get()))
        out += buf;
    return out;
}
} // namespace

TEST(RegisterFrame, BuiltAndParsedAsThePythonProducerSays) {
    std::stringstream lines(producerOutput());
    std::string kind, hex, expected;
    int counts[3] = {};
    while (lines >> kind >> hex >> expected) {
        const std::string bytes = fromHex(hex);
        SCOPED_TRACE(kind + " " + hex);
        if (kind == "build") {
            ++counts[0];
            const auto v = numbers(expected);
            // The first number is the register, the rest are its data words: "22,3" gives register
            // 22 with the single word 3.
            RegisterFrame f{v[0], std::vector<int>(v.begin() + 1, v.end())};
            EXPECT_EQ(buildFrame(f), bytes);
        } else if (kind == "parse") {
            ++counts[1];
            const auto parsed = parseFrame(bytes);
            if (expected == "bad") {
                EXPECT_FALSE(parsed);
            } else {
                const auto v = numbers(expected);
                // Must stop the test here, as the next line dereferences the optional.
                ASSERT_TRUE(parsed);
                EXPECT_EQ(*parsed, (RegisterFrame{v[0], std::vector<int>(v.begin() + 1, v.end())}));
            }
        } else {
            ++counts[2];
            const auto value = oneWordValue(bytes);
            if (expected == "bad")
                EXPECT_FALSE(value);
            else
                EXPECT_EQ(value, std::stoi(expected));
        }
    }
    // Without these counts, a producer that printed nothing would skip the loop and the test would
    // pass.
    EXPECT_EQ(counts[0], 44);
    EXPECT_EQ(counts[1], 41);
    EXPECT_EQ(counts[2], 27);
}

TEST(RegisterFrame, RequestsOutsideTheFieldsAreNotBuilt) {
    // Register 21, data length 0 and checksum 21, four digits each. The literal is split because
    // \x02 would otherwise take the following digits into its hex escape.
    EXPECT_EQ(readRequest(21), std::string("\x02"
                                           "002100000021\x03"));
    // 10000 needs a fifth digit, -1 has no unsigned four-digit form, and three data words are too
    // many.
    EXPECT_EQ(buildFrame({10000, {}}), std::nullopt);
    EXPECT_EQ(buildFrame({22, {-1}}), std::nullopt);
    EXPECT_EQ(buildFrame({22, {1, 2, 3}}), std::nullopt);
    // The checksum keeps four digits.
    EXPECT_EQ(frameChecksum(400, std::vector<int>{9999, 9999}), (400 + 8 + 9999 + 9999) % 10000);
}

TEST(RegisterFrame, TraceRepliesAreClampedToWhatTheyHold) {
    // Announces 1500 samples of three digits but holds 1200; the caller's limit of 1000 is the
    // smallest of the three and decides the size.
    std::string reply = std::string("\x06\x02") + "0300" + "1500";
    for (int i = 0; i < 1200; ++i)
        reply += (i % 2) ? "255" : "007";
    reply += "0000\x03\x05";
    auto s = traceSamples(reply, 1000);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->size(), 1000u);
    EXPECT_EQ((*s)[0], 7);
    EXPECT_EQ((*s)[1], 255);
    // Announces 9 samples, holds 2 and a broken third.
    s = traceSamples(std::string("\x06\x02") + "0300" + "0009" + "1231282x" + "0000\x03\x05", 1000);
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, (std::vector<std::uint8_t>{123, 128}));
    // A reply that ends before its sample count, or whose count is not a number, gives no samples
    // at all, unlike a broken sample, which keeps those before it.
    EXPECT_FALSE(traceSamples("\x06\x02"
                              "0300",
                              1000));
    EXPECT_FALSE(traceSamples(std::string("\x06\x02") + "0300" + "00x9", 1000));
}

TEST(KT7833Files, SetupFileLayoutAndValidation) {
    SetupValues v{0, 3, 300, 1, 1, 11, 187, 2, 27, 505, 2, 1, 3, 1, 9999, 5, 2, 0};
    const auto file = composeSetupFile(v);
    ASSERT_EQ(file.size(), kSetupBufferBytes);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 12), "#KT7833_4UP:");
    // CH1 position 300 at offsets 14 and 15: 1 and 44.
    EXPECT_EQ(file[14], 1);
    EXPECT_EQ(file[15], 44);
    // 9999 is stored high byte first, as 39 and 15.
    EXPECT_EQ(file[29], 9999 / 256);
    EXPECT_EQ(file[30], 9999 % 256);
    EXPECT_TRUE(std::all_of(file.begin() + 34, file.end(), [](std::uint8_t b) { return b == 0; }));
    const auto back = parseSetupRegisters(std::span(file).subspan(12));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);

    struct Bad {
        std::size_t offset;
        std::uint8_t byte;
    };
    // One byte is changed in an otherwise valid copy, so the refusal comes from that byte alone: 2
    // at offset 14 turns position 300 into 2 * 256 + 44 = 556.
    for (const Bad b :
         {Bad{13, 12}, Bad{14, 2}, Bad{16, 3}, Bad{22, 28}, Bad{26, 3}, Bad{32, 3}, Bad{31, 0x80}}) {
        auto copy = file;
        copy[b.offset] = b.byte;
        EXPECT_FALSE(parseSetupRegisters(std::span(copy).subspan(12))) << b.offset;
    }
    // The registers take 22 bytes, offsets 12 to 33; 21 is one short.
    EXPECT_FALSE(parseSetupRegisters(std::span(file).subspan(12, 21)));
}

TEST(KT7833Files, TraceFileHeader) {
    const std::vector<std::uint8_t> s{0, 127, 255};
    // The length 26 (23 header characters and 3 samples) is given because the first sample is a
    // zero byte, which would otherwise end the string.
    EXPECT_EQ(composeTraceFile(1000, 187, 1000, s), std::string("KT7833*3*1000*187*1000#\x00\x7f\xff", 26));
}
