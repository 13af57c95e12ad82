#include "shell/errors/error_messages.h"
#include "shell/errors/popup_erreur.h"
#include "shell/text/language_state.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vk::shell;

namespace {

class PopupErreurTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetLanguageState();
        resetErrorPopupState();
    }
    void TearDown() override {
        resetLanguageState();
        resetErrorPopupState();
    }
};

struct Recorder {
    std::vector<std::string> events;
    ErrorPopupHooks hooks() {
        ErrorPopupHooks h;
        h.closeSession = [this] { events.push_back("close"); };
        h.restoreCursor = [this] { events.push_back("cursor"); };
        h.showMessage = [this](const std::string& title, const std::string& text) {
            events.push_back(title + "|" + text);
            return 1;
        };
        return h;
    }
};

int status(std::uint32_t code) {
    return static_cast<int>(code);
}

} // namespace

TEST(ErrorMapping, NumbersAndDriverStatuses) {
    struct Case {
        int n;
        int message;
        bool close;
    };
    const Case cases[] = {
        {0, 0, false},
        {7, 7, false},
        {36, 36, false},
        {-1, 20, true},
        {status(0xBFFC090D), 18, false},
        {status(0xBFFC0800), 23, false},
        {status(0xBFFC0801), 24, false},
        {status(0xBFFC0803), 25, false},
        {status(0xBFFC090C), 26, false},
        {status(0xBFFC0900), 27, false},
        {status(0xBFFC090E), 28, false},
        {status(0xBFFC090F), 29, false},
        {status(0xBFFC0911), 30, false},
        // The program's own refusals keep the session: parameters refused before anything was
        // sent, a PC file of the wrong kind, a colour without HPGL, a block refused for its size.
        {status(0xBFFC0910), 7, false},
        {status(0xBFFC0002), 27, false},
        {status(0xBFFC0003), 27, false},
        {status(0xBFFC0004), 27, false},
        {status(0xBFFC0906), 27, false},
        {status(0xBFFE0102), 27, false},
        // Every other negative status is a lost connection.
        {status(0xBFFC0901), 20, true},
        {status(0xBFFE0015), 20, true},
        {status(0xBFFF0015), 20, true},
        {status(0x80000000), 20, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorForCode(c.n), (ErrorChoice{c.message, c.close})) << std::hex << c.n;
    }
}

TEST(ErrorMapping, TitlesAndTexts) {
    EXPECT_EQ(errorTitle(7, kEnglish), "Error n° -107");
    EXPECT_EQ(errorTitle(0, kEnglish), "Error n° -100");
    EXPECT_EQ(errorTitle(20, kEnglish), "Error n° -120");
    EXPECT_EQ(errorTitle(36, kFrench), "Erreur n° -136");
    EXPECT_EQ(errorTitle(1, kGerman), "Fehler n° -101");
    EXPECT_EQ(errorTitle(1, kItalian), "Errore n° -101");
    EXPECT_EQ(errorText(1, kEnglish), "Cannot open more Windows\n");
    EXPECT_EQ(errorText(24, kEnglish), "Error writing file \n");
    EXPECT_EQ(errorText(6, kEnglish), "Only 4 waveforms per graph\nOpen new graph\n");
    EXPECT_EQ(errorText(37, kEnglish), "\n");
}

TEST(ErrorMessages, EnglishRowsKeepTheProgramsSpelling) {
    EXPECT_EQ(erreur[23].in(kEnglish), "Error openning file");
    EXPECT_EQ(erreur[29].in(kEnglish), "No chanel enabled");
    EXPECT_EQ(erreur[14].in(kEnglish), "No waveform in this graph");
    EXPECT_EQ(erreur[17].in(kEnglish), "Warning !  EXCEL will be closed");
    EXPECT_EQ(erreur[20].in(kEnglish),
              "Invalid communication (Time Out : no response).\nCheck the cables, the "
              "settings and the type of connection (RS232, Ethernet, ...).");
    EXPECT_EQ(erreur[31].in(kEnglish), "Filename must not be 15 characters long (28 for Pavona IV).");
    EXPECT_EQ(erreur[36].in(kEnglish), "Empty file");
}

TEST_F(PopupErreurTest, UnknownStatusClosesTheSessionBeforeTheMessage) {
    Recorder rec;
    EXPECT_EQ(PopupErreur(-1, rec.hooks()), 1);
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{"close", "cursor",
                                        "Error n° -120|" + std::string(erreur[20].in(kEnglish)) + "\n"}));
}

TEST_F(PopupErreurTest, KnownStatusKeepsTheSessionAndUsesTheCurrentLanguage) {
    Recorder rec;
    languageState().langue = kFrench;
    PopupErreur(status(0xBFFC090D), rec.hooks());
    EXPECT_EQ(rec.events, (std::vector<std::string>{"cursor", "Erreur n° -118|Aucun fichier trouvé\n"}));
}

TEST_F(PopupErreurTest, OneArgumentFormUsesTheInstalledHooks) {
    Recorder rec;
    errorPopupState().hooks = rec.hooks();
    PopupErreur(4);
    PopupErreur(status(0xBFFC0901));
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{"cursor", "Error n° -104|No graph selected\n", "close", "cursor",
                                        "Error n° -120|" + std::string(erreur[20].in(kEnglish)) + "\n"}));
}
