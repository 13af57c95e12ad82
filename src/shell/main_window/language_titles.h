#pragma once
// Retitling the main window in the current language: tab pages, the tab pages' button labels
// (centred under their 48-pixel picture buttons), the status bar's Control button and connect
// switch, the save switch, the graph pop-up menu and the default titles of the open graph windows.
namespace vk::shell {

void ChangementLangue();

// Moves text control `label` so that it is centred under the 48-pixel picture button `icon`:
// label left = icon left - label width / 2 + 24.
void CentrerLabel(int panel, int label, int icon);

} // namespace vk::shell
