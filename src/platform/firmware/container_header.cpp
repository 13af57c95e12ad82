#include "platform/firmware/container_header.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>
#include <vector>

namespace vk::firmware {

namespace fs = std::filesystem;

namespace {

constexpr int kValueCount = 23;
// The first line is short; a file without a line feed early on is not a container.
constexpr std::size_t kMaxHeaderLength = 4096;

// Positions of the versions among the 23 values; the others are the sizes in image order.
constexpr std::array<int, kVersionCount> kVersionPositions{0, 3, 6, 9, 11, 13, 15, 17, 19, 21};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::optional<double> parseVersion(std::string_view token) {
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> parseSize(std::string_view token) {
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || end != token.data() + token.size() || value < 0) return std::nullopt;
    return value;
}

} // namespace

std::optional<FirstLine> readFirstLine(std::istream& in) {
    FirstLine first;
    char c = 0;
    while (in.get(c)) {
        if (c == '\n') {
            first.dataOffset = first.text.size() + 1;
            return first;
        }
        if (first.text.size() >= kMaxHeaderLength) return std::nullopt;
        first.text.push_back(c);
    }
    if (in.bad()) return std::nullopt;
    first.dataOffset = first.text.size();
    return first;
}

std::optional<ContainerHeader> parseContainerHeader(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        if (i == line.size()) break;
        auto start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        tokens.push_back(line.substr(start, i - start));
    }
    if (tokens.size() != kValueCount) return std::nullopt;

    ContainerHeader header;
    std::size_t nextVersion = 0, nextSize = 0;
    for (int position = 0; position < kValueCount; ++position) {
        const auto token = tokens[static_cast<std::size_t>(position)];
        if (nextVersion < kVersionPositions.size() && kVersionPositions[nextVersion] == position) {
            auto v = parseVersion(token);
            if (!v) return std::nullopt;
            header.vers[nextVersion++] = *v;
        } else {
            auto s = parseSize(token);
            if (!s) return std::nullopt;
            header.taille[nextSize++] = *s;
        }
    }
    return header;
}

ContainerRead readContainerHeader(const fs::path& container) {
    ContainerRead result;
    std::error_code ec;
    if (!fs::is_regular_file(container, ec)) return result; // Missing
    std::ifstream in(container, std::ios::binary);
    if (!in) return result;
    result.status = ContainerStatus::Invalid;
    auto first = readFirstLine(in);
    if (!first) return result;
    auto header = parseContainerHeader(first->text);
    if (!header) return result;
    result.header = *header;
    result.status = ContainerStatus::Ok;
    return result;
}

} // namespace vk::firmware
