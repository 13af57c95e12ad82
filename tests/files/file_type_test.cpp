#include "files/file_type.h"

#include <gtest/gtest.h>

using namespace vk::files;

TEST(ChooseOpener, ByFileNameInTheFixedOrder) {
    struct Case {
        const char* path;
        std::optional<Opener> opener;
        int idxEx;
    };
    const Case cases[] = {
        {"/data/a.trc", Opener::Trace, 0},
        {"/data/A.TRC", Opener::Trace, 0},
        {"/data/run.tran", Opener::Trace, 0},
        {"/data/x.trc.cfg", Opener::Trace, 0}, // ".trc" is looked for first
        {"/data/x.TrC.per", Opener::Trace, 0},
        {"/data/g.grf", Opener::Group, 2},
        {"/data/r.REC", Opener::Recorder, 1},
        {"/data/p.per", Opener::Persistence, 5},
        {"/data/s.cfg", Opener::Setup, 3},
        {"/data/s.rec.cfg", Opener::Recorder, 1}, // ".rec" before ".cfg"
        {"/data/i.png", Opener::Image, 4},
        {"/data/i.BMP", Opener::Image, 4},
        {"/data/f.sfc", Opener::FunctionResult, 6},
        {"/data/f.sfc.png", Opener::Image, 4},
        {"a.trc.bak", Opener::Trace, 0}, // anywhere in the name
        {"/data/notes.doc", std::nullopt, 0},
        {"/data/trc", std::nullopt, 0},
        {"", std::nullopt, 0},
        // Dotted folders never choose the opener.
        {"/home/u/run.trc/notes.doc", std::nullopt, 0},
        {"/home/u/old.rec/a.trc", Opener::Trace, 0},
        {"/home/u/x.trc/s.cfg", Opener::Setup, 3},
        {"/home/u/img.png/", std::nullopt, 0},
        {"C:\\scope.trc\\setup.cfg", Opener::Setup, 3}, // old entries with backslashes
    };
    for (const auto& c : cases) {
        const auto choice = chooseOpener(c.path);
        ASSERT_EQ(choice.has_value(), c.opener.has_value()) << c.path;
        if (!choice) continue;
        EXPECT_EQ(choice->opener, *c.opener) << c.path;
        EXPECT_EQ(choice->idxEx, c.idxEx) << c.path;
    }
}

TEST(ChooseOpener, NamesTheOpenerToCall) {
    EXPECT_EQ(chooseOpener("a.trc")->openerName, "OuvertureFichier");
    EXPECT_EQ(chooseOpener("a.grf")->openerName, "OuvertureGraphic");
    EXPECT_EQ(chooseOpener("a.rec")->openerName, "OuvertureEnregistreur");
    EXPECT_EQ(chooseOpener("a.per")->openerName, "OuverturePersistance");
    EXPECT_EQ(chooseOpener("a.cfg")->openerName, "VisuSetup");
    EXPECT_EQ(chooseOpener("a.bmp")->openerName, "VisuImage");
    EXPECT_EQ(chooseOpener("a.sfc")->openerName, "OuvertureFonction");
}
