#include "files/trace_model.h"

#include <stdexcept>

namespace vk::files {

std::size_t sampleCount(const TraceSamples& samples) {
    if (auto* s = std::get_if<Int16Samples>(&samples)) return s->size();
    if (auto* d = std::get_if<DoubleSamples>(&samples)) return d->size();
    return 0;
}

double sampleAt(const TraceSamples& samples, std::size_t i) {
    if (auto* s = std::get_if<Int16Samples>(&samples)) return i < s->size() ? (*s)[i] : 0.0;
    if (auto* d = std::get_if<DoubleSamples>(&samples)) return i < d->size() ? (*d)[i] : 0.0;
    return 0.0;
}

std::size_t TraceModel::checkedWindow(int window) {
    if (window < 0 || window >= kWindowCount) throw std::out_of_range("trace window index");
    return static_cast<std::size_t>(window);
}

Trace& TraceModel::at(int window, int slot) {
    if (slot < 0 || slot >= kSlotCount) throw std::out_of_range("trace slot index");
    return windows_[checkedWindow(window)][static_cast<std::size_t>(slot)];
}

const Trace& TraceModel::at(int window, int slot) const {
    if (slot < 0 || slot >= kSlotCount) throw std::out_of_range("trace slot index");
    return windows_[checkedWindow(window)][static_cast<std::size_t>(slot)];
}

WindowTraces& TraceModel::window(int window) {
    return windows_[checkedWindow(window)];
}
const WindowTraces& TraceModel::window(int window) const {
    return windows_[checkedWindow(window)];
}

std::optional<int> TraceModel::freeSlot(int window) const {
    const auto& w = windows_[checkedWindow(window)];
    for (int t = 0; t < kSlotCount; ++t)
        if (!w[static_cast<std::size_t>(t)].inUse()) return t;
    return std::nullopt;
}

void TraceModel::clearWindow(int window) {
    windows_[checkedWindow(window)] = WindowTraces{};
}

void TraceModel::moveWindow(int from, int to) {
    const auto f = checkedWindow(from);
    const auto t = checkedWindow(to);
    if (f == t) return;
    windows_[t] = std::move(windows_[f]);
    windows_[f] = WindowTraces{};
}

void TraceModel::closeWindow(int closed, int count) {
    checkedWindow(closed);
    if (count < 1 || count > kWindowCount || closed >= count) throw std::out_of_range("closed window");
    for (int v = closed; v < count - 1; ++v)
        moveWindow(v + 1, v);
    clearWindow(count - 1);
}

void TraceModel::clear() {
    for (auto& w : windows_)
        w = WindowTraces{};
}

} // namespace vk::files
