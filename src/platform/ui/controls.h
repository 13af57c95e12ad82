#pragma once
// Controls of a panel, named by (panel handle, control number). Setters return a status (0 or a
// negative Status); getters return the value, or a neutral value (0, "", false, empty Rect) when
// the panel, control or attribute does not exist. UI thread only.
//
// Kinds and their value: text (text), string (text), textbox (text), numeric (int or real),
// ring / listbox / tree / picturering (the value of the current item), binary / checkbox / radio /
// toggle (0 or 1), command and picturebutton (none), picture (none), tab (the active page index),
// decoration (none), led (0 or 1), scrollbar (int), timer (none), progress (int), colour (0xRRGGBB),
// graph and registered kinds (none: reach the widget with controlWidget).
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ui/types.h"
#include "platform/ui/uir_format.h"

class QWidget;

namespace vk::ui {

bool isControl(int panel, int control);
std::string controlKind(int panel, int control);

// Values.
int setValue(int panel, int control, int value);
int setValue(int panel, int control, double value);
int setValue(int panel, int control, const std::string& value);
int setValue(int panel, int control, const char* value);
std::optional<Value> value(int panel, int control);
int intValue(int panel, int control);            // reals are rounded; text gives 0
double doubleValue(int panel, int control);      // text gives 0
std::string stringValue(int panel, int control); // numbers give ""
int getValue(int panel, int control, int& out);
int getValue(int panel, int control, double& out);
int getValue(int panel, int control, std::string& out);

// Common attributes.
int setLabel(int panel, int control, const std::string& label);
std::string label(int panel, int control);
int setVisible(int panel, int control, bool visible);
bool isVisible(int panel, int control);
int setDimmed(int panel, int control, bool dimmed);
bool isDimmed(int panel, int control);
int setReadOnly(int panel, int control, bool readOnly); // indicator: shows but takes no input
bool isReadOnly(int panel, int control);
int setTextColour(int panel, int control, Colour c);
Colour textColour(int panel, int control);
int setBackgroundColour(int panel, int control, Colour c); // kTransparent: none
Colour backgroundColour(int panel, int control);
int setTooltip(int panel, int control, const std::string& text);
std::string tooltip(int panel, int control);
Rect controlRect(int panel, int control);
int setControlRect(int panel, int control, const Rect& r);
int setControlTop(int panel, int control, int top);
int setControlLeft(int panel, int control, int left);
int setControlHeight(int panel, int control, int height);
int setControlWidth(int panel, int control, int width);
// The control that has the keyboard focus in the panel (0 when none), and moving the focus.
int activeControl(int panel);
int setActiveControl(int panel, int control);

// Items of rings, list boxes, trees and picture rings. Indexes from 0; index -1 appends. Inserting
// returns the new item's index or a status; the first item inserted becomes the current one.
int insertItem(int panel, int control, int index, const std::string& label, const Value& value);
// Tree: appends as the last child of parentIndex (-1: top level); tags are made unique by
// appending "_" and a number.
int insertTreeItem(int panel, int control, int parentIndex, const std::string& label, const std::string& tag,
                   const Value& value);
int deleteItems(int panel, int control, int index, int count = -1); // count -1: to the end
int clearItems(int panel, int control);
int itemCount(int panel, int control);
int currentIndex(int panel, int control); // -1 when none
int setCurrentIndex(int panel, int control, int index);
std::string itemLabel(int panel, int control, int index);
int setItemLabel(int panel, int control, int index, const std::string& label);
std::optional<Value> itemValue(int panel, int control, int index);
int indexOfValue(int panel, int control, const Value& value); // -1 when absent
bool isItemChecked(int panel, int control, int index);
int setItemChecked(int panel, int control, int index, bool checked);
std::string itemTag(int panel, int control, int index);
int itemParent(int panel, int control, int index);

// Tab controls: pages are panels.
int tabPageCount(int panel, int control);
int tabPagePanel(int panel, int control, int index); // the page's panel handle
int activeTabPage(int panel, int control);
int setActiveTabPage(int panel, int control, int index);

// Ranges: numeric, scroll bar, progress.
int setRange(int panel, int control, double min, double max);
int getRange(int panel, int control, double& min, double& max);
int setPageSize(int panel, int control, int pageSize); // scroll bar
int pageSize(int panel, int control);

// Timers.
int setTimerInterval(int panel, int control, double seconds);
double timerInterval(int panel, int control);
int setTimerEnabled(int panel, int control, bool enabled);
bool isTimerEnabled(int panel, int control);

// Pictures: picture, picture button. kErrFileNotFound when the file is missing, kErrBadImage when
// it is not an image.
int setPicture(int panel, int control, const std::filesystem::path& file);
int pictureSize(int panel, int control, int& height, int& width);
int setPictureScaled(int panel, int control, bool scaled); // scale to the control, or natural size

// The texts an on/off control (binary switch, toggle button) shows in its two states.
int setOnOffTexts(int panel, int control, const std::string& offText, const std::string& onText);

// Dragging by the user (MarkerReleased reports the drop).
int setMovable(int panel, int control, Movable m);

// Callbacks, by registered name or as a function; an empty one detaches.
int setControlCallback(int panel, int control, const std::string& name);
int setControlCallback(int panel, int control, Callback fn);

// Run-time controls. newControl takes def.number as the id when it is free and > 0, otherwise the
// next free id; returns the id or a status. Pictures of def are relative to the panel's resource.
int newControl(int panel, const ControlDef& def);
int newControl(int panel, const std::string& kind, const std::string& label, int top, int left);
// A copy of the control (current state and callback) in destPanel at top/left; returns its id.
int duplicateControl(int panel, int control, int destPanel, const std::string& label, int top, int left);
// Safe from the control's own callback (deferred deletion).
int discardControl(int panel, int control);

// The control's widget (graph control and other registered kinds), or null.
QWidget* controlWidget(int panel, int control);
// Raises an event to the control callback as the user would (then forwarded to the panel callback
// for mouse buttons and keys). Returns the callback result, or a negative status.
int raiseControlEvent(int panel, int control, Event event, int data1 = 0, int data2 = 0);

} // namespace vk::ui
