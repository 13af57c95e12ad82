#pragma once
// The numbers of the program's numbered error messages (their texts, in five languages, are the
// shell's: shell/errors/error_messages.cpp). One name per number; every library that ends with a
// numbered message names it from here.
namespace vk::msg {

inline constexpr int IniNotFound = 0;           // "File VKDORAN.INI not found"
inline constexpr int TooManyWindows = 1;        // "Cannot open more Windows"
inline constexpr int ToolbarIconNotFound = 2;   // "Toolbar icon not found"
inline constexpr int InvalidFileType = 3;       // "Invalid file type"
inline constexpr int NoGraphSelected = 4;       // "No graph selected"
inline constexpr int InvalidGraphType = 5;      // "Invalid graph type"
inline constexpr int FourWaveformsPerGraph = 6; // "Only 4 waveforms per graph..."
inline constexpr int InvalidFormat = 7;         // "Invalid format file"
inline constexpr int IncompatibleCurves = 8;    // "The two curves are incompatible."
inline constexpr int CannotLaunchExcel = 9;     // "Cannot launch EXCEL"
inline constexpr int WorkFolderNotFound = 10;   // "Working directory not found"
inline constexpr int TcpIpError = 11;           // "TCP/IP protocol error..."
inline constexpr int ExcelWriteError = 12;      // "Error writing to EXCEL"
inline constexpr int ScopeModeRequired = 13;    // "The instrument must be in oscilloscope mode..."
inline constexpr int NoWaveformInGraph = 14;    // "No waveform in this graph"
inline constexpr int EightCharacterName = 15;   // "Filename must be 8 characters long"
inline constexpr int TwoWaveformsRequired = 16; // "Two waveforms required for this function"
inline constexpr int ExcelWillClose = 17;       // "Warning !  EXCEL will be closed"
inline constexpr int NoFile = 18;               // "No file found"
inline constexpr int BadFileName = 19;          // "Bad Filename"
inline constexpr int Timeout = 20;              // "Invalid communication (Time Out : no response)..."
inline constexpr int SourceNotFound = 21;       // "Waveform source not found"
inline constexpr int NoWaveformInBuffer = 22;   // "No waveform in the buffer"
inline constexpr int OpenError = 23;            // "Error openning file"
inline constexpr int WriteError = 24;           // "Error writing file"
inline constexpr int ResponseError = 25;        // "Error interpreting response"
inline constexpr int ChannelNotActive = 26;     // "Channel not active"
inline constexpr int CommandImpossible = 27;    // "Impossible to do this command"
inline constexpr int ExistingFile = 28;         // "Existing file"
inline constexpr int NoChannelEnabled = 29;     // "No chanel enabled"
inline constexpr int MemoryFull = 30;           // "Memory full on oscilloscope"
inline constexpr int NameTooLong = 31;          // "Filename must not be 15 characters long..."
inline constexpr int AddressNotResponding = 32; // "This IP address is not responding."
inline constexpr int FtpServerNotLaunched = 33; // "The FTP server cannot be launched..."
inline constexpr int ViewerNotLaunched = 34;    // "Darvolin cannot be launched..."
inline constexpr int SetupExportWithControl =
    35;                              // "A setup cannot be exported if the Control panel is active."
inline constexpr int EmptyFile = 36; // "Empty file"

// How many there are (0 to Count - 1).
inline constexpr int Count = 37;

} // namespace vk::msg
