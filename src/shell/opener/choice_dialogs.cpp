#include "shell/opener/choice_dialogs.h"

#include "platform/text/encoding.h"
#include "platform/ui/controls.h"
#include "platform/ui/cursor.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/panels.h"
#include "shell/opener/opener_services.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"

#include <functional>

namespace vk::files {

namespace {

// A choice panel loaded for the life of this object and noted in FenPrinc meanwhile; it is taken
// down (pop-up removed, panel discarded) on every way out.
class ChoicePanel {
public:
    ChoicePanel(int parent, int number) : number_(number) {
        handle_ = ui::loadPanel(parent, openerResourceFile(), number);
        if (handle_ > 0) slot() = handle_;
    }
    ~ChoicePanel() {
        if (handle_ <= 0) return;
        ui::removePopup(handle_);
        ui::discardPanel(handle_);
        slot() = 0;
    }
    ChoicePanel(const ChoicePanel&) = delete;
    ChoicePanel& operator=(const ChoicePanel&) = delete;

    int handle() const { return handle_; }

    // Shows the panel as a modal pop-up with the normal cursor (the caller's wait cursor comes
    // back afterwards) until a commit that `ends` accepts. False when the program quit meanwhile.
    bool waitFor(const std::function<bool(const ui::UserEvent&)>& ends) const {
        ui::NormalCursor normal;
        ui::installPopup(handle_);
        for (;;) {
            const auto e = ui::waitUserEvent(true);
            if (!e) return false;
            if (ends(*e)) return true;
        }
    }

private:
    int& slot() { return shell::shellState().FenPrinc[static_cast<std::size_t>(number_)]; }

    int number_;
    int handle_ = 0;
};

} // namespace

int askChannel(const std::vector<ChannelChoiceItem>& items) {
    ChoicePanel dialog(shell::panelHandle(shell::panel_number::MainPanel), channel_choice::Panel);
    const int panel = dialog.handle();
    if (panel <= 0) return -1;
    for (const auto& item : items)
        ui::insertItem(panel, channel_choice::List, -1, item.label, item.value);
    const bool chosen = dialog.waitFor(
        [panel](const ui::UserEvent& e) { return e.panel == panel && e.control == channel_choice::Ok; });
    return chosen ? ui::intValue(panel, channel_choice::List) : -1;
}

int askColumn(const std::vector<std::string>& titles) {
    ChoicePanel dialog(0, column_choice::Panel);
    const int panel = dialog.handle();
    if (panel <= 0) return -1;
    // Text trace files are written on Windows: their titles are Windows-1252.
    for (std::size_t k = 0; k < titles.size(); ++k)
        ui::insertItem(panel, column_choice::List, -1, text::cp1252ToUtf8(titles[k]), static_cast<int>(k));
    const bool chosen = dialog.waitFor([](const ui::UserEvent&) { return true; });
    return chosen ? ui::intValue(panel, column_choice::List) : -1;
}

TraceDecodeHooks choiceDialogHooks() {
    return {askChannel, askColumn};
}

} // namespace vk::files
