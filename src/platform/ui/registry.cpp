#include "platform/ui/registry.h"

#include <map>

#include "platform/ui/registry_internal.h"

namespace vk::ui {

namespace {
std::map<std::string, Callback>& callbacks() {
    static std::map<std::string, Callback> m;
    return m;
}
std::map<std::string, MenuCallback>& menuCallbacks() {
    static std::map<std::string, MenuCallback> m;
    return m;
}
std::map<std::string, detail::KindEntry>& kinds() {
    static std::map<std::string, detail::KindEntry> m;
    return m;
}
} // namespace

void registerCallback(const std::string& name, Callback fn) {
    callbacks()[name] = std::move(fn);
}
void registerMenuCallback(const std::string& name, MenuCallback fn) {
    menuCallbacks()[name] = std::move(fn);
}
void unregisterCallback(const std::string& name) {
    callbacks().erase(name);
    menuCallbacks().erase(name);
}

Callback findCallback(const std::string& name) {
    auto it = callbacks().find(name);
    return it == callbacks().end() ? Callback{} : it->second;
}

MenuCallback findMenuCallback(const std::string& name) {
    auto it = menuCallbacks().find(name);
    return it == menuCallbacks().end() ? MenuCallback{} : it->second;
}

void registerControlKind(const std::string& kind, ControlFactory factory, ControlCopier copier) {
    kinds()[kind] = detail::KindEntry{std::move(factory), std::move(copier)};
}

bool isControlKindRegistered(const std::string& kind) {
    return kinds().count(kind) > 0;
}

const detail::KindEntry* detail::findKind(const std::string& kind) {
    auto it = kinds().find(kind);
    return it == kinds().end() ? nullptr : &it->second;
}

ScopedCallback::ScopedCallback(std::string name, Callback fn) : name_(std::move(name)) {
    registerCallback(name_, std::move(fn));
}
ScopedCallback::~ScopedCallback() {
    callbacks().erase(name_);
}

} // namespace vk::ui
