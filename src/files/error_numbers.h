#pragma once
// The numbered error messages that opening files can end with (the texts belong to the shell).
namespace vk::files::err {
inline constexpr int TooManyWindows = 1;  // "Cannot open more Windows"
inline constexpr int InvalidFileType = 3; // "Invalid file type"
inline constexpr int InvalidFormat = 7;   // "Invalid format file"
inline constexpr int NoFile = 18;         // "No file found"
inline constexpr int NoWaveform = 22;     // "No waveform in the buffer"
inline constexpr int EmptyFile = 36;      // "Empty file"
} // namespace vk::files::err
