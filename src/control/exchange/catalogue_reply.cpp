#include "control/exchange/catalogue_reply.h"

#include "platform/text/nocase.h"

#include <algorithm>

namespace vk::control {

namespace {

constexpr std::string_view kHiddenSetup = "def_4up.INI";
// A name is taken with a three-letter extension: its '.' and the three characters after it.
constexpr std::size_t kExtensionSpan = 4;
constexpr std::size_t kKt6333Window = 15;
constexpr std::size_t kKt6333Step = 16;

} // namespace

bool usableListedName(std::string_view name, std::size_t maxName) {
    if (name.empty() || name.size() > maxName) return false;
    if (name.find_first_not_of('.') == std::string_view::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == '"';
    });
}

CatalogueNames currentFamilyNames(std::string_view reply, std::string_view extension, std::size_t maxName) {
    CatalogueNames out;
    if (extension.empty() || extension.front() != '.') return out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t hit = text::findNoCase(reply, extension, from);
        if (hit == std::string_view::npos) break;
        out.found = true;
        from = hit + 1;
        const std::size_t comma = reply.rfind(',', hit);
        std::size_t start = comma == std::string_view::npos ? 0 : comma + 1;
        // The listing quotes each entry: the quote is not part of the name.
        while (start < hit && (reply[start] == '"' || reply[start] == ' '))
            ++start;
        if (reply.size() - hit < kExtensionSpan) {
            ++out.refused; // the reply ends inside the name
            continue;
        }
        const std::string_view name = reply.substr(start, hit + kExtensionSpan - start);
        if (text::containsNoCase(name, kHiddenSetup)) continue;
        if (!usableListedName(name, maxName)) {
            ++out.refused;
            continue;
        }
        out.names.emplace_back(name);
    }
    return out;
}

CatalogueNames kt6333Names(std::string_view reply, std::string_view extension) {
    CatalogueNames out;
    out.found = !extension.empty() && text::containsNoCase(reply, extension);
    if (!out.found) return out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = reply.find(",\"", from);
        if (comma == std::string_view::npos) break;
        from = comma + kKt6333Step;
        if (!text::containsNoCase(reply.substr(comma, kKt6333Window), extension)) continue;
        if (reply.size() - (comma + 2) < kKt6333NameLength) {
            ++out.refused;
            break;
        }
        const std::string name = text::toLowerAscii(reply.substr(comma + 2, kKt6333NameLength));
        if (!usableListedName(name, kKt6333NameLength)) {
            ++out.refused;
            continue;
        }
        out.names.push_back(name);
    }
    return out;
}

} // namespace vk::control
