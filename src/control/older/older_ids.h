#pragma once
// Panel and control numbers of the older families' dialogs in resources/vkdoran.uir: the KT6333
// Control panel, the KT6333 export dialog and the import dialog of the KT5833 and KT7833 families.
#include "shell/translate/traduc_dialogs.h"

namespace vk::control::older {

namespace control6333 {
inline constexpr int Panel = 5;
inline constexpr int Close = 2;
inline constexpr int Autoset = 3;
inline constexpr int RunStop = 4;
inline constexpr int FirstRange = 5;     // channels 1 to 4: 5 to 8
inline constexpr int FirstRangeTwin = 9; // 9 to 12, shown only
inline constexpr int FirstCoupling = 13; // 13 to 16
inline constexpr int TimeBase = 17;
inline constexpr int TimeBaseTwin = 18;
inline constexpr int TriggerSource = 19;
inline constexpr int TriggerCoupling = 20;
inline constexpr int TriggerMode = 21;
inline constexpr int TriggerSlope = 22;
inline constexpr int Channels = 4;
inline constexpr int SingleMode = 2; // trigger mode ring value of single acquisitions
} // namespace control6333

// The numbers the retitling also uses are the shell's.
namespace export6333 {
inline constexpr int Panel = shell::export6333_panel::Number;
inline constexpr int Export = 2;
inline constexpr int Close = shell::export6333_panel::Close;
inline constexpr int List = shell::export6333_panel::List;
inline constexpr int Kind = 5;                                      // 0 traces, 1 setups
inline constexpr int Destination = shell::export6333_panel::Source; // 0 front panel, 1 memory, 2 card
inline constexpr int FileName = shell::export6333_panel::FileName;
} // namespace export6333

namespace import_older {
inline constexpr int Panel = shell::import_panel::Number;
inline constexpr int Import = 2;
inline constexpr int Close = shell::import_panel::Close;
inline constexpr int List = shell::import_panel::List;
inline constexpr int Kind = shell::import_panel::Kind; // 0 traces, 1 setup, 2 screen copy
inline constexpr int TraceName = 6;
} // namespace import_older

} // namespace vk::control::older
