// `LectureConfig`: the current family's settings records built by an independent Python producer
// read into `SetUp` and the panel, refused whole when an index or the length is wrong; the
// KT7833 and KT5833 read-backs; the messages of a lost link and of the instrument's refusal.
#include "control_fixture.h"
#include "instrument/instrument_globals.h"
#include "shell/options/options_state.h"
#include "shell/state/shell_state.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

using namespace vk;
using namespace vk::instrument;
namespace panelIds = vk::control::cp;
namespace fs = std::filesystem;

namespace {

// Runs the Python producer once, on construction, and owns the folder it writes to. The process
// number in the folder name keeps parallel test processes apart, and the folder is removed both
// before the run and at destruction, so files of an earlier run cannot be taken for new ones. A
// non-zero exit status leaves ok() false, which a test must check before it reads the files.
class Oracle {
public:
    Oracle() : dir_(fs::path(::testing::TempDir()) / ("vk_readback_" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        // The pieces are joined by the compiler as adjacent literals, so VKDORAN_SOURCE_DIR has to
        // be a string literal. The single quotes keep paths with spaces whole in the shell.
        const std::string cmd = "/usr/bin/python3 '" VKDORAN_SOURCE_DIR
                                "/tests/control/readback_records.py' '" +
                                dir_.string() + "'";
        ok_ = std::system(cmd.c_str()) == 0;
    }
    ~Oracle() { fs::remove_all(dir_); }
    bool ok() const { return ok_; }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
    bool ok_ = false;
};

// Binary mode keeps the record's bytes unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Twelve significant digits drop the last digits of a double; sameValue allows for that difference
// when the texts do not match.
std::string num(double v) {
    std::ostringstream s;
    s.precision(12);
    s << v;
    return s.str();
}

class ReadBack : public vk::testing::ControlTest {
protected:
    // What the program holds, under the oracle's keys.
    std::map<std::string, std::string> held() const {
        // Values are taken both from SetUp and from the panel's controls, so a read-back that
        // fills one and forgets the other shows up as a wrong key.
        const auto& s = instrumentGlobals().SetUp;
        const int p = panel();
        std::map<std::string, std::string> m;
        for (int k = 0; k < 4; ++k) {
            const auto ch = static_cast<std::size_t>(k);
            const std::string i = "." + std::to_string(k);
            m["channelOn" + i] = std::to_string(s.channelOn[ch]);
            m["switch" + i] = std::to_string(ui::intValue(p, panelIds::channelSwitch(k)));
            m["dimmed" + i] = ui::isDimmed(p, panelIds::range(k)) ? "1" : "0";
            m["vpd" + i] = num(s.voltsPerDivision[ch]);
            m["offset" + i] = num(s.offset[ch]);
            m["offsetMv" + i] = num(s.offsetMillivolts[ch]);
            m["range" + i] = std::to_string(ui::intValue(p, panelIds::range(k)));
            m["coupling" + i] = std::to_string(ui::intValue(p, panelIds::coupling(k)));
            m["bandwidth" + i] = std::to_string(ui::intValue(p, panelIds::bandwidth(k)));
            // An empty unit is written as "-" because the expectation file is read with std::ws
            // before each value: with nothing after the key, the skip would run past the line end
            // and take the next line as the value.
            m["unit" + i] = s.units[ch].empty() ? "-" : s.units[ch];
            m["offsetFactor" + i] = num(s.offsetFactor[ch]);
            m["triggerLevel" + i] = num(s.triggerLevel[ch]);
            m["colour" + i] = std::to_string(s.channelColours[ch]);
            m["switchColour" + i] = std::to_string(ui::textColour(p, panelIds::channelSwitch(k)));
        }
        m["timePerDivision"] = num(s.timePerDivision);
        m["timeBase"] = std::to_string(ui::intValue(p, panelIds::TimeBase));
        m["triggerSource"] = std::to_string(s.triggerSource);
        m["slopeRing"] = std::to_string(ui::intValue(p, panelIds::TriggerSlope));
        m["tcouplingRing"] = std::to_string(ui::intValue(p, panelIds::TriggerCoupling));
        m["noiseRing"] = std::to_string(ui::intValue(p, panelIds::NoiseReject));
        // Indexes 0 to 3 of the trigger arrays go with the channels; the line source is held at 4
        // and the external one at 5.
        m["lineSlope"] = std::to_string(s.triggerSlope[4]);
        m["lineCoupling"] = std::to_string(s.triggerCoupling[4]);
        m["lineNoise"] = std::to_string(s.triggerNoiseReject[4]);
        m["extSlope"] = std::to_string(s.triggerSlope[5]);
        m["mode"] = std::to_string(ui::intValue(p, panelIds::TriggerMode));
        m["runState"] = std::to_string(s.runState);
        m["runLabel"] = ui::label(p, panelIds::RunStop);
        m["triggerDelay"] = num(s.triggerDelay);
        m["minMax"] = std::to_string(ui::intValue(p, panelIds::MinMax));
        m["persistenceOn"] = std::to_string(s.persistenceOn);
        m["persistenceRing"] = std::to_string(ui::intValue(p, panelIds::Persistence));
        m["palette"] = std::to_string(ui::intValue(p, panelIds::PersistencePalette));
        m["ptime"] = std::to_string(ui::intValue(p, panelIds::PersistenceTime));
        return m;
    }
};

// Equal texts match at once; otherwise both must be numbers to their last character, so a unit or
// label never matches loosely. An empty text needs its own test, because strtod stops at its
// terminator as if all had been read. The tolerance is relative above 1 and fixed below it: 1000
// may differ by 1e-6, 0.02 by 1e-9.
bool sameValue(const std::string& expected, const std::string& got) {
    if (expected == got) return true;
    char* end = nullptr;
    const double e = std::strtod(expected.c_str(), &end);
    if (*end != '\0' || expected.empty()) return false;
    const double g = std::strtod(got.c_str(), &end);
    if (*end != '\0' || got.empty()) return false;
    return std::fabs(e - g) <= 1e-9 * std::max(1.0, std::fabs(e));
}

// Each line of cases.txt names a case and its settings, and the case's .bin file is the record the
// device sends while its .expect file says what must be held afterwards. A case starts from a
// fresh program, so nothing read for one can satisfy the next.
TEST_F(ReadBack, CurrentFamilyRecordsFromTheProducer) {
    Oracle oracle;
    ASSERT_TRUE(oracle.ok());
    std::ifstream list(oracle.dir() / "cases.txt");
    std::string line;
    int count = 0;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string name;
        int model = 0, mask = 0, quillaven = 0, middle = 0, pavona = 0, upper = 0;
        fields >> name >> model >> mask >> quillaven >> middle >> pavona >> upper;
        SCOPED_TRACE(name);
        ++count;
        freshProgram();
        auto device = connect(kFamilyCurrent, model);
        auto& s = instrumentGlobals().SetUp;
        // The case's settings go into SetUp after connecting and before open(), so they are in
        // place when the record is read.
        s.channelMask = mask;
        s.quillaven = quillaven;
        s.middleGeneration = middle;
        s.pavonaIV = pavona;
        s.upperLine = upper;
        device->answer("\rSYST:SET?\r", vk::testing::blockReply(readAll(oracle.dir() / (name + ".bin"))));
        const int result = open();

        std::ifstream expectFile(oracle.dir() / (name + ".expect"));
        std::map<std::string, std::string> expected;
        std::string key, value;
        // The key ends at the first blank and the value is the rest of the line, so values may
        // contain spaces. A key is stored only once a value has been read, so the refusal mark
        // needs one too.
        while (expectFile >> key && std::getline(expectFile >> std::ws, value))
            expected[key] = value;
        if (expected.count("refused")) {
            // Refused whole: the message, the panel closed, nothing of the record in `SetUp`.
            EXPECT_EQ(result, -1);
            EXPECT_EQ(panel(), 0);
            EXPECT_EQ(calls_, (std::vector<std::string>{"Popup Error n° -125"}));
            EXPECT_EQ(s.voltsPerDivision[0], 0);
            EXPECT_EQ(s.channelOn, (std::array<std::int32_t, 4>{}));
            continue;
        }
        ASSERT_EQ(result, 0);
        const auto got = held();
        // Only the keys the producer wrote are compared, so a case may leave some out. The
        // assertion on the key comes first because at() throws on a missing one.
        for (const auto& [k, v] : expected) {
            ASSERT_TRUE(got.count(k)) << k;
            EXPECT_TRUE(sameValue(v, got.at(k))) << k << ": expected " << v << ", got " << got.at(k);
        }
    }
    // Without this count, a missing or shortened list would run fewer cases and still pass.
    EXPECT_EQ(count, 9);
}

TEST_F(ReadBack, LostLinkAndMemoryErrorHaveTheirMessages) {
    {
        auto device = connect(kFamilyCurrent, model::k9676);
        device->answer("\rSYST:ERR?\r", "-350,\"Queue overflow\"\n");
        // No record comes: the instrument names its error.
        EXPECT_EQ(open(), -1);
        // The pop-up carries the program's own number, -130, and not the -350 the instrument
        // replied.
        EXPECT_EQ(calls_, (std::vector<std::string>{"Popup Error n° -130"}));
        EXPECT_EQ(panel(), 0);
    }
    // Clearing the recorded messages lets the second part see only its own.
    calls_.clear();
    {
        // Neither a record nor an error number: the link is gone.
        connect(kFamilyCurrent, model::k9676);
        EXPECT_EQ(open(), -1);
        EXPECT_EQ(calls_, (std::vector<std::string>{"Popup Error n° -120"}));
    }
}

TEST_F(ReadBack, KT7833RegistersAfterAShortReply) {
    auto device = connect(kFamilyKT7833);
    // A reply is the frame between an ACK byte (0x06) and an ENQ byte (0x05). For one value it is
    // 20 bytes long, so cutting it to 19 loses just the closing byte.
    auto reply = [](int address, int value) {
        return std::string("\x06") + *kt7833::buildFrame({address, {value}}) + "\x05";
    };
    // The first reply to the CH1 range is one byte short: the frame goes out again.
    device->expect(kt7833::readRequest(5), reply(5, 9).substr(0, 19))
        .expect(kt7833::readRequest(5), reply(5, 9));
    // Values that occur once tie a register to its control: 4 from register 15 must reach the
    // second range, 12 from 21 the time base and 3 from 35 the trigger coupling.
    const std::pair<int, int> values[] = {{1, 1},  {15, 4}, {11, 2}, {21, 12},
                                          {31, 2}, {33, 1}, {35, 3}, {37, 1}};
    for (const auto& [address, value] : values)
        device->expect(kt7833::readRequest(address), reply(address, value));
    ASSERT_EQ(open(), 0);
    EXPECT_TRUE(device->scriptDone());
    const auto& s = instrumentGlobals().SetUp;
    // For this family the field holds the register's value, the same 9 that both range controls
    // show, and not a voltage.
    EXPECT_EQ(s.voltsPerDivision[0], 9);
    EXPECT_EQ(ui::intValue(panel(), panelIds::range(0)), 9);
    EXPECT_EQ(ui::intValue(panel(), panelIds::rangeTwin(0)), 9);
    EXPECT_EQ(ui::intValue(panel(), panelIds::coupling(0)), 1);
    EXPECT_EQ(ui::intValue(panel(), panelIds::range(1)), 4);
    EXPECT_EQ(ui::intValue(panel(), panelIds::coupling(1)), 2);
    EXPECT_EQ(ui::intValue(panel(), panelIds::TimeBase), 12);
    EXPECT_EQ(ui::intValue(panel(), panelIds::TriggerMode), 2);
    EXPECT_EQ(ui::intValue(panel(), panelIds::TriggerSource), 1);
    EXPECT_EQ(ui::intValue(panel(), panelIds::TriggerCoupling), 3);
    EXPECT_EQ(ui::intValue(panel(), panelIds::TriggerSlope), 1);
    // The retry after the short reply succeeds, so the user is shown no message.
    EXPECT_TRUE(calls_.empty());
}

TEST_F(ReadBack, KT7833RefusesAValueOutsideItsRegister) {
    auto device = connect(kFamilyKT7833);
    auto reply = [](int address, int value) {
        return std::string("\x06") + *kt7833::buildFrame({address, {value}}) + "\x05";
    };
    // The frame itself is complete and only its value is wrong, 12 being the first one past the
    // range. That gives -125, while the incomplete replies further down give -120.
    device->answer(kt7833::readRequest(5), reply(5, 12)); // ranges go to 11
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"Popup Error n° -125"}));
    // Replies that never come whole end the read after a bounded number of requests.
    calls_.clear();
    // A new connection gives a new device, so the count of writes below leaves out the request of
    // the first part.
    device = connect(kFamilyKT7833);
    device->answer(kt7833::readRequest(5), reply(5, 3).substr(0, 19));
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"Popup Error n° -120"}));
    // The exact count pins the retry limit: changing it in the reader means changing it here.
    EXPECT_EQ(device->writes().size(), 20u);
}

TEST_F(ReadBack, KT5833Replies) {
    struct Case {
        const char* source;
        int sourceRing;
        const char* coupling;
        int couplingRing;
    };
    // The ring positions are not the order of the cases: CH1, CH2, LINE and EXT are 0, 1, 3 and 4.
    // "TV V" starts with "TV" but has its own position, 5 against 4, so a match on the beginning
    // alone would fail here.
    for (const auto& c : {Case{"CH2\n", 1, "DC\n", 0}, Case{"LINE\n", 3, "TV V\n", 5},
                          Case{"EXT\n", 4, "TV\n", 4}, Case{"CH1\n", 0, "HF\n", 3}}) {
        SCOPED_TRACE(c.source);
        freshProgram();
        auto device = connect('B');
        for (const auto& [q, a] :
             std::vector<std::pair<std::string, std::string>>{{"INP1:RANG?\n", "2.000E-02\n"},
                                                              {"INP1:COUP?\n", "GND\n"},
                                                              {"INP2:RANG?\n", "3.000E-02\n"},
                                                              {"INP2:COUP?\n", "AC\n"},
                                                              {"TIM:RANG?\n", "1.5E-3\n"},
                                                              {"TRIG:SOUR?\n", c.source},
                                                              {"ACQ:MODE?\n", "SING\n"},
                                                              {"TRIG:COUP?\n", c.coupling},
                                                              {"TRIG:SLOP?\n", "-\n"},
                                                              {"INIT:CONT?\n", "ON\n"}})
            device->answer(q, a);
        ASSERT_EQ(open(), 0);
        const auto& s = instrumentGlobals().SetUp;
        // The reply 2.000E-02 is kept as 0.02 volts in SetUp, while the panel shows its position
        // in the range list, 4.
        EXPECT_DOUBLE_EQ(s.voltsPerDivision[0], 0.02);
        EXPECT_EQ(ui::intValue(panel(), panelIds::range(0)), 4);
        EXPECT_EQ(ui::intValue(panel(), panelIds::coupling(0)), 2);
        // 30 mV is no entry of the family's table.
        EXPECT_EQ(ui::intValue(panel(), panelIds::range(1)), 10);
        EXPECT_EQ(ui::intValue(panel(), panelIds::TimeBase), 18);
        EXPECT_EQ(ui::intValue(panel(), panelIds::TriggerSource), c.sourceRing);
        EXPECT_EQ(ui::intValue(panel(), panelIds::TriggerMode), 2);
        EXPECT_EQ(ui::intValue(panel(), panelIds::TriggerCoupling), c.couplingRing);
        // The "-" reply selects position 0 of the slope control.
        EXPECT_EQ(ui::intValue(panel(), panelIds::TriggerSlope), 0);
        EXPECT_EQ(s.runState, 0);
        // No time-base mode query in single mode.
        const auto w = device->writes();
        EXPECT_EQ(std::count(w.begin(), w.end(), "TIM:MODE?\n"), 0);
    }
}

} // namespace
