#pragma once
// Internal: building panels and controls from definitions, and taking a live panel's state back as a
// definition (duplication).
#include <filesystem>
#include <memory>

#include "platform/ui/core.h"
#include "platform/ui/uir_format.h"

class QTabWidget;

namespace vk::ui::detail {

struct BuildSource {
    std::filesystem::path folder;       // pictures
    std::filesystem::path resourceFile; // menu bars
};

// Builds a panel; returns its handle or a negative status (nothing is left behind on failure).
// A tab page (kind TabPage) goes into the tab control ownerControl of parent, labelled def.title.
int buildPanel(const PanelDef& def, int parent, PanelKind kind, const BuildSource& src, int ownerControl = 0);
// Adds one control (and, for a tab control, its pages); returns the control id or a status.
int addControl(const std::shared_ptr<PanelEntry>& panel, const ControlDef& def);
// The panel's current state as a definition (controls, tab pages, attributes).
PanelDef snapshotPanel(int panel);
ControlDef snapshotControl(int panel, int control);
// After a duplication: the callbacks given as functions, and the registered kinds' state.
void copyBindings(int from, int to);

} // namespace vk::ui::detail
