#pragma once
// Entries of the older families' memory dialogs for the import and export routing (File commands
// 8 and 9), once the instrument is connected: the import dialog of the KT5833 and KT7833
// families, and the KT6333 export dialog (for which a trace window must be active).
namespace vk::control {

// KT5833 ('A' to 'K') and KT7833 ('l'): the `ImportPanel` (17), filled and shown as a modal pop-up.
void openImportOlder();
// KT6333 ('a'), once a trace window is active: the `Export6333Panel` (10), shown as a modal pop-up
// and filled.
void openExport6333();

// Registers the dialogs' callbacks and puts the KT6333 Control panel into the Options hooks.
void installOlderDialogs();

} // namespace vk::control
