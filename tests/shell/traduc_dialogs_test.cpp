// The retitling routines of the instrument memory dialogs and the viewer menu, on panels laid out
// with the control numbers those dialogs use (the dialogs themselves are built elsewhere).
#include "instrument/instrument_globals.h"
#include "instrument/instrument_state.h"
#include "platform/ui/controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/panels.h"
#include "shell/state/program_state.h"
#include "shell/text/dialog_texts.h"
#include "shell/text/language_state.h"
#include "shell/text/shell_texts.h"
#include "shell/translate/traduc_dialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace vk::shell {
namespace {

namespace fs = std::filesystem;

// Each title and label starts as "x", so a changed text proves that a routine set it and a
// remaining "x" that it did not. The control numbers must match the constants used in the tests,
// and the rings need three items because the routines relabel items up to index 2.
constexpr const char* kPanels = R"({"format": "vkdoran-uir", "version": 1, "panels": [
 {"number": 17, "name": "ImportPanel", "title": "x", "top": 0, "left": 0, "height": 200, "width": 300, "controls": [
  {"number": 3, "kind": "command", "name": "Close", "top": 0, "left": 0, "label": "x"},
  {"number": 4, "kind": "listbox", "name": "List", "top": 30, "left": 0, "height": 60, "width": 100, "label": "x"},
  {"number": 5, "kind": "ring", "name": "Kind", "top": 100, "left": 0, "label": "x", "items": [{"label": "a", "value": 0}, {"label": "b", "value": 1}, {"label": "c", "value": 2}]}]},
 {"number": 16, "name": "Import6333Panel", "title": "x", "top": 0, "left": 0, "height": 200, "width": 300, "controls": [
  {"number": 3, "kind": "command", "name": "Close", "top": 0, "left": 0, "label": "x"},
  {"number": 5, "kind": "ring", "name": "Kind", "top": 30, "left": 0, "label": "x", "items": [{"label": "a", "value": 0}, {"label": "b", "value": 1}, {"label": "c", "value": 2}]},
  {"number": 6, "kind": "ring", "name": "Source", "top": 60, "left": 0, "label": "x", "items": [{"label": "a", "value": 0}, {"label": "b", "value": 1}, {"label": "c", "value": 2}]},
  {"number": 7, "kind": "string", "name": "FileName", "top": 90, "left": 0, "label": "x"}]},
 {"number": 10, "name": "Export6333Panel", "title": "x", "top": 0, "left": 0, "height": 200, "width": 300, "controls": [
  {"number": 3, "kind": "command", "name": "Close", "top": 0, "left": 0, "label": "x"},
  {"number": 4, "kind": "listbox", "name": "List", "top": 30, "left": 0, "height": 60, "width": 100, "label": "x"},
  {"number": 6, "kind": "ring", "name": "Source", "top": 100, "left": 0, "label": "x", "items": [{"label": "a", "value": 0}, {"label": "b", "value": 1}, {"label": "c", "value": 2}]},
  {"number": 7, "kind": "string", "name": "FileName", "top": 130, "left": 0, "label": "x"}]}],
 "menubars": [{"number": 1, "name": "ViewerMenu", "menus": [{"id": 2, "label": "x", "items": [
  {"id": 3, "label": "x"}, {"id": 4, "label": "x"}, {"id": 5, "label": "x"}, {"id": 7, "label": "x"}]}]}]})";

// Writes the panel description to a temporary file for each test and loads panels from it, so the
// routines work on real panels without the program's own resource file.
class TraducDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        resetProgramState();
        // The process number in the name keeps test processes that run at the same time from
        // overwriting or deleting each other's file.
        file_ = fs::temp_directory_path() / ("traduc-" + std::to_string(::getpid()) + ".uir");
        // The stream is a temporary that closes at the end of this statement, so the text is fully
        // on disk before a panel is loaded from it.
        std::ofstream(file_) << kPanels;
    }
    void TearDown() override {
        ui::discardAllPanels();
        // Qt carries out deferred deletions from an event loop, and none runs here, so they are
        // sent by hand; the null receiver means those of all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fs::remove(file_);
        resetProgramState();
    }
    int load(int number) { return ui::loadPanel(0, file_, number); }
    fs::path file_;
};

std::string str(std::string_view s) {
    return std::string(s);
}

// Goes through the five languages and calls each routine on a freshly loaded panel. The routines
// take the language from the shared state and, for the 6333 import, the instrument family from
// SetUp, so both are set before the call.
TEST_F(TraducDialogs, EachDialogTakesTheTextsOfTheLanguage) {
    auto& setUp = instrument::instrumentGlobals().SetUp;
    for (int l = 0; l < kLanguageCount; ++l) {
        SCOPED_TRACE(l);
        languageState().langue = l;
        const int import = load(import_panel::Number);
        TraducImporter(import);
        EXPECT_EQ(ui::panelTitle(import), str(texts::importTitle.in(l)));
        EXPECT_EQ(ui::label(import, import_panel::Close), str(texts::quit.in(l)));
        EXPECT_EQ(ui::label(import, import_panel::List), str(texts::waveformLabel.in(l)));
        EXPECT_EQ(ui::itemLabel(import, import_panel::Kind, 2), str(texts::fileKinds[2].in(l)));

        // The current family with a storage choice, then the KT6333 family.
        setUp.FamilyCode = instrument::kFamilyCurrent;
        setUp.storageChoiceAvailable = 1;
        const int current = load(import6333_panel::Number);
        TraducImporter6333(current);
        EXPECT_EQ(ui::label(current, import6333_panel::Kind), str(texts::typeOfFiles.in(l)));
        EXPECT_EQ(ui::label(current, import6333_panel::Source), str(texts::source.in(l)));
        EXPECT_EQ(ui::label(current, import6333_panel::FileName), str(texts::fileName.in(l)));
        EXPECT_EQ(ui::itemLabel(current, import6333_panel::Source, 1), str(texts::sourceItems[1].in(l)));
        EXPECT_EQ(ui::itemLabel(current, import6333_panel::Source, 2), "SDCard");
        setUp.FamilyCode = instrument::kFamilyKT6333;
        setUp.storageChoiceAvailable = 0;
        // A second copy of the panel is needed here: on the first one the Kind label has already
        // been replaced, and the check for an untouched "x" would fail.
        const int older = load(import6333_panel::Number);
        TraducImporter6333(older);
        EXPECT_EQ(ui::label(older, import6333_panel::Kind), "x") << "named for the current family only";
        EXPECT_EQ(ui::itemLabel(older, import6333_panel::Source, 2), "PC-Card :");

        const int exporter = load(export6333_panel::Number);
        TraducExporter6333(exporter);
        EXPECT_EQ(ui::panelTitle(exporter), str(texts::exportTitle.in(l)));
        EXPECT_EQ(ui::label(exporter, export6333_panel::Source), str(texts::drives.in(l)));
        EXPECT_EQ(ui::itemLabel(exporter, export6333_panel::Source, 0), str(texts::sourceItems[0].in(l)));

        const int viewer = load(import_panel::Number); // any panel stands for a viewer window
        const int menu = ui::loadMenuBar(viewer, file_, 1);
        // The last argument picks the window's title from the file kinds; 1 gives the second
        // entry.
        TraducMenu2(viewer, menu, 1);
        EXPECT_EQ(ui::panelTitle(viewer), str(texts::fileKinds[1].in(l)));
        EXPECT_EQ(ui::menuItemLabel(menu, viewer_menu::FileMenu), str(texts::viewerMenu[0].in(l)));
        // The menu title uses text 0 of viewerMenu and the Exit item text 4, the two ends of the
        // range checked here.
        EXPECT_EQ(ui::menuItemLabel(menu, viewer_menu::Exit), str(texts::viewerMenu[4].in(l)));
        // Drops this language's panels so that they do not pile up over the five passes.
        ui::discardAllPanels();
    }
}

} // namespace
} // namespace vk::shell
