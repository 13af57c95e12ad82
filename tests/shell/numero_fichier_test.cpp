// The trace-number popup of a Quillaven export, offscreen: the file name follows the number, OK
// sends the trace under that name and closes the popup only when the handheld took it.
#include "instrument/driver_status.h"
#include "instrument/drl9676/transfer_state.h"
#include "instrument/instrument_fixture.h"
#include "platform/ui/ui.h"
#include "shell/numero_fichier/numero_fichier.h"
#include "shell/state/ui_ids.h"
#include "sim/instrument_harness.h"

#include <QCoreApplication>
#include <QEvent>
#include <fstream>
#include <gtest/gtest.h>

using namespace vk::instrument;
namespace ui = vk::ui;
namespace tn = vk::shell::trace_number_panel;

namespace {

class NumeroFichierTest : public vk::testing::InstrumentTest {
protected:
    NumeroFichierTest() {
        drl9676::resetTransferState();
        vk::shell::registerNumeroFichierCallback();
        instrumentGlobals().SetUp.quillaven = 1;
        std::ofstream(file_, std::ios::binary) << "trace bytes";
        drl9676::transferState().FichierExport = file_;
        panel_ = ui::loadPanel(0, std::string(VKDORAN_SOURCE_DIR) + "/resources/vkdoran.uir",
                               vk::shell::panel_number::TraceNumberPanel);
    }
    ~NumeroFichierTest() override {
        ui::discardAllPanels();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        drl9676::resetTransferState();
    }
    void choose(int number) {
        ui::setValue(panel_, tn::Number, number);
        ui::raiseControlEvent(panel_, tn::Number, ui::Event::ValueChanged);
    }

    vk::testing::TempFolder folder_;
    const std::filesystem::path file_ = folder_.path() / "export.trc";
    int panel_ = 0;
};

} // namespace

TEST_F(NumeroFichierTest, TheNameFollowsTheNumber) {
    ASSERT_GT(panel_, 0);
    choose(7);
    EXPECT_EQ(ui::stringValue(panel_, tn::FileName), "trace_07.TRC");
    choose(42);
    EXPECT_EQ(ui::stringValue(panel_, tn::FileName), "trace_42.TRC");
}

TEST_F(NumeroFichierTest, OkSendsTheTraceUnderTheNumberAndMovesOn) {
    ASSERT_GT(panel_, 0);
    auto device = connectFake();
    device->answer("MMEM:CAT?\r", "0,0\n")
        .answer("MMEM:DEL \"trace_05.TRC\"\r*OPC?\r", "1\n")
        .answer("TRIG:RUN:STAT?\r", "0\n")
        .answer("\rMMEM:CAT?\r", "0,0,\"trace_05.TRC,BIN,11\"\n");
    choose(5);
    ui::raiseControlEvent(panel_, tn::Ok, ui::Event::Commit);
    EXPECT_EQ(drl9676::transferState().valNumFichier, 6);
    EXPECT_NE(std::find(device->writes().begin(), device->writes().end(),
                        "MMEM:DATA \"trace_05.TRC\",#211trace bytes\r"),
              device->writes().end());
    EXPECT_FALSE(ui::isPanel(panel_));
}

TEST_F(NumeroFichierTest, AFailedUploadKeepsThePopupAndSaysWhy) {
    ASSERT_GT(panel_, 0);
    auto device = connectFake();
    device->answer("MMEM:CAT?\r", "0,0\n")
        .answer("MMEM:DEL \"trace_03.TRC\"\r*OPC?\r", "1\n")
        .answer("TRIG:RUN:STAT?\r", "0\n")
        .answer("\rMMEM:CAT?\r", "0,0\n"); // the handheld did not keep it
    choose(3);
    ui::raiseControlEvent(panel_, tn::Ok, ui::Event::Commit);
    EXPECT_TRUE(ui::isPanel(panel_));
    EXPECT_EQ(drl9676::transferState().valNumFichier, 3);
    EXPECT_TRUE(called("PopupErreur " + std::to_string(driver_status::kMemoryFull)));
    ui::raiseControlEvent(panel_, tn::Cancel, ui::Event::Commit);
    EXPECT_FALSE(ui::isPanel(panel_));
}
