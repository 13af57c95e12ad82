#pragma once
// Panel and control numbers of resources/vkdoran.uir that the analysis code uses.
namespace vk::analysis::ids {

// FunctionPanel: the function dialog, a child of MainPanel.
inline constexpr int FunctionPanel = 14;
namespace function_panel {
inline constexpr int Ok = 2;
inline constexpr int Cancel = 3;
inline constexpr int Tabs = 4;
} // namespace function_panel

// Controls of the dialog's five pages.
namespace fft_page {
inline constexpr int XScale = 2;
inline constexpr int Window = 3;
inline constexpr int YScale = 4;
} // namespace fft_page
namespace arithmetic_page {
inline constexpr int Operation = 2;
inline constexpr int TraceA = 3;
inline constexpr int TraceB = 4;
} // namespace arithmetic_page
namespace filter_page {
inline constexpr int Type = 2;
inline constexpr int Order = 3;
inline constexpr int LowCutoff = 4;
inline constexpr int HighCutoff = 5;
} // namespace filter_page
namespace serial_page {
inline constexpr int Baud = 2;
inline constexpr int DataBits = 3;
inline constexpr int Parity = 4;
inline constexpr int StopBits = 5;
inline constexpr int Heading = 6;
} // namespace serial_page
namespace power_page {
inline constexpr int Voltage = 2;
inline constexpr int Current = 3;
inline constexpr int Time = 4;
} // namespace power_page

// SerialDecodePanel: the decoded bytes, a child of MainPanel shown as a pop-up.
inline constexpr int SerialDecodePanel = 21;
namespace serial_panel {
inline constexpr int Close = 2;
inline constexpr int Text = 3;
inline constexpr int Hex = 4;
} // namespace serial_panel

} // namespace vk::analysis::ids
