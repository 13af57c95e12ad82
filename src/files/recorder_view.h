#pragma once
// How a recording is laid out in its window (zoom preset and numbered pages), the title of a
// window whose recording is replaced, and the choice of the neighbouring recordings by start time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vk::files {

struct RecorderLayout {
    double zoom = 1.0;
    int pages = 0;                // numbered page lines; 0: none
    bool raiseNavigation = false; // kind 3: the navigation controls move up beside the markers
};

// From the kind and the first time record's block length.
RecorderLayout recorderLayout(int kind, std::int32_t firstBlockLength);

// The title before the character that precedes its first ':' ("Graph 2 : run.rec" gives
// "Graph 2"); a title without ':' stays.
std::string recorderBaseTitle(const std::string& title);

struct Neighbours {
    int current = 0;             // last index whose start time equals the current one; 0 when none does
    std::optional<int> previous; // greatest start time below the current one
    std::optional<int> next;     // smallest start time above it
};

// Start times compared as unsigned numbers.
Neighbours chooseNeighbours(const std::vector<std::uint32_t>& starts, std::uint32_t current);

} // namespace vk::files
