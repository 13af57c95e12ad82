#pragma once
// The panel resource files (vkdoran.uir, loader.uir): our own JSON panel definitions.
//
// A resource file is one JSON object:
//
//   { "format": "vkdoran-uir", "version": 1,
//     "panels":   [ <panel>, ... ],
//     "menubars": [ <menubar>, ... ] }
//
// <panel>: an object with
//   "number"       int, required: the number the program loads it by (unique in the file)
//   "name"         text: a name for people (e.g. "MainPanel")
//   "title"        text: the title bar text
//   "top", "left", "height", "width"   int pixels: client area (below the title bar); the position
//                  is in the parent panel for a child panel and on the screen for a top-level one
//   "callback"     text: name of the panel callback (bound through the callback registry)
//   "background"   colour (see below)
//   "titlebar"     bool (true): a child panel shows a title bar; false gives a bare frame
//   "sizable"      bool (true): the user may resize it (a size grip on child panels)
//   "movable"      bool (true): the user may drag a child panel by its title bar
//   "closeButton"  bool (true): a close button that raises the Close event
//   "closeControl" int (0): a control committed when Escape is pressed on the panel
//   "menubar"      int (0): number of a menu bar of this file, attached to each loaded copy
//   "controls"     array of <control>
//
// <control>: an object with
//   "number"       int, required, unique in the panel (1 and up)
//   "kind"         text, required: text | string | textbox | numeric | ring | listbox | tree |
//                  binary | checkbox | radio | toggle | command | picturebutton | picture |
//                  picturering | tab | decoration | led | scrollbar | timer | progress | colour |
//                  graph, or a kind registered at run time (registerControlKind)
//   "name"         text: a name for people
//   "top", "left", "height", "width"   int pixels of the body inside the panel (0 = natural size)
//   "label"        text: caption ("__X" marks X as the keyboard shortcut; the text keeps "__")
//   "labelPosition" "top" | "left" | "right" | "none" (default depends on the kind)
//   "value"        int, real or text: initial value (numeric, string, ring, switch, ...)
//   "callback"     text: name of the control callback
//   "textColour", "background"   colour
//   "visible"      bool (true); "dimmed" bool (false); "readOnly" bool (false); "tooltip" text
//   "min", "max", "step" numbers; "precision" int (real numeric); "type" "int" | "real" (numeric)
//   "pageSize"     int (scroll bar); "interval" real seconds and "enabled" bool (timer)
//   "items"        array of { "label": text, "value": int|real|text, "picture": file,
//                  "tag": text, "parent": int (tree: index of the parent item), "checked": bool }
//   "checkable"    bool: list and tree items carry check marks
//   "picture"      file of a picture, picture button or LED-less image; relative to the .uir file
//   "fit"          "original" | "scale" (picture: keep the image size or scale to the control)
//   "frame"        "raised" | "recessed" | "flat" | "box" (decoration)
//   "onColour", "offColour" colour (LED, binary); "onText", "offText" text (binary switch)
//   "maxLength"    int (string, textbox)
//   "fontPixels"   int (text): the height of its font in pixels (0: the default font)
//   "fitWidth"     int (text): when its text is wider than this, the font shrinks (down to
//                  kFitMinPixels) so that the text fits
//   "arrowsOnly"   bool (ring): only the ring's two arrows show, stepping to the item before
//                  (up) or after (down) the current one (an unlabelled twin of another ring)
//   "movable"      "vertical" | "horizontal" | "both": the user may drag it; MarkerReleased on drop
//   "pages"        array of { "label": text, "panel": <panel> } (tab control; each page is a panel)
//
// <menubar>: { "number": int, "name": text,
//              "menus": [ { "id": int, "label": text,
//                           "items": [ { "id": int, "label": text, "callback": text,
//                                        "dimmed": bool, "checked": bool,
//                                        "separator": bool } ] } ] }
//   Menu and item ids are unique within the menu bar.
//
// Colours are "#RRGGBB", "transparent" or an integer 0xRRGGBB.
//
// This file only parses and checks the text; building widgets is the façade's job.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/types.h"

namespace vk::ui {

// The smallest font a text with "fitWidth" shrinks to, in pixels.
inline constexpr int kFitMinPixels = 7;

struct ItemDef {
    std::string label;
    Value value = 0;
    std::string picture;
    std::string tag;
    int parent = -1;
    bool checked = false;
};

struct PanelDef;

struct TabPageDef {
    std::string label;
    std::shared_ptr<PanelDef> panel;
};

enum class LabelPosition { Default, Top, Left, Right, None };
enum class Movable { No, Vertical, Horizontal, Both };

struct ControlDef {
    int number = 0;
    std::string kind;
    std::string name;
    Rect rect;
    std::string label;
    LabelPosition labelPosition = LabelPosition::Default;
    std::optional<Value> value;
    std::string callback;
    std::optional<Colour> textColour;
    std::optional<Colour> background;
    bool visible = true;
    bool dimmed = false;
    bool readOnly = false;
    std::string tooltip;
    std::optional<double> min, max, step;
    int precision = 2;
    bool real = false; // numeric: real rather than integer
    int pageSize = 10;
    double interval = 1.0;
    bool enabled = true;
    std::vector<ItemDef> items;
    bool checkable = false;
    std::string picture;
    bool scalePicture = false;
    std::string frame;
    std::optional<Colour> onColour, offColour;
    std::string onText, offText;
    int maxLength = 0;
    int fontPixels = 0;
    int fitWidth = 0;
    bool arrowsOnly = false;
    Movable movable = Movable::No;
    std::vector<TabPageDef> pages;
};

struct PanelDef {
    int number = 0;
    std::string name;
    std::string title;
    Rect rect{0, 0, 300, 400};
    std::string callback;
    std::optional<Colour> background;
    bool titleBar = true;
    bool sizable = true;
    bool movable = true;
    bool closeButton = true;
    int closeControl = 0;
    int menuBar = 0;
    std::vector<ControlDef> controls;
};

struct MenuItemDef {
    int id = 0;
    std::string label;
    std::string callback;
    bool dimmed = false;
    bool checked = false;
    bool separator = false;
};

struct MenuDef {
    int id = 0;
    std::string label;
    std::vector<MenuItemDef> items;
};

struct MenuBarDef {
    int number = 0;
    std::string name;
    std::vector<MenuDef> menus;
};

struct ResourceFile {
    std::filesystem::path folder; // pictures are found relative to it
    std::map<int, std::shared_ptr<const PanelDef>> panels;
    std::map<int, MenuBarDef> menuBars;
};

struct ParseResult {
    std::shared_ptr<const ResourceFile> file; // null on failure
    int status = kOk;                         // kErrFileNotFound or kErrBadResource on failure
    std::string error;                        // what was wrong, for the log
};

// Parses resource text (folder: where its pictures are).
ParseResult parseResource(const std::string& jsonText, const std::filesystem::path& folder);
// Reads and parses a resource file; results are cached while the file is unchanged.
ParseResult loadResource(const std::filesystem::path& file);

// Colour text of the format ("#RRGGBB" or "transparent").
std::string colourText(Colour c);

} // namespace vk::ui
