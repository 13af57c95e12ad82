/*
 * Brings a trace, the current setup or a screen copy from the instrument and passes it to an
 * opener or viewer. The control callback drives it: a change of kind refills or dims the trace
 * list, and the import button reads the choices, closes the dialog and starts one of three
 * transfers. Each transfer goes through a temporary file, which is removed here when a step fails
 * and, for traces, also after opening. Targets set through importTargets() take precedence over
 * the program's own openers.
 */
#include "control/older/import_older_dialog.h"

#include "control/older/catalogue.h"
#include "control/older/older_common.h"
#include "control/older/older_ids.h"
#include "control/older/transfer_names.h"
#include "control/screen_copy/screen_copy_panel.h"
#include "instrument/instrument_globals.h"
#include "instrument/screen_copy/screen_drawing.h"
#include "platform/message_numbers.h"
#include "platform/paths/paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursor.h"
#include "platform/ui/panels.h"
#include "platform/ui/registry.h"
#include "shell/errors/popup_erreur.h"
#include "shell/opener/opener_services.h"
#include "shell/opener/trace_opener.h"
#include "shell/options/options_hooks.h"
#include "shell/translate/traduc_dialogs.h"

#include <string>
#include <system_error>

namespace vk::control::older {

namespace {
namespace im = import_older;
namespace fs = std::filesystem;
using Event = ui::Event;
using instrument::InstrumentDriver;

constexpr const char* kImportCallback = "Importer";
constexpr int kImportTraces = 0;
constexpr int kSetup = 1;
constexpr int kScreenCopy = 2;

ImportTargets targets;

// The error-code overload does not throw for a missing or locked file, so this can run on failure
// paths where the driver may have written nothing.
void removeFile(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
}

void openTrace(const fs::path& file) {
    if (targets.openTrace)
        targets.openTrace(file);
    else
        files::OuvertureFichier(file, 0);
}

// The file stays on disk after a hand-over, since a viewer may go on showing it. Only when there
// is neither a target nor a viewer is it removed here.
void useViewer(const std::function<void(const fs::path&)>& target, const files::FileOpener& viewer,
               const fs::path& file, const char* what) {
    if (target) {
        target(file);
    } else if (viewer) {
        viewer(file, 0);
    } else {
        removeFile(file);
        shell::options::notYetAvailable(what, "the viewer code");
    }
}

// Copies the label of the current item into the name field, which runImport later reads as the
// trace name. With no current item the field keeps its text.
void showChosenTrace(int panel) {
    const int index = ui::currentIndex(panel, im::List);
    if (index >= 0) ui::setValue(panel, im::TraceName, ui::itemLabel(panel, im::List, index));
}

void refreshList(int panel) {
    const int kind = ui::intValue(panel, im::Kind);
    if (kind != kImportTraces) {
        ui::setDimmed(panel, im::TraceName, true);
        ui::setDimmed(panel, im::List, true);
        return;
    }
    // The old entries go before the session check, so without an open session the list is left
    // empty instead of showing an earlier catalogue.
    ui::setValue(panel, im::TraceName, "");
    ui::clearItems(panel, im::List);
    ui::setDimmed(panel, im::TraceName, false);
    ui::setDimmed(panel, im::List, false);
    link::Session* s = openSession();
    if (!s) return;
    const auto& setUp = instrument::instrumentGlobals().SetUp;
    std::string answer;
    const link::Status status = RetourneCatalogue(*s, setUp, answer);
    // A failed catalogue is reported but does not end the refresh: whatever answer arrived is
    // still split into items.
    if (status < 0) shell::PopupErreur(status);
    const auto items = setUp.FamilyCode == instrument::kFamilyKT7833 ? kt7833CatalogueItems(answer)
                                                                     : kt5833CatalogueItems(answer);
    for (const auto& item : items)
        ui::insertItem(panel, im::List, -1, item.label, item.value);
    // The list shows its first trace as the current one: that trace is the one chosen.
    showChosenTrace(panel);
}

void importTrace(InstrumentDriver& driver, link::Session& s, int source, const std::string& name) {
    instrument::TraceSource what{source, name};
    // KT7833 imports skip the name check because runImport has already required a source number
    // for them; for the other families the name must be acceptable before anything is sent.
    if (driver.family() != instrument::kFamilyKT7833 && !acceptableTraceName(name)) {
        shell::PopupErreur(msg::CommandImpossible);
        return;
    }
    const fs::path file = paths::workFolder() / kTraceTransferName;
    const link::Status status = driver.traceToFile(s, what, {0, file});
    if (status < 0) {
        removeFile(file);
        shell::PopupErreur(status);
        return;
    }
    // The file is deleted as soon as this returns, so an opener or target must have read all it
    // needs by then and must not keep the path.
    openTrace(file);
    removeFile(file);
}

void importSetup(InstrumentDriver& driver, link::Session& s) {
    const fs::path file = nextSetupTransferFile();
    const link::Status status = driver.saveSetup(s, {0, file});
    if (status < 0) {
        removeFile(file);
        shell::PopupErreur(status);
        return;
    }
    useViewer(targets.showSetup, files::openerServices().VisuSetup, file, "The setup viewer");
}

void importScreenCopy(InstrumentDriver& driver, link::Session& s) {
    instrument::ScreenDrawing drawing;
    const link::Status status = driver.screenCopy(s, drawing);
    if (status < 0) {
        shell::PopupErreur(status);
        return;
    }
    // The drawing becomes a file by way of a panel: it is shown, saved from there, and the panel
    // is discarded whether or not the save worked.
    const int panel = showScreenCopy(resourceFile(), drawing);
    if (panel <= 0) {
        shell::PopupErreur(msg::OpenError);
        return;
    }
    const fs::path file = nextScreenCopyTransferFile();
    const bool saved = saveScreenCopy(panel, file);
    ui::discardPanel(panel);
    if (!saved) {
        removeFile(file);
        shell::PopupErreur(msg::WriteError);
        return;
    }
    useViewer(targets.showImage, files::openerServices().VisuImage, file, "The image viewer");
}

void runImport(int panel) {
    const int kind = ui::intValue(panel, im::Kind);
    // All choices are read before closeDialog discards the panel, because the controls go with it.
    const std::string name = ui::stringValue(panel, im::TraceName);
    const int index = ui::currentIndex(panel, im::List);
    // The list value is the source number; -1 stands for no current item, which only the KT7833
    // branch below refuses.
    const int source = index < 0 ? -1 : ui::intValue(panel, im::List);
    closeDialog(panel);
    ui::WaitCursor wait;
    link::Session* s = openSession();
    const auto driver = connectedDriver();
    if (!s || !driver) return;
    switch (kind) {
    case kImportTraces:
        if (driver->family() == instrument::kFamilyKT7833 && source < 0) {
            shell::PopupErreur(msg::SourceNotFound);
            return;
        }
        importTrace(*driver, *s, source, name);
        break;
    case kSetup:
        importSetup(*driver, *s);
        break;
    case kScreenCopy:
        importScreenCopy(*driver, *s);
        break;
    default:
        break;
    }
}
} // namespace

ImportTargets& importTargets() {
    return targets;
}

int Importer(int panel, int control, Event event, int, int) {
    // A click on the current item chooses it too: it changes no value.
    if (control == im::List &&
        (event == Event::ValueChanged || event == Event::GotFocus || event == Event::LeftClickUp)) {
        showChosenTrace(panel);
        return 0;
    }
    if (event != Event::Commit) return 0;
    switch (control) {
    case im::Kind:
        refreshList(panel);
        break;
    case im::Import:
        runImport(panel);
        break;
    case im::Close:
        closeDialog(panel);
        break;
    default:
        break;
    }
    return 0;
}

void registerImporterCallback() {
    ui::registerCallback(kImportCallback, Importer);
}

int openImportPanel() {
    const int panel = loadDialogPanel(im::Panel);
    // A zero handle becomes -1, so a caller can take every result above zero as a panel and every
    // other one as a failure.
    if (panel <= 0) return panel < 0 ? panel : -1;
    shell::TraducImporter(panel);
    // Commits the kind control by hand, so the list is filled or dimmed for the preset kind before
    // the pop-up appears.
    Importer(panel, im::Kind, Event::Commit, 0, 0);
    ui::installPopup(panel);
    return panel;
}

} // namespace vk::control::older
