#pragma once
// The import dialog of the current and KT6333 families (`Import6333Panel`, callback
// `Importer6333`): lists the instrument's memory (internal, card, or the Pavona IV folder tree)
// or its front-panel channels and brings a trace, a setup, a screen copy, a recording or several
// files into the program.
#include "platform/link/session.h"
#include "platform/ui/types.h"
#include "shell/translate/traduc_dialogs.h"

#include <string>
#include <vector>

namespace vk::control {

namespace import_panel {
// The panel and the controls its retitling names (shell/translate/traduc_dialogs.h), and the rest.
using namespace shell::import6333_panel;
inline constexpr int Import = 2;
inline constexpr int List = 4;
inline constexpr int Tree = 8;
inline constexpr int Progress = 9;
} // namespace import_panel

// Kinds (control 5) and sources (control 6).
namespace import_kind {
inline constexpr int Traces = 0;
inline constexpr int Setups = 1;
inline constexpr int ScreenCopies = 2;
inline constexpr int Recordings = 3;
inline constexpr int AllFiles = 4;
} // namespace import_kind
namespace import_source {
inline constexpr int FrontPanel = 0;
inline constexpr int Memory = 1;
inline constexpr int Card = 2;
} // namespace import_source

// The Pavona IV folders, in tree order; kinds 0 to 3 use the first four.
inline constexpr std::string_view kPavonaFolders[] = {"/traces", "/setups",        "/screenshots",
                                                      "/logger", "/logger-events", "/harmonic"};

int Importer6333(int panel, int control, ui::Event event, int eventData1, int eventData2);

// Lists the memory of that source into list 4 (or tree 8 for kind 4 on a Pavona IV). 0, the
// status of AfficheCatalog, or 0 when no session can be opened.
int RetourneCatalogue6333(int kind, int source);

// Sends command and reads the listing (at most 1,600,000 bytes, up to the termination character)
// into reply; the status of the read (or of the write when it failed).
link::Status CommandeCatalogue(const std::string& command, std::string& reply);

// Fills list 4 from a listing; 0, or 0xBFFC090D when the kind's extension is nowhere in it.
int AfficheCatalog(int kind, std::string_view reply, char separator);

// `PAVONA4_FileTransfer`: asks for the PC folder (Cancel: 0, nothing sent), then copies the files
// ("/folder/name" each) with the progress line in control 9. -1 when any file failed: message 23,
// then the failed files named.
int PAVONA4_FileTransfer(link::Session& session, const std::vector<std::string>& files, int source, int kind);

// Registers `Importer6333` by name for the resource file.
void registerImporterCallback();

} // namespace vk::control
