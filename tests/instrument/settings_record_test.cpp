// Settings records: every variant, produced by an independent Python struct writer, read back
// field by field; the in-place conversions; the mode word; the derived values and fallbacks.
#include "instrument/settings_record/settings_record.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <unistd.h>
#include <vector>

using namespace vk::instrument::settings;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OracleFolder {
public:
    OracleFolder() : dir_(fs::path(::testing::TempDir()) / ("vk_settings_" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        const std::string cmd = "/usr/bin/python3 '" VKDORAN_SOURCE_DIR
                                "/tests/instrument/settings_record_oracle.py' '" +
                                dir_.string() + "'";
        ok_ = std::system(cmd.c_str()) == 0;
    }
    ~OracleFolder() { fs::remove_all(dir_); }
    bool ok() const { return ok_; }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
    bool ok_ = false;
};

using Reader = std::function<std::string(const SettingsRecord&)>;

template <typename T> std::string str(T v) {
    return std::to_string(v);
}

// Every field the oracle writes, and how the record reads it.
std::map<std::string, Reader> readers() {
    std::map<std::string, Reader> m{
        {"accumulation", [](auto& r) { return str(r.accumulationWord()); }},
        {"stopped", [](auto& r) { return str(r.stopped()); }},
        {"timeBase", [](auto& r) { return str(r.timeBaseIndex()); }},
        {"triggerDelay", [](auto& r) { return str(r.triggerDelay()); }},
        {"triggerMode", [](auto& r) { return str(r.triggerMode()); }},
        {"config", [](auto& r) { return str(r.channelConfiguration()); }},
        {"minMax", [](auto& r) { return str(r.minMax()); }},
        {"modeWord", [](auto& r) { return str(r.modeWord()); }},
        {"triggerSource", [](auto& r) { return str(r.triggerSource()); }},
        {"hardware", [](auto& r) { return str(r.hardwareConfiguration()); }},
        {"delayTicks", [](auto& r) { return str(r.delayTicks()); }},
        {"eventCount", [](auto& r) { return str(r.eventCount()); }},
        {"tvStandard", [](auto& r) { return str(r.tvStandard()); }},
        {"pulseWidth", [](auto& r) { return str(r.pulseWidth()); }},
        {"pulseComparison", [](auto& r) { return str(r.pulseComparison()); }},
        {"tvLine", [](auto& r) { return str(r.tvLine()); }},
        {"triggerType", [](auto& r) { return str(r.triggerType()); }},
        {"lineSlope", [](auto& r) { return str(r.lineSlope()); }},
        {"extSlope", [](auto& r) { return str(r.extSlope()); }},
        {"lineCoupling", [](auto& r) { return str(r.lineCoupling()); }},
        {"extCoupling", [](auto& r) { return str(r.extCoupling()); }},
        {"lineNoise", [](auto& r) { return str(r.lineNoise()); }},
        {"extNoise", [](auto& r) { return str(r.extNoise()); }},
        {"pulseWindow", [](auto& r) { return str(r.pulseWindow()); }},
        {"palette", [](auto& r) { return str(r.persistencePalette()); }},
        {"persistenceTime", [](auto& r) { return str(r.persistenceTime()); }},
    };
    for (int k = 0; k < 4; ++k) {
        const auto n = std::to_string(k);
        m["position" + n] = [k](auto& r) { return str(r.position(k)); };
        m["displayed" + n] = [k](auto& r) { return str(r.channel(k).displayed); };
        m["coupling" + n] = [k](auto& r) { return str(r.channel(k).coupling); };
        m["volt" + n] = [k](auto& r) { return str(r.voltIndex(k)); };
        m["level" + n] = [k](auto& r) { return str(r.triggerLevel(k)); };
        m["bandwidth" + n] = [k](auto& r) { return str(r.bandwidthLimit(k)); };
        m["colour" + n] = [k](auto& r) { return str(r.colour(k)); };
        m["trigCoupling" + n] = [k](auto& r) { return str(r.triggerCoupling(k)); };
        m["slope" + n] = [k](auto& r) { return str(r.triggerSlope(k)); };
        m["noise" + n] = [k](auto& r) { return str(r.noiseRejection(k)); };
        m["unit" + n] = [k](auto& r) { return r.unit(k); };
        m["factor" + n] = [k](auto& r) { return str(r.offsetFactor(k)); };
    }
    return m;
}

Variant variantNamed(const std::string& name) {
    static const std::map<std::string, Variant> names{{"full", Variant::Full},
                                                      {"cut", Variant::Cut},
                                                      {"extended", Variant::Extended},
                                                      {"block", Variant::Block},
                                                      {"pavonafile", Variant::PavonaFile},
                                                      {"quillaven", Variant::Quillaven},
                                                      {"handheld", Variant::Handheld}};
    return names.at(name);
}

} // namespace

TEST(SettingsRecord, EveryVariantReadsBackEveryFieldThePythonProducerWrote) {
    OracleFolder oracle;
    ASSERT_TRUE(oracle.ok());
    const auto read = readers();
    std::ifstream list(oracle.dir() / "cases.txt");
    std::string name;
    int cases = 0;
    while (std::getline(list, name)) {
        if (name.empty()) continue;
        ++cases;
        SCOPED_TRACE(name);
        const auto bytes = readAll(oracle.dir() / (name + ".bin"));
        const auto record = SettingsRecord::fromFile(bytes);
        ASSERT_TRUE(record.has_value());
        std::ifstream expect(oracle.dir() / (name + ".expect"));
        std::string line;
        int fields = 0;
        while (std::getline(expect, line)) {
            const auto space = line.find(' ');
            const std::string field = line.substr(0, space), value = line.substr(space + 1);
            if (field == "variant") {
                EXPECT_EQ(record->variant(), variantNamed(value));
                continue;
            }
            ASSERT_TRUE(read.count(field)) << field;
            if (field.rfind("factor", 0) == 0) {
                double expected = 0;
                std::from_chars(value.data(), value.data() + value.size(), expected);
                EXPECT_FLOAT_EQ(record->offsetFactor(field.back() - '0'), static_cast<float>(expected))
                    << field;
            } else {
                EXPECT_EQ(read.at(field)(*record), value) << field;
            }
            ++fields;
        }
        EXPECT_GT(fields, 25);
    }
    EXPECT_EQ(cases, 9);
}

TEST(SettingsRecord, InPlaceConversionsTurnEveryListedFieldAndNothingElse) {
    OracleFolder oracle;
    ASSERT_TRUE(oracle.ok());
    for (const std::string name : {"full", "handheld"}) {
        SCOPED_TRACE(name);
        auto raw = readAll(oracle.dir() / (name + ".conv"));
        const auto expected = readAll(oracle.dir() / (name + ".le"));
        if (name == "full")
            LireDatabase(raw);
        else
            LireDatabaseLE(raw);
        EXPECT_EQ(raw, expected);
    }
    // A buffer cut short is converted only as far as it holds whole fields.
    std::vector<std::uint8_t> shortRecord{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07};
    LireDatabase(shortRecord);
    EXPECT_EQ(shortRecord, (std::vector<std::uint8_t>{0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x07}));
}

TEST(SettingsRecord, VariantsAreToldByBlockMarkOrSize) {
    struct Case {
        std::size_t size;
        Variant variant;
    };
    for (const Case c : {Case{1640, Variant::Full},
                         {1384, Variant::Cut},
                         {1784, Variant::Extended},
                         {1808, Variant::Extended},
                         {572, Variant::Handheld},
                         {1208, Variant::Quillaven},
                         {1360, Variant::PavonaFile},
                         {1232, Variant::Unknown},
                         {1000, Variant::Unknown}}) {
        std::vector<std::uint8_t> bytes(c.size, 0x11);
        EXPECT_EQ(variantOfFile(bytes), c.variant) << c.size;
        EXPECT_EQ(SettingsRecord::fromFile(bytes).has_value(), c.variant != Variant::Unknown) << c.size;
    }
    std::vector<std::uint8_t> block(1000, 0);
    block[49] = '#';
    block[50] = '4'; // "#4" must begin within the first 50 bytes and end there
    EXPECT_EQ(variantOfFile(block), Variant::Unknown);
    block[48] = '#';
    block[49] = '4';
    EXPECT_EQ(variantOfFile(block), Variant::Block);
}

TEST(SettingsRecord, ByteOrderIsTheVariantsOwn) {
    // The bytes 00 07 as the volts index of channel 1: 7 in a big-endian record, 1792 in a
    // little-endian one (out of range: the derived values take entry 0).
    std::vector<std::uint8_t> full(1640, 0), quillaven(1208, 0);
    full[221] = 0x07;
    quillaven[181] = 0x07;
    quillaven[22] = 22; // position of channel 1: one division
    const auto a = SettingsRecord::fromFile(full);
    const auto b = SettingsRecord::fromFile(quillaven);
    EXPECT_EQ(a->voltIndex(0), 7);
    EXPECT_EQ(b->voltIndex(0), 1792);
    const std::vector<double> cmdVolt{0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1,    2,   5,
                                      10,   20,   50,   100, 200, 500, 1000, 2000};
    EXPECT_DOUBLE_EQ(offsetVolts(*b, 0, cmdVolt, 22), 0.01);
    EXPECT_EQ(indexOr(1792, domain::kVoltIndexes), 0);
    EXPECT_EQ(indexOr(-1, domain::kTriggerSources, 4), 4);
    EXPECT_EQ(indexOr(6, domain::kTriggerSources), 6);
}

TEST(SettingsRecord, DerivedValuesTakePositionUnitsAndSamplesPerDivision) {
    std::vector<std::uint8_t> full(1640, 0);
    full[221] = 4;                                                      // volts index 4 on channel 1
    full[22] = 0xFF, full[23] = 0xD4;                                   // position -44
    full[862] = 0x00, full[863] = 0x21;                                 // trigger level 33
    full[12] = 0x00, full[13] = 0x00, full[14] = 0x27, full[15] = 0x10; // delay 10000 samples
    const auto r = SettingsRecord::fromFile(full);
    const std::vector<double> cmdVolt{0.01, 0.02, 0.05, 0.1, 0.2};
    EXPECT_DOUBLE_EQ(offsetVolts(*r, 0, cmdVolt, 22), -0.4);
    EXPECT_DOUBLE_EQ(triggerLevelVolts(*r, 0, cmdVolt, 22), 0.3);
    EXPECT_DOUBLE_EQ(offsetVolts(*r, 0, cmdVolt, 25), 0.2 * -44 / 25);
    EXPECT_DOUBLE_EQ(triggerDelaySeconds(*r, 1e-3, 5000), 2e-3);
    EXPECT_DOUBLE_EQ(triggerDelaySeconds(*r, 1e-3, 10000), 1e-3);
}

TEST(SettingsRecord, ModeWordInBothCodings) {
    struct Case {
        std::uint16_t word;
        bool bitCoded;
        int mode;
        bool persistence;
        int function;
    };
    const Case cases[] = {
        {0x00, false, 0, false, 0}, {0x11, false, 1, true, 0},
        {0x06, false, 6, false, 0}, {0x07, false, kUnknownMode, false, 0},
        {0x12, true, 0, false, 2},  {0x13, true, 0, false, 3},
        {0x81, true, 4, false, 0},  {0x82, true, 5, false, 0},
        {0x83, true, 3, false, 3},  {0x8000, true, 6, false, 0},
        {0x40, true, 2, false, 0},  {0x300, true, kUnknownMode, false, 0},
        {0x1F, true, 0, false, 0}, // an added function outside 0 to 3 falls back to none
    };
    for (const auto& c : cases) {
        const Mode m = decodeMode(c.word, c.bitCoded);
        EXPECT_EQ(m.mode, c.mode) << c.word;
        EXPECT_EQ(m.persistence, c.persistence) << c.word;
        EXPECT_EQ(m.addedFunction, c.function) << c.word;
    }
    // An extended record switches to bit coding only above 15; a full one never does.
    std::vector<std::uint8_t> ext(1784, 0), full(1640, 0);
    ext[155] = 0x05;
    EXPECT_EQ(SettingsRecord::fromFile(ext)->mode().mode, 5);
    full[155] = 0x11;
    EXPECT_EQ(SettingsRecord::fromFile(full)->mode().mode, 1);
    EXPECT_TRUE(SettingsRecord::fromFile(full)->mode().persistence);
    ext[155] = 0x22;
    EXPECT_EQ(SettingsRecord::fromFile(ext)->mode().mode, 1);
    EXPECT_EQ(SettingsRecord::fromFile(ext)->mode().addedFunction, 2);
}

TEST(SettingsRecord, ShortAndEmptyInputsReadAsZeroWithoutOverrun) {
    for (const Variant v : {Variant::Full, Variant::Handheld, Variant::Quillaven, Variant::Pavona,
                            Variant::PavonaFile, Variant::Block}) {
        const std::vector<std::uint8_t> few{1, 2, 3};
        const auto r = SettingsRecord::fromVariant(few, v);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->triggerSource(), 0);
        EXPECT_EQ(r->unit(3), "");
    }
    EXPECT_FALSE(SettingsRecord::fromVariant({}, Variant::Unknown).has_value());
    const std::string blockOnly = "#41640";
    EXPECT_EQ(
        SettingsRecord::fromFile({reinterpret_cast<const std::uint8_t*>(blockOnly.data()), blockOnly.size()})
            ->checksum(),
        0u);
}
