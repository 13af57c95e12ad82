// Recorder, persistence, trace group and function result files built by an independent Python
// producer (window_files_producer.py) from the file layouts alone: decoding must give what the
// producer worked out, and every malformed file is refused with error 7.
#include "files/error_numbers.h"
#include "files/group_file.h"
#include "files/persistence_file.h"
#include "files/recorder_file.h"
#include "files/text_table.h"
#include "support/comma_locale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <unistd.h>

using namespace vk::files;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector rather
// than a failure, so missing producer output shows up later as a size or decode mismatch.
std::vector<std::uint8_t> readWindowFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sample files are bare 8-byte doubles in the machine's own byte order. The division drops an
// incomplete tail, so 20 bytes give 2 values. memcpy is used because the byte buffer must not be
// read through a double pointer.
std::vector<double> readDoubles(const fs::path& p) {
    const auto raw = readWindowFile(p);
    std::vector<double> v(raw.size() / 8);
    std::memcpy(v.data(), raw.data(), v.size() * 8);
    return v;
}

// Splits on runs of white space, so an empty value gives an empty list. Callers index the result
// in the producer's field order.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string x; in >> x;)
        w.push_back(x);
    return w;
}

// from_chars ignores the locale, so "0.2" reads as 0.2 even where the decimal sign is a comma.
// Text that is no number leaves v at 0.
double num(const std::string& s) {
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// The tests share one directory of generated files, made once before the first test and removed
// after the last. They only read from it, so their order does not matter.
class WindowFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes that run at the same time out of each other's files.
        // A left-over directory of the same name is cleared first.
        dir_ = fs::path(::testing::TempDir()) / ("vk_window_files_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        // Nothing here creates dir_; the producer gets the path as its argument and has to do it.
        // The single quotes keep paths with spaces in one piece for the shell.
        const std::string cmd = "/usr/bin/python3 '" VKDORAN_SOURCE_DIR
                                "/tests/files/window_files_producer.py' '" +
                                dir_.string() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    // List files hold pairs of type and name; the names of the wanted type come back in file
    // order. A missing list gives an empty result, so the tests that loop over cases.txt check the
    // count first.
    static std::vector<std::string> names(const std::string& list, const std::string& type) {
        std::ifstream in(dir_ / list);
        std::vector<std::string> out;
        for (std::string t, n; in >> t >> n;)
            if (t == type) out.push_back(n);
        return out;
    }
    // Cuts each line at its first space, so that titles and comments may hold spaces themselves. A
    // line without a space becomes a key with an empty value. Asking for an absent key with []
    // also gives an empty string, on which std::stoi throws.
    static std::map<std::string, std::string> expect(const std::string& name) {
        std::map<std::string, std::string> m;
        std::ifstream in(dir_ / (name + ".expect"));
        for (std::string line; std::getline(in, line);) {
            const auto sp = line.find(' ');
            m[line.substr(0, sp)] = sp == std::string::npos ? "" : line.substr(sp + 1);
        }
        return m;
    }
    // Finds the kind from the leading bytes and the full size, then decodes the file as that kind.
    // The min keeps first() in range for files shorter than the peek length.
    static RecordingResult decodeRec(const fs::path& p) {
        const auto bytes = readWindowFile(p);
        const int kind = recorderKind(
            std::span(bytes).first(std::min<std::size_t>(bytes.size(), kRecPeekBytes)), bytes.size());
        return dvDRL9676_FileRecToGraph(p, kind, 1000);
    }
    static inline fs::path dir_;
};

// The tolerance is 1e-9 of the expected value, but at least 1e-9: 2000 allows 2e-6 and 0.01 allows
// 1e-9. std::get throws if the trace holds another sample type. The size is asserted first so that
// the loop stays inside both vectors.
void expectSamples(const Trace& t, const std::vector<double>& want) {
    const auto& got = std::get<DoubleSamples>(t.samples);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(t.descriptor.pointCount, static_cast<int>(want.size()));
    for (std::size_t i = 0; i < want.size(); ++i)
        ASSERT_NEAR(got[i], want[i], 1e-9 * std::max(1.0, std::abs(want[i]))) << "sample " << i;
}

} // namespace

// Frames recordings and the other kinds have different expectations, so the test branches on the
// decoded kind once that has been compared with the producer's.
TEST_F(WindowFiles, RecordingsOfEveryKindAndSize) {
    const auto list = names("cases.txt", "rec");
    ASSERT_EQ(list.size(), 9u);
    for (const auto& name : list) {
        SCOPED_TRACE(name);
        auto e = expect(name);
        const auto bytes = readWindowFile(dir_ / (name + ".bin"));
        const auto r = decodeRec(dir_ / (name + ".bin"));
        ASSERT_TRUE(r.ok());
        const Recording& rec = r.recording;
        EXPECT_EQ(rec.kind, std::stoi(e["kind"]));
        if (rec.kind == recorder_kind::Frames) {
            // The start date comes from its own function, which works on the raw bytes. Its fields
            // are joined without zero padding, as in startFields.
            const auto date = recordingDate(bytes);
            ASSERT_TRUE(date);
            EXPECT_EQ(fmt::format("{} {} {} {} {} {}", date->year, date->month, date->day, date->hour,
                                  date->minute, date->second),
                      e["startFields"]);
            const int frames = std::stoi(e["frames"]);
            ASSERT_EQ(rec.times.size(), 1u);
            // The second field grows by 0.2 per frame and is cut to a whole number: 12 frames give
            // 1000 + 2 = 1002. The empty braces require all further times to be zero.
            EXPECT_EQ(rec.times[0], (RecorderTime{1000,
                                                  1000 + static_cast<int>(0.2 * frames),
                                                  1000,
                                                  static_cast<double>(frames),
                                                  100000,
                                                  {}}));
            std::vector<int> present;
            for (const auto& w : words(e["present"]))
                present.push_back(std::stoi(w));
            // All slots are visited, not just the listed ones, so a trace decoded into the wrong
            // slot fails as well. A secondsPerDivision of 0 marks a slot as unused.
            for (int t = 0; t < kSlotCount; ++t) {
                const Trace& tr = rec.traces[static_cast<std::size_t>(t)];
                const bool in = std::find(present.begin(), present.end(), t) != present.end();
                if (!in) {
                    EXPECT_EQ(tr.descriptor.secondsPerDivision, 0);
                    continue;
                }
                const auto f = words(e["s" + std::to_string(t)]);
                EXPECT_DOUBLE_EQ(tr.descriptor.unitsPerDivision, num(f[0]));
                // The gain is a fixed 25th of the units per division: 5 per division must give
                // 0.2.
                EXPECT_DOUBLE_EQ(tr.descriptor.gain, num(f[0]) / 25);
                EXPECT_EQ(tr.descriptor.coupling, std::stoi(f[1]));
                EXPECT_EQ(tr.descriptor.unit, f[2]);
                EXPECT_EQ(tr.descriptor.secondsPerDivision, 20000);
                EXPECT_DOUBLE_EQ(tr.descriptor.secondsPerPoint, 0.2);
                EXPECT_EQ(tr.descriptor.position, 125);
                EXPECT_EQ(tr.descriptor.comment, e["comment"]);
                expectSamples(tr, readDoubles(dir_ / (name + ".t" + std::to_string(t))));
            }
        } else {
            ASSERT_EQ(rec.times.size(), std::stoul(e["records"]));
            EXPECT_EQ(rec.times[0].blockLength, std::stoi(e["blockLength"]));
            for (std::size_t i = 0; i < rec.times.size(); ++i) {
                const auto key = "time" + std::to_string(i);
                // The producer need not describe each record. count() decides this because []
                // would give an empty string, whose word list has no f[0] to read.
                if (!e.count(key)) continue;
                const auto f = words(e[key]);
                const RecorderTime& t = rec.times[i];
                EXPECT_EQ(t.startTime, std::stoi(f[0]));
                EXPECT_EQ(t.blockTime, std::stoi(f[1]));
                EXPECT_EQ(t.thirdTime, std::stoi(f[2]));
                EXPECT_EQ(t.sampleTotal, num(f[3]));
                EXPECT_EQ(t.blockLength, std::stoi(f[4]));
                EXPECT_EQ(t.further,
                          (std::array{std::stoi(f[5]), std::stoi(f[6]), std::stoi(f[7]), std::stoi(f[8])}));
            }
            // The other kinds fill at most the first four slots, so the fifth must stay unused.
            EXPECT_EQ(rec.traces[4].descriptor.secondsPerDivision, 0);
            for (int c = 0; c < 4; ++c) {
                const Trace& tr = rec.traces[static_cast<std::size_t>(c)];
                const auto f = words(e["s" + std::to_string(c)]);
                // The point count is expected even for a trace marked none, hence this check
                // stands before the skip.
                EXPECT_EQ(tr.descriptor.pointCount, std::stoi(e["points"]));
                if (f[0] == "none") {
                    EXPECT_EQ(tr.descriptor.secondsPerDivision, 0);
                    continue;
                }
                EXPECT_DOUBLE_EQ(tr.descriptor.secondsPerDivision, num(f[0]));
                EXPECT_DOUBLE_EQ(tr.descriptor.secondsPerPoint, num(f[1]));
                EXPECT_DOUBLE_EQ(tr.descriptor.unitsPerDivision, num(f[2]));
                EXPECT_EQ(tr.descriptor.position, std::stoi(f[3]));
                // The offset may differ by rounding only: 1e-12 of its size, or 1e-12 outright for
                // sizes below 1.
                EXPECT_NEAR(tr.descriptor.offset, num(f[4]), 1e-12 * std::max(1.0, std::abs(num(f[4]))));
                EXPECT_EQ(tr.descriptor.unit, f[5]);
                expectSamples(tr, readDoubles(dir_ / (name + ".t" + std::to_string(c))));
            }
        }
    }
}

TEST_F(WindowFiles, PersistenceStacksOfOneToFourLayers) {
    const auto list = names("cases.txt", "per");
    ASSERT_EQ(list.size(), 4u);
    for (const auto& name : list) {
        SCOPED_TRACE(name);
        auto e = expect(name);
        const int layers = std::stoi(e["layers"]);
        // Holds the merged result of the slots handled so far, which makes the order of the loop
        // matter: slot 0 is the bottom of the stack.
        PersistenceMap below;
        for (int slot = 0; slot < layers; ++slot) {
            const auto r = dvDRL9676_FilePersToGraph(dir_ / (name + ".bin" + std::to_string(slot)));
            ASSERT_TRUE(r.ok());
            const auto f = words(e["l" + std::to_string(slot)]);
            const TraceDescriptor& d = r.layer.descriptor;
            EXPECT_DOUBLE_EQ(d.secondsPerDivision, num(f[0]));
            EXPECT_DOUBLE_EQ(d.secondsPerPoint, num(f[1]));
            EXPECT_DOUBLE_EQ(d.unitsPerDivision, num(f[2]));
            EXPECT_EQ(d.position, std::stoi(f[3]));
            EXPECT_NEAR(d.offset, num(f[4]), 1e-12 * std::max(1.0, std::abs(num(f[4]))));
            EXPECT_EQ(r.layer.mode, std::stoi(f[5]));
            EXPECT_EQ(d.coupling, std::stoi(f[6]));
            EXPECT_EQ(d.bandwidthLimit, std::stoi(f[7]));
            EXPECT_EQ(d.kindFlag, 888);
            EXPECT_EQ(d.pointCount, 44000);
            EXPECT_EQ(d.unit, "V");
            // The map is changed in place, so it is copied out of the const result. Preparing
            // comes before merging, and slot 0 has nothing beneath it to merge with. The outcome
            // then becomes the base for the next slot.
            PersistenceMap map = r.layer.map;
            preparePersistenceLayer(map, r.layer.mode, slot);
            if (slot > 0) mergePersistenceLayer(map, below, r.layer.mode);
            below = map;
        }
        // Only the finished stack is compared. For a single layer that is the prepared map itself.
        EXPECT_EQ(below, readWindowFile(dir_ / (name + ".map")));
    }
}

TEST_F(WindowFiles, TraceGroupReadsAndWritesBackByteEqual) {
    const auto bytes = readWindowFile(dir_ / "grf_five.bin");
    auto e = expect("grf_five");
    const auto g = decodeTraceGroup(bytes);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->title, e["title"]);
    // The texts are compared as one line of handle, x, y and text. The g format drops trailing
    // zeros, so 10.50 appears as 10.5.
    for (int i = 0; i < kInsertedTexts; ++i) {
        const auto& t = g->texts[static_cast<std::size_t>(i)];
        EXPECT_EQ(fmt::format("{}|{:g}|{:g}|{}", t.plotHandle, t.x, t.y, t.text),
                  e["text" + std::to_string(i)]);
    }
    for (int k = 0; k < kSlotCount; ++k)
        EXPECT_EQ(g->parts[static_cast<std::size_t>(k)],
                  readWindowFile(dir_ / ("grf_five.part" + std::to_string(k))));
    // Byte equality also covers padding and number formatting, which a comparison of decoded
    // fields would miss.
    const auto again = encodeTraceGroup(*g);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, bytes);

    // One part as large as the whole fixed-size file leaves no room for the title and texts, so
    // the encoder must return nothing.
    TraceGroup big = *g;
    big.parts[4].assign(kGroupFileBytes, 0);
    EXPECT_FALSE(encodeTraceGroup(big)); // refused, not cut
}

TEST_F(WindowFiles, FunctionResultReads) {
    auto e = expect("sfc_fft");
    const auto r = decodeFunctionResult(readWindowFile(dir_ / "sfc_fft.bin"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->title, "FFT 2");
    EXPECT_EQ(r->kind, 20);
    EXPECT_EQ(r->slot, 2);
    EXPECT_EQ(r->xAxisMapping, 1);
    EXPECT_EQ(r->descriptor.pointCount, 2500);
    EXPECT_EQ(r->descriptor.position, 130);
    EXPECT_EQ(r->descriptor.kindFlag, 888);
    // 12.5 has an exact binary form, so plain equality is enough. The sample values below are also
    // compared without a tolerance and must come through decoding unrounded.
    EXPECT_EQ(r->descriptor.secondsPerPoint, 12.5);
    EXPECT_EQ(r->descriptor.unit, "dBV");
    const auto& t = r->texts[1];
    EXPECT_EQ(fmt::format("{}|{:g}|{:g}|{}", t.plotHandle, t.x, t.y, t.text), e["text1"]);
    EXPECT_EQ(r->values, readDoubles(dir_ / "sfc_fft.t2"));
}

// The reference results are made before the locale changes, then the same calls are repeated under
// it. A parser that followed the locale would stop at the point in 12.5 and return 12.
TEST_F(WindowFiles, GroupsResultsAndTablesKeepTheDecimalPointUnderACommaLocale) {
    const auto grf = readWindowFile(dir_ / "grf_five.bin");
    const auto sfc = readWindowFile(dir_ / "sfc_fft.bin");
    const auto group = decodeTraceGroup(grf);
    const auto result = decodeFunctionResult(sfc);
    ASSERT_TRUE(group && result);
    // The trace gets a fractional gain and time scale, so that its table has numbers in which a
    // decimal comma could appear. The semicolon separator keeps such a comma from passing as a
    // column break.
    Trace trace;
    trace.descriptor = result->descriptor;
    trace.descriptor.gain = 0.25;
    trace.descriptor.secondsPerDivision = 1e-3;
    trace.samples = result->values;
    const std::string table = traceTextTable(trace, 0, ';');

    vk::testing::ScopedCommaLocale comma;
    // A machine without such a locale cannot show the effect, so the test is skipped there instead
    // of passing emptily.
    if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale";
    const auto groupAgain = decodeTraceGroup(grf);
    const auto resultAgain = decodeFunctionResult(sfc);
    ASSERT_TRUE(groupAgain && resultAgain);
    for (int i = 0; i < kInsertedTexts; ++i) {
        const auto& a = group->texts[static_cast<std::size_t>(i)];
        const auto& b = groupAgain->texts[static_cast<std::size_t>(i)];
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
    }
    EXPECT_EQ(resultAgain->descriptor.secondsPerPoint, result->descriptor.secondsPerPoint);
    EXPECT_EQ(resultAgain->descriptor.offset, result->descriptor.offset);
    EXPECT_EQ(traceTextTable(trace, 0, ';'), table);
}

// The recording and persistence readers return an error number. The group and function decoders
// take bytes and answer with an empty optional, which the window openers report as error 7.
TEST_F(WindowFiles, MalformedFilesAreRefusedWithError7) {
    const auto list = names("bad.txt", "rec");
    EXPECT_EQ(list.size(), 8u);
    for (const auto& name : list)
        EXPECT_EQ(decodeRec(dir_ / (name + ".bin")).error, err::InvalidFormat) << name;
    for (const auto& name : names("bad.txt", "per"))
        EXPECT_EQ(dvDRL9676_FilePersToGraph(dir_ / (name + ".bin")).error, err::InvalidFormat) << name;
    for (const auto& name : names("bad.txt", "grf"))
        EXPECT_FALSE(decodeTraceGroup(readWindowFile(dir_ / (name + ".bin")))) << name;
    for (const auto& name : names("bad.txt", "sfc"))
        EXPECT_FALSE(decodeFunctionResult(readWindowFile(dir_ / (name + ".bin")))) << name;
    // A file that does not exist gives the same error as a malformed one.
    EXPECT_EQ(dvDRL9676_FilePersToGraph(dir_ / "missing.per").error, err::InvalidFormat);
}
