#pragma once
// Internal: the behaviour of one control over its Qt widget (the "body") and its caption label.
// Each kind (control_kinds.cpp) overrides what it offers; the rest answers kErrNotApplicable.
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/uir_format.h"

namespace vk::ui::detail {

class ControlFilter;

class ControlImpl {
public:
    // Builds the widget of def.kind inside the panel's client area. Null for an unknown kind.
    static std::unique_ptr<ControlImpl> create(const ControlDef& def, QWidget* panelContent, int panel,
                                               const std::filesystem::path& folder);
    virtual ~ControlImpl();

    QWidget* body() const { return body_; }
    // Hides the widgets and deletes them when control returns to the event loop.
    void discardWidgets();
    int panel() const { return panel_; }
    int id() const { return id_; }
    const std::string& kind() const { return kind_; }

    // Value.
    virtual int setValue(const Value& v);
    virtual std::optional<Value> value() const;
    virtual int setDefault() { return kErrNotApplicable; }

    // Label (the caption, or the text inside a button or text message).
    virtual int setLabel(const std::string& text);
    virtual std::string label() const;

    // Colours.
    virtual int setTextColour(Colour c);
    virtual Colour textColour() const;
    virtual int setBackground(Colour c);
    virtual Colour background() const;

    // Geometry of the body; the caption follows.
    Rect rect() const;
    void setRect(const Rect& r);
    void setVisible(bool v);
    bool visible() const;
    void setDimmed(bool d);
    bool dimmed() const;
    virtual int setReadOnly(bool r);
    bool readOnly() const;
    int setTooltip(const std::string& text);
    std::string tooltip() const;

    // Items (ring, list box, tree, picture ring).
    virtual int itemCount() const { return kErrNotApplicable; }
    // Returns the new item's index or a status.
    virtual int insertItem(int index, const ItemDef& item, const std::filesystem::path& folder);
    virtual int deleteItems(int index, int count);
    virtual int itemLabel(int index, std::string& out) const;
    virtual int setItemLabel(int index, const std::string& text);
    virtual int itemValue(int index, Value& out) const;
    virtual int currentIndex() const { return kErrNotApplicable; }
    virtual int setCurrentIndex(int index);
    virtual int itemChecked(int index, bool& out) const;
    virtual int setItemChecked(int index, bool checked);
    virtual int itemTag(int index, std::string& out) const;
    virtual int itemParent(int /*index*/) const { return kErrNotApplicable; }
    int indexOfValue(const Value& v) const;

    // Range (numeric, scroll bar, progress).
    virtual int setRange(double min, double max);
    virtual int range(double& min, double& max) const;
    virtual int setPageSize(int page);
    virtual int pageSize() const { return kErrNotApplicable; }

    // Timer.
    virtual int setInterval(double seconds);
    virtual double interval() const { return 0; }
    virtual int setEnabled(bool on);
    virtual bool enabled() const { return false; }

    // Picture (picture, picture button).
    virtual int setPicture(const std::filesystem::path& file);
    virtual int pictureSize(int& height, int& width) const;
    virtual int setScalePicture(bool scale);

    // On/off controls: the texts of the two states.
    virtual int setOnOffTexts(const std::string& offText, const std::string& onText);

    // Movable controls.
    void setMovable(Movable m) { movable_ = m; }
    Movable movable() const { return movable_; }

    // State as a definition (duplication).
    virtual void capture(ControlDef& def) const;

    // Raises an event of this control (from the widget's signals and filters).
    int raise(Event ev, int d1 = 0, int d2 = 0) const;

protected:
    ControlImpl(const ControlDef& def, int panel);
    // Called by create() once the body exists: caption, colours, common attributes, event filter.
    void finish(const ControlDef& def, QWidget* panelContent);
    virtual LabelPosition defaultLabelPosition() const { return LabelPosition::Top; }
    virtual bool labelInside() const { return false; }
    // Called before LeftDoubleClick is raised (the tree expands first).
    virtual void beforeDoubleClick(QWidget* /*watched*/, QPoint /*pos*/) {}
    void placeCaption();

    QPointer<QWidget> body_;
    QPointer<QLabel> caption_;
    QPointer<ControlFilter> filter_;
    int panel_;
    int id_;
    std::string kind_;
    LabelPosition labelPosition_ = LabelPosition::Top;
    Movable movable_ = Movable::No;

    friend class ControlFilter;
};

// "__X" shortcut marks: the text shown by a plain label and by a button.
QString plainText(const std::string& label);
QString mnemonicText(const std::string& label);

} // namespace vk::ui::detail
