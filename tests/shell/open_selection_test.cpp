// Opening by type: which opener a file goes to, with userFlag 1, and the type noted for the Open
// dialog.
#include "open_fixture.h"
#include "shell/opener/trace_opener.h"

namespace vk::files::test {
namespace {

using OpenSelection = OpenerTest;

TEST_F(OpenSelection, EachTypeGoesToItsOpener) {
    ASSERT_TRUE(started_);
    std::vector<std::string> calls;
    OpenerServices s;
    auto record = [&](const char* name) {
        return [&calls, name](const fs::path& p, int userFlag) {
            calls.push_back(std::string(name) + " " + p.filename().string() + " " + std::to_string(userFlag));
        };
    };
    s.OuvertureGraphic = record("OuvertureGraphic");
    s.OuvertureEnregistreur = [&](const fs::path& p, int userFlag, int navigate) {
        calls.push_back("OuvertureEnregistreur " + p.filename().string() + " " + std::to_string(userFlag) +
                        " " + std::to_string(navigate));
    };
    s.OuverturePersistance = record("OuverturePersistance");
    s.VisuSetup = record("VisuSetup");
    s.VisuImage = record("VisuImage");
    s.OuvertureFonction = record("OuvertureFonction");
    ScopedOpenerServices use(s);

    struct Case {
        const char* path;
        const char* call;
        int idxEx;
    };
    const Case cases[] = {
        {"/d/g.GRF", "OuvertureGraphic g.GRF 1", 2},
        {"/d/r.rec", "OuvertureEnregistreur r.rec 1 0", 1},
        {"/d/p.per", "OuverturePersistance p.per 1", 5},
        {"/d/s.cfg", "VisuSetup s.cfg 1", 3},
        {"/d/i.Png", "VisuImage i.Png 1", 4},
        {"/d/i.bmp", "VisuImage i.bmp 1", 4},
        {"/d/f.sfc", "OuvertureFonction f.sfc 1", 6},
        {"/d.trc/s.cfg", "VisuSetup s.cfg 1", 3}, // a dotted folder does not choose
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        calls.clear();
        st().idxEx = -1;
        EXPECT_EQ(SelectionFichier(c.path), 0);
        EXPECT_EQ(calls, std::vector<std::string>{c.call});
        EXPECT_EQ(st().idxEx, c.idxEx);
    }
    EXPECT_TRUE(errors_.empty());

    // A trace file name goes to the trace opener: here a missing one, with the user's message 18.
    SelectionFichier(dir_ / "x.trc.cfg");
    EXPECT_EQ(st().idxEx, 0);
    EXPECT_EQ(errorNumbers(), std::vector<int>{18});
}

TEST_F(OpenSelection, UnknownTypeIsRefused) {
    ASSERT_TRUE(started_);
    st().idxEx = 4;
    EXPECT_EQ(SelectionFichier(write("notes.doc", std::string("x"))), -1);
    EXPECT_EQ(errorNumbers(), std::vector<int>{3});
    EXPECT_EQ(st().idxEx, 4);
    EXPECT_EQ(sh().nb_panel, 1);
    // A trace group that does not read is refused by its opener, without a window.
    errors_.clear();
    EXPECT_EQ(SelectionFichier(write("g.grf", std::string("x"))), 0);
    EXPECT_EQ(errorNumbers(), std::vector<int>{7});
    EXPECT_EQ(sh().nb_panel, 1);
    EXPECT_EQ(st().idxEx, 2);
}

} // namespace
} // namespace vk::files::test
