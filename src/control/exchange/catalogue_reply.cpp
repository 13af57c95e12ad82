#include "control/exchange/catalogue_reply.h"

#include "platform/text/nocase.h"

#include <algorithm>

namespace vk::control {

namespace {

constexpr std::string_view kHiddenSetup = "def_4up.INI";
// A name that the reply's end cuts before three characters follow its last '.' is not whole.
constexpr std::size_t kShortestExtension = 3;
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

namespace {

// What ends a name in a listing entry.
bool endsName(char c) {
    return c == ',' || c == '"' || c == '\r' || c == '\n' || c == '\0';
}

// The part of name after its last '.'.
std::string_view extensionOf(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

} // namespace

CatalogueNames currentFamilyNames(std::string_view reply, std::string_view extension, std::size_t maxName) {
    CatalogueNames out;
    if (extension.empty() || extension.front() != '.') return out;
    const std::string_view wanted = extension.substr(1); // empty: every name
    std::size_t from = 0;
    for (;;) {
        const std::size_t hit = text::findNoCase(reply, extension, from);
        if (hit == std::string_view::npos) break;
        out.found = true;
        const std::size_t comma = reply.rfind(',', hit);
        std::size_t start = comma == std::string_view::npos ? 0 : comma + 1;
        // The listing quotes each entry: the quote is not part of the name.
        while (start < hit && (reply[start] == '"' || reply[start] == ' '))
            ++start;
        // The whole name: a name may hold several dots, its extension follows the last one.
        std::size_t end = hit + 1;
        while (end < reply.size() && !endsName(reply[end]))
            ++end;
        from = end;
        const std::string_view name = reply.substr(start, end - start);
        if (end == reply.size() && extensionOf(name).size() < kShortestExtension) {
            ++out.refused; // the reply ends inside the name
            continue;
        }
        if (!wanted.empty() && !text::equalsNoCase(extensionOf(name), wanted)) continue;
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
