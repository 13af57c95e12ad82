// The current family's transfers over the scripted fake session: upload and download with their
// listing checks and name rules, the channel fetch, the settings save and restore, the remote
// viewer's archive and the checksum.
#include "instrument/driver_status.h"
#include "instrument/drl9676/channel_to_file.h"
#include "instrument/drl9676/darvolin_archive.h"
#include "instrument/drl9676/file_transfer.h"
#include "instrument/drl9676/instrument_names.h"
#include "instrument/drl9676/setup_save.h"
#include "instrument/drl9676/transfer_state.h"
#include "instrument/model_band.h"
#include "instrument_fixture.h"
#include "platform/paths/paths.h"
#include "sim/instrument_harness.h"

#include <fstream>

using namespace vk::instrument;
namespace ds = vk::instrument::driver_status;
namespace fs = std::filesystem;
using Writes = std::vector<std::string>;

namespace {

// Checks the exact commands that the transfers put on the link, and what they do with each reply.
// A test usually connects a fake device, gives it commands with their replies, calls a driver
// function, and then compares the status, the writes and the resulting files; the name rules and
// the checksum are checked without a link. Flags in the global SetUp choose the path for each
// model line, so they must be set before the call. That state, the transfer state and the work
// folder are shared, which is why the fixture resets or empties what the transfers leave behind.
void writeTransferFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

class TransferTest : public vk::testing::InstrumentTest {
protected:
    TransferTest() { drl9676::resetTransferState(); }
    // Saved settings and fetched files land in the shared work folder, and a leftover could make a
    // later test pass or be refused as an existing file.
    ~TransferTest() override {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(vk::paths::workFolder(), ec))
            fs::remove(e.path(), ec);
        drl9676::resetTransferState();
    }
    // Looked up at each call, so it follows the session held in the globals when a test connects
    // another fake device.
    vk::link::Session& session() { return *instrumentGlobals().session; }
    InstrumentState& setUp() { return instrumentGlobals().SetUp; }
    // The checks every transfer ends with: the busy flag is free and the time-out is normal.
    void expectLinkRestored(const vk::link::FakeDevice& device) {
        EXPECT_FALSE(session().busy().isSet());
        EXPECT_EQ(device.lastAttributes().timeoutMs, 2000);
        EXPECT_FALSE(device.lastAttributes().suppressEnd);
        // The message is built only when the expectation fails, so front() is not reached on an
        // empty list.
        EXPECT_TRUE(device.unexpected().empty()) << device.unexpected().front();
    }

    // Stands for the user's own folders, apart from the work folder that the destructor empties.
    vk::testing::TempFolder pc_;
};

} // namespace

TEST(InstrumentNames, UploadNamesFollowTheLineRules) {
    struct Case {
        const char* path;
        bool quillaven, pavona;
        // Without a value the path gives no acceptable name and the upload has to be refused.
        std::optional<std::string> name;
    };
    // The base name is taken, spaces become underscores and the extension goes to upper case.
    // Twenty characters before the dot still pass, giving 24 in all, while a dot at index 21 or 25
    // characters without a dot are refused. The Pavona line lifts that limit, and a Quillaven
    // ignores the path and builds the name from the number.
    const Case cases[] = {
        {"/home/u/my trace.trc", false, false, "my_trace.TRC"},
        {"/home/u/dir.x/plain", false, false, "plain"},
        {"/a/abcdefghijklmnopqrstu.trc", false, false, std::nullopt}, // first '.' at 21
        {"/a/abcdefghijklmnopqrst.trc", false, false, "abcdefghijklmnopqrst.TRC"},
        {"/a/abcdefghijklmnopqrstuvwxy", false, false, std::nullopt}, // 25 characters
        {"/a/abcdefghijklmnopqrstuvwxy", false, true, "abcdefghijklmnopqrstuvwxy"},
        {"/a/abcdefghijklmnopqrst.trc", false, true, "abcdefghijklmnopqrst.trc"}, // Pavona keeps the case
        {"/a/x\"y.trc", false, false, std::nullopt},
        {"/a/x\ry.trc", false, false, std::nullopt},
        {"/a/whatever.trc", true, false, "trace_07.TRC"},
        {"C:\\old\\path.trc", false, false, "C:\\old\\path.TRC"}, // '\\' is no separator on Linux
    };
    // The 7 shows only in the Quillaven case, as trace_07.TRC.
    for (const auto& c : cases)
        EXPECT_EQ(drl9676::uploadName(c.path, c.quillaven, c.pavona, 7), c.name) << c.path;
    // The number is padded to two digits but not cut, so 100 keeps all three.
    EXPECT_EQ(drl9676::numeroFichierName(100), "trace_100.TRC");
    // The directories are dropped, so the result names a file directly in the folder it is joined
    // to, wherever the given path points.
    EXPECT_EQ(drl9676::stemTransferName("../../etc/passwd.cfg", false), "passwd.tmp");
    EXPECT_EQ(drl9676::stemTransferName("/tmp/________.trc", true), "________.tmpp");
    // With nothing in front of the first dot there is no stem to build a name from.
    EXPECT_EQ(drl9676::stemTransferName("..", false), std::nullopt);
    EXPECT_EQ(drl9676::stemTransferName(".hidden", false), std::nullopt);
}

TEST_F(TransferTest, UploadSendsTheFileBetweenTheListingChecksAndRestartsTheAcquisition) {
    const fs::path file = pc_.path() / "my trace.trc";
    writeTransferFile(file, "hello");
    auto device = connectFake();
    // The first listing looks for a file of the same name, and the delete is sent even though
    // there is none. In "#15hello" the 1 is the number of length digits and the 5 is the length.
    // The second listing confirms the arrival, and it matches although it shows the name in upper
    // case. The acquisition is started again because the run state was 1 before.
    device->expect("MMEM:CAT?\r", "0,0,\"OTHER.TRC,BIN,5\"\n")
        .expect("MMEM:DEL \"my_trace.TRC\"\r*OPC?\r", "1\n")
        .expect("TRIG:RUN:STAT?\r", "1\n")
        .expect("TRIG:RUN:STAT 0\r")
        .expect("MMEM:DATA \"my_trace.TRC\",#15hello\r")
        .expect("\rMMEM:CAT?\r", "0,0,\"OTHER.TRC,BIN,5\",\"MY_TRACE.TRC,BIN,5\"\n")
        .expect("TRIG:RUN:STAT 1\r");
    EXPECT_EQ(dvDRL9676_fileTransfer(session(), file.string(), 0, 1, 0, 0), 0);
    // Without this check, a transfer that stopped before the restart command would go unnoticed.
    EXPECT_TRUE(device->scriptDone());
    expectLinkRestored(*device);
}

TEST_F(TransferTest, UploadMissingFromTheListingAfterwardsIsMemoryFull) {
    const fs::path file = pc_.path() / "a.trc";
    // These bytes go out right after the comma, without a further "#41646" in front of them.
    writeTransferFile(file, std::string(1646, 'z')); // a size that carries its own block header
    // Together these two settings put the storage and folder commands before the first listing.
    // The Pavona one also leaves the extension in lower case.
    setUp().storageChoiceAvailable = 1;
    setUp().pavonaIV = 1;
    auto device = connectFake();
    // The run state is 0, so no restart follows. The last listing has no file in it, and that
    // alone makes the upload a failure, since the data command itself gets no reply.
    device->expect("MMEM:MSIS LOCAL\r")
        .expect("MMEM:CDIR \"/traces\"\r")
        .expect("MMEM:CAT?\r", "\n")
        .expect("MMEM:DEL \"a.trc\"\r*OPC?\r", "1\n")
        .expect("TRIG:RUN:STAT?\r", "0\n")
        .expect("TRIG:RUN:STAT 0\r")
        .expect("MMEM:DATA \"a.trc\"," + std::string(1646, 'z') + "\r")
        .expect("\rMMEM:CAT?\r", "0,0\n");
    EXPECT_EQ(dvDRL9676_fileTransfer(session(), file.string(), 0, 1, 0, 0), ds::kMemoryFull);
    EXPECT_TRUE(device->scriptDone());
    expectLinkRestored(*device);
}

TEST_F(TransferTest, UploadRefusalsSendNothing) {
    writeTransferFile(pc_.path() / "abcdefghijklmnopqrstuvwxy", "x");
    struct Case {
        fs::path file;
        vk::link::Status status;
    };
    // The quoted name has no file behind it, yet the result is the bad argument and not the open
    // error: the name is checked before the file is opened.
    for (const auto& c : {Case{pc_.path() / "abcdefghijklmnopqrstuvwxy", ds::kBadSecondArgument},
                          Case{pc_.path() / "missing.trc", ds::kFileOpenError},
                          Case{pc_.path() / "q\"uote.trc", ds::kBadSecondArgument}}) {
        // A new device for each case starts with an empty list of writes.
        auto device = connectFake();
        EXPECT_EQ(dvDRL9676_fileTransfer(session(), c.file.string(), 0, 1, 0, 0), c.status) << c.file;
        EXPECT_TRUE(device->writes().empty());
    }
    // A file too large for the work buffer is refused before anything is sent.
    const fs::path big = pc_.path() / "big.trc";
    // A file of exactly the buffer's size is already too large.
    writeTransferFile(big, std::string(drl9676::kWorkBufferSize, 'b'));
    auto device = connectFake();
    EXPECT_EQ(dvDRL9676_fileTransfer(session(), big.string(), 0, 1, 0, 0), ds::kFileOpenError);
    EXPECT_TRUE(device->writes().empty());
}

TEST_F(TransferTest, UploadOverAnExistingFileAsksFirst) {
    const fs::path file = pc_.path() / "a.trc";
    writeTransferFile(file, "x");
    auto device = connectFake();
    // The listing matches the name to be sent, a.TRC, so the question comes before the delete.
    device->expect("MMEM:CAT?\r", "0,0,\"a.TRC,BIN,1\"\n");
    int asked = 0;
    instrumentHooks().confirmReplace = [&] {
        ++asked;
        return false;
    };
    // A No from the user counts as a normal end, not as an error, and nothing follows the listing.
    EXPECT_EQ(dvDRL9676_fileTransfer(session(), file.string(), 0, 1, 0, 0), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(device->writes(), Writes{"MMEM:CAT?\r"});
    expectLinkRestored(*device);
}

TEST_F(TransferTest, DownloadWritesTheDataWithoutItsTrailingBytes) {
    setUp().upperLine = 1;
    auto device = connectFake();
    // The data reply needs its length of 10 spelled out because it contains a zero byte: 3 for
    // "#15", 5 for the data, 2 for the end. A plain literal would stop at the zero. Here the final
    // argument is 1, so the delete comes after the fetch and before the acquisition is started
    // again.
    device->expect("MMEM:CAT?\r", "0,0,\"A.TRC,BIN,5\"\n")
        .expect("DEV:MOD?\r", "SCOP\n")
        .expect("TRIG:RUN:STAT?\r", "1\n")
        .expect("TRIG:RUN:STAT 0\r")
        .expect("MMEM:DATA? \"A.TRC\"\r", std::string("#15\0ello\n\r", 10))
        .expect("MMEM:DEL \"A.TRC\"\r*OPC?\r", "1\n")
        .expect("TRIG:RUN:STAT 1\r");
    EXPECT_EQ(dvDRL9676_fileTransfer(session(), "A.TRC", 0, 0, 0, 1), vk::link::kSuccessMaxCount);
    EXPECT_TRUE(device->scriptDone());
    // The upper line's trace files start with a space in place of their first byte.
    EXPECT_EQ(vk::testing::readWholeFile(drl9676::transferFile()), " ello");
    expectLinkRestored(*device);
}

TEST_F(TransferTest, DownloadTargetsStayInTheWorkFolder) {
    auto device = connectFake();
    setUp().storageChoiceAvailable = 1;
    // The third argument, 2, selects the SD card, and that command must come before the listing,
    // which would otherwise show another storage.
    device->answer("MMEM:MSIS SDCARD\r", "")
        .answer("MMEM:CAT?\r", "\"../x/evil.cfg\"\n")
        .answer("DEV:MOD?\r", "LOGGER\n") // a logger keeps running: no run-state question
        .answer("MMEM:DATA? \"../x/evil.cfg\"\r", "#13cfg\n\r");
    // The instrument gets the name exactly as given, path included; only the local file is reduced
    // to the stem with .tmp.
    EXPECT_EQ(dvDRL9676_fileTransfer(session(), "../x/evil.cfg", 2, 0, 1, 0), vk::link::kSuccessMaxCount);
    EXPECT_EQ(vk::testing::readWholeFile(vk::paths::workFolder() / "evil.tmp"), "cfg");
    // The full list also shows that no delete is sent when the last argument is 0.
    EXPECT_EQ(device->writes(),
              (Writes{"MMEM:MSIS SDCARD\r", "MMEM:CAT?\r", "DEV:MOD?\r", "MMEM:DATA? \"../x/evil.cfg\"\r"}));
    expectLinkRestored(*device);
}

TEST_F(TransferTest, DownloadFailures) {
    {
        auto device = connectFake();
        // The listing does not hold A.TRC, so the transfer ends here without asking for the model
        // or the run state.
        device->expect("MMEM:CAT?\r", "\"B.TRC\"\n");
        EXPECT_EQ(dvDRL9676_fileTransfer(session(), "A.TRC", 0, 0, 0, 0), ds::kFileNotFound);
        expectLinkRestored(*device);
    }
    {
        // A failed fetch drops what is left, gives -1, and the temporary file is still deleted.
        auto device = connectFake();
        // "ERR" does not start with '#', so it is no block and the read fails.
        device->answer("MMEM:CAT?\r", "\"A.TRC\"\n")
            .answer("DEV:MOD?\r", "SCOP\n")
            .answer("TRIG:RUN:STAT?\r", "0\n")
            .answer("MMEM:DATA? \"A.TRC\"\r", "ERR\n")
            .answer("MMEM:DEL \"A.TRC\"\r*OPC?\r", "1\n");
        EXPECT_EQ(dvDRL9676_fileTransfer(session(), "A.TRC", 0, 0, 0, 1), -1);
        EXPECT_EQ(device->writes().back(), "MMEM:DEL \"A.TRC\"\r*OPC?\r");
        // A failed fetch must not leave an empty or partial file that could be taken for a trace.
        EXPECT_FALSE(fs::exists(drl9676::transferFile()));
        expectLinkRestored(*device);
    }
    {
        // Kind 4 cancelled in the file dialog ends with 0 before anything is fetched.
        auto device = connectFake();
        device->answer("MMEM:CAT?\r", "\"A.TRC\"\n");
        EXPECT_EQ(dvDRL9676_fileTransfer(session(), "A.TRC", 0, 0, 4, 0), 0);
        EXPECT_EQ(device->writes(), Writes{"MMEM:CAT?\r"});
    }
    {
        auto device = connectFake();
        // A quote would end the quoted name inside the command, so it is refused before anything
        // is written.
        EXPECT_EQ(dvDRL9676_fileTransfer(session(), "A\".TRC", 0, 0, 0, 0), ds::kBadSecondArgument);
        // Storage choices 0 to 2 are used by the other tests; 3 is outside the range.
        EXPECT_EQ(dvDRL9676_fileTransfer(session(), "A.TRC", 3, 0, 0, 0), ds::kBadThirdArgument);
        EXPECT_TRUE(device->writes().empty());
    }
}

TEST_F(TransferTest, DownloadToAChosenFileAsksBeforeReplacing) {
    const fs::path chosen = pc_.path() / "kept.trc";
    writeTransferFile(chosen, "old");
    std::vector<std::string> proposed;
    int replaceAsked = 0;
    // Called again after each No to the replacement, so two calls with the same proposal are
    // expected here.
    instrumentHooks().chooseSaveFile = [&](const std::string& name) {
        proposed.push_back(name);
        return std::optional<fs::path>(chosen);
    };
    // Counts its calls and agrees only on the second, which takes the transfer once around the
    // choose-and-confirm loop.
    instrumentHooks().confirmReplace = [&] { return ++replaceAsked == 2; }; // No, then Yes
    setUp().pavonaIV = 1;
    // The tag "traces_0" leads to the folder "traces" in the command expected below.
    drl9676::transferState().MemoTag = "traces_0";
    auto device = connectFake();
    device->answer("DEV:MOD?\r", "SCOP\n")
        .answer("TRIG:RUN:STAT?\r", "0\n")
        .answer("MMEM:DATA? \"A.TRC\"\r", "#14data\n\r");
    EXPECT_EQ(dvDRL9676_fileTransfer(session(), "A.TRC", 1, 0, 4, 0), vk::link::kSuccessMaxCount);
    EXPECT_EQ(proposed, (Writes{"A.TRC", "A.TRC"}));
    EXPECT_EQ(vk::testing::readWholeFile(chosen), "data");
    // The storage and folder are selected just before the data is asked for, and no listing is
    // requested on this path.
    EXPECT_EQ(device->writes(), (Writes{"DEV:MOD?\r", "TRIG:RUN:STAT?\r", "MMEM:MSIS LOCAL\r",
                                        "MMEM:CDIR \"traces\"\r", "MMEM:DATA? \"A.TRC\"\r"}));
}

TEST_F(TransferTest, ChannelFetchStoresTheTraceThenFetchesAndDeletesIt) {
    auto device = connectFake();
    // The trace is first stored in the instrument under a fixed temporary name, then goes through
    // the ordinary download. The delete at the end keeps that file from staying in the
    // instrument's memory.
    device->expect("MMEM:STOR:TRAC INT2,\"________.TRC\"\r")
        .expect("MMEM:CAT?\r", "\"________.TRC\"\n")
        .expect("DEV:MOD?\r", "SCOP\n")
        .expect("TRIG:RUN:STAT?\r", "0\n")
        .expect("MMEM:DATA? \"________.TRC\"\r", "#14abcd\n\r")
        .expect("MMEM:DEL \"________.TRC\"\r*OPC?\r", "1\n");
    // The download alone would give the maximum-count status; the channel fetch turns it into a
    // plain 0.
    EXPECT_EQ(dvDRL9676_channelToFile(session(), drl9676::transferFile(), 2), 0);
    EXPECT_TRUE(device->scriptDone());
    EXPECT_EQ(vk::testing::readWholeFile(drl9676::transferFile()), "abcd");
}

TEST_F(TransferTest, ChannelFetchOnAQuillavenUsesTheNameTheHandheldGives) {
    setUp().quillaven = 1;
    setUp().middleGeneration = 1;
    auto device = connectFake();
    // The name in the store command is a placeholder. The handheld picks its own, which is asked
    // for next, and the reply without its line end is then used for the listing, the fetch and the
    // delete.
    device->expect("DISP:PERS?\r", "1\n")
        .expect("MMEM:STOR:TRAC INT1,\"TRC\"\r*OPC?\r", "1\n")
        .expect("MMEM:STOR:TRAC?\r", "TR_0012.PER\n\r")
        .expect("MMEM:CAT?\r", "\"TR_0012.PER\"\n")
        .expect("DEV:MOD?\r", "SCOP\n")
        .expect("TRIG:RUN:STAT?\r", "0\n")
        .expect("MMEM:DATA? \"TR_0012.PER\"\r", "#12pp\n\r")
        .expect("MMEM:DEL \"TR_0012.PER\"\r*OPC?\r", "1\n");
    const fs::path target = pc_.path() / "fetched.per";
    EXPECT_EQ(dvDRL9676_channelToFile(session(), target, 1), 0);
    EXPECT_TRUE(device->scriptDone());
    // The reply to the persistence question is kept in the global state, not just used for this
    // fetch.
    EXPECT_EQ(setUp().persistenceOn, 1);
    EXPECT_EQ(vk::testing::readWholeFile(target), "pp");
}

TEST(Checksum, ComplementOfTheByteSum) {
    // An empty input sums to 0, and the complement of 0 is -1.
    EXPECT_EQ(Checksum({}), -1);
    // 0xFF + 0x01 + 0x10 = 0x110, which no longer fits a byte, so the carry must be kept before
    // the complement is taken.
    const std::vector<std::uint8_t> bytes{0xFF, 0x01, 0x10};
    EXPECT_EQ(Checksum(bytes), static_cast<std::int32_t>(~0x110u));
    // The sum is 20000 * 255 = 5,100,000, beyond 16 bits, so a narrower sum would show here.
    const std::vector<std::uint8_t> many(20000, 0xFF);
    EXPECT_EQ(static_cast<std::uint32_t>(Checksum(many)), ~(20000u * 255u));
}

TEST_F(TransferTest, SettingsSavePatchesTheMaskAndChecksumOnTheModelsThatNeedIt) {
    std::string record(1640, '\0');
    // The pattern puts 11 at offset 1245 (1245 * 7 = 8715, modulo 256), which differs from both
    // masks, so a patch that was not made cannot pass.
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<char>(i * 7);
    // The mask is used only when patched is true; the 0 in the other cases means nothing.
    struct Case {
        std::int32_t model;
        double firmware;
        int upperLine;
        bool patched;
        std::uint8_t mask;
    };
    // Some cases differ in a single condition: k4636 is patched with firmware 1.5 but not with
    // 2.0, and k9676 only while the upper line flag is 0.
    for (const Case c : {Case{model::k9676, 2.5, 0, true, 3}, Case{2004, 2.5, 0, true, 15},
                         Case{model::k4636, 1.5, 0, true, 3}, Case{model::k4636, 2.0, 0, false, 0},
                         Case{model::k9676, 2.5, 1, false, 0}, Case{model::k7366, 1.0, 0, false, 0}}) {
        SCOPED_TRACE(c.model);
        setUp().modelNumber = c.model;
        setUp().firmwareVersion = c.firmware;
        setUp().upperLine = c.upperLine;
        auto device = connectFake();
        device->expect("*CLS\r").expect("\rSYST:SET?\r", "#41640" + record + "\n\r");
        // Each case saves under the same name, so replacing must be allowed by the final 1.
        EXPECT_EQ(dvDRL9676_saveSetup(session(), 1, "________", 1), 0);
        const std::string saved = vk::testing::readWholeFile(vk::paths::workFolder() / "________");
        std::string expected = record;
        if (c.patched) {
            // The mask goes in before the sum is taken, because the sum covers this byte too.
            expected[1245] = static_cast<char>(c.mask);
            std::uint32_t sum = 0;
            // Starts at 4 because the first four bytes hold the checksum itself.
            for (std::size_t i = 4; i < expected.size(); ++i)
                sum += static_cast<std::uint8_t>(expected[i]);
            sum = ~sum;
            // The highest byte comes first: the shifts are 24, 16, 8 and 0.
            for (int i = 0; i < 4; ++i)
                expected[i] = static_cast<char>(sum >> (24 - 8 * i));
        }
        EXPECT_EQ(saved, expected);
        expectLinkRestored(*device);
    }
}

TEST_F(TransferTest, SettingsSaveFailuresWriteNothingAndNeverReportSuccess) {
    struct Case {
        std::string reply, error;
        vk::link::Status status;
    };
    // After a failed read the instrument is asked for its error. Its number is the result if it is
    // not 0; with 0 a reply that is no block gives -1, so that "No error" is not passed on as
    // success. A refused block keeps the reader's own status; here nine length digits announce
    // 999,999,999 bytes.
    for (const auto& c : {Case{"?\n", "-321,\"Out of memory\"\n", -321}, Case{"?\n", "0,\"No error\"\n", -1},
                          Case{"#9999999999\n", "0,\"No error\"\n", vk::link::kErrorBlockTooLarge}}) {
        auto device = connectFake();
        device->expect("*CLS\r").expect("\rSYST:SET?\r", c.reply).expect("\rSYST:ERR?\r", c.error);
        EXPECT_EQ(dvDRL9676_saveSetup(session(), 1, "setup.cfg", 1), c.status) << c.reply;
        EXPECT_FALSE(fs::exists(vk::paths::workFolder() / "setup.cfg"));
        expectLinkRestored(*device);
    }
    writeTransferFile(vk::paths::workFolder() / "kept.cfg", "old");
    auto device = connectFake();
    // With a last argument of 0 an existing file is refused before the link is used, so the same
    // device can serve the next save.
    EXPECT_EQ(dvDRL9676_saveSetup(session(), 1, "kept.cfg", 0), ds::kFileExists);
    EXPECT_TRUE(device->writes().empty());
    // A name from elsewhere is saved under its base name in the work folder.
    device->expect("*CLS\r").expect("\rSYST:SET?\r", "#13abc\n\r");
    EXPECT_EQ(dvDRL9676_saveSetup(session(), 1, "../../outside.cfg", 1), 0);
    EXPECT_EQ(vk::testing::readWholeFile(vk::paths::workFolder() / "outside.cfg"), "abc");
}

TEST_F(TransferTest, SettingsSaveLeavesABusyFlagItDidNotSet) {
    auto device = connectFake();
    device->expect("*CLS\r").expect("\rSYST:SET?\r", "#13abc\n\r");
    // Stands for a caller that already holds the link. The save must neither refuse to run nor
    // free the flag, or the caller would lose its hold halfway.
    session().busy().acquire();
    EXPECT_EQ(dvDRL9676_saveSetup(session(), 1, "held.cfg", 1), 0);
    EXPECT_TRUE(session().busy().isSet());
    // The one who set the flag gives it back.
    session().busy().release();
}

TEST_F(TransferTest, SettingsRestoreSendsTheRecordWithItsHeader) {
    const std::string record(1640, 'r');
    const fs::path bare = pc_.path() / "bare.cfg";
    writeTransferFile(bare, record);
    auto device = connectFake();
    // The acquisition is stopped and old errors are cleared before the record goes out, so the
    // error read afterwards belongs to this record. A bare 1640-byte file gets "#41640" put in
    // front.
    device->expect("\rTRIG:RUN:STAT 0\r*CLS\r")
        .expect("SYST:SET #41640" + record + "\r")
        .expect("\rSYST:ERR?\r", "0,\"No error\"\n");
    EXPECT_EQ(dvDRL9676_saveSetup(session(), 0, bare, 0), 0);
    EXPECT_TRUE(device->scriptDone());
    expectLinkRestored(*device);

    const fs::path block = pc_.path() / "block.cfg";
    // The text before '#' is not part of the block and must not reach the instrument.
    writeTransferFile(block, "DRL setup\r\n#15hello\n\r");
    device = connectFake();
    device->expect("\rTRIG:RUN:STAT 0\r*CLS\r")
        .expect("SYST:SET #15hello\r") // the block without the bytes that end it
        .expect("\rSYST:ERR?\r", "-222,\"Data out of range\"\n");
    // The number before the comma in the error reply becomes the result, although the record was
    // sent completely.
    EXPECT_EQ(dvDRL9676_saveSetup(session(), 0, block, 0), -222);
    EXPECT_TRUE(device->scriptDone());
}

TEST_F(TransferTest, SettingsRestoreRefusesFilesItCannotSendWhole) {
    struct Case {
        const char* name;
        std::string bytes;
        vk::link::Status status;
    };
    // A file with no '#' must have a known record size, and 200 bytes is none. With a '#', the
    // announced length must be readable and fully present: "#15hel" promises 5 bytes and holds 3,
    // "#0" has no length digits, and "#4x640" has a letter among them.
    const Case cases[] = {
        {"noheader.cfg", std::string(200, 'x'), ds::kWrongFileKind},
        {"long.cfg", "#41640" + std::string(100, 'x'), ds::kWrongFileKind}, // announces more than it holds
        {"short.cfg", "#15hel", ds::kWrongFileKind},                        // trailing bytes missing
        {"zero.cfg", "#0", ds::kWrongFileKind},
        {"digits.cfg", "#4x640", ds::kWrongFileKind},
    };
    for (const auto& c : cases) {
        writeTransferFile(pc_.path() / c.name, c.bytes);
        auto device = connectFake();
        EXPECT_EQ(dvDRL9676_saveSetup(session(), 0, pc_.path() / c.name, 0), c.status) << c.name;
        // A block sent short would leave the instrument waiting for the rest, so the check must
        // come before the first write.
        EXPECT_TRUE(device->writes().empty()) << c.name;
    }
    auto device = connectFake();
    // A missing file gives a different status here than in an upload, which reports an open error.
    EXPECT_EQ(dvDRL9676_saveSetup(session(), 0, pc_.path() / "none.cfg", 0), ds::kFileNotFound);
}

TEST_F(TransferTest, RemoteViewerArchiveIsFetchedWholeOrNotAtAll) {
    const fs::path jar = pc_.path() / kRemoteViewerArchive;
    auto device = connectFake();
    // The header counts 5 bytes: "PK", two control bytes and the "z". The end bytes after them are
    // not written to the file.
    device->expect("ZC:HTTP? \"/DarvolinIV.jar\"\r", "#15PK\x03\x04z\n\r");
    EXPECT_EQ(DarvolinFileTransfer(session(), jar), 0);
    EXPECT_EQ(vk::testing::readWholeFile(jar), "PK\x03\x04z");
    expectLinkRestored(*device);
    // The good copy has to go, or the checks below would find it and could not tell whether a
    // failed fetch wrote anything.
    fs::remove(jar);
    // The three replies are a block that ends early, one without the '#' mark and one that
    // announces far too much. Unlike the settings save, each gives a plain -1.
    for (const std::string reply : {"#15PK\n", "X15PKzzz\n\r", "#9999999999\n\r"}) {
        device = connectFake();
        device->expect("ZC:HTTP? \"/DarvolinIV.jar\"\r", reply);
        EXPECT_EQ(DarvolinFileTransfer(session(), jar), -1) << reply;
        EXPECT_FALSE(fs::exists(jar));
        expectLinkRestored(*device);
    }
}
