// The setup views: each family's file laid out as cells (label and value texts at their places),
// the routing by content and size, the formatters, and out-of-range values shown as fallbacks.
#include "instrument/setup_view/setup_format.h"
#include "instrument/setup_view/setup_views.h"
#include "instrument/volt_time_tables.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vk::instrument::setup_view {
namespace {

constexpr int kEnglish = 1;
using Bytes = std::vector<std::uint8_t>;

// Fixture builders: fields written at their offsets, as the instruments lay them out.
struct Builder {
    Bytes b;
    explicit Builder(std::size_t size, std::uint8_t fill = 0) : b(size, fill) {}
    Builder& text(std::size_t at, const std::string& s) {
        std::copy(s.begin(), s.end(), b.begin() + static_cast<long>(at));
        return *this;
    }
    Builder& u8(std::size_t at, int v) {
        b.at(at) = static_cast<std::uint8_t>(v);
        return *this;
    }
    Builder& be16(std::size_t at, int v) {
        b.at(at) = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        b.at(at + 1) = static_cast<std::uint8_t>(v & 0xFF);
        return *this;
    }
    Builder& be32(std::size_t at, long long v) {
        be16(at, static_cast<int>((v >> 16) & 0xFFFF));
        return be16(at + 2, static_cast<int>(v & 0xFFFF));
    }
    Builder& le16(std::size_t at, int v) {
        b.at(at) = static_cast<std::uint8_t>(v & 0xFF);
        b.at(at + 1) = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        return *this;
    }
    Builder& le32(std::size_t at, long long v) {
        le16(at, static_cast<int>(v & 0xFFFF));
        return le16(at + 2, static_cast<int>((v >> 16) & 0xFFFF));
    }
};

struct Expected {
    int row;
    int left;
    const char* text;
};

// The text of the cell at (row, left), or "<none>".
std::string cellAt(const SetupCells& cells, int row, int left) {
    for (const auto& c : cells)
        if (c.top == kRowHeight * row && c.left == left) return c.text;
    return "<none>";
}

void expectCells(const SetupCells& cells, std::initializer_list<Expected> expected) {
    for (const auto& e : expected)
        EXPECT_EQ(cellAt(cells, e.row, e.left), e.text) << "row " << e.row << " left " << e.left;
}

bool hasHeading(const SetupCells& cells, int row, int left) {
    for (const auto& c : cells)
        if (c.top == kRowHeight * row && c.left == left) return c.heading;
    return false;
}

// Every cell's text, checked against the fallback: out-of-range fields show "?".
int unknownCount(const SetupCells& cells) {
    int n = 0;
    for (const auto& c : cells)
        n += c.text == "?";
    return n;
}

TEST(SetupFormat, VoltsAndSecondsWithTheirUnits) {
    const std::pair<double, const char*> volts[] = {
        {0.0025, "2.50 mV"}, {1500, "1.50 kV"}, {0, "0.00 µV"},   {0.2, "200 mV"}, {2, "2.00 V"},
        {-0.05, "-50.0 mV"}, {12.5, "12.5 V"},  {5e-4, "500 µV"}, {250, "250 V"},  {20000, "20.00 kV"},
        {5e-6, "5.00 µV"},   {0.999, "999 mV"}, {-250, "-250 V"},
    };
    for (const auto& [v, text] : volts)
        EXPECT_EQ(FormatVoltSetup(v), text) << v;
    const std::pair<double, const char*> seconds[] = {
        {2.5e-10, "250 ps"}, {0, "0.00 s"},        {0.02, "20.0 ms"}, {4e-8, "40.0 ns"},
        {1e-6, "1.00 µs"},   {5, "5.00 s"},        {2000, "2000 s"},  {1e-9, "1.00 ns"},
        {2e-7, "200 ns"},    {-0.5e-3, "-500 µs"}, {50, "50.0 s"},    {1e-12, "  1 ps"},
    };
    for (const auto& [t, text] : seconds)
        EXPECT_EQ(FormatSecondeSetup(t), text) << t;
}

TEST(SetupRouting, ContentFirstThenSize) {
    auto file = [](std::size_t size, std::size_t at, const std::string& text) {
        return Builder(size).text(at, text).b;
    };
    struct Case {
        Bytes bytes;
        std::size_t size;
        SetupFamily family;
        const char* what;
    };
    const Case cases[] = {
        {file(150, 0, "#KT7833_4UP:"), 150, SetupFamily::KT7833, "KT7833 at byte 1"},
        {file(150, 1, "#KT7833_4UP:"), 150, SetupFamily::KT5833, "one byte later"},
        {file(1640, 0, "#KT7833_4UP:"), 1640, SetupFamily::KT7833, "content before size"},
        {file(1640, 2, "KT6"), 1640, SetupFamily::Current, "a record size before KT6"},
        {Bytes(1384), 1384, SetupFamily::Current, "1384"},
        {Bytes(1784), 1784, SetupFamily::Current, "1808 counted as 1784"},
        {Bytes(572), 572, SetupFamily::Current, "572"},
        {Bytes(1208), 1208, SetupFamily::Current, "1208"},
        {Bytes(1360), 1360, SetupFamily::Current, "1360"},
        {file(1700, 3, "#41640"), 1700, SetupFamily::Current, "block form"},
        {file(1700, 45, "#41640"), 1700, SetupFamily::KT5833, "block mark beyond 50 bytes"},
        {file(600, 2, "KT6"), 600, SetupFamily::KT6333, "KT6 in the first 20 bytes"},
        {file(600, 18, "KT6"), 600, SetupFamily::KT5833, "KT6 beyond 20 bytes"},
        {Bytes(), 0, SetupFamily::KT5833, "empty"},
    };
    for (const auto& c : cases) {
        const std::span<const std::uint8_t> head(c.bytes.data(), std::min(c.bytes.size(), kHeadBytes));
        EXPECT_EQ(chooseSetupView(head, c.size), c.family) << c.what;
    }
    EXPECT_EQ(countedSize(1808), 1784u);
    EXPECT_EQ(countedSize(1807), 1807u);
}

// KT7833: "#KT7833_4UP:" then the register bytes.
Builder kt7833File() {
    Builder f(150);
    f.text(0, "#KT7833_4UP:");
    const std::size_t r = 12;
    f.u8(r + 0, 0).u8(r + 1, 9).be16(r + 2, 137).u8(r + 4, 1);      // CH1: on, 1 V, 137, DC
    f.u8(r + 5, 1).u8(r + 6, 3).be16(r + 7, 187).u8(r + 9, 2);      // CH2: off, 10 mV, 187, GND
    f.u8(r + 10, 19).be16(r + 11, 130).u8(r + 13, 1).u8(r + 14, 2); // 10 ms, pretrig, Normal, EXT
    f.u8(r + 15, 3).u8(r + 16, 0).be16(r + 17, 400).u8(r + 19, 5);  // HFR, falling, level, CH2 inv.
    f.u8(r + 20, 1).u8(r + 21, 2);                                  // probes x10, x100
    return f;
}

TEST(Kt7833SetupView, RegisterBytesAsTable) {
    const auto cells = kt7833SetupCells(kt7833File().b, kEnglish);
    EXPECT_TRUE(hasHeading(cells, 2, 0));
    EXPECT_TRUE(hasHeading(cells, 12, 210));
    expectCells(cells, {{2, 0, "VERTICAL MODE :"}, {3, 10, "Trace :"},
                        {3, 120, "CH1/on"},        {3, 190, "CH2/off"},
                        {4, 120, "1.00 V"},        {4, 190, "10.0 mV"},
                        {5, 10, "Offset :"},       {5, 120, "2.00 V"},
                        {5, 190, "0.00 µV"},       {6, 120, "DC"},
                        {6, 190, "GND"},           {7, 10, "Probe :"},
                        {7, 120, "x10"},           {7, 190, "x100"},
                        {8, 120, "off"},           {8, 190, "on"},
                        {12, 0, "TIME BASE :"},    {13, 10, "Timebase :"},
                        {13, 120, "10.0 ms"},      {12, 210, "TRIGGER :"},
                        {13, 220, "Pretrig :"},    {13, 340, "50.0 %"},
                        {14, 340, "Normal"},       {15, 340, "EXT"},
                        {16, 220, "Coupling :"},   {16, 340, "HFR"},
                        {17, 340, "down"},         {18, 220, "Trigger Level :"},
                        {18, 340, "20.000 %"}});
    EXPECT_EQ(cells.back().text, "KORVAL, KT7833");
    EXPECT_EQ(cells.back().top, 308);
    EXPECT_EQ(cells.back().left, 10);

    // Source CH1: the level in CH1's volts; a file without ':' is read from its first byte.
    auto f = kt7833File();
    f.u8(12 + 14, 0).be16(12 + 17, 162).u8(12 + 16, 1);
    expectCells(kt7833SetupCells(f.b, kEnglish), {{18, 340, "1.00 V"}, {17, 340, "up"}});
    Builder bare(22);
    bare.u8(1, 10).be16(2, 187);
    expectCells(kt7833SetupCells(bare.b, kEnglish),
                {{3, 120, "CH1/on"}, {4, 120, "2.00 V"}, {5, 120, "0.00 µV"}});
}

// KT5833: the identification reply, then the learn string block ("#8" and eight digits).
Builder kt5833File(const std::string& idn) {
    Builder f(150);
    f.text(0, idn + "#800000140");
    return f;
}

TEST(Kt5833SetupView, LettersAToDAnalog) {
    const std::string idn = "KORVAL,SCOPE,OX 12 34A";
    auto f = kt5833File(idn);
    const std::size_t s = idn.size() + 10;
    f.u8(s + 0, 0).u8(s + 2, 5).u8(s + 3, 1).u8(s + 4, 3).u8(s + 5, 0).u8(s + 6, 1);
    f.u8(s + 7, 1).u8(s + 8, 0).u8(s + 9, 1).u8(s + 10, 0).u8(s + 11, 20).u8(s + 12, 1).u8(s + 13, 0);
    const auto cells = kt5833SetupCells(f.b, kEnglish);
    ASSERT_TRUE(cells);
    expectCells(*cells, {{3, 10, "Mode :"},
                         {3, 120, "Analog"},
                         {4, 120, "CH1"},
                         {4, 190, "CH2"},
                         {5, 120, "500 mV"},
                         {5, 190, "2.00 V"},
                         {6, 120, "DC"},
                         {6, 190, "AC"},
                         {7, 10, "Invert :"},
                         {7, 190, "on"},
                         {7, 120, "<none>"},
                         {2, 260, "<none>"},
                         {11, 0, "TIME BASE :"},
                         {12, 120, "500 ms"},
                         {13, 10, "<none>"},
                         {11, 210, "TRIGGER :"},
                         {12, 220, "Auto :"},
                         {12, 340, "on"},
                         {13, 220, "Peak to peak :"},
                         {13, 340, "off"},
                         {14, 340, "down"},
                         {15, 340, "CH1"},
                         {16, 220, "Coupling :"},
                         {16, 340, "AC"}});
    EXPECT_EQ(cells->back().text, idn);
    EXPECT_EQ(cells->back().top, 308);
}

TEST(Kt5833SetupView, LetterGDigitalWithTvTrigger) {
    const std::string idn = "KORVAL,SCOPE,OX 12 34G";
    auto f = kt5833File(idn);
    const std::size_t s = idn.size() + 10;
    f.u8(s + 0, 1).u8(s + 4, 10).u8(s + 5, 1).u8(s + 6, 1).u8(s + 8, 19).u8(s + 9, 0).u8(s + 10, 0).u8(s + 11,
                                                                                                       2);
    f.u8(s + 13, 4).u8(s + 16, 0).u8(s + 19, 27).u8(s + 21, 0).u8(s + 22, 0).be16(s + 38, 256).u8(s + 40, 1);
    f.u8(s + 46, 2).u8(s + 47, 0).u8(s + 48, 1).u8(s + 49, 2).u8(s + 50, 0);
    f.u8(s + 53, 1).u8(s + 54, 1).u8(s + 55, 0).be16(s + 56, 17);
    const auto cells = kt5833SetupCells(f.b, kEnglish);
    ASSERT_TRUE(cells);
    expectCells(
        *cells,
        {{3, 120, "Digital"},       {5, 120, "1.00 V"},     {5, 190, "1.00 mV"},     {7, 10, "Probe :"},
         {7, 120, "x10"},           {7, 190, "x100"},       {8, 10, "Invert :"},     {8, 190, "off"},
         {2, 260, "ACQUISITION :"}, {3, 270, "Acq size :"}, {3, 370, "1000"},        {4, 370, "Roll"},
         {5, 370, "off"},           {6, 270, "Pretrig :"},  {6, 370, "500"},         {7, 370, "256"},
         {8, 270, "Glitch :"},      {8, 370, "on"},         {9, 270, "Cumul ETS :"}, {9, 370, "on"},
         {12, 120, "1.00 s"},       {12, 340, "off"},       {13, 220, "Coupling :"}, {13, 340, "TV"},
         {14, 220, "Standard :"},   {14, 340, "625"},       {15, 340, "17"},         {16, 340, "EVEN"},
         {17, 220, "Polarity :"},   {17, 340, " -"},        {18, 340, "<none>"}});
}

TEST(Kt5833SetupView, TimeBasesOfLettersEAndH) {
    // Letter E: byte 12 + 5 is the time base in analog and digital acquisition alike.
    for (const int acquisition : {0, 1}) {
        const std::string idn = "KORVAL,SCOPE,OX 12 34E";
        auto f = kt5833File(idn);
        const std::size_t s = idn.size() + 10;
        f.u8(s + 0, acquisition).u8(s + 12, 20).u8(s + 50, 3);
        const auto cells = kt5833SetupCells(f.b, kEnglish);
        ASSERT_TRUE(cells);
        expectCells(*cells, {{12, 120, "200 ms"}});
        if (acquisition == 1) expectCells(*cells, {{5, 370, "2k"}, {6, 370, "0"}, {7, 270, "<none>"}});
    }
    // Letter H with time base B mode 1: "alt", then time base B and the delayed trigger.
    const std::string idn = "KORVAL,SCOPE,OX 12 34H";
    auto f = kt5833File(idn);
    const std::size_t s = idn.size() + 10;
    f.u8(s + 18, 27).u8(s + 20, 24).u8(s + 22, 1).u8(s + 17, 1);
    const auto cells = kt5833SetupCells(f.b, kEnglish);
    ASSERT_TRUE(cells);
    expectCells(*cells, {{12, 120, "1.00 s"},
                         {13, 10, "Mode :"},
                         {13, 120, "alt"},
                         {14, 10, "Timebase B :"},
                         {14, 120, "100 ms"},
                         {15, 10, "B Trig :"},
                         {15, 120, "Trig after Delay"}});
    // The same mode on letter G reads "search", with no time base B.
    auto g = kt5833File("KORVAL,SCOPE,OX 12 34G");
    g.u8(22 + 10 + 22, 1);
    expectCells(*kt5833SetupCells(g.b, kEnglish), {{13, 120, "search"}, {14, 10, "<none>"}});
}

TEST(Kt5833SetupView, NotALearnStringFile) {
    EXPECT_FALSE(kt5833SetupCells(Builder(150).text(0, "KORVAL,SCOPE,OX 12 34A no block").b, kEnglish));
    EXPECT_FALSE(kt5833SetupCells(Builder(150).text(0, "nobody#800000140").b, kEnglish));
    EXPECT_FALSE(kt5833SetupCells({}, kEnglish));
}

// KT6333: "KT6" (here at byte 2), then the big-endian record; offsets count from the signature.
Builder kt6333File(const std::string& version) {
    Builder f(600);
    const std::size_t k = 2;
    f.text(k, "KT6").text(k + 12, version);
    f.be16(k + 28, 21).be16(k + 30, 1).be32(k + 32, 250).be16(k + 36, 0).be16(k + 40, 1);
    f.be16(k + 48, -50).be16(k + 56, 128).be16(k + 62, 0);
    f.be16(k + 102, 0)
        .be16(k + 112, 525)
        .be16(k + 122, 550)
        .be16(k + 132, 0)
        .be16(k + 134, 1)
        .be16(k + 140, 0);
    f.be16(k + 172, 3).be16(k + 180, 80).be16(k + 188, 1);
    f.be16(k + 190, 1).be16(k + 192, 0).be16(k + 196, 1).be16(k + 198, 1); // trace 1: on, DC, probe x10
    f.be16(k + 200, 1);                                                    // trace 2: on (a memory)
    f.be16(k + 210, 0);                                                    // trace 3: off
    f.be16(k + 220, 1).be16(k + 178, 99);                                  // trace 4: on, volts out of range
    f.be16(k + 290, 0).be16(k + 292, 1);
    f.be16(k + 300, 1).be16(k + 304, 0).be16(k + 306, 1); // F1: C1 + M2
    f.be16(k + 308, 6).be16(k + 312, 0);                  // F2: integral of C1
    return f;
}

TEST(Kt6333SetupView, TracesFunctionsAndEdgeTrigger) {
    const auto cells = kt6333SetupCells(kt6333File("2.5").b, kEnglish);
    ASSERT_TRUE(cells);
    expectCells(*cells, {{3, 10, "Trace/State :"},
                         {3, 120, "C1/on"},
                         {4, 120, "200 mV"},
                         {5, 120, "200 mV"},
                         {6, 120, "DC"},
                         {7, 120, "on"},
                         {8, 120, "off"},
                         {9, 120, "2000"},
                         {10, 120, "10.0 ms"},
                         {3, 200, "M2/on"},
                         {4, 200, "<none>"},
                         {3, 280, "C3/off"},
                         {4, 280, "<none>"},
                         {3, 360, "C4/on"},
                         {4, 360, "?"},
                         {5, 360, "?"},
                         {13, 120, "25.0 ms"},
                         {14, 10, "T. base selected :"},
                         {14, 120, "A"},
                         {15, 10, "<none>"},
                         {18, 0, "SPECIAL FUNCTIONS :"},
                         {19, 10, "F1 :"},
                         {19, 60, "C1 + M2"},
                         {20, 10, "F2 :"},
                         {20, 50, "\u222B"},
                         {20, 60, "C1 * dt"},
                         {12, 200, "TRIGGER :"},
                         {12, 330, "triggered"},
                         {13, 330, "edge"},
                         {14, 330, "C1"},
                         {15, 330, "up"},
                         {16, 330, "100 mV"},
                         {17, 210, "Window :"},
                         {17, 330, "on"},
                         {18, 210, "Aux. Trig. Level :"},
                         {18, 330, "0.00 µV"}});
    // From version 3.0 one function.
    expectCells(
        *kt6333SetupCells(kt6333File("3.0").b, kEnglish),
        {{18, 0, "MATHEMATICAL FUNCTION :"}, {19, 10, "F :"}, {19, 60, "C1 + M2"}, {20, 10, "<none>"}});
}

TEST(Kt6333SetupView, XyTvDelayAndCount) {
    auto f = kt6333File("3.0");
    const std::size_t k = 2;
    f.be16(k + 36, 3).be16(k + 132, 3).be16(k + 170, 1).be16(k + 152, 1).be16(k + 154, 1).be16(k + 156, 1);
    f.be16(k + 168, 0);
    const auto cells = kt6333SetupCells(f.b, kEnglish);
    ASSERT_TRUE(cells);
    expectCells(*cells, {{14, 120, "XY"},
                         {15, 10, "X source :"},
                         {15, 120, "C1"},
                         {16, 10, "Y source :"},
                         {16, 120, "M2"},
                         {18, 0, "<none>"},
                         {13, 330, "tv"},
                         {14, 330, "C2"},
                         {15, 330, "625"},
                         {16, 330, "+"},
                         {17, 330, "EVEN"},
                         {18, 210, "Line :"},
                         {18, 330, "314"}});
    // The delay of the delay trigger, around its two units.
    const std::pair<long long, const char*> delays[] = {
        {0, "40.0 ns"}, {499998, "10.0 ms"}, {499999, "10.0 ms"}, {489998 + 1000000, "1.00 s"}};
    for (const auto& [v, text] : delays) {
        auto d = kt6333File("3.0");
        d.be16(k + 132, 1).be32(k + 144, v);
        const auto c = kt6333SetupCells(d.b, kEnglish);
        ASSERT_TRUE(c);
        expectCells(*c, {{20, 210, "Delay Time :"}, {20, 330, text}, {17, 210, "Qualifier Source :"}});
    }
    auto count = kt6333File("3.0");
    count.be16(k + 132, 2).be32(k + 148, 0);
    expectCells(*kt6333SetupCells(count.b, kEnglish),
                {{20, 210, "Counter Source :"}, {20, 330, "C1"}, {23, 210, "Delay Count :"}, {23, 330, "1"}});
}

// The current family: a big-endian 1640-byte record.
Builder currentRecord() {
    Builder f(1640);
    f.be16(154, 0x11).be16(1244, 0x0309); // Recorder + persistence; inputs 1 and 4
    f.be32(40, 1).be16(44, 1).be16(220, 3).be16(22, 44).be32(976, 1);  // CH1
    f.be32(48, 1);                                                     // CH2 (maths)
    f.be32(56, 0);                                                     // CH3 (maths)
    f.be32(64, 1).be16(68, 2).be16(226, 7).be16(28, -11).be32(988, 3); // CH4
    f.be16(10, 18).be32(12, 2500).be16(18, 2).be16(860, 0).be16(1352, 2).be16(1360, 1).be16(862, 11);
    f.be16(1350, 1).be32(1340, 125).be16(1346, 0);
    return f;
}

SetupCells current(const Bytes& file, std::size_t size) {
    const auto t = VoltTimeTables::standard();
    return drl9676SetupCells(file, countedSize(size), kEnglish, t.cmdVolt, t.cmdTimeBase);
}

TEST(Drl9676SetupView, FullRecord) {
    const auto cells = current(currentRecord().b, 1640);
    EXPECT_TRUE(hasHeading(cells, 2, 0));
    expectCells(cells, {{2, 0, "MODE :"},
                        {2, 120, "Recorder + Persistence"},
                        {4, 0, "VERTICAL MODE :"},
                        {5, 10, "Trace/State :"},
                        {5, 120, "CH1/on"},
                        {6, 120, "20.0 mV"},
                        {7, 120, "40.0 mV"},
                        {8, 120, "DC"},
                        {9, 10, "BW_limit :"},
                        {9, 120, "15MHz"},
                        {5, 200, "Math2/on"},
                        {6, 200, "<none>"},
                        {5, 280, "Math3/off"},
                        {5, 360, "CH4/on"},
                        {6, 360, "500 mV"},
                        {7, 360, "-250 mV"},
                        {8, 360, "GND"},
                        {9, 360, "5kHz"},
                        {12, 0, "TIME BASE :"},
                        {13, 120, "1.00 ms"},
                        {14, 10, "Run after Delay :"},
                        {14, 120, "500 µs"},
                        {12, 200, "TRIGGER :"},
                        {12, 330, "Pulse"},
                        {13, 330, "single"},
                        {14, 330, "LFR"},
                        {15, 330, "CH1"},
                        {16, 330, "down"},
                        {17, 330, "10.0 mV"},
                        {18, 210, "Pulse :"},
                        {18, 330, " < 1.00 µs"},
                        {308 / kRowHeight, 10, "<none>"}});
    // A mode other than the oscilloscope without persistence hides the time base and trigger.
    auto hidden = currentRecord();
    hidden.be16(154, 0x01);
    expectCells(current(hidden.b, 1640), {{2, 120, "Recorder"}, {12, 0, "<none>"}, {12, 200, "<none>"}});
    // Pulse windows with the 8 ns timer, other timers in 10 ns ticks.
    const std::tuple<int, int, const char*> pulses[] = {{0x0309, 2, ">1.00 µs [--] <2.00 µs"},
                                                        {0x0309, 3, "<1.00 µs [--] >2.00 µs"},
                                                        {0x0009, 1, " = 1.25 µs"}};
    for (const auto& [hw, cmp, text] : pulses) {
        auto p = currentRecord();
        p.be16(1244, hw).be16(1346, cmp).be32(1516, 125);
        expectCells(current(p.b, 1640), {{18, 330, text}});
    }
}

TEST(Drl9676SetupView, SmallerRecordsUseTheirOwnScale) {
    // Pavona IV file: a 128-byte header, then the little-endian record; 125 position units and
    // 10000 samples per division.
    Builder pavona(1360);
    const std::size_t h = 128;
    pavona.le16(h + 102, 0x12)
        .le16(h + 22, 125)
        .le16(h + 168, 8)
        .u8(h + 36, 1)
        .le16(h + 10, 27)
        .le32(h + 12, 10000);
    pavona.le16(h + 936, 2);
    expectCells(current(pavona.b, 1360), {{2, 120, "Oscilloscope + Eye Diagram"},
                                          {5, 120, "CH1/on"},
                                          {7, 120, "1.00 V"},
                                          {5, 360, "CH4/off"},
                                          {14, 120, "1.00 s"},
                                          {18, 210, "Delay :"},
                                          {18, 330, "0.00 s"}});
    // Quillaven: channels Ch A and Ch B, 24 position units; channels 3 and 4 empty.
    Builder quillaven(1208);
    quillaven.le16(22, 24).le16(180, 8).u8(34, 1).le16(664, 1).le16(954, 4);
    expectCells(current(quillaven.b, 1208), {{5, 120, "Ch A/on"},
                                             {7, 120, "1.00 V"},
                                             {5, 200, "Ch B/off"},
                                             {5, 280, ""},
                                             {6, 280, "<none>"},
                                             {5, 360, ""},
                                             {15, 330, "Ch B"},
                                             {18, 210, "Standard : :"},
                                             {18, 330, "525"},
                                             {19, 330, "0"}});
    // The extended record read as 1808 bytes: a mode word above 15 is bit-coded.
    auto extended = currentRecord();
    extended.b.resize(1808);
    extended.be16(154, 0x13);
    expectCells(current(extended.b, 1808), {{2, 120, "Oscilloscope + Cumul"}});
    // Block form: a text, "#41640", the record; the text is shown at the foot.
    Bytes block{'S', 'E', 'T', 'U', 'P', ' ', 'X', '#', '4', '1', '6', '4', '0'};
    const auto record = currentRecord().b;
    block.insert(block.end(), record.begin(), record.end());
    const auto cells = current(block, block.size());
    expectCells(cells, {{5, 120, "CH1/on"}, {6, 120, "20.0 mV"}});
    EXPECT_EQ(cells.back().text, "SETUP X");
    EXPECT_EQ(cells.back().top, 308);
}

TEST(SetupViews, OutOfRangeValuesShowFallbacks) {
    const Bytes ones(1640, 0xFF);
    const auto c = current(ones, 1640);
    EXPECT_GT(unknownCount(c), 5);
    EXPECT_EQ(cellAt(c, 6, 120), "?");
    EXPECT_EQ(cellAt(c, 13, 120), "?");
    for (const std::size_t size : {572u, 1208u, 1360u, 1384u, 1784u})
        EXPECT_FALSE(current(Bytes(size, 0xFF), size).empty());
    EXPECT_FALSE(current(Bytes(3, 0xFF), 1640).empty()); // shorter than its size: zeros

    Builder kt5833(150, 0xFF);
    kt5833.text(0, "KORVAL,SCOPE,OX 12 34G#800000140");
    const auto k5 = kt5833SetupCells(kt5833.b, kEnglish);
    ASSERT_TRUE(k5);
    EXPECT_GT(unknownCount(*k5), 5);

    Builder kt6333(400, 0xFF);
    kt6333.text(0, "KT6");
    kt6333.be16(36, 0).be16(132, 3);
    const auto k6 = kt6333SetupCells(kt6333.b, kEnglish);
    ASSERT_TRUE(k6);
    EXPECT_EQ(cellAt(*k6, 18, 330), "?"); // the TV line of an unknown standard
    EXPECT_GT(unknownCount(*k6), 5);

    const auto k7 = kt7833SetupCells(Bytes(40, 0xFF), kEnglish);
    EXPECT_EQ(cellAt(k7, 4, 120), "?");
    EXPECT_EQ(cellAt(k7, 13, 120), "?");
    EXPECT_EQ(cellAt(k7, 14, 340), "?");
}

TEST(SetupViews, WordsFollowTheLanguage) {
    const auto french = kt7833SetupCells(kt7833File().b, 0);
    EXPECT_EQ(cellAt(french, 3, 120), "CH1/actif");
    EXPECT_EQ(cellAt(french, 2, 0), "MODE VERTICAL :");
    EXPECT_EQ(cellAt(kt7833SetupCells(kt7833File().b, 9), 3, 120), "CH1/on"); // unknown: English
}

} // namespace
} // namespace vk::instrument::setup_view
