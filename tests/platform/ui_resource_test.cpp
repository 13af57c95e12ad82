// The resource format: what a definition gives, and how bad files are refused.
#include "platform/ui/uir_format.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace vk::ui::test {
namespace {

TEST(UiResource, ParsesPanelsControlsItemsPagesAndMenus) {
    ParseResult r = parseResource(kResource, "/res");
    ASSERT_TRUE(r.file) << r.error;
    ASSERT_EQ(r.file->panels.size(), 4u);
    const PanelDef& main = *r.file->panels.at(1);
    EXPECT_EQ(main.title, "Main");
    EXPECT_EQ(main.rect, (Rect{50, 60, 300, 500}));
    EXPECT_EQ(main.callback, "PanelCb");
    EXPECT_EQ(main.background, 0x102030);
    const ControlDef& ring = main.controls.at(4);
    EXPECT_EQ(ring.number, 6);
    ASSERT_EQ(ring.items.size(), 3u);
    EXPECT_EQ(ring.items[2].label, "C");
    EXPECT_EQ(std::get<int>(ring.items[2].value), 30);
    const ControlDef& list = main.controls.at(5);
    EXPECT_EQ(std::get<int>(list.items[1].value), 1) << "items without a value take their index";
    const ControlDef& real = main.controls.at(3);
    EXPECT_TRUE(real.real);
    EXPECT_EQ(std::get<double>(*real.value), 2.5);
    const ControlDef& tab = main.controls.at(11);
    ASSERT_EQ(tab.pages.size(), 2u);
    EXPECT_EQ(tab.pages[0].label, "One");
    EXPECT_EQ(tab.pages[0].panel->controls.at(0).label, "Inner");
    EXPECT_FALSE(r.file->panels.at(3)->titleBar);
    EXPECT_EQ(r.file->folder, "/res");
    const MenuBarDef& bar = r.file->menuBars.at(3);
    ASSERT_EQ(bar.menus.at(0).items.size(), 4u);
    EXPECT_TRUE(bar.menus[0].items[2].separator);
    EXPECT_TRUE(bar.menus[0].items[3].dimmed);
}

TEST(UiResource, RefusesMalformedDefinitionsWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{", "not JSON"},
        {R"({"format":"other","version":1})", "format"},
        {R"({"format":"vkdoran-uir","version":1,"panels":[{"number":1,"tittle":"x"}]})",
         "unknown key \"tittle\""},
        {R"({"format":"vkdoran-uir","version":1,"panels":[{"number":1},{"number":1}]})",
         "panel 1 defined twice"},
        {R"({"format":"vkdoran-uir","version":1,"panels":[{"number":1,"controls":[
             {"number":2,"kind":"text"},{"number":2,"kind":"text"}]}]})",
         "control 2 defined twice"},
        {R"({"format":"vkdoran-uir","version":1,"panels":[{"number":1,"controls":[{"number":2}]}]})", "kind"},
        {R"({"format":"vkdoran-uir","version":1,"panels":[{"number":1,"background":"red"}]})", "background"},
        {R"({"format":"vkdoran-uir","version":1,"panels":[{"number":1,"top":1.5}]})", "integer"},
        {R"({"format":"vkdoran-uir","version":1,"panels":[{"number":1,"menubar":9}]})", "menu bar 9"},
        {R"({"format":"vkdoran-uir","version":1,"panels":[{"number":1,"controls":[{"number":2,"kind":"tree",
             "items":[{"label":"a","parent":0}]}]}]})",
         "parent"},
    };
    for (const Case& c : cases) {
        ParseResult r = parseResource(c.text, {});
        EXPECT_FALSE(r.file) << c.text;
        EXPECT_EQ(r.status, kErrBadResource) << c.text;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

TEST_F(UiTest, LoadReportsMissingFileUnknownPanelAndBadParent) {
    EXPECT_EQ(loadPanel(0, folder / "none.uir", 1), kErrFileNotFound);
    EXPECT_EQ(loadPanel(0, uir, 99), kErrPanelNotFound);
    EXPECT_EQ(loadPanel(12345, uir, 1), kErrBadParent);
    auto bad = write("bad.uir", R"({"format":"vkdoran-uir","version":1,"panels":[{"number":1,"controls":[
        {"number":2,"kind":"no-such-kind"}]}]})");
    EXPECT_EQ(loadPanel(0, bad, 1), kErrBadResource);
}

TEST_F(UiTest, ChangedFileIsReadAgain) {
    int a = load(3);
    EXPECT_EQ(stringValue(a, 4), "RS232 : COM5");
    std::string text = kResource;
    text.replace(text.find("RS232 : COM5"), 12, "Ethernet");
    write("test.uir", text + "\n ");
    int b = load(3);
    EXPECT_EQ(stringValue(b, 4), "Ethernet");
}

TEST(UiResource, ShippedResourcesLoadTheirStartPanels) {
    auto res = std::filesystem::path(VKDORAN_SOURCE_DIR) / "resources";
    int main = loadPanel(0, res / "vkdoran.uir", 28);
    ASSERT_GT(main, 0) << statusText(main);
    EXPECT_EQ(panelTitle(main), "VK-DORAN version 6.3");
    EXPECT_GT(loadPanel(0, res / "vkdoran.uir", 20), 0);
    int loader = loadPanel(0, res / "loader.uir", 2);
    ASSERT_GT(loader, 0) << statusText(loader);
    EXPECT_TRUE(isControl(loader, 17));
    EXPECT_DOUBLE_EQ(timerInterval(loader, 17), 1.0);
    discardAllPanels();
    flushDeletes();
}

} // namespace
} // namespace vk::ui::test
