/*
 * Routes a chosen path to the opener for its file type. chooseOpener picks the type, its index
 * goes into the shared files state, and a switch then calls the trace opener directly or a
 * function held in openerServices(). An unset service function leads to the not-yet-available
 * note, and the result is still 0: the return value tells whether the type was recognised, not
 * whether a file was opened.
 */
#include "files/file_type.h"
#include "files/files_state.h"
#include "platform/message_numbers.h"
#include "shell/errors/popup_erreur.h"
#include "shell/opener/opener_services.h"
#include "shell/opener/trace_opener.h"
#include "shell/options/options_hooks.h"

#include <string_view>

namespace vk::files {

namespace {

constexpr int kByUser = 1;

// The opener of another file type, or the note that it is not built yet.
void openWith(const FileOpener& opener, const std::filesystem::path& path, std::string_view name,
              std::string_view providedBy) {
    if (opener)
        opener(path, kByUser);
    else
        shell::options::notYetAvailable(name, providedBy);
}

} // namespace

int SelectionFichier(const std::filesystem::path& path) {
    const auto choice = chooseOpener(path);
    if (!choice) {
        shell::PopupErreur(msg::InvalidFileType);
        return -1;
    }
    // Set before the opener runs, so the opener already finds the new index; an unsupported type
    // leaves the earlier one in place.
    filesState().idxEx = choice->idxEx;
    const auto& s = openerServices();
    switch (choice->opener) {
    case Opener::Trace:
        OuvertureFichier(path, kByUser);
        break;
    case Opener::Group:
        openWith(s.OuvertureGraphic, path, choice->openerName, "the trace group reader");
        break;
    case Opener::Recorder:
        // Called without openWith because this opener takes a third argument: navigate 0 asks for
        // a new recorder window.
        if (s.OuvertureEnregistreur)
            s.OuvertureEnregistreur(path, kByUser, 0);
        else
            shell::options::notYetAvailable(choice->openerName, "the recorder files work");
        break;
    case Opener::Persistence:
        openWith(s.OuverturePersistance, path, choice->openerName, "the persistence files work");
        break;
    case Opener::Setup:
        openWith(s.VisuSetup, path, choice->openerName, "the setup viewer");
        break;
    case Opener::Image:
        openWith(s.VisuImage, path, choice->openerName, "the image viewer");
        break;
    case Opener::FunctionResult:
        openWith(s.OuvertureFonction, path, choice->openerName, "the function result reader");
        break;
    }
    return 0;
}

} // namespace vk::files
