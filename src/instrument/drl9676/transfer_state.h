#pragma once
// The current family's transfer globals in one record that tests can reset, and where its
// transfer files live (the private work folder of the run).
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vk::instrument::drl9676 {

// `ListeMem`: the storage words, indexed by the storage argument of the transfers.
inline constexpr std::array<std::string_view, 3> ListeMem{"", "LOCAL", "SDCARD"};

struct TransferState {
    std::string MemoTag;                 // the instrument folder chosen in the import dialog
    int MemoChannel = 0;                 // channel of the last trace fetched from a Pavona IV
    int valNumFichier = 0;               // number of the next "trace_NN.TRC" of a Quillaven export
    std::filesystem::path FichierExport; // the PC file being exported
};

TransferState& transferState();
void resetTransferState();

// The transfer file of fetched traces and other files ("______z_.tmp").
inline constexpr std::string_view kTransferFileName = "______z_.tmp";
std::filesystem::path transferFile();
// A file of the transfer folder named from outside: reduced to a safe base name first.
// nullopt when nothing usable is left of the name.
std::optional<std::filesystem::path> transferFolderFile(std::string_view name);

// The work buffer of a file transfer, and the most of a catalogue reply read at a time.
inline constexpr std::size_t kWorkBufferSize = 2005000;
inline constexpr std::size_t kCatalogueReadSize = 401000;

} // namespace vk::instrument::drl9676
