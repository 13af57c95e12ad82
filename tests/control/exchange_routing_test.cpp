// The pure rules of the memory exchange: the export routing by model, content and size, the memory
// listings read into names or refusals, the multi-file entries and the progress line.
#include "control/exchange/catalogue_reply.h"
#include "control/exchange/export_route.h"
#include "control/exchange/import_dialog.h"
#include "control/exchange/pavona_transfer.h"
#include "instrument/instrument_globals.h"
#include "instrument/model_band.h"
#include "platform/message_numbers.h"
#include "platform/ui/uir_format.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vk::control;
namespace msg = vk::msg;
using vk::instrument::InstrumentState;
namespace model = vk::instrument::model;

namespace {

// Builds a state of the current family for the table below. The default firmware of 1.5 matters:
// the rows described as before 2.0 rely on it without naming a version, so raising it would change
// what they test.
InstrumentState current(int modelNumber, double firmware = 1.5) {
    InstrumentState s;
    s.FamilyCode = vk::instrument::kFamilyCurrent;
    s.modelNumber = modelNumber;
    s.firmwareVersion = firmware;
    return s;
}

// One row of the routing table: the file offered, the state it is offered to, and the plan
// expected back. Rows are filled by position, so a new field has to go at the end or every row
// must be edited.
struct RouteCase {
    const char* what;
    InstrumentState setUp;
    // The size is given apart from the head, so a row can claim 200034 bytes while carrying only a
    // short head.
    std::uintmax_t size;
    std::string head;
    const char* name;
    bool controlOpen;
    ExportRoute route;
    // Zero stands for no message and goes with the accepted routes; refused rows name the message
    // expected.
    int message;
    // A refusal can still carry an index: a setup size refused for its name expects 1, a refused
    // trace 0 and refused persistence 2. Only rows that expect no index at all use -1.
    int idxEx2; // -1: unchanged
};

// Neutral content: it holds no '#' marker, so a row using it is decided by size, name and state
// rather than by what the file contains.
std::string filler(std::size_t n) {
    return std::string(n, 'x');
}

} // namespace

TEST(ExportRoute, ByModelContentAndSize) {
    auto pavona = current(model::k2936);
    pavona.pavonaIV = 1;
    auto quill = current(model::k7366);
    quill.quillaven = 1;
    auto middle = current(model::k4636);
    middle.middleGeneration = 1;
    middle.recordLength = 50000;
    // Firmware 2.1 is what makes this one new. The table also builds the same model at exactly 2.0
    // and expects it to count as older, so the boundary lies above 2.0.
    auto drlNew = current(model::k9676, 2.1);
    drlNew.recordLength = 2500;
    const auto band1 = current(model::k805);
    auto kt7833 = InstrumentState{};
    kt7833.FamilyCode = vk::instrument::kFamilyKT7833;
    // The marker with its colon is 12 characters and the body 22, giving the 34 bytes that the
    // KT7833 rows state as the size.
    const std::string kt7833File = "#KT7833_4UP:" + std::string(22, '\x01');
    const std::string h = filler(200);
    using R = ExportRoute;
    // Content is weighed before size: the multi-channel head is accepted with a size of 5, and on
    // the middle generation it is refused as a trace (index 0) even at 1640, which would otherwise
    // be a setup size. For plain traces the size must match the record length: 10034 is 2500 x 4 +
    // 34 and 200034 is 50000 x 4 + 34, so each is accepted at its own length and refused at the
    // other.
    const std::vector<RouteCase> cases{
        {"1640 setup everywhere", band1, 1640, h, "a.cfg", false, R::CurrentSetup, 0, 1},
        {"setup name must say .cfg", band1, 1640, h, "a.trc", false, R::Refused, msg::BadFileName, 1},
        {"setup with the Control panel open", band1, 1640, h, "A.CFG", true, R::Refused,
         msg::SetupExportWithControl, 1},
        {"572 on band 1", band1, 572, h, "a.cfg", false, R::CurrentSetup, 0, 1},
        {"572 elsewhere", middle, 572, h, "a.cfg", false, R::Refused, msg::InvalidFormat, 1},
        {"1208 on a Quillaven", quill, 1208, h, "a.cfg", false, R::CurrentSetup, 0, 1},
        {"1360 on a Pavona IV", pavona, 1360, h, "a.cfg", false, R::CurrentSetup, 0, 1},
        {"1360 elsewhere", quill, 1360, h, "a.cfg", false, R::Refused, msg::InvalidFormat, 1},
        {"1384 on a new DRL9676", drlNew, 1384, h, "a.cfg", false, R::Refused, msg::InvalidFormat, 1},
        {"1384 on an older DRL9676", current(model::k9676, 2.0), 1384, h, "a.cfg", false, R::CurrentSetup, 0,
         1},
        {"1784 on band 5 before 2.0", quill, 1784, h, "a.cfg", false, R::Refused, msg::InvalidFormat, 1},
        {"1784 on band 8 before 2.0", pavona, 1784, h, "a.cfg", false, R::CurrentSetup, 0, 1},
        {"50000 points at 50000", middle, 200034, h, "t.trc", false, R::CurrentTrace, 0, 0},
        {"50000 points at 2500", drlNew, 200034, h, "t.trc", false, R::Refused, msg::InvalidFormat, 0},
        {"2500 points at 50000", middle, 10034, h, "t.TRC", false, R::Refused, msg::InvalidFormat, 0},
        {"2500 points at 2500", drlNew, 10034, h, "t.TRC", false, R::CurrentTrace, 0, 0},
        {"persistence on the middle generation", middle, 44044, h, "p.per", false, R::CurrentTrace, 0, 2},
        {"persistence elsewhere", drlNew, 44044, h, "p.PER", false, R::Refused, msg::InvalidFormat, 2},
        {"handheld trace on a Quillaven", quill, 10036, h, "h.trc", false, R::CurrentTrace, 0, 0},
        {"trace name must say .trc or .per", quill, 10036, h, "h.bin", false, R::Refused, msg::BadFileName,
         0},
        {"multi-channel by content on a Pavona IV", pavona, 5, "#9abc.trc" + filler(20), "m.trc", false,
         R::CurrentTrace, 0, 0},
        {"multi-channel elsewhere", middle, 1640, "#9abc.trc" + filler(20), "m.trc", false, R::Refused,
         msg::InvalidFormat, 0},
        {"any other size", middle, 1641, h, "x.cfg", false, R::Refused, msg::InvalidFormat, -1},
        {"a foreign file", middle, 123, "PK\x03\x04", "x.trc", false, R::Refused, msg::InvalidFormat, -1},
        {"KT7833 setup", kt7833, 34, kt7833File, "s.cfg", false, R::Kt7833Setup, 0, -1},
        {"truncated KT7833 setup", kt7833, 20, kt7833File.substr(0, 20), "s.cfg", false, R::Refused,
         msg::InvalidFormat, -1},
        {"KT7833 marker with a KT7833 elsewhere", kt7833, 34, "##KT7833_4UP:" + std::string(22, 1), "s.cfg",
         false, R::Refused, msg::CommandImpossible, -1},
    };
    for (const auto& c : cases) {
        const ExportPlan plan = planExport({c.head, c.size, c.name, c.controlOpen}, c.setUp);
        EXPECT_EQ(plan.route, c.route) << c.what;
        EXPECT_EQ(plan.message, c.message) << c.what;
        // An empty index reads as -1 here, which lets the table state "unchanged" as a plain int.
        EXPECT_EQ(plan.idxEx2.value_or(-1), c.idxEx2) << c.what;
    }
    // The setup starts at the colon itself, not after it: "#KT7833_4UP" fills positions 0 to 10,
    // so the colon is at 11.
    EXPECT_TRUE(planExport({kt7833File, 34, "s.cfg", false}, kt7833).setupStart == 11);
    // A Quillaven's trace goes through the trace-number popup.
    EXPECT_TRUE(planExport({h, 10036, "h.trc", false}, quill).numbered);
    // Both traces take the same CurrentTrace route, so the route alone does not tell whether a
    // number must be asked for; callers need this flag as well.
    EXPECT_FALSE(planExport({h, 200034, "t.trc", false}, middle).numbered);
}

// The family is judged from the identification text stored in front of the learn string. The same
// learn string is accepted behind one model number and refused behind another, so only that text
// can make the difference.
TEST(ExportRoute, OlderFamilySetupsIdentifiedWithoutTouchingTheInstrument) {
    InstrumentState kt5833;
    kt5833.FamilyCode = 'A';
    // A '#' and 56 bytes, 57 in all. Behind the 19-character identification line this makes a
    // 76-byte file whose setup starts at 19.
    const std::string learn = "#" + std::string(56, '\x02');
    const std::string sameFamily = std::string("KORVAL,5363,0,V1.0\r") + learn;
    const std::string otherFamily = std::string("KORVAL,5064,0,V1.0\r") + learn;
    auto plan = planExport({sameFamily, sameFamily.size(), "s.cfg", false}, kt5833);
    EXPECT_EQ(plan.route, ExportRoute::OlderSetup);
    EXPECT_EQ(plan.setupStart, sameFamily.find('#'));
    plan = planExport({otherFamily, otherFamily.size(), "s.cfg", false}, kt5833);
    EXPECT_EQ(plan.message, msg::CommandImpossible);
    // A learn string cut short is refused before anything is sent.
    const std::string cut = sameFamily.substr(0, sameFamily.size() - 1);
    plan = planExport({cut, cut.size(), "s.cfg", false}, kt5833);
    EXPECT_EQ(plan.route, ExportRoute::Refused);
    EXPECT_EQ(plan.message, msg::InvalidFormat);
    // The model number still has its initial zero after three plans, so planning has not written
    // the model read from the file into the state.
    EXPECT_EQ(kt5833.modelNumber, 0);
}

TEST(CatalogueReply, ListingsToNamesOrRefusals) {
    // One listing and what is expected of it. Found and refused are separate results: a listing
    // whose only match is refused still counts as found, with no names.
    struct Case {
        const char* what;
        std::string reply;
        const char* extension;
        bool found;
        std::vector<std::string> names;
        std::size_t refused;
    };
    // With ".trc" added this makes 66 characters, which is refused; cut to 57 it makes 61, which
    // is accepted.
    const std::string longName(62, 'n');
    // The extension matches in either case and the names keep their own case. It must end the
    // name, so "a.trc.bak" is no trace. The instrument's own setup is left out without being
    // counted as refused, whereas names holding a separator or ".." are counted. A name that runs
    // to the end of a reply with commas is taken as cut short, yet a reply with no comma at all is
    // taken whole as one name.
    const std::vector<Case> cases{
        {"quoted entries",
         R"(1234,5678,"A.TRC,BIN,10","b.cfg,BIN,3","C.trc,BIN,4")",
         ".trc",
         true,
         {"A.TRC", "C.trc"},
         0},
        {"empty", "", ".trc", false, {}, 0},
        {"no file of the kind", R"(1,2,"A.CFG,BIN,3")", ".trc", false, {}, 0},
        {"no comma", "ONLY.TRC", ".trc", true, {"ONLY.TRC"}, 0},
        {"the instrument's own setup",
         R"(1,2,"def_4up.INI,BIN,3","DEF_4UP.INI","X.ini")",
         ".ini",
         true,
         {"X.ini"},
         0},
        {"overlong name", "1,2," + longName + ".trc,x", ".trc", true, {}, 1},
        {"61 characters fit",
         "1,2," + longName.substr(0, 57) + ".trc,x",
         ".trc",
         true,
         {longName.substr(0, 57) + ".trc"},
         0},
        {"names with separators", R"(1,2,"../x.trc","a\b.trc","ok.trc")", ".trc", true, {"ok.trc"}, 2},
        {"reply ends inside the name", "1,2,abc.tr", ".tr", true, {}, 1},
        {"every dot for all files", R"(1,2,"a.bin,BIN,1","b.png,BIN,2")", ".", true, {"a.bin", "b.png"}, 0},
        {"names with several dots, whole",
         R"(1,2,"x.y.trc,BIN,1","v1.2.TRC,BIN,2","a.trc.bak,BIN,3")",
         ".trc",
         true,
         {"x.y.trc", "v1.2.TRC"},
         0},
        {"several dots, all files once each",
         R"(1,2,"x.y.trc,BIN,1","photo.jpeg,BIN,2")",
         ".",
         true,
         {"x.y.trc", "photo.jpeg"},
         0},
    };
    for (const auto& c : cases) {
        const auto out = currentFamilyNames(c.reply, c.extension);
        EXPECT_EQ(out.found, c.found) << c.what;
        EXPECT_EQ(out.names, c.names) << c.what;
        EXPECT_EQ(out.refused, c.refused) << c.what;
    }
    // The reply is read within its length only: a view into a larger buffer sees nothing beyond.
    const std::string buffer = R"(1,2,"A.TRC")" + std::string(",B.TRC");
    // The first 11 characters end exactly at the closing quote of A.TRC. Reading on past the view
    // would add B.TRC to the names.
    EXPECT_EQ(currentFamilyNames(std::string_view(buffer).substr(0, 11), ".trc").names,
              std::vector<std::string>{"A.TRC"});
}

// Unlike the current family's names, these come back in lower case: TRACE001.TRC is expected as
// trace001.trc.
TEST(CatalogueReply, Kt6333Entries) {
    // The last entry has neither its closing quote nor an extension; it must not disturb the
    // complete entries before it.
    const std::string reply = R"(100,200,"TRACE001.TRC",3,"SETUP001.CFG",4,"SHORT)";
    auto out = kt6333Names(reply, ".trc");
    EXPECT_TRUE(out.found);
    EXPECT_EQ(out.names, std::vector<std::string>{"trace001.trc"});
    out = kt6333Names(reply, ".cfg");
    EXPECT_EQ(out.names, std::vector<std::string>{"setup001.cfg"});
    EXPECT_FALSE(kt6333Names(reply, ".bmp").found);
    // An entry cut short by the end of the reply is refused.
    out = kt6333Names(R"(1,"AB.TRC)", ".trc");
    EXPECT_TRUE(out.names.empty());
    EXPECT_EQ(out.refused, 1u);
}

// A multi-file entry must be a slash, one folder, a slash and a name. The refused ones break this
// one way each: a parent step, a second folder level, no leading slash, a quote, an empty folder,
// an empty name and a control character.
TEST(MultiFileEntry, FolderAndNameOrRefusal) {
    const auto e = parseMultiFileEntry("/traces/abc.trc");
    // Asserted rather than expected, because the next lines read through the result and must not
    // run when it is empty.
    ASSERT_TRUE(e);
    EXPECT_EQ(e->folder, "traces");
    EXPECT_EQ(e->name, "abc.trc");
    for (const char* bad : {"/traces/../x", "/traces/a/b.trc", "traces/abc.trc", "/traces/a\"b.trc",
                            "//a.trc", "/traces/", "/traces/a\x01.trc"})
        EXPECT_FALSE(parseMultiFileEntry(bad)) << bad;
    // The last argument is in seconds: 3725 is 1 x 3600 + 2 x 60 + 5, shown as 01:02:05.
    EXPECT_EQ(multiFileProgressText("File", 3, 20, 3725), "File : 3 / 20  -  01:02:05");
}

// Ties the numeric ids in the code to the shipped resource file. Renumbering a control on one side
// only would make the code address another control, or none, without a compile error.
TEST(ImportPanelIds, NameTheirControlsInTheResourceFile) {
    const auto parsed =
        vk::ui::loadResource(std::filesystem::path(VKDORAN_SOURCE_DIR) / "resources" / "vkdoran.uir");
    ASSERT_TRUE(parsed.file) << parsed.error;
    // Panels are looked up by number and the name is checked afterwards, so a different panel that
    // has taken over the number is caught as well.
    const auto it = parsed.file->panels.find(import_panel::Number);
    ASSERT_NE(it, parsed.file->panels.end());
    EXPECT_EQ(it->second->name, "Import6333Panel");
    const std::pair<int, const char*> controls[] = {
        {import_panel::Import, "Import"}, {import_panel::Close, "Close"},
        {import_panel::List, "Items"},    {import_panel::Kind, "Kind"},
        {import_panel::Source, "Source"}, {import_panel::FileName, "FileName"},
        {import_panel::Tree, "Folders"},  {import_panel::Progress, "Progress"},
    };
    for (const auto& [number, name] : controls) {
        const auto& defs = it->second->controls;
        const auto c =
            std::find_if(defs.begin(), defs.end(), [&](const auto& d) { return d.number == number; });
        // The assertion stops the test before the end iterator is dereferenced, and its message
        // names the control whose number is absent.
        ASSERT_NE(c, defs.end()) << name;
        EXPECT_EQ(c->name, name);
    }
}
