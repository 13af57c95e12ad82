// The KT6333 driver on the fake session: setters, autoset, hard copy, blocks, and the transfers
// between the PC and the memories "M:" and "K:".
#include "instrument/driver_status.h"
#include "instrument/kt6333/dvkt6333.h"
#include "instrument/kt6333/kt6333_names.h"
#include "instrument_fixture.h"
#include "sim/instrument_harness.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace vk::instrument;
using vk::link::FakeDevice;
using vk::link::InterfaceType;
using Lines = std::vector<std::string>;

namespace {
// A stored trace file: "#", d, L digits, then the record ("KT6333_TRC" ...), L bytes in all.
std::string storedTrace(std::size_t length) {
    std::string record = "KT6333_TRC";
    // Pads to the announced length, which covers the signature too: 1200 gives "#41200" and 1200
    // bytes, 1206 in total. A length under 10 would cut the signature.
    record.resize(length, '\x11');
    const std::string digits = std::to_string(length);
    return "#" + std::to_string(digits.size()) + digits + record;
}

class KT6333Driver : public vk::testing::InstrumentTest {
protected:
    // Replaces device and session together, so nothing scripted or recorded carries over. SetUp
    // opens a TCP/IP session for each test, and the serial test calls this again.
    void use(InterfaceType type) {
        device_ = std::make_shared<FakeDevice>(type);
        session_ = vk::link::makeFakeSession(device_);
    }
    void SetUp() override { use(InterfaceType::Tcpip); }
    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        const auto p = folder_.path() / name;
        // Binary mode keeps line-end bytes as they are on Windows. The temporary stream closes at
        // the end of the statement, so the file is complete when the path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    std::shared_ptr<FakeDevice> device_;
    std::unique_ptr<vk::link::Session> session_;
    vk::testing::TempFolder folder_;
};
} // namespace

TEST_F(KT6333Driver, SettersSendTheirTableEntries) {
    // The setters count channels from 0 (0 gives VOLT1, 3 gives VOLT4), whereas the trace
    // transfers further down count from 1.
    EXPECT_EQ(dvKT6333_rangeInp(*session_, 0, 11), 0);
    // Negative indices are valid in this table, and for the time base -1 is too, unlike on the
    // KT5833.
    EXPECT_EQ(dvKT6333_rangeInp(*session_, 3, -6), 0);
    EXPECT_EQ(dvKT6333_couplingInp(*session_, 1, 2), 0);
    EXPECT_EQ(dvKT6333_timeBase(*session_, 33), 0);
    EXPECT_EQ(dvKT6333_timeBase(*session_, -1), 0);
    EXPECT_EQ(dvKT6333_modeTrig(*session_, 2), 0);
    EXPECT_EQ(dvKT6333_sourceTrig(*session_, 4), 0);
    EXPECT_EQ(dvKT6333_couplingTrig(*session_, 2), 0);
    EXPECT_EQ(dvKT6333_slopeTrig(*session_, 1), 0);
    EXPECT_EQ(dvKT6333_runStop(*session_, 0), 0);
    EXPECT_EQ(device_->writes(),
              (Lines{":SENS:VOLT1:PTP 16mV\n", ":SENS:VOLT4:PTP 8kV\n", ":INP2:COUP GRO\n",
                     ":SENS:SWE1:TINT 20E-12\n", ":SENS:SWE1:TINT 5\n",
                     ":INIT:CONT:NAME EDGE,OFF;:INIT:NAME EDGE\n", ":TRIG:SOUR LINE\n",
                     ":TRIG:FILT:HPASS ON\n", ":TRIG:SLOP NEG\n", ":INIT:CONT:NAME EDGE,ON\n"}));
    // One past the highest index used above, 11 for the range and 33 for the time base.
    EXPECT_EQ(dvKT6333_rangeInp(*session_, 0, 12), driver_status::kBadThirdArgument);
    EXPECT_EQ(dvKT6333_timeBase(*session_, 34), driver_status::kBadSecondArgument);
    EXPECT_EQ(device_->writes().size(), 10u);
}

TEST_F(KT6333Driver, AutosetNeedsAChannelOn) {
    for (int ch = 1; ch <= 4; ++ch)
        device_->expect("INP" + std::to_string(ch) + "?\n", "0\n");
    EXPECT_EQ(dvKT6333_runAutoset(*session_), driver_status::kNoChannelEnabled);
    // The four channel queries and nothing else: the autoset command is held back when no input is
    // on.
    EXPECT_EQ(device_->writes().size(), 4u);
    // The search ends at the first channel that is on, so INP3 and INP4 are not asked. Autoset and
    // "*OPC?" go out in a single write of two lines.
    device_->expect("INP1?\n", "0\n").expect("INP2?\n", "1\n").expect(":AUTOS:EXE\n*OPC?\n", "1\n");
    EXPECT_EQ(dvKT6333_runAutoset(*session_), 0);
    EXPECT_TRUE(device_->scriptDone());
    EXPECT_EQ(device_->lastAttributes().timeoutMs, 4000);
}

TEST_F(KT6333Driver, HardCopyAndLock) {
    // The file name must have eight characters; this one has seven.
    EXPECT_EQ(dvKT6333_setHardcopy(*session_, 3, 0, "SHORT07", 1, 0, 0, 1),
              driver_status::kBadFourthArgument);
    // Eight characters, but the quote would end the quoted name early inside the command.
    EXPECT_EQ(dvKT6333_setHardcopy(*session_, 3, 0, "QUO\"TE01", 1, 0, 0, 1),
              driver_status::kBadFourthArgument);
    EXPECT_TRUE(device_->writes().empty());
    device_->expect("HCOP:DEST \"SER\"\n").expect("HCOP:DEV:LANG EFX;PEN 7;COL 1\n");
    // Colour together with the EFX language is refused after the destination and language commands
    // have gone out, so on this error the instrument is already partly reconfigured. An empty name
    // is accepted because the destination is the serial port.
    EXPECT_EQ(dvKT6333_setHardcopy(*session_, 0, 1, "", 1, 1, 2, 1), driver_status::kColourNeedsHpgl);
    device_->expect("HCOP:DEST \"SCREEN01\"\n")
        .expect("HCOP:DEV:LANG HPGL;PEN 2;COL 0\n")
        .expect("HCOPY:PAGE:DIM:QUAD 2\n")
        .expect("*ESR?\n", "0\n");
    EXPECT_EQ(dvKT6333_setHardcopy(*session_, 3, 0, "SCREEN01", 0, 1, 2, 0), 0);
    device_->expect("HCOP:SDUMP\n")
        .expect("HCOP:SDUMP:UNDO\n")
        .expect(":SYST:KLOCK 1\n")
        .expect("*ESR?\n", "32\n");
    // Starting and undoing a hard copy read no status back. The lock does, and the scripted 32
    // turns into a refusal.
    EXPECT_EQ(dvKT6333_runHardcopy(*session_, 1), 0);
    EXPECT_EQ(dvKT6333_runHardcopy(*session_, 0), 0);
    EXPECT_EQ(dvKT6333_frontPanLock(*session_, 1), driver_status::kCommandRefused);
    EXPECT_TRUE(device_->scriptDone());
}

TEST_F(KT6333Driver, SerialBlockReadInTwoPartsAndHeadersParsedStrictly) {
    use(InterfaceType::Serial);
    const std::string data(1200, '\x42');
    // Digit count 6, then "001200": leading zeros in the length are allowed.
    device_->queue("#6001200" + data + "\r\n");
    std::string block;
    EXPECT_GE(dvKT6333_Read_Binary_Data(*session_, block), 0);
    // 8 header bytes, 1200 of data and the 2 of the line end. The caller receives the whole reply,
    // not the data alone.
    EXPECT_EQ(block.size(), 1210u);
    // A digit count of 0, a letter within the length, and a wrong first character.
    for (const std::string bad : {"#0001200xxxxx", "#61x1200xxxxx", "X6001200xxxx"}) {
        device_->queue(bad);
        EXPECT_EQ(dvKT6333_Read_Binary_Data(*session_, block), driver_status::kReplyNotUnderstood) << bad;
        // Throws away what a refused reply left unread; otherwise the next case would start in the
        // middle of it.
        session_->flush(vk::link::kFlushReceive);
    }
    // Nine digits announcing 300000 bytes. No data is queued, so the refusal rests on the
    // announced size alone.
    device_->queue("#9000300000");
    EXPECT_EQ(dvKT6333_Read_Binary_Data(*session_, block), vk::link::kErrorBlockTooLarge);
}

TEST_F(KT6333Driver, ChannelToPcFileAndToMemory) {
    const std::string block = storedTrace(1200);
    device_->expect("INP2:STAT?\n", "1\n")
        .expect("INP2:SEL?\n", "CHAN\n")
        .expect("TRAC? INT2\n", block + "\r\n")
        .expect("*ESR?\n", "0\n");
    const auto file = folder_.path() / "trace.trc";
    EXPECT_EQ(dvKT6333_readChToFile(*session_, 2, 0, file.string(), false), 0);
    // The stored file keeps the "#41200" header but not the "\r\n" behind the block, the same form
    // storedBlock accepts.
    EXPECT_EQ(vk::testing::readWholeFile(file), block);
    EXPECT_EQ(device_->lastAttributes().timeoutMs, 4000);
    // Exists, no overwrite.
    device_->expect("INP2:STAT?\n", "1\n").expect("INP2:SEL?\n", "CHAN\n");
    // The existing file is noticed before "TRAC?" is sent, so no trace is fetched for nothing.
    EXPECT_EQ(dvKT6333_readChToFile(*session_, 2, 0, file.string(), false), driver_status::kFileExists);
    device_->expect("INP3:STAT?\n", "0\n");
    // An inactive channel ends the call after the first query, before the file is looked at.
    EXPECT_EQ(dvKT6333_readChToFile(*session_, 3, 0, file.string(), true), driver_status::kChannelNotActive);

    // To "K:" over an existing file with overwrite.
    device_->expect("INP1:STAT?\n", "1\n")
        .expect("INP1:SEL?\n", "CHAN\n")
        .expect("MMEM:CAT? \"K:\"\n", "\"trace001.trc\",\"SETUP001.CFG\"\n")
        .expect("MMEM:DEL \"TRACE001.TRC\",\"K:\"\n")
        .expect("MMEM:STOR:TRAC INT1,\"TRACE001.TRC\",\"K:\"\n")
        .expect("*ESR?\n", "0\n");
    // The catalogue lists the name in lower case and it still counts as present. Delete and store
    // both use the upper-case form, and the delete comes first.
    EXPECT_EQ(dvKT6333_readChToFile(*session_, 1, 2, "trace001.trc", true), 0);
    EXPECT_TRUE(device_->scriptDone());
    // Names are 8.3 names of safe characters only.
    device_->expect("INP1:STAT?\n", "1\n").expect("INP1:SEL?\n", "CHAN\n");
    // The name is checked after the two channel queries but before the catalogue or a delete is
    // requested.
    EXPECT_EQ(dvKT6333_readChToFile(*session_, 1, 1, "TR\"CE001.TRC", true),
              driver_status::kBadFourthArgument);
}

TEST_F(KT6333Driver, FileNamesAndStoredBlocks) {
    std::string path = "C:\\DATA\\TRACE001.trc";
    std::string upper;
    // Returns 0 for a usable name and 1 for a bad one. The folder part is dropped and the
    // upper-case name goes to the optional output.
    EXPECT_EQ(kt6333::invalidFilename(path, false, ".TRC", &upper), 0);
    EXPECT_EQ(upper, "TRACE001.TRC");
    EXPECT_EQ(path, "C:\\DATA\\TRACE001.trc"); // the caller's text is unchanged
    // The stem must have exactly eight characters; TRACE1 has six.
    EXPECT_EQ(kt6333::invalidFilename("C:\\DATA\\TRACE1.TRC", false, ".TRC"), 1);
    EXPECT_EQ(kt6333::instrumentName("abc_-123.cfg"), "ABC_-123.CFG");
    // Apart from the first, these have the right total of 12 characters. A length check alone
    // would let through a folder step, a slash in place of the dot, a blank, or a dot one position
    // too late.
    for (const char* bad : {"ABC.TRC", "../ABCDE.TRC", "ABCDEFGH/TRC", "ABCD EFG.TRC", "ABCDEFGHI.TR"})
        EXPECT_FALSE(kt6333::instrumentName(bad)) << bad;

    const std::string file = storedTrace(1200) + "tail";
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    auto b = kt6333::storedBlock(bytes);
    EXPECT_EQ(b.status, 0);
    // The four bytes of "tail" behind the announced end are left out.
    EXPECT_EQ(b.bytes.size(), 6u + 1200u);
    // 1000 bytes of a block that needs 1206.
    b = kt6333::storedBlock(bytes.first(1000));
    EXPECT_EQ(b.status, driver_status::kFileOpenError);
    // 1300 bytes follow a header announcing 1200, so the length is fine and the missing signature
    // is the sole reason for the refusal.
    const std::string noSignature = "#41200" + std::string(1300, 'x');
    b = kt6333::storedBlock(
        std::span(reinterpret_cast<const std::uint8_t*>(noSignature.data()), noSignature.size()));
    EXPECT_EQ(b.status, driver_status::kWrongFileKind);
    // A trace loses its own stem in the PC copy's name, while a bitmap keeps it.
    EXPECT_EQ(kt6333::pcCopyName("TRACE001.TRC"), "______z_.tmp");
    EXPECT_EQ(kt6333::pcCopyName("SCREEN01.BMP"), "SCREEN01.tmp");
}

TEST_F(KT6333Driver, TraceFileIntoTraceMemory) {
    const auto file = write("TRACE001.TRC", storedTrace(1100) + "extra bytes not sent");
    device_->expect("TRAC INT3," + storedTrace(1100) + "\n");
    // Sends 1106 bytes of block and a line feed; the extra text stays behind. No status query
    // follows on this path.
    EXPECT_EQ(dvKT6333_writeFileToMem(*session_, 0, file.string(), 3), 0);
    // This file does not exist either. Getting the argument error shows that the name is checked
    // before the disk.
    EXPECT_EQ(dvKT6333_writeFileToMem(*session_, 0, (folder_.path() / "TRACE1.TRC").string(), 3),
              driver_status::kBadThirdArgument);
    EXPECT_EQ(dvKT6333_writeFileToMem(*session_, 0, (folder_.path() / "MISSING1.TRC").string(), 3),
              driver_status::kFileNotFound);
    // A file that announces more than it holds is not sent.
    const auto cut = write("CUTTRACE.TRC", storedTrace(1100).substr(0, 500));
    EXPECT_EQ(dvKT6333_writeFileToMem(*session_, 0, cut.string(), 3), driver_status::kFileOpenError);
    device_->expect("MMEM:CAT? \"M:\"\n", "\"TRACE001.TRC\"\n")
        .expect("MMEM:LOAD:TRACE MEM2,\"TRACE001.TRC\",\"M:\"\n")
        .expect("*ESR?\n", "0\n");
    // Source 1 is "M:": the catalogue is consulted first, and the load command carries the name in
    // upper case.
    EXPECT_EQ(dvKT6333_writeFileToMem(*session_, 1, "trace001.trc", 2), 0);
    EXPECT_TRUE(device_->scriptDone());
    // One write for the block and three for the load from "M:". The three refused calls sent
    // nothing.
    EXPECT_EQ(device_->writes().size(), 4u);
}

TEST_F(KT6333Driver, SetupToAndFromThePcAndMemories) {
    // The announced 500 is made up of the 10 signature characters and 490 filler bytes.
    const std::string setup = "#3500KT6333_SET" + std::string(490, '\x05');
    device_->expect("SYST:SET?\n", setup + "\r\n").expect("*ESR?\n", "0\n");
    const auto file = folder_.path() / "SETUP001.CFG";
    // The first number is the direction (1 saves, 0 restores), the second the place (0 is the PC,
    // 1 is "M:").
    EXPECT_EQ(dvKT6333_saveSetup(*session_, 1, 0, file.string(), false), 0);
    EXPECT_EQ(vk::testing::readWholeFile(file), setup);
    device_->expect("SYST:SET " + setup + "\n").expect("*ESR?\n", "0\n");
    // The saved file goes back unchanged as the argument of "SYST:SET", so its header must have
    // been kept.
    EXPECT_EQ(dvKT6333_saveSetup(*session_, 0, 0, file.string(), false), 0);
    device_->expect("MMEM:CAT? \"M:\"\n", "\"OTHER001.CFG\"\n");
    // Restoring needs the name in the catalogue. Saving without overwrite, next, needs it absent.
    EXPECT_EQ(dvKT6333_saveSetup(*session_, 0, 1, "SETUP001.CFG", false), driver_status::kFileNotFound);
    device_->expect("MMEM:CAT? \"M:\"\n", "\"SETUP001.CFG\"\n");
    EXPECT_EQ(dvKT6333_saveSetup(*session_, 1, 1, "SETUP001.CFG", false), driver_status::kFileExists);
    device_->expect("MMEM:CAT? \"M:\"\n", "\"SETUP001.CFG\"\n")
        .expect("MMEM:LOAD:STATE \"SETUP001.CFG\",\"M:\"\n")
        .expect("*ESR?\n", "0\n");
    EXPECT_EQ(dvKT6333_saveSetup(*session_, 0, 1, "SETUP001.CFG", false), 0);
    EXPECT_TRUE(device_->scriptDone());
    // A setup file too long for the command is refused.
    const auto big = folder_.path() / "BIGSETUP.CFG";
    // The header is consistent, 10 + 1990 = 2000, and the signature is right, so the size is what
    // gets it refused.
    std::ofstream(big, std::ios::binary) << "#42000KT6333_SET" << std::string(1990, 'x');
    EXPECT_EQ(dvKT6333_saveSetup(*session_, 0, 0, big.string(), false), driver_status::kWrongFileKind);
}

TEST_F(KT6333Driver, FileCopies) {
    const auto pc = folder_.path();
    EXPECT_EQ(dvKT6333_fileTransfer(*session_, "ABC.TRC", 1, false, 0, pc),
              driver_status::kBadSecondArgument);
    // Source and destination are the same memory: success with no command sent.
    EXPECT_EQ(dvKT6333_fileTransfer(*session_, "TRACE001.TRC", 1, false, 1, pc), 0);
    EXPECT_TRUE(device_->writes().empty());

    // A trace from "M:" keeps its header, under the generated name.
    const std::string block = storedTrace(1200);
    device_->expect("MMEM:CAT? \"M:\"\n", "\"TRACE001.TRC\"\n")
        .expect("MMEM:DATA? \"TRACE001.TRC\",\"M:\"\n", block + "\r\n")
        .expect("*ESR?\n", "0\n");
    std::filesystem::path written;
    EXPECT_EQ(dvKT6333_fileTransfer(*session_, "TRACE001.TRC", 1, false, 0, pc, &written), 0);
    EXPECT_EQ(written, pc / "______z_.tmp");
    EXPECT_EQ(vk::testing::readWholeFile(written), block);
    // A bitmap keeps its data alone.
    device_->expect("MMEM:CAT? \"K:\"\n", "\"SCREEN01.BMP\"\n")
        .expect("MMEM:DATA? \"SCREEN01.BMP\",\"K:\"\n", "#15BM123\r\n")
        .expect("*ESR?\n", "0\n");
    EXPECT_EQ(dvKT6333_fileTransfer(*session_, "SCREEN01.BMP", 2, false, 0, pc, &written), 0);
    EXPECT_EQ(written, pc / "SCREEN01.tmp");
    // "#15BM123" announces 5 bytes; the three header characters and the line end are dropped.
    EXPECT_EQ(vk::testing::readWholeFile(written), "BM123");
    // Memory to memory.
    device_->expect("MMEM:CAT? \"M:\"\n", "\"SCREEN01.BMP\"\n")
        .expect("MMEM:CAT? \"K:\"\n", "\"SCREEN01.BMP\"\n")
        .expect("MMEM:DEL \"SCREEN01.BMP\",\"K:\"\n")
        .expect("MMEM:COPY \"SCREEN01.BMP\",\"M:\",\"K:\"\n")
        .expect("*ESR?\n", "0\n");
    // The source is looked up before the target. The old copy on "K:" is deleted only once the
    // source is known to exist, so a missing source costs nothing.
    EXPECT_EQ(dvKT6333_fileTransfer(*session_, "SCREEN01.BMP", 1, true, 2, pc), 0);
    // PC to memory: a plain file as a new block, a trace as stored.
    const auto plain = write("notes001.txt", "hello");
    device_->expect("MMEM:CAT? \"M:\"\n", "\n")
        .expect("MMEM:DATA \"NOTES001.TXT\",\"M:\",#15hello\n\r")
        .expect("*ESR?\n", "0\n");
    // The five bytes of the file get a new header, "#15", and the name is sent in upper case.
    // These commands end in "\n\r", in that order.
    EXPECT_EQ(dvKT6333_fileTransfer(*session_, plain.string(), 0, false, 1, pc), 0);
    const auto trace = write("TRACE002.TRC", block + "junk");
    device_->expect("MMEM:CAT? \"M:\"\n", "\n")
        .expect("MMEM:DATA \"TRACE002.TRC\",\"M:\"," + block + "\n\r")
        .expect("*ESR?\n", "0\n");
    // The stored header is used as it stands. Wrapping the file again would put a block within a
    // block, and "junk" is cut off at the announced end.
    EXPECT_EQ(dvKT6333_fileTransfer(*session_, trace.string(), 0, false, 1, pc), 0);
    EXPECT_TRUE(device_->scriptDone());
    EXPECT_TRUE(device_->unexpected().empty());
}
