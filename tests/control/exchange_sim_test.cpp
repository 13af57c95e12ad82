// The memory exchange against the current-family simulator, with the main window running
// offscreen: File commands 8 and 9 route to the import dialog and to the export, each kind comes
// back with the simulator's bytes, exported files land in its memory byte for byte, a Pavona IV
// screen copy and folder tree work, and a multi-file transfer names the one file that failed.
#include "control/exchange/exchange_state.h"
#include "control/exchange/import_dialog.h"
#include "control/exchange/older_dialogs_link.h"
#include "control/exchange/pavona_transfer.h"
#include "control/screen_copy/hardcopy.h"
#include "files/fixtures.h"
#include "files/trace_model.h"
#include "instrument/drl9676/transfer_state.h"
#include "instrument/instrument_globals.h"
#include "instrument/kt6333/dvkt6333.h"
#include "instrument/model_band.h"
#include "platform/link/fake_session.h"
#include "platform/link/resource_manager.h"
#include "platform/link/serial_ports.h"
#include "platform/scoped_override.h"
#include "shell/graph_windows/file_commands.h"
#include "shell/numero_fichier/numero_fichier.h"
#include "shell/open_fixture.h"
#include "shell/state/ui_ids.h"
#include "sim/instrument_harness.h"
#include "support/list_click.h"

#include <chrono>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;
namespace ui = vk::ui;
namespace ip = vk::control::import_panel;
using vk::control::exchangeState;
using vk::instrument::instrumentGlobals;
using vk::testing::randomBytes;
using vk::testing::readWholeFile;

// The parent folders are created first, so a test can write straight into a nested path such as
// memory_ / "traces" / "T1.TRC". The qualified call below selects the support library's helper;
// this wrapper has the same name and arguments.
void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    vk::testing::writeFile(file, bytes);
}

// A 2x2 24-bit bitmap, as the simulator's screen copy stores it.
std::string simBitmap() {
    // A BMP row is padded to a multiple of 4 bytes: 2 pixels of 3 bytes make 6, plus 2 zero bytes,
    // so 8 per row and 16 for both. The explicit length 8 is needed because the data holds zero
    // bytes, at which a plain C string would end.
    const std::string pixels = std::string("\x00\x00\xff\xff\xff\xff\x00\x00", 8) +
                               std::string("\x00\x00\xff\xff\xff\xff\x00\x00", 8);
    std::string header = "BM";
    // Appends the value low byte first, as BMP fields require, whatever the host's byte order: 70
    // becomes 46 00 00 00 in hex.
    auto le32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto le16 = [](std::string& s, std::uint16_t v) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>(v >> 8));
    };
    // File size: 14 bytes of file header and 40 of information header make 54, and the two padded
    // rows add 16, so 70.
    le32(header, 54 + 16);
    le32(header, 0);
    // Offset of the pixels, right after the two headers. It must stay equal to the bytes pushed
    // before the pixels are appended.
    le32(header, 54);
    // The information header starts here with its own size, followed by width, height, one plane
    // and 24 bits per pixel. A positive height means the rows are stored bottom up.
    le32(header, 40);
    le32(header, 2);
    le32(header, 2);
    le16(header, 1);
    le16(header, 24);
    le32(header, 0);
    // Size of the padded pixel data, the same 16 as in the file size above; both change if the
    // picture does.
    le32(header, 16);
    le32(header, 2835);
    le32(header, 2835);
    le32(header, 0);
    le32(header, 0);
    return header + pixels;
}

// Fixture that joins the program's global instrument state to a simulator process and replaces
// four file openers with recorders. A test fills memory_, calls one of the connect methods,
// adjusts SetUp if needed, then drives the dialog through the same menu entry point as the
// program. What the import produced is read back from opened_, from the global state or from the
// disk.
class ExchangeSimTest : public vk::files::test::OpenerTest {
protected:
    // The exchange and transfer states are global to the process, so they are reset here as well
    // as in the destructor and no test starts from another's choices. The memory folder must exist
    // before a simulator is given its path.
    ExchangeSimTest() {
        vk::control::resetExchangeState();
        vk::instrument::drl9676::resetTransferState();
        fs::create_directories(memory_);
        // This is a copy of the services in force, so the openers not replaced below keep the
        // behaviour the base fixture gave them.
        vk::files::OpenerServices services = vk::files::openerServices();
        // The bytes are read during the call, not later, because an import may delete its transfer
        // file once the opener returns. The same holds for the three recorders below.
        services.VisuImage = [this](const fs::path& p, int flag) {
            opened_.push_back({"VisuImage", p, readWholeFile(p), flag});
        };
        services.VisuSetup = [this](const fs::path& p, int flag) {
            opened_.push_back({"VisuSetup", p, readWholeFile(p), flag});
        };
        services.OuverturePersistance = [this](const fs::path& p, int flag) {
            opened_.push_back({"OuverturePersistance", p, readWholeFile(p), flag});
        };
        services.OuvertureEnregistreur = [this](const fs::path& p, int flag, int) {
            opened_.push_back({"OuvertureEnregistreur", p, readWholeFile(p), flag});
        };
        // The recorders stay installed as long as this object lives. It also remembers the
        // services it replaced, which a test can put back through previous().
        openers_ = std::make_unique<vk::files::ScopedOpenerServices>(services);
    }
    // The panels go first, while the recorders and the global state they may refer to are still
    // there. This body runs before the members are destroyed, so the simulator object and the
    // memory folder still exist during the resets.
    ~ExchangeSimTest() override {
        ui::discardAllPanels();
        openers_.reset();
        vk::instrument::resetInstrumentGlobals();
        vk::control::resetExchangeState();
        vk::instrument::drl9676::resetTransferState();
    }

    // A simulator on the memory folder and the program's session on it, as a connected model.
    bool connect(std::vector<std::string> options, std::int32_t modelNumber) {
        // The common options go in front and the test's own options follow them.
        options.insert(options.begin(), {"--tcp", "--memory", memory_.string()});
        // When a test connects again, the new simulator is started before the assignment destroys
        // the previous one.
        sim_ = std::make_unique<vk::testing::InstrumentSim>(options);
        if (!sim_->ready()) return false;
        auto& g = instrumentGlobals();
        g.IdRessource = vk::instrument::kInterfaceEthernet;
        vk::link::ResourceManager rm;
        // The port is asked of the simulator, so it must be ready before this line. A negative
        // status means failure, and ouverture is then left as it was.
        if (rm.open("TCPIP0::127.0.0.1::" + std::to_string(sim_->port()) + "::SOCKET", g.session) < 0)
            return false;
        g.ouverture = 1;
        // A fresh state drops the flags of an earlier connection. For that reason tests set
        // pavonaIV, quillaven or recordLength after connecting; set before, they would be lost
        // here.
        g.SetUp = vk::instrument::InstrumentState{};
        g.SetUp.FamilyCode = vk::instrument::kFamilyCurrent;
        g.SetUp.modelNumber = modelNumber;
        g.SetUp.channelCount = 4;
        return true;
    }
    // The same over a socat pty pair (RS-232): a current-family simulator at 115200 baud.
    bool connectSerial(std::vector<std::string> options, std::int32_t modelNumber) {
        if (!openPty({"--memory", memory_.string(), "--baud", "115200"}, options)) return false;
        auto& g = instrumentGlobals();
        // The program's side must run at the speed given to the simulator with --baud above, or
        // the two ends would not understand each other. Character 13 is the carriage return that
        // ends a message.
        g.session->setBaudRate(115200);
        g.session->setTermChar(13);
        g.SetUp = vk::instrument::InstrumentState{};
        g.SetUp.FamilyCode = vk::instrument::kFamilyCurrent;
        g.SetUp.modelNumber = modelNumber;
        g.SetUp.channelCount = 4;
        return true;
    }
    // A KT6333 simulator over a socat pty pair (RS-232 at 9600 baud, line feeds).
    bool connectKt6333Serial(std::vector<std::string> options) {
        if (!openPty({"--family", "kt6333", "--baud", "9600"}, options)) return false;
        auto& g = instrumentGlobals();
        g.SetUp = vk::instrument::InstrumentState{};
        g.SetUp.FamilyCode = vk::instrument::kFamilyKT6333;
        return true;
    }
    // Shared start of the serial connections, in a fixed order: the pty pair must exist before its
    // ends can be named, the port override must be in place before the resource is opened, and the
    // simulator must be listening before the program talks to it. It returns false at the first
    // step that fails, also when socat is not installed, so callers that want a skip test for
    // socat themselves.
    bool openPty(std::vector<std::string> base, const std::vector<std::string>& options) {
        if (!vk::testing::SocatPair::available()) return false;
        pair_ = std::make_unique<vk::testing::SocatPair>();
        if (!pair_->ok()) return false;
        // Ties the port number kPtyPort to the program's end of the pair, so that the resource
        // name built from the same number further down leads to the pty.
        port_ = std::make_unique<vk::link::ScopedSerialPortOverride>(kPtyPort, pair_->programEnd());
        // The simulator works on the peer end and is also told the program's end. The family and
        // baud options follow, then the test's own.
        base.insert(base.begin(), {"--serial", pair_->peerEnd(), "--peer", pair_->programEnd()});
        base.insert(base.end(), options.begin(), options.end());
        sim_ = std::make_unique<vk::testing::InstrumentSim>(base);
        if (!sim_->ready()) return false;
        auto& g = instrumentGlobals();
        g.IdRessource = vk::instrument::kInterfaceRs232;
        // The name becomes "ASRL965", the serial counterpart of the TCPIP resource string used by
        // connect.
        if (vk::link::openResource("ASRL" + std::to_string(kPtyPort), g.session) < 0) return false;
        g.ouverture = 1;
        return true;
    }
    // The screen copy of the front panel, through the import dialog.
    void importFrontPanelScreenCopy() {
        // Source 0 is the front panel and kind 2 the screen copy. The dialog takes its opening
        // choices from these two fields, so they are set before the command is sent.
        exchangeState().lectM = 0;
        exchangeState().fileM = 2;
        vk::shell::GestionFichier(0, vk::shell::cmd::FileImport, nullptr, 0);
        // A fatal assertion in a helper leaves the helper, not the test. Callers therefore check
        // opened_ or the errors themselves afterwards.
        ASSERT_GT(dialog(), 0);
        ui::raiseControlEvent(dialog(), ip::Import, ui::Event::Commit);
    }
    // Read afresh at each use, because the number changes as dialogs open and close; 0 means that
    // no import dialog is open.
    int dialog() const { return exchangeState().importPanel; }
    // Labels of a list control in display order. The default is the plain file list; the folder
    // tree is read the same way by passing ip::Tree.
    std::vector<std::string> listed(int control = ip::List) const {
        std::vector<std::string> out;
        for (int i = 0; i < ui::itemCount(dialog(), control); ++i)
            out.push_back(ui::itemLabel(dialog(), control, i));
        return out;
    }
    // Opens the import dialog on a source and kind, chooses the listed item and imports it.
    void importFromMemory(int kind, const std::string& item) {
        // Source 1 is the instrument's memory. The kinds used by these tests are 0 for traces, 1
        // for setups, 2 for screen copies, 3 for recordings and 4 for all files.
        exchangeState().lectM = 1;
        exchangeState().fileM = kind;
        vk::shell::GestionFichier(0, vk::shell::cmd::FileImport, nullptr, 0);
        ASSERT_GT(dialog(), 0);
        // The item is looked up by name, so a test does not depend on the order of the listing.
        // With "A", "B", "C" listed, asking for "B" selects index 1.
        const auto names = listed();
        const auto it = std::find(names.begin(), names.end(), item);
        ASSERT_NE(it, names.end()) << item;
        ui::setCurrentIndex(dialog(), ip::List, static_cast<int>(it - names.begin()));
        // The event runs the dialog's own handler, which copies the chosen name into the name
        // field. The check below makes sure this happened before Import is committed, since the
        // import works from that choice.
        ui::raiseControlEvent(dialog(), ip::List, ui::Event::ValueChanged);
        EXPECT_EQ(ui::stringValue(dialog(), ip::FileName), item);
        ui::raiseControlEvent(dialog(), ip::Import, ui::Event::Commit);
    }

    // One call of a replaced opener, with the file's content as it was at that moment. The path
    // may no longer exist when the test looks at it.
    struct Opened {
        std::string opener;
        fs::path path;
        std::string bytes;
        int userFlag;
    };
    // Used both for the port override and for the resource name in openPty; the two must agree or
    // the open would look for another port.
    static constexpr int kPtyPort = 965;
    // The order of these members matters. memory_ is built from folder_, so folder_ comes first.
    // Destruction runs backwards: the simulator goes before the port override and the pty pair it
    // was talking through, and the temporary folder goes last.
    vk::testing::TempFolder folder_;
    const fs::path memory_ = folder_.path() / "memory";
    std::unique_ptr<vk::testing::SocatPair> pair_;
    std::unique_ptr<vk::link::ScopedSerialPortOverride> port_;
    std::unique_ptr<vk::testing::InstrumentSim> sim_;
    std::unique_ptr<vk::files::ScopedOpenerServices> openers_;
    std::vector<Opened> opened_;
};

} // namespace

// Runs kinds 0 to 3 one after the other over a single connection, so a transfer that left bytes
// behind on the link would spoil the next one.
TEST_F(ExchangeSimTest, EachKindComesBackWithTheSimulatorsBytes) {
    ASSERT_TRUE(started_);
    std::vector<std::uint32_t> words(2500);
    // Each point gets its own value, from 0 up to 2499 * 1311 = 3276189, which fits easily in 32
    // bits.
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint32_t>(i * 1311);
    const auto trace = vk::files::test::scpiFile({}, words);
    writeFile(memory_ / "WAVE.TRC", std::string(trace.begin(), trace.end()));
    const std::string setup = randomBytes(1640, 1), recording = randomBytes(30000, 2);
    writeFile(memory_ / "SET1.CFG", setup);
    writeFile(memory_ / "SHOT.BMP", simBitmap());
    writeFile(memory_ / "REC1.REC", recording);
    writeFile(memory_ / "def_4up.INI", "hidden");
    ASSERT_TRUE(connect({}, vk::instrument::model::k4636)) << (sim_ ? sim_->errors() : "");

    importFromMemory(0, "WAVE.TRC");
    EXPECT_EQ(dialog(), 0); // closed after the import
    // The trace does not go through one of the recorded openers; it is loaded into the first slot
    // of the first window, so it is checked in the program's wave table.
    const auto& t = vk::files::filesState().waveInfo.at(0, 0);
    EXPECT_TRUE(t.inUse());
    EXPECT_EQ(t.descriptor.pointCount, 2500);
    // The fixed transfer file must be gone after a trace import, as a leftover could be taken for
    // the result of a later one.
    EXPECT_FALSE(fs::exists(vk::instrument::drl9676::transferFile()));

    importFromMemory(1, "SET1.CFG");
    importFromMemory(2, "SHOT.BMP");
    importFromMemory(3, "REC1.REC");
    // Three calls for four imports: setup, screen copy and recording, in the order they were asked
    // for.
    ASSERT_EQ(opened_.size(), 3u);
    EXPECT_EQ(opened_[0].opener, "VisuSetup");
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both blocks of
    // binary data.
    EXPECT_TRUE(opened_[0].bytes == setup);
    EXPECT_EQ(opened_[0].path.parent_path(), vk::paths::workFolder());
    EXPECT_EQ(opened_[1].opener, "VisuImage");
    EXPECT_TRUE(opened_[1].bytes == simBitmap());
    EXPECT_EQ(opened_[2].opener, "OuvertureEnregistreur");
    EXPECT_TRUE(opened_[2].bytes == recording);
    for (const auto& o : opened_)
        EXPECT_EQ(o.userFlag, 0);
    EXPECT_FALSE(fs::exists(opened_[2].path)); // the recording's transfer file is gone
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ExchangeSimTest, AllFilesListingHidesTheInstrumentsOwnSetupAndRefusesStarNames) {
    ASSERT_TRUE(started_);
    // Two files are in the memory but one is expected in the listing, even with the kind that
    // takes all files.
    writeFile(memory_ / "A.TRC", "a");
    writeFile(memory_ / "def_4up.INI", "hidden");
    ASSERT_TRUE(connect({}, vk::instrument::model::k4636));
    exchangeState().lectM = 1;
    exchangeState().fileM = 4;
    vk::shell::GestionFichier(0, vk::shell::cmd::FileImport, nullptr, 0);
    ASSERT_GT(dialog(), 0);
    EXPECT_EQ(ui::intValue(dialog(), ip::Kind), 4);
    EXPECT_EQ(listed(), std::vector<std::string>{"A.TRC"});
    // The first trace listed is the one chosen; a filter typed into the name field is refused.
    ui::setValue(dialog(), ip::Kind, 0);
    // Committing the kind makes the dialog list again and preselect the first trace, which is why
    // the name field is filled without a click.
    ui::raiseControlEvent(dialog(), ip::Kind, ui::Event::Commit);
    EXPECT_EQ(ui::stringValue(dialog(), ip::FileName), "A.TRC");
    ui::setValue(dialog(), ip::FileName, "*.trc");
    ui::raiseControlEvent(dialog(), ip::Import, ui::Event::Commit);
    // The pattern "*.trc" is answered with message 19, and the dialog stays open so that the user
    // can correct the name.
    EXPECT_EQ(errorNumbers(), std::vector<int>{19});
    EXPECT_GT(dialog(), 0);
    // The front panel lists the displayed channels and offers three kinds only.
    ui::setValue(dialog(), ip::Source, 0);
    // Changing the source rebuilds both controls: the kinds drop to three and the list now holds
    // channels instead of files.
    ui::raiseControlEvent(dialog(), ip::Source, ui::Event::Commit);
    EXPECT_EQ(ui::itemCount(dialog(), ip::Kind), 3);
    EXPECT_EQ(listed(), (std::vector<std::string>{"CH1", "CH2"}));
}

TEST_F(ExchangeSimTest, ExportedTraceAndSetupReachTheInstrumentWhole) {
    ASSERT_TRUE(started_);
    // The simulator serves this file as its settings and writes a setup it receives beside it,
    // with ".received" added to the name. The setup is therefore not looked for in memory_.
    const fs::path settings = folder_.path() / "record.cfg";
    writeFile(settings, randomBytes(1640, 9));
    ASSERT_TRUE(connect({"--settings", settings.string()}, vk::instrument::model::k4636));
    // Must match the 2500 points of the trace, because the export compares the two before sending.
    // The last part of the test changes this value alone and the same bytes are refused.
    instrumentGlobals().SetUp.recordLength = 2500;
    const std::string trace = randomBytes(10034, 3), setup = randomBytes(1640, 4);
    const fs::path traceFile = folder_.path() / "pc" / "wave.trc",
                   setupFile = folder_.path() / "pc" / "conf.cfg";
    writeFile(traceFile, trace);
    writeFile(setupFile, setup);

    // The answer to the file prompt is queued before the command, since the export asks for it
    // while the command runs.
    prompter_.file(traceFile);
    vk::shell::GestionFichier(0, vk::shell::cmd::FileExport, nullptr, 0);
    // The stem keeps its case and the extension arrives in capitals: wave.trc on the PC becomes
    // wave.TRC in the memory.
    EXPECT_TRUE(readWholeFile(memory_ / "wave.TRC") == trace);
    // The remembered export kind follows the file: 0 after the trace, 1 after the setup further
    // down.
    EXPECT_EQ(exchangeState().idxEx2, 0);

    prompter_.file(setupFile);
    vk::shell::GestionFichier(0, vk::shell::cmd::FileExport, nullptr, 0);
    EXPECT_TRUE(readWholeFile(settings.string() + ".received") == setup);
    EXPECT_EQ(exchangeState().idxEx2, 1);

    // A 2500-point trace does not suit an instrument set to 50000 points: nothing is sent.
    instrumentGlobals().SetUp.recordLength = 50000;
    const fs::path other = folder_.path() / "pc" / "other.trc";
    writeFile(other, trace);
    prompter_.file(other);
    vk::shell::GestionFichier(0, vk::shell::cmd::FileExport, nullptr, 0);
    // The name is checked with the capital extension, the form a successful export would have
    // left.
    EXPECT_FALSE(fs::exists(memory_ / "other.TRC"));
    EXPECT_EQ(errorNumbers(), std::vector<int>{7});
}

TEST_F(ExchangeSimTest, PavonaScreenCopyAndFolderTree) {
    ASSERT_TRUE(started_);
    writeFile(memory_ / "traces" / "T1.TRC", "t1");
    writeFile(memory_ / "setups" / "S1.CFG", "s1");
    ASSERT_TRUE(connect({"--folders"}, vk::instrument::model::k2936));
    auto& setUp = instrumentGlobals().SetUp;
    // connect has just replaced SetUp, so the two flags that select this model's behaviour are set
    // after it.
    setUp.pavonaIV = 1;
    setUp.storageChoiceAvailable = 1;

    exchangeState().lectM = 0;
    exchangeState().fileM = 2;
    vk::shell::GestionFichier(0, vk::shell::cmd::FileImport, nullptr, 0);
    ASSERT_GT(dialog(), 0);
    ui::raiseControlEvent(dialog(), ip::Import, ui::Event::Commit);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].opener, "VisuImage");
    // The local copy has its own extension, while the file on the instrument is a .png in the
    // screenshots folder. The content received is still the simulator's bitmap.
    EXPECT_EQ(opened_[0].path.filename(), "____b00_.tmpp");
    EXPECT_TRUE(opened_[0].bytes == simBitmap());
    EXPECT_FALSE(fs::exists(memory_ / "screenshots" / "____b00_.png")); // deleted on the instrument

    exchangeState().lectM = 1;
    exchangeState().fileM = 4;
    vk::shell::GestionFichier(0, vk::shell::cmd::FileImport, nullptr, 0);
    ASSERT_GT(dialog(), 0);
    EXPECT_TRUE(ui::isVisible(dialog(), ip::Tree));
    // The tree is read as flat rows: 0 is "traces", 1 "T1.TRC", 2 "setups", 3 "S1.CFG". Folders
    // without files are listed too. The row numbers used below come from this order.
    EXPECT_EQ(listed(ip::Tree),
              (std::vector<std::string>{"traces", "T1.TRC", "setups", "S1.CFG", "screenshots", "logger",
                                        "logger-events", "harmonic"}));
    // Both files marked, copied into the chosen folder; the dialog stays for more.
    ui::setItemChecked(dialog(), ip::Tree, 1, true);
    ui::setItemChecked(dialog(), ip::Tree, 3, true);
    // The current row is separate from the check marks: it decides the name field and MemoTag,
    // while the marks decide what is copied.
    ui::setCurrentIndex(dialog(), ip::Tree, 3);
    ui::raiseControlEvent(dialog(), ip::Tree, ui::Event::ValueChanged);
    EXPECT_EQ(ui::stringValue(dialog(), ip::FileName), "S1.CFG");
    EXPECT_EQ(vk::instrument::drl9676::transferState().MemoTag, "/setups_1");
    const fs::path target = folder_.path() / "target";
    fs::create_directories(target);
    // With files marked, Import asks for a folder, so the queued answer is a folder here.
    prompter_.folder(target);
    ui::raiseControlEvent(dialog(), ip::Import, ui::Event::Commit);
    // The two files come from different folders on the instrument but land side by side in the
    // target, without their source folders.
    EXPECT_EQ(readWholeFile(target / "T1.TRC"), "t1");
    EXPECT_EQ(readWholeFile(target / "S1.CFG"), "s1");
    EXPECT_GT(dialog(), 0);
    EXPECT_FALSE(ui::isVisible(dialog(), ip::Progress));
}

// Mixes 18 ordinary files with one the simulator fails, one that already exists and one with a
// refused path, to show that the transfer carries on after each of these.
TEST_F(ExchangeSimTest, MultiFileTransferNamesTheFileThatFailedAndKeepsTheOthersWhole) {
    ASSERT_TRUE(started_);
    std::vector<std::string> entries, contents;
    for (int i = 0; i < 20; ++i) {
        const std::string name = "F" + std::to_string(100 + i) + ".TRC";
        // Sizes grow by 1000 bytes, from 50000 to 69000, and the contents differ, so a file stored
        // under a neighbour's name, or one cut short, is noticed.
        contents.push_back(
            randomBytes(50000 + static_cast<std::size_t>(i) * 1000, 10 + static_cast<unsigned>(i)));
        writeFile(memory_ / "traces" / name, contents.back());
        entries.push_back("/traces/" + name);
    }
    // The 21st entry. Its ".." would lead out of the folder if it were followed.
    entries.push_back("/traces/../x.trc");
    // F107.TRC is the entry with index 7. Run state 1 means the simulated acquisition is running
    // before the transfer, which the end of the test relies on.
    ASSERT_TRUE(
        connect({"--folders", "--fail-file", "F107.TRC", "--run-state", "1"}, vk::instrument::model::k2936));
    instrumentGlobals().SetUp.pavonaIV = 1;
    // The extra level "inner" leaves a parent folder with nothing else in it, so a file written
    // beside the target can be detected.
    const fs::path target = folder_.path() / "target" / "inner";
    fs::create_directories(target);
    writeFile(target / "F101.TRC", "old"); // kept: the user says No
    std::vector<std::string> progress;
    vk::control::MultiFileCalls calls;
    calls.progress = [&](int i, int n, long long s) {
        progress.push_back(vk::control::multiFileProgressText("File", i, n, s));
    };
    // Answers No to a replacement, which comes up for F101.TRC, placed in the target above.
    calls.confirmReplace = [](const fs::path&) { return false; };
    vk::control::MultiFileReport report;
    // The result is -1 as soon as something failed, yet the report is complete. The 21 entries add
    // up as 18 copied, 1 skipped and 2 failed.
    EXPECT_EQ(vk::control::transferFilesTo(*instrumentGlobals().session, entries, 1, target, calls, report),
              -1);
    EXPECT_EQ(report.failed, (std::vector<std::string>{"/traces/F107.TRC", "/traces/../x.trc"}));
    EXPECT_EQ(report.skipped, std::vector<std::string>{"/traces/F101.TRC"});
    EXPECT_EQ(report.copied, 18);
    // One progress text per entry, so the failed and skipped ones count towards the 21 as well.
    ASSERT_EQ(progress.size(), 21u);
    EXPECT_EQ(progress[0], "File : 1 / 21  -  00:00:00");
    for (int i = 0; i < 20; ++i) {
        const fs::path file = target / ("F" + std::to_string(100 + i) + ".TRC");
        if (i == 7) {
            // The failed transfer leaves no partial file under the final name.
            EXPECT_FALSE(fs::exists(file));
        } else if (i == 1) {
            EXPECT_EQ(readWholeFile(file), "old");
        } else {
            EXPECT_TRUE(readWholeFile(file) == contents[static_cast<std::size_t>(i)]) << i;
        }
    }
    // Nothing else was written, inside the folder or beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 19);
    // The single entry is "inner" itself, so "../x.trc" has not appeared beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
    // The acquisition ran before and runs again.
    auto heard = sim_->heard();
    // The simulator is another process, so its record of the last command may lag behind the
    // program. This polls up to 200 times at 10 ms, about 2 seconds, and stops as soon as the
    // restart is the last command heard.
    for (int wait = 0; wait < 200 && (heard.empty() || heard.back() != "0 TRIG:RUN:STAT 1"); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        heard = sim_->heard();
    }
    // The stop may be anywhere in the record, but the restart must be its last entry; otherwise
    // the instrument would be left stopped.
    EXPECT_NE(std::find(heard.begin(), heard.end(), "0 TRIG:RUN:STAT 0"), heard.end());
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "0 TRIG:RUN:STAT 1");
}

TEST_F(ExchangeSimTest, ImportPresetsByModelAndMode) {
    ASSERT_TRUE(started_);
    // This reference stays valid across the three connections, as connect changes the members of
    // the same global object. SetUp is overwritten each time, though, so the Pavona flags are set
    // again after each connection that needs them.
    auto& g = instrumentGlobals();
    // A Pavona IV in its home screen is put into oscilloscope mode (and given 5 s) first.
    ASSERT_TRUE(connect({"--mode", "HOME", "--folders"}, vk::instrument::model::k2936));
    g.SetUp.pavonaIV = 1;
    g.SetUp.storageChoiceAvailable = 1;
    exchangeState().fileM = 1;
    vk::shell::GestionFichier(0, vk::shell::cmd::FileImport, nullptr, 0);
    ASSERT_GT(dialog(), 0);
    // Waits until the simulator has noted two commands before the record is searched, so a mode
    // command still on its way is not missed.
    const auto heard = sim_->heardAtLeast(2);
    EXPECT_NE(std::find(heard.begin(), heard.end(), "0 DEV:MOD SCOP"), heard.end());
    // The 5 second wait is checked from the durations asked of the test clock, not by measuring
    // time.
    const auto sleeps = clock_.sleeps();
    EXPECT_NE(std::find(sleeps.begin(), sleeps.end(), std::chrono::milliseconds(5000)), sleeps.end());
    EXPECT_EQ(ui::intValue(dialog(), ip::Source), 0);
    ui::raiseControlEvent(dialog(), ip::Close, ui::Event::Commit);
    EXPECT_EQ(dialog(), 0);

    // In a recorder's mode the dialog opens on the memory.
    ASSERT_TRUE(connect({"--mode", "LOGGER", "--folders"}, vk::instrument::model::k2936));
    g.SetUp.pavonaIV = 1;
    g.SetUp.storageChoiceAvailable = 1;
    // The front panel is requested on purpose: the dialog must open on source 1 all the same,
    // because the recorder mode takes precedence over the remembered choice.
    exchangeState().lectM = 0;
    vk::shell::GestionFichier(0, vk::shell::cmd::FileImport, nullptr, 0);
    ASSERT_GT(dialog(), 0);
    EXPECT_EQ(ui::intValue(dialog(), ip::Source), 1);
    EXPECT_EQ(ui::intValue(dialog(), ip::Kind), 1); // the kind kept from the last opening
    ui::raiseControlEvent(dialog(), ip::Close, ui::Event::Commit);

    // A band-1 model: traces and setups only, from the front panel, without a source choice.
    ASSERT_TRUE(connect({}, vk::instrument::model::k805));
    // Memory and screen copy are requested, neither of which is offered here. The dialog must fall
    // back to kind 0 and to the displayed channels.
    exchangeState().lectM = 1;
    exchangeState().fileM = 2;
    vk::shell::GestionFichier(0, vk::shell::cmd::FileImport, nullptr, 0);
    ASSERT_GT(dialog(), 0);
    EXPECT_EQ(ui::itemCount(dialog(), ip::Kind), 2);
    EXPECT_EQ(ui::intValue(dialog(), ip::Kind), 0);
    EXPECT_FALSE(ui::isVisible(dialog(), ip::Source));
    EXPECT_EQ(ui::itemCount(dialog(), ip::Source), 2); // no card on this model
    EXPECT_EQ(listed(), (std::vector<std::string>{"CH1", "CH2"}));
}

TEST_F(ExchangeSimTest, OlderFamiliesGoThroughTheirDialogs) {
    ASSERT_TRUE(started_);
    // No simulator is needed: the fake device records what is written to it, and the test ends by
    // checking that nothing was.
    auto device = std::make_shared<vk::link::FakeDevice>();
    auto& g = instrumentGlobals();
    g.session = vk::link::makeFakeSession(device);
    g.ouverture = 1;
    std::vector<std::string> calls;
    // The first callback stands for the import dialog of the older families, the second for the
    // KT6333 export. Each notes its name, so the order of the calls shows where every command
    // went.
    vk::control::ScopedOlderDialogsLink link(
        {[&] { calls.push_back("importOlder"); }, [&] { calls.push_back("export6333"); }});
    g.SetUp.FamilyCode = 'C';
    vk::shell::GestionFichier(0, vk::shell::cmd::FileImport, nullptr, 0);
    g.SetUp.FamilyCode = vk::instrument::kFamilyKT7833;
    vk::shell::GestionFichier(0, vk::shell::cmd::FileImport, nullptr, 0);
    g.SetUp.FamilyCode = vk::instrument::kFamilyKT6333;
    vk::shell::GestionFichier(0, vk::shell::cmd::FileExport, nullptr, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"importOlder", "importOlder", "export6333"}));
    // No graph window active: message 4 and no dialog.
    sh().grafic = -1;
    vk::shell::GestionFichier(0, vk::shell::cmd::FileExport, nullptr, 0);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(errorNumbers(), std::vector<int>{4});
    EXPECT_TRUE(device->writes().empty());
}

TEST_F(ExchangeSimTest, ARecordingOpensInItsOwnWindowTitledWithItsName) {
    ASSERT_TRUE(started_);
    const auto recording = vk::files::test::frameRecording(9, 2.0f, 50);
    writeFile(memory_ / "RUN1.REC", std::string(recording.begin(), recording.end()));
    // Ten zero bytes are not a readable recording, although the name has the right extension and
    // the file is listed and transferred.
    writeFile(memory_ / "BAD.REC", std::string(10, '\0'));
    ASSERT_TRUE(connect({}, vk::instrument::model::k4636));
    // Puts back, for the rest of this test, the openers that were in force before the fixture's
    // recorders, so that a real window is made. It is a local, so it is undone before the
    // fixture's destructor removes the recorders.
    vk::files::ScopedOpenerServices real(openers_->previous());
    const int before = sh().nb_panel;
    importFromMemory(3, "RUN1.REC");
    ASSERT_EQ(sh().nb_panel, before + 1);
    const int w = sh().grafic;
    const std::string title = ui::panelTitle(panelOf(w));
    // The expected ending is 11 characters long: 3 for " : " and 8 for "RUN1.REC".
    EXPECT_EQ(title.substr(title.size() - 11), " : RUN1.REC");
    const int displayTab = sh().PanelTab[vk::shell::tab_page::Display];
    // The window selector on the display tab must carry the same title at the window's own index.
    EXPECT_EQ(ui::itemLabel(displayTab, vk::shell::display_tab::WindowSelector, w), title);
    // A recording that cannot be read makes no window, and the active window keeps its title.
    importFromMemory(3, "BAD.REC");
    EXPECT_EQ(sh().nb_panel, before + 1);
    EXPECT_EQ(ui::panelTitle(panelOf(w)), title);
}

TEST_F(ExchangeSimTest, Kt6333MemoryListedByItsEntries) {
    ASSERT_TRUE(started_);
    auto device = std::make_shared<vk::link::FakeDevice>();
    // The reply starts with two numbers that are not entries, then gives a name and a number for
    // each file. Reading it without skipping the first two would shift the names. With kind 0 the
    // setup is filtered out, and the trace appears in small letters: TRACE001.TRC becomes
    // trace001.trc.
    device->answer(":MMEM:CAT? \"M:\"\n", "100,200,\"TRACE001.TRC\",3,\"SETUP001.CFG\",4\n");
    auto& g = instrumentGlobals();
    g.session = vk::link::makeFakeSession(device);
    g.ouverture = 1;
    g.SetUp.FamilyCode = vk::instrument::kFamilyKT6333;
    exchangeState().lectM = 1;
    exchangeState().fileM = 0;
    vk::shell::GestionFichier(0, vk::shell::cmd::FileImport, nullptr, 0);
    ASSERT_GT(dialog(), 0);
    EXPECT_EQ(ui::itemCount(dialog(), ip::Kind), 3); // no recordings nor "all files" on this family
    EXPECT_EQ(ui::itemLabel(dialog(), ip::Source, 2), "PC-Card :");
    EXPECT_EQ(listed(), std::vector<std::string>{"trace001.trc"});
    EXPECT_TRUE(device->unexpected().empty());
    EXPECT_TRUE(errors_.empty());
    // The list shows its only name as the current one: that name is the one chosen.
    EXPECT_EQ(ui::stringValue(dialog(), ip::FileName), "trace001.trc");
    // A click on the current item chooses it again after the field was changed.
    ui::setValue(dialog(), ip::FileName, "*.trc");
    // Row 0 is already current, so a handler that reacted only to a change of row would leave
    // "*.trc" in the field.
    vk::testing::clickListItem(dialog(), ip::List, 0);
    EXPECT_EQ(ui::stringValue(dialog(), ip::FileName), "trace001.trc");
}

TEST_F(ExchangeSimTest, AQuillavenTraceWaitsForItsNumber) {
    ASSERT_TRUE(started_);
    ASSERT_TRUE(connect({}, vk::instrument::model::k7366));
    instrumentGlobals().SetUp.quillaven = 1;
    // The stored number 105 shows up as 05 in the proposed name, trace_05.TRC.
    vk::instrument::drl9676::transferState().valNumFichier = 105;
    const fs::path file = folder_.path() / "pc" / "hand.trc";
    writeFile(file, randomBytes(10036, 5));
    prompter_.file(file);
    vk::shell::GestionFichier(0, vk::shell::cmd::FileExport, nullptr, 0);
    // The command has returned while the panel is still open, so the export is in two stages: the
    // chosen file is kept in FichierExport until the number is settled.
    const int popup = ui::topPopupPanel();
    ASSERT_GT(popup, 0);
    EXPECT_EQ(ui::panelNumber(popup), vk::shell::panel_number::TraceNumberPanel);
    EXPECT_EQ(ui::panelTitle(popup), "Number of file");
    EXPECT_EQ(ui::stringValue(popup, vk::shell::trace_number_panel::FileName), "trace_05.TRC");
    EXPECT_EQ(vk::instrument::drl9676::transferState().FichierExport, file);
    EXPECT_TRUE(fs::is_empty(memory_)); // nothing sent before the number is chosen
}

TEST_F(ExchangeSimTest, ALostLinkClosesTheDialogOnTheNextCommit) {
    ASSERT_TRUE(started_);
    writeFile(memory_ / "A.TRC", "a");
    ASSERT_TRUE(connect({}, vk::instrument::model::k4636));
    exchangeState().lectM = 1;
    vk::shell::GestionFichier(0, vk::shell::cmd::FileImport, nullptr, 0);
    ASSERT_GT(dialog(), 0);
    // The listing has to leave the session with these settings, a 2000 ms timeout and no
    // termination character, for the exchanges that follow.
    EXPECT_EQ(instrumentGlobals().session->attributes().timeoutMs, 2000); // after the listing
    EXPECT_FALSE(instrumentGlobals().session->attributes().termCharEnabled);
    sim_->stop();
    // Committing the kind needs a new listing, which is the first use of the link since the
    // simulator stopped. The failure closes the dialog, drops the session and gives one message,
    // number 20.
    ui::raiseControlEvent(dialog(), ip::Kind, ui::Event::Commit);
    EXPECT_EQ(dialog(), 0);
    EXPECT_FALSE(instrumentGlobals().session);
    EXPECT_EQ(errorNumbers(), std::vector<int>{20});
}

// Listed names with several dots stay whole, and a name refused before anything is sent keeps the
// session: over TCP and over a pty, the import that follows succeeds.
TEST_F(ExchangeSimTest, NamesWithSeveralDotsAndRefusedNamesKeepTheLinkUsable) {
    ASSERT_TRUE(started_);
    std::vector<std::uint32_t> words(2500);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<std::uint32_t>(i * 977);
    const auto trace = vk::files::test::scpiFile({}, words);
    writeFile(memory_ / "x.y.trc", std::string(trace.begin(), trace.end()));
    writeFile(memory_ / "WAVE.TRC", std::string(trace.begin(), trace.end()));
    for (const bool serial : {false, true}) {
        SCOPED_TRACE(serial ? "pty" : "tcp");
        // Cleared so that each pass counts its own messages; otherwise the second pass would find
        // 27 twice.
        errors_.clear();
        if (serial) {
            // The skip leaves the whole test, but the TCP pass comes first and has already run by
            // then.
            if (!vk::testing::SocatPair::available()) GTEST_SKIP() << "socat is not installed";
            ASSERT_TRUE(connectSerial({}, vk::instrument::model::k4636)) << (sim_ ? sim_->errors() : "");
        } else {
            ASSERT_TRUE(connect({}, vk::instrument::model::k4636)) << (sim_ ? sim_->errors() : "");
        }
        // All files: each name once, whole.
        exchangeState().lectM = 1;
        exchangeState().fileM = 4;
        vk::shell::GestionFichier(0, vk::shell::cmd::FileImport, nullptr, 0);
        ASSERT_GT(dialog(), 0);
        EXPECT_EQ(listed(), (std::vector<std::string>{"WAVE.TRC", "x.y.trc"}));
        // A name the instrument could not take is refused before anything is sent: the
        // "Impossible to do this command" message, and the session stays.
        ui::setValue(dialog(), ip::Kind, 0);
        // The kind is switched from all files to traces first, so the refusal below concerns the
        // name and not the kind.
        ui::raiseControlEvent(dialog(), ip::Kind, ui::Event::Commit);
        ui::setValue(dialog(), ip::FileName, std::string("bad\"name.trc"));
        ui::raiseControlEvent(dialog(), ip::Import, ui::Event::Commit);
        EXPECT_EQ(errorNumbers(), std::vector<int>{27});
        ASSERT_TRUE(instrumentGlobals().session);
        ui::raiseControlEvent(dialog(), ip::Close, ui::Event::Commit);
        // The name with several dots imports as a trace, and so does the next one.
        const auto tracesShown = [] {
            // Counts the slots in use over 12 windows of 5 slots, 60 in all. The traces of the TCP
            // pass are still loaded in the pty pass, so the test compares with the count before
            // the imports instead of expecting a fixed slot.
            int n = 0;
            for (int w = 0; w < 12; ++w)
                for (int slot = 0; slot < 5; ++slot)
                    n += vk::files::filesState().waveInfo.at(w, slot).inUse() ? 1 : 0;
            return n;
        };
        const int before = tracesShown();
        importFromMemory(0, "x.y.trc");
        importFromMemory(0, "WAVE.TRC");
        EXPECT_EQ(tracesShown(), before + 2);
        // Still the single message from the refused name: the two imports added none.
        EXPECT_EQ(errorNumbers(), std::vector<int>{27});
        // Everything is taken down before the next pass: the simulator first, then the program's
        // session, then the port override and the pty pair they used. After the TCP pass the last
        // two are empty and their reset does nothing.
        sim_.reset();
        instrumentGlobals().session.reset();
        port_.reset();
        pair_.reset();
    }
}

// A KT6333 screen copy that comes after a preamble is the bitmap sent, byte for byte, and the
// link is clean for the next exchange.
TEST_F(ExchangeSimTest, Kt6333ScreenCopyAfterAPreambleIsTheBitmapSent) {
    ASSERT_TRUE(started_);
    if (!vk::testing::SocatPair::available()) GTEST_SKIP() << "socat is not installed";
    // The simulator saves here the bitmap it sends, which gives the test something exact to
    // compare with.
    const fs::path sent = folder_.path() / "sent.bmp";
    ASSERT_TRUE(connectKt6333Serial({"--preamble", "100", "--bitmap-out", sent.string()}))
        << (sim_ ? sim_->errors() : "");
    importFrontPanelScreenCopy();
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].opener, "VisuImage");
    const std::string bitmap = readWholeFile(sent);
    // The exact size shows that the 100 bytes of preamble were not kept as part of the picture.
    ASSERT_EQ(bitmap.size(), vk::control::kKt6333BitmapBytes);
    EXPECT_TRUE(opened_[0].bytes == bitmap);
    EXPECT_TRUE(errors_.empty());
    // A status query right after the copy would read leftover picture bytes as its reply if the
    // import had not consumed the whole transfer.
    EXPECT_EQ(vk::instrument::dvKT6333_instrStatus(*instrumentGlobals().session), vk::link::kSuccess);
}

// A KT6333 screen copy cut short writes nothing and says so; the session stays and the next
// exchange reads its own reply.
TEST_F(ExchangeSimTest, Kt6333ScreenCopyCutShortWritesNothing) {
    ASSERT_TRUE(started_);
    if (!vk::testing::SocatPair::available()) GTEST_SKIP() << "socat is not installed";
    // The missing bytes never arrive, so the import ends by timeout. The wait is set to 1500 ms
    // for this test, and the previous value returns when the override leaves scope.
    vk::ScopedOverride<int> shortWait(vk::control::kt6333HardcopyTiming().timeoutMs, 1500);
    ASSERT_TRUE(connectKt6333Serial({"--preamble", "100", "--bitmap-cut", "60000"}))
        << (sim_ ? sim_->errors() : "");
    importFrontPanelScreenCopy();
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(errorNumbers(), std::vector<int>{25});
    // Looks for names containing "____b", the mark of the screen copy's local files, so a partly
    // written picture would be found even though no opener was called.
    for (const auto& e : fs::directory_iterator(vk::paths::workFolder()))
        EXPECT_EQ(e.path().filename().string().find("____b"), std::string::npos) << e.path();
    ASSERT_TRUE(instrumentGlobals().session);
    EXPECT_EQ(vk::instrument::dvKT6333_instrStatus(*instrumentGlobals().session), vk::link::kSuccess);
}
