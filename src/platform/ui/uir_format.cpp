#include "platform/ui/uir_format.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <fmt/format.h>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>

namespace vk::ui {

namespace {

struct BadResource : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw BadResource(where + ": " + what);
}

void checkKeys(const QJsonObject& o, const std::set<QString>& allowed, const std::string& where) {
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!allowed.count(it.key())) fail(where, "unknown key \"" + it.key().toStdString() + "\"");
}

int toInt(const QJsonValue& v, const std::string& where, const char* key) {
    if (!v.isDouble()) fail(where, std::string(key) + " must be a number");
    double d = v.toDouble();
    if (d != static_cast<double>(static_cast<long long>(d)) || d < -2147483648.0 || d > 2147483647.0)
        fail(where, std::string(key) + " must be an integer");
    return static_cast<int>(d);
}

int intOr(const QJsonObject& o, const char* key, int dflt, const std::string& where) {
    return o.contains(key) ? toInt(o[key], where, key) : dflt;
}

double doubleOf(const QJsonObject& o, const char* key, const std::string& where) {
    if (!o[key].isDouble()) fail(where, std::string(key) + " must be a number");
    return o[key].toDouble();
}

std::string textOr(const QJsonObject& o, const char* key, const std::string& where) {
    if (!o.contains(key)) return {};
    if (!o[key].isString()) fail(where, std::string(key) + " must be text");
    return o[key].toString().toStdString();
}

bool boolOr(const QJsonObject& o, const char* key, bool dflt, const std::string& where) {
    if (!o.contains(key)) return dflt;
    if (!o[key].isBool()) fail(where, std::string(key) + " must be true or false");
    return o[key].toBool();
}

Colour colourOf(const QJsonValue& v, const std::string& where, const char* key) {
    if (v.isDouble()) {
        int c = toInt(v, where, key);
        if (c < 0 || c > 0xFFFFFF) fail(where, std::string(key) + " out of range");
        return c;
    }
    if (v.isString()) {
        QString s = v.toString();
        if (s == "transparent") return kTransparent;
        if (s.size() == 7 && s[0] == '#') {
            bool ok = false;
            int c = s.mid(1).toInt(&ok, 16);
            if (ok) return c;
        }
    }
    fail(where, std::string(key) + " must be \"#RRGGBB\", \"transparent\" or an integer");
}

std::optional<Colour> colourOr(const QJsonObject& o, const char* key, const std::string& where) {
    if (!o.contains(key)) return std::nullopt;
    return colourOf(o[key], where, key);
}

Value valueOf(const QJsonValue& v, const std::string& where) {
    if (v.isString()) return v.toString().toStdString();
    if (v.isDouble()) {
        double d = v.toDouble();
        if (d == static_cast<double>(static_cast<long long>(d)) && d >= -2147483648.0 && d <= 2147483647.0)
            return static_cast<int>(d);
        return d;
    }
    if (v.isBool()) return v.toBool() ? 1 : 0;
    fail(where, "value must be a number or text");
}

Rect rectOf(const QJsonObject& o, Rect dflt, const std::string& where) {
    Rect r = dflt;
    r.top = intOr(o, "top", r.top, where);
    r.left = intOr(o, "left", r.left, where);
    r.height = intOr(o, "height", r.height, where);
    r.width = intOr(o, "width", r.width, where);
    if (r.height < 0 || r.width < 0) fail(where, "negative size");
    return r;
}

const std::set<QString> kKinds = {
    "text",       "string", "textbox",   "numeric", "ring",          "listbox", "tree",        "binary",
    "checkbox",   "radio",  "toggle",    "command", "picturebutton", "picture", "picturering", "tab",
    "decoration", "led",    "scrollbar", "timer",   "progress",      "colour",  "graph"};

std::shared_ptr<PanelDef> parsePanel(const QJsonObject& o, const std::string& where, bool needNumber);

ControlDef parseControl(const QJsonObject& o, const std::string& panelWhere) {
    static const std::set<QString> keys = {
        "number",  "kind",          "name",       "top",       "left",       "height",     "width",
        "label",   "labelPosition", "value",      "callback",  "textColour", "background", "visible",
        "dimmed",  "readOnly",      "tooltip",    "min",       "max",        "step",       "precision",
        "type",    "pageSize",      "interval",   "enabled",   "items",      "checkable",  "picture",
        "fit",     "frame",         "onColour",   "offColour", "onText",     "offText",    "maxLength",
        "movable", "pages",         "fontPixels", "fitWidth",  "arrowsOnly"};
    ControlDef c;
    if (!o.contains("number")) fail(panelWhere, "a control without \"number\"");
    c.number = toInt(o["number"], panelWhere, "number");
    std::string where = fmt::format("{} control {}", panelWhere, c.number);
    if (c.number < 1) fail(where, "control numbers start at 1");
    checkKeys(o, keys, where);
    c.kind = textOr(o, "kind", where);
    if (c.kind.empty()) fail(where, "\"kind\" is required");
    c.name = textOr(o, "name", where);
    c.rect = rectOf(o, Rect{0, 0, 0, 0}, where);
    c.label = textOr(o, "label", where);
    std::string lp = textOr(o, "labelPosition", where);
    if (lp == "top")
        c.labelPosition = LabelPosition::Top;
    else if (lp == "left")
        c.labelPosition = LabelPosition::Left;
    else if (lp == "right")
        c.labelPosition = LabelPosition::Right;
    else if (lp == "none")
        c.labelPosition = LabelPosition::None;
    else if (!lp.empty())
        fail(where, "labelPosition must be top, left, right or none");
    if (o.contains("value")) c.value = valueOf(o["value"], where);
    c.callback = textOr(o, "callback", where);
    c.textColour = colourOr(o, "textColour", where);
    c.background = colourOr(o, "background", where);
    c.visible = boolOr(o, "visible", true, where);
    c.dimmed = boolOr(o, "dimmed", false, where);
    c.readOnly = boolOr(o, "readOnly", false, where);
    c.tooltip = textOr(o, "tooltip", where);
    if (o.contains("min")) c.min = doubleOf(o, "min", where);
    if (o.contains("max")) c.max = doubleOf(o, "max", where);
    if (o.contains("step")) c.step = doubleOf(o, "step", where);
    c.precision = intOr(o, "precision", 2, where);
    std::string type = textOr(o, "type", where);
    if (type == "real")
        c.real = true;
    else if (!type.empty() && type != "int")
        fail(where, "type must be int or real");
    c.pageSize = intOr(o, "pageSize", 10, where);
    if (o.contains("interval")) c.interval = doubleOf(o, "interval", where);
    c.enabled = boolOr(o, "enabled", true, where);
    c.checkable = boolOr(o, "checkable", false, where);
    c.picture = textOr(o, "picture", where);
    std::string fit = textOr(o, "fit", where);
    if (fit == "scale")
        c.scalePicture = true;
    else if (!fit.empty() && fit != "original")
        fail(where, "fit must be original or scale");
    c.frame = textOr(o, "frame", where);
    c.onColour = colourOr(o, "onColour", where);
    c.offColour = colourOr(o, "offColour", where);
    c.onText = textOr(o, "onText", where);
    c.offText = textOr(o, "offText", where);
    c.maxLength = intOr(o, "maxLength", 0, where);
    c.fontPixels = intOr(o, "fontPixels", 0, where);
    c.fitWidth = intOr(o, "fitWidth", 0, where);
    c.arrowsOnly = boolOr(o, "arrowsOnly", false, where);
    std::string mv = textOr(o, "movable", where);
    if (mv == "vertical")
        c.movable = Movable::Vertical;
    else if (mv == "horizontal")
        c.movable = Movable::Horizontal;
    else if (mv == "both")
        c.movable = Movable::Both;
    else if (!mv.empty())
        fail(where, "movable must be vertical, horizontal or both");
    if (o.contains("items")) {
        if (!o["items"].isArray()) fail(where, "items must be an array");
        int i = 0;
        for (const QJsonValue& iv : o["items"].toArray()) {
            std::string iw = fmt::format("{} item {}", where, i++);
            if (!iv.isObject()) fail(iw, "an item must be an object");
            QJsonObject io = iv.toObject();
            checkKeys(io, {"label", "value", "picture", "tag", "parent", "checked"}, iw);
            ItemDef item;
            item.label = textOr(io, "label", iw);
            item.value = io.contains("value") ? valueOf(io["value"], iw) : Value(i - 1);
            item.picture = textOr(io, "picture", iw);
            item.tag = textOr(io, "tag", iw);
            item.parent = intOr(io, "parent", -1, iw);
            if (item.parent >= i - 1) fail(iw, "a parent item must come before its children");
            item.checked = boolOr(io, "checked", false, iw);
            c.items.push_back(std::move(item));
        }
    }
    if (o.contains("pages")) {
        if (c.kind != "tab") fail(where, "only a tab control has pages");
        if (!o["pages"].isArray()) fail(where, "pages must be an array");
        int i = 0;
        for (const QJsonValue& pv : o["pages"].toArray()) {
            std::string pw = fmt::format("{} page {}", where, i++);
            if (!pv.isObject()) fail(pw, "a page must be an object");
            QJsonObject po = pv.toObject();
            checkKeys(po, {"label", "panel"}, pw);
            TabPageDef page;
            page.label = textOr(po, "label", pw);
            page.panel = po.contains("panel") ? parsePanel(po["panel"].toObject(), pw, false)
                                              : std::make_shared<PanelDef>();
            c.pages.push_back(std::move(page));
        }
    }
    return c;
}

std::shared_ptr<PanelDef> parsePanel(const QJsonObject& o, const std::string& where0, bool needNumber) {
    static const std::set<QString> keys = {
        "number",     "name",     "title",   "top",     "left",        "height",       "width",   "callback",
        "background", "titlebar", "sizable", "movable", "closeButton", "closeControl", "menubar", "controls"};
    auto p = std::make_shared<PanelDef>();
    std::string where = where0;
    if (needNumber) {
        if (!o.contains("number")) fail(where0, "a panel without \"number\"");
        p->number = toInt(o["number"], where0, "number");
        where = fmt::format("panel {}", p->number);
    }
    checkKeys(o, keys, where);
    p->name = textOr(o, "name", where);
    p->title = textOr(o, "title", where);
    p->rect = rectOf(o, p->rect, where);
    p->callback = textOr(o, "callback", where);
    p->background = colourOr(o, "background", where);
    p->titleBar = boolOr(o, "titlebar", true, where);
    p->sizable = boolOr(o, "sizable", true, where);
    p->movable = boolOr(o, "movable", true, where);
    p->closeButton = boolOr(o, "closeButton", true, where);
    p->closeControl = intOr(o, "closeControl", 0, where);
    p->menuBar = intOr(o, "menubar", 0, where);
    if (o.contains("controls")) {
        if (!o["controls"].isArray()) fail(where, "controls must be an array");
        std::set<int> seen;
        for (const QJsonValue& cv : o["controls"].toArray()) {
            if (!cv.isObject()) fail(where, "a control must be an object");
            ControlDef c = parseControl(cv.toObject(), where);
            if (!seen.insert(c.number).second) fail(where, fmt::format("control {} defined twice", c.number));
            p->controls.push_back(std::move(c));
        }
    }
    return p;
}

MenuBarDef parseMenuBar(const QJsonObject& o) {
    if (!o.contains("number")) fail("menubars", "a menu bar without \"number\"");
    MenuBarDef m;
    m.number = toInt(o["number"], "menubars", "number");
    std::string where = fmt::format("menu bar {}", m.number);
    checkKeys(o, {"number", "name", "menus"}, where);
    m.name = textOr(o, "name", where);
    std::set<int> ids;
    for (const QJsonValue& mv : o["menus"].toArray()) {
        QJsonObject mo = mv.toObject();
        checkKeys(mo, {"id", "label", "items"}, where);
        MenuDef menu;
        menu.id = intOr(mo, "id", 0, where);
        menu.label = textOr(mo, "label", where);
        if (menu.id <= 0 || !ids.insert(menu.id).second) fail(where, "menu ids must be positive and unique");
        for (const QJsonValue& iv : mo["items"].toArray()) {
            QJsonObject io = iv.toObject();
            checkKeys(io, {"id", "label", "callback", "dimmed", "checked", "separator"}, where);
            MenuItemDef item;
            item.separator = boolOr(io, "separator", false, where);
            item.id = intOr(io, "id", 0, where);
            if (!item.separator && (item.id <= 0 || !ids.insert(item.id).second))
                fail(where, fmt::format("item id {} must be positive and unique", item.id));
            item.label = textOr(io, "label", where);
            item.callback = textOr(io, "callback", where);
            item.dimmed = boolOr(io, "dimmed", false, where);
            item.checked = boolOr(io, "checked", false, where);
            menu.items.push_back(std::move(item));
        }
        m.menus.push_back(std::move(menu));
    }
    return m;
}

} // namespace

ParseResult parseResource(const std::string& jsonText, const std::filesystem::path& folder) {
    ParseResult r;
    QJsonParseError err{};
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(jsonText), &err);
    if (doc.isNull()) {
        r.status = kErrBadResource;
        r.error = "not JSON: " + err.errorString().toStdString() + fmt::format(" at offset {}", err.offset);
        return r;
    }
    try {
        if (!doc.isObject()) fail("file", "the top level must be an object");
        QJsonObject top = doc.object();
        checkKeys(top, {"format", "version", "panels", "menubars"}, "file");
        if (top["format"].toString() != "vkdoran-uir") fail("file", "format must be \"vkdoran-uir\"");
        if (top["version"].toInt() != 1) fail("file", "unsupported version");
        auto file = std::make_shared<ResourceFile>();
        file->folder = folder;
        for (const QJsonValue& pv : top["panels"].toArray()) {
            if (!pv.isObject()) fail("panels", "a panel must be an object");
            auto p = parsePanel(pv.toObject(), "panels", true);
            if (p->number < 1) fail("panels", "panel numbers start at 1");
            if (!file->panels.emplace(p->number, p).second)
                fail("panels", fmt::format("panel {} defined twice", p->number));
        }
        for (const QJsonValue& mv : top["menubars"].toArray()) {
            MenuBarDef m = parseMenuBar(mv.toObject());
            if (!file->menuBars.emplace(m.number, m).second)
                fail("menubars", fmt::format("menu bar {} defined twice", m.number));
        }
        for (auto& [n, p] : file->panels)
            if (p->menuBar && !file->menuBars.count(p->menuBar))
                fail(fmt::format("panel {}", n), fmt::format("menu bar {} is not defined", p->menuBar));
        r.file = std::move(file);
    } catch (const BadResource& e) {
        r.status = kErrBadResource;
        r.error = e.what();
    }
    return r;
}

ParseResult loadResource(const std::filesystem::path& path) {
    struct Cached {
        std::filesystem::file_time_type stamp;
        std::uintmax_t size = 0;
        std::shared_ptr<const ResourceFile> file;
    };
    static std::mutex mutex;
    static std::map<std::filesystem::path, Cached> cache;

    std::error_code ec;
    auto abs = std::filesystem::absolute(path, ec);
    if (ec) abs = path;
    auto stamp = std::filesystem::last_write_time(abs, ec);
    if (ec || !std::filesystem::is_regular_file(abs, ec)) {
        ParseResult r;
        r.status = kErrFileNotFound;
        r.error = "resource file not found: " + abs.string();
        return r;
    }
    auto size = std::filesystem::file_size(abs, ec);
    {
        std::lock_guard lock(mutex);
        auto it = cache.find(abs);
        if (it != cache.end() && it->second.stamp == stamp && it->second.size == size) {
            ParseResult r;
            r.file = it->second.file;
            return r;
        }
    }
    QFile f(QString::fromStdString(abs.string()));
    if (!f.open(QIODevice::ReadOnly)) {
        ParseResult r;
        r.status = kErrFileNotFound;
        r.error = "cannot read resource file: " + abs.string();
        return r;
    }
    ParseResult r = parseResource(f.readAll().toStdString(), abs.parent_path());
    if (r.file) {
        std::lock_guard lock(mutex);
        cache[abs] = Cached{stamp, size, r.file};
    } else {
        r.error = abs.string() + ": " + r.error;
    }
    return r;
}

std::string colourText(Colour c) {
    if (c == kTransparent) return "transparent";
    return fmt::format("#{:06X}", c & 0xFFFFFF);
}

const char* statusText(int status) {
    switch (status) {
    case kOk:
        return "success";
    case kErrFileNotFound:
        return "file not found";
    case kErrBadResource:
        return "resource file unreadable or malformed";
    case kErrPanelNotFound:
        return "no panel with that number in the resource file";
    case kErrBadPanel:
        return "invalid panel handle";
    case kErrBadControl:
        return "no such control";
    case kErrNotApplicable:
        return "operation not offered by this control";
    case kErrBadValue:
        return "value of the wrong type";
    case kErrIndexOutOfRange:
        return "index out of range";
    case kErrBadImage:
        return "picture file not decodable";
    case kErrMenuNotFound:
        return "no such menu bar or menu item";
    case kErrCancelled:
        return "cancelled";
    case kErrPrintFailed:
        return "printing failed";
    case kErrBadParent:
        return "invalid parent panel";
    default:
        return "unknown status";
    }
}

} // namespace vk::ui
