#pragma once
// Names the resource files refer to: panel/control callbacks, menu callbacks and extra control kinds.
// Names are looked up when an event is raised, so a callback may be registered after its panel
// was loaded; an unknown name makes the event do nothing.
#include <functional>
#include <string>

#include "platform/ui/types.h"

class QWidget;

namespace vk::ui {

void registerCallback(const std::string& name, Callback fn);
void registerMenuCallback(const std::string& name, MenuCallback fn);
void unregisterCallback(const std::string& name);
// The registered callback of that name, or an empty function.
Callback findCallback(const std::string& name);
MenuCallback findMenuCallback(const std::string& name);

// Extra control kinds (the graph control): the factory builds the widget inside the panel; the
// copier, when given, copies one widget's state into another (panel and control duplication).
using ControlFactory = std::function<QWidget*(QWidget* parent)>;
using ControlCopier = std::function<void(const QWidget* from, QWidget* to)>;
void registerControlKind(const std::string& kind, ControlFactory factory, ControlCopier copier = {});
bool isControlKindRegistered(const std::string& kind);

// Registers callbacks for the life of this object (tests).
class ScopedCallback {
public:
    ScopedCallback(std::string name, Callback fn);
    ~ScopedCallback();
    ScopedCallback(const ScopedCallback&) = delete;
    ScopedCallback& operator=(const ScopedCallback&) = delete;

private:
    std::string name_;
};

} // namespace vk::ui
