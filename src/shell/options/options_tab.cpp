#include "shell/options/options_tab.h"

#include "platform/ui/controls.h"
#include "platform/ui/panels.h"
#include "shell/options/communication_dialog.h"
#include "shell/options/control_command.h"
#include "shell/options/gestion_options.h"
#include "shell/options/options_state.h"
#include "shell/state/shell_state.h"
#include "shell/state/ui_ids.h"
#include "shell/text/local_text.h"

#include <array>

namespace vk::shell::options {

namespace {

constexpr std::array kHighlightable{kTabCommunication, kTabExcel,      kTabControl,
                                    kTabFtpServer,     kTabEuropean,   kTabAmerican,
                                    kTabLanguage,      kTabSaveSwitch, kTabDateFrame};

void clearHighlights(int panel) {
    for (int c : kHighlightable)
        ui::setBackgroundColour(panel, c, ui::kTransparent);
}

void highlight(int panel, int control) {
    switch (control) {
    case kTabCommunication:
    case kTabExcel:
    case kTabControl:
    case kTabFtpServer:
    case kTabLanguage:
    case kTabSaveSwitch:
        ui::setBackgroundColour(panel, control, kTabHighlight);
        break;
    case kTabEuropean:
    case kTabAmerican:
        ui::setBackgroundColour(panel, control, kTabHighlight);
        ui::setBackgroundColour(panel, kTabDateFrame, kTabHighlight);
        break;
    default:
        if (control >= kTabFirstBackground && control <= kTabLastBackground) clearHighlights(panel);
        break;
    }
}

void setDateFormat(int panel, int format) {
    optionsState().FormatDate = format;
    ui::setValue(panel, kTabAmerican, format == kDateAmerican ? 1 : 0);
    ui::setValue(panel, kTabEuropean, format == kDateAmerican ? 0 : 1);
}

void commit(int panel, int control) {
    switch (control) {
    case kTabLanguage: {
        const int v = ui::intValue(panel, kTabLanguage);
        if (v < 0 || v >= kLanguageCount) return;
        ui::setValue(panel, kTabFlag, v);
        CmdOptionsLanguage(kItemFirstLanguage + v);
        break;
    }
    case kTabAmerican:
        setDateFormat(panel, kDateAmerican);
        break;
    case kTabEuropean:
        setDateFormat(panel, kDateEuropean);
        break;
    default:
        break;
    }
}

void release(int panel, int control) {
    clearHighlights(panel);
    switch (control) {
    case kTabCommunication:
        CmdOptionsCommunication();
        break;
    case kTabExcel:
        CmdOptionsExcel();
        break;
    case kTabControl:
        CmdOptionsControl();
        break;
    case kTabFtpServer:
        GestionOptions(0, kItemFtpServer, panel);
        break;
    default:
        break;
    }
}

} // namespace

int GestionOptions2(int panel, int control, ui::Event event, int /*data1*/, int /*data2*/) {
    switch (event) {
    case ui::Event::Commit:
        commit(panel, control);
        break;
    case ui::Event::MousePointerMove:
    case ui::Event::LeftClick:
        highlight(panel, control);
        break;
    case ui::Event::LeftClickUp:
        release(panel, control);
        break;
    default:
        break;
    }
    return 0;
}

void showLanguageChoice(int langue) {
    if (langue < 0 || langue >= kLanguageCount) return;
    const int panel = shellState().PanelTab[tab_page::Options];
    if (!ui::isPanel(panel)) return;
    ui::setValue(panel, kTabLanguage, langue);
    ui::setValue(panel, kTabFlag, langue);
}

} // namespace vk::shell::options
