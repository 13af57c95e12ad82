#pragma once
// The two choices a trace file may ask for while it is decoded: the channel of a multi-channel
// file (ChannelChoicePanel, a child of the main window) and the value column of a text trace
// (ColumnChoicePanel, a top-level panel). Each shows its panel as a modal pop-up with the normal
// cursor, waits for the user and gives back the chosen item's value.
#include "files/current_family.h"
#include "files/text_trace.h"
#include "files/trace_file.h"

#include <string>
#include <vector>

namespace vk::files {

// Panel numbers and controls in the opener's resource file.
namespace channel_choice {
inline constexpr int Panel = 2;
inline constexpr int Ok = 2; // only its commit ends the wait
inline constexpr int List = 4;
} // namespace channel_choice
namespace column_choice {
inline constexpr int Panel = 25;
inline constexpr int List = 2; // any commit ends the wait
inline constexpr int Ok = 3;
} // namespace column_choice

// Lists the channels (label "CH<n>", value the record's ordinal) and returns the chosen value;
// -1 when the panel cannot be loaded or the program quits while it waits.
int askChannel(const std::vector<ChannelChoiceItem>& items);

// Lists the value columns' titles (item k valued k) and returns the chosen index; -1 as above.
int askColumn(const std::vector<std::string>& titles);

// The hooks that decodeTraceFile asks through.
TraceDecodeHooks choiceDialogHooks();

} // namespace vk::files
