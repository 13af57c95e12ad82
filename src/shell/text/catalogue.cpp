#include "shell/text/catalogue.h"

#include "shell/display/display_texts.h"
#include "shell/errors/error_messages.h"
#include "shell/firmware/firmware_upgrade.h"
#include "shell/options/options_texts.h"
#include "shell/text/dialog_texts.h"
#include "shell/text/local_text.h"
#include "shell/text/shell_texts.h"

#include <span>

namespace vk::shell {

namespace {

std::vector<std::string_view> row(const LocalText& t) {
    return {t.entries.begin(), t.entries.end()};
}

CatalogueTable single(std::string_view name, const LocalText& t) {
    return {name, TextLayout::Single, {row(t)}};
}

CatalogueTable textMajor(std::string_view name, std::span<const LocalText> list) {
    CatalogueTable table{name, TextLayout::TextMajor, {}};
    for (const auto& t : list)
        table.rows.push_back(row(t));
    return table;
}

template <std::size_t N>
CatalogueTable languageMajor(std::string_view name, const LanguageMajorList<N>& list) {
    CatalogueTable table{name, TextLayout::LanguageMajor, {}};
    for (std::size_t r = 0; r < N; ++r) {
        std::vector<std::string_view> item;
        for (int l = 0; l < kLanguageCount; ++l)
            item.push_back(list.item(r, l));
        table.rows.push_back(item);
    }
    return table;
}

CatalogueTable pair(std::string_view name, const PairTable& p) {
    CatalogueTable table{name, TextLayout::Pair, {{}, {}}};
    for (int l = 0; l < kLanguageCount; ++l) {
        table.rows[0].push_back(p.first(l));
        table.rows[1].push_back(p.second(l));
    }
    return table;
}

CatalogueTable bilingual(std::string_view name, const BilingualText& b) {
    return {name, TextLayout::Bilingual, {{b.french, b.english}}};
}

std::vector<CatalogueTable> build() {
    namespace tx = texts;
    std::vector<CatalogueTable> all;
    all.push_back(textMajor("erreur", erreur));
    all.push_back(single("titre_erreur", titre_erreur));
    all.push_back(bilingual("lancerProc3", lancerProc3));
    all.push_back(pair("noYes", tx::noYes));
    all.push_back(single("quit", tx::quit));
    all.push_back(single("communicationTitle", tx::communicationTitle));
    all.push_back(single("connectQuestion", tx::connectQuestion));
    all.push_back(single("quitQuestion", tx::quitQuestion));
    all.push_back(single("remoteViewerQuestion", tx::remoteViewerQuestion));
    all.push_back(single("graph", tx::graph));
    all.push_back(single("insertedText", tx::insertedText));
    all.push_back(single("openTitle", tx::openTitle));
    all.push_back(single("saveTitle", tx::saveTitle));
    all.push_back(single("replaceQuestion", tx::replaceQuestion));
    all.push_back(single("selectionHeading", tx::selectionHeading));
    all.push_back(single("waveform", tx::waveform));
    all.push_back(single("allWaveforms", tx::allWaveforms));
    all.push_back(single("formatCaption", tx::formatCaption));
    all.push_back(single("binaryWord", tx::binaryWord));
    all.push_back(single("textWord", tx::textWord));
    all.push_back(textMajor("fileKinds", tx::fileKinds));
    all.push_back(single("persistence", tx::persistence));
    all.push_back(single("function", tx::function));
    all.push_back(textMajor("tabPages", tx::tabPages));
    all.push_back(textMajor("fileTabButtons", tx::fileTabButtons));
    all.push_back(textMajor("editTabButtons", tx::editTabButtons));
    all.push_back(textMajor("editTabTexts", tx::editTabTexts));
    all.push_back(textMajor("editTabWindow", tx::editTabWindow));
    all.push_back(textMajor("optionsTabButtons", tx::optionsTabButtons));
    all.push_back(textMajor("optionsTabLabels", tx::optionsTabLabels));
    all.push_back(textMajor("displayTabButtons", tx::displayTabButtons));
    all.push_back(textMajor("displayTabWindow", tx::displayTabWindow));
    all.push_back(textMajor("helpTabButtons", tx::helpTabButtons));
    all.push_back(single("statusBarControl", tx::statusBarControl));
    all.push_back(pair("connectSwitch", tx::connectSwitch));
    all.push_back(pair("offOn", tx::offOn));
    CatalogueTable menu{"graphContextMenu", TextLayout::TextMajor, {}};
    for (const LocalText* t : tx::graphContextMenu)
        menu.rows.push_back(row(*t));
    all.push_back(std::move(menu));
    all.push_back(textMajor("stripHeadings", tx::stripHeadings));
    namespace ot = options::texts;
    all.push_back(languageMajor("interfaceHelp", ot::interfaceHelp));
    all.push_back(single("address", ot::address));
    all.push_back(single("communicationType", ot::communicationType));
    all.push_back(single("pcAddress", ot::pcAddress));
    all.push_back(single("noAddress", ot::noAddress));
    all.push_back(single("attention", ot::attention));
    all.push_back(single("continueQuestion", ot::continueQuestion));
    all.push_back(single("colourTitle", tx::colourTitle));
    all.push_back(single("defaultButton", tx::defaultButton));
    all.push_back(textMajor("colourEntries", tx::colourEntries));
    all.push_back(single("browse", tx::browse));
    all.push_back(single("workingDirectory", tx::workingDirectory));
    all.push_back(single("runButton", tx::runButton));
    all.push_back(single("exportButton", tx::exportButton));
    all.push_back(single("sheetName", tx::sheetName));
    all.push_back(single("messageLabel", tx::messageLabel));
    all.push_back(single("importTitle", tx::importTitle));
    all.push_back(single("exportTitle", tx::exportTitle));
    all.push_back(single("waveformLabel", tx::waveformLabel));
    all.push_back(single("fileName", tx::fileName));
    all.push_back(single("typeOfFiles", tx::typeOfFiles));
    all.push_back(single("source", tx::source));
    all.push_back(single("drives", tx::drives));
    all.push_back(textMajor("sourceItems", tx::sourceItems));
    all.push_back(single("insertTextTitle", tx::insertTextTitle));
    all.push_back(single("numberOfFileTitle", tx::numberOfFileTitle));
    all.push_back(single("numberOfFileText", tx::numberOfFileText));
    all.push_back(textMajor("viewerMenu", tx::viewerMenu));
    all.push_back(single("commande", tx::commande));
    all.push_back(single("okButton", tx::okButton));
    all.push_back(single("annuler", tx::annuler));
    all.push_back(single("noTraceFile", tx::noTraceFile));
    all.push_back(single("traceCopyFailed", tx::traceCopyFailed));
    return all;
}

} // namespace

const std::vector<CatalogueTable>& textCatalogue() {
    static const std::vector<CatalogueTable> all = build();
    return all;
}

} // namespace vk::shell
