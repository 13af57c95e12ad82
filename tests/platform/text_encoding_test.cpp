// Windows-1252 <-> UTF-8 against Python's cp1252 codec, and character-wise cutting.
#include "platform/text/encoding.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

namespace vt = vk::text;

namespace {

// Python's decoding of every byte 0..255 as cp1252: one line per byte, the UTF-8 bytes in hex, or
// "-" for the bytes the code page leaves undefined.
QStringList pythonCp1252Table() {
    const char* script = "for b in range(256):\n"
                         "    try: print(bytes([b]).decode('cp1252').encode('utf-8').hex())\n"
                         "    except UnicodeDecodeError: print('-')\n";
    QProcess p;
    p.start("/usr/bin/python3", {"-c", script});
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return {};
    return QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

std::string allBytes() {
    std::string s;
    for (int b = 0; b < 256; ++b)
        s.push_back(static_cast<char>(b));
    return s;
}

} // namespace

TEST(TextEncoding, EveryByteDecodesLikePython) {
    const QStringList table = pythonCp1252Table();
    ASSERT_EQ(table.size(), 256) << "python3 oracle did not run";
    int undefined = 0;
    for (int b = 0; b < 256; ++b) {
        const std::string utf8 = vt::cp1252ToUtf8(std::string(1, static_cast<char>(b)));
        if (table[b] == "-") {
            // Undefined bytes keep their number as a C1 control character.
            ++undefined;
            EXPECT_EQ(utf8, (std::string{'\xC2', static_cast<char>(b)})) << b;
        } else {
            EXPECT_EQ(QByteArray::fromStdString(utf8).toHex(), table[b].toLatin1()) << b;
        }
    }
    EXPECT_EQ(undefined, 5);
}

TEST(TextEncoding, RoundTripAndWireBytes) {
    const std::string bytes = allBytes();
    EXPECT_EQ(vt::utf8ToCp1252(vt::cp1252ToUtf8(bytes)), bytes);

    EXPECT_EQ(vt::utf8ToCp1252("12.5 \xC2\xB5s"), "12.5 \xB5s"); // micro sign is 0xB5
    EXPECT_EQ(vt::utf8ToCp1252("V\xC2\xB2"), "V\xB2");           // superscript two
    EXPECT_EQ(vt::utf8ToCp1252("\xC2\xAF\\\\ "), "\xAF\\\\ ");   // macron
    EXPECT_EQ(vt::utf8ToCp1252("\xE2\x82\xAC"), "\x80");         // euro sign
    EXPECT_EQ(vt::cp1252ToUtf8("\xB5V"), "\xC2\xB5V");
    EXPECT_EQ(vt::cp1252ToUtf8("\x93ok\x94"), "\xE2\x80\x9Cok\xE2\x80\x9D");

    // What the code page cannot hold, and malformed UTF-8, become the replacement.
    EXPECT_EQ(vt::utf8ToCp1252("a\xE2\x86\x92z"), "a?z"); // arrow
    EXPECT_EQ(vt::utf8ToCp1252("\xF0\x9F\x98\x80"), "?"); // outside the BMP
    EXPECT_EQ(vt::utf8ToCp1252("x\xC2"), "x?");           // cut sequence
    EXPECT_EQ(vt::utf8ToCp1252("\xC0\xAF"), "??");        // overlong
    EXPECT_EQ(vt::utf8ToCp1252("\xED\xA0\x80"), "???");   // surrogate
    EXPECT_EQ(vt::utf8ToCp1252("\xFF", '_'), "_");
}

TEST(TextEncoding, LengthAndCutCountCharacters) {
    const std::string readout = "Y =    1.2345 \xC2\xB5V"; // 16 characters, 17 bytes
    EXPECT_EQ(vt::utf8Length(readout), 16u);
    EXPECT_EQ(vt::utf8Truncate(readout, 16), readout);
    EXPECT_EQ(vt::utf8Truncate(readout, 100), readout);
    EXPECT_EQ(vt::utf8Truncate(readout, 15), "Y =    1.2345 \xC2\xB5"); // never half a character
    EXPECT_EQ(vt::utf8Truncate(readout, 14), "Y =    1.2345 ");
    EXPECT_EQ(vt::utf8Truncate(readout, 0), "");
    EXPECT_EQ(vt::utf8Length("\xFF\xFE"), 2u); // malformed bytes count one each
    EXPECT_EQ(vt::utf8Truncate("\xFF\xFE", 1), "\xFF");
}
