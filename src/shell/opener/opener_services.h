#pragma once
// What opening files needs from parts of the program that are built elsewhere, as replaceable
// calls: the legend of the scales strip and the openers of the other file types. An empty member
// means that part is not there yet: the legend is then left as it is, and a file of that type ends
// at a "not yet available" note naming the work that brings its opener.
#include "platform/scoped_override.h"
#include <filesystem>
#include <functional>

namespace vk::files {

using FileOpener = std::function<void(const std::filesystem::path& path, int userFlag)>;

struct OpenerServices {
    // `AfficheLegende`: completes the scales strip of the active window with the new traces.
    std::function<void()> afficheLegende;

    // The openers that the file type chooses, called with userFlag 1.
    FileOpener OuvertureGraphic;                                                       // trace group (.grf)
    std::function<void(const std::filesystem::path&, int, int)> OuvertureEnregistreur; // + navigate
    FileOpener OuverturePersistance;                                                   // persistence (.per)
    FileOpener VisuSetup;                                                              // setup (.cfg)
    FileOpener VisuImage;                                                              // image (.png, .bmp)
    FileOpener OuvertureFonction; // function result (.sfc)

    // The resource file of the channel and column choice panels; empty: vkdoran.uir in the program
    // folder.
    std::filesystem::path resourceFile;
};

OpenerServices& openerServices();

// Installs services for the life of this object, then puts the previous ones back.
struct ScopedOpenerServices : ScopedOverride<OpenerServices> {
    explicit ScopedOpenerServices(OpenerServices value)
        : ScopedOverride(openerServices(), std::move(value)) {}
};

// The resource file the choice panels are loaded from.
std::filesystem::path openerResourceFile();

} // namespace vk::files
