#pragma once
// The FTP dialogue as the file server speaks it to an Ethernet instrument: command lines, reply
// texts, the PORT address, the names it serves and the listing lines. Pure text code.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::instrument::ftp {

// Limits of the dialogue.
inline constexpr std::size_t kMaxCommandLength = 999; // characters before CR LF
inline constexpr std::size_t kMaxNameLength = 49;     // a file name in a command

// Replies. Those to RETR carry no final period, those to NLST, LIST and STOR do.
namespace reply {
inline constexpr std::string_view kBanner = "220 KORVAL VK-DORAN FTP Service.\r\n";
inline constexpr std::string_view kUserOk = "331 Guest login ok.\r\n";
inline constexpr std::string_view kLoggedOn = "230 Logged on.\r\n";
inline constexpr std::string_view kTypeI = "200 Type set to I.\r\n";
inline constexpr std::string_view kCwd = "250 CWD successful.\r\n";
inline constexpr std::string_view kPortOk = "200 Port command successful\r\n";
inline constexpr std::string_view kListStart = "150 File status okay.\r\n";
inline constexpr std::string_view kListDone = "226 Transfer complete.\r\n";
inline constexpr std::string_view kStorStart = "150 Opening data channel for file transfer.\r\n";
inline constexpr std::string_view kStorDone = "226 Transfer complete.\r\n";
inline constexpr std::string_view kRetrStart = "150 File status okay\r\n";
inline constexpr std::string_view kRetrDone = "226 Transfer complete\r\n";
inline constexpr std::string_view kGoodbye = "221 Goodbye\r\n";
inline constexpr std::string_view kCommandOk = "200 Command okay\r\n";
inline constexpr std::string_view kNoDataConnection = "425 Can't open data connection.\r\n";
inline constexpr std::string_view kClosingIdle = "421 Idle time-out: closing the connection.\r\n";
inline constexpr std::string_view kTransferAborted = "426 Connection closed; transfer aborted.\r\n";
inline constexpr std::string_view kLocalError =
    "451 Requested action aborted: local error in processing.\r\n";
inline constexpr std::string_view kLineTooLong = "500 Command line too long.\r\n";
inline constexpr std::string_view kBadArguments = "501 Syntax error in parameters or arguments.\r\n";
inline constexpr std::string_view kNotLoggedIn = "530 Not logged in.\r\n";
inline constexpr std::string_view kFileUnavailable = "550 Requested action not taken. File unavailable.\r\n";
inline constexpr std::string_view kStorageExceeded =
    "552 Requested file action aborted. Exceeded storage allocation.\r\n";
} // namespace reply

// A command line split into its name (upper-cased ASCII) and its argument (the rest after one
// space, without the line end).
struct CommandLine {
    std::string name;
    std::string argument;
};
CommandLine splitCommand(std::string_view line);

// The data address of a PORT command: "h1,h2,h3,h4,p1,p2", every number 0..255, the port
// p1 * 256 + p2 not 0. nullopt when malformed or when the address is not `peer` (a client may
// only name itself: no transfers to third hosts).
struct DataAddress {
    std::array<std::uint8_t, 4> ip{};
    std::uint16_t port = 0;
};
std::optional<DataAddress> parsePortArgument(std::string_view argument,
                                             const std::array<std::uint8_t, 4>& peer);

// Whether a command's name may denote a file directly inside the served folder: not empty, at
// most kMaxNameLength bytes, no folder separator, no drive, not "." or "..", no control character.
bool isServableName(std::string_view name);

// The NLST listing: "\r\n" for an empty folder, else every name followed by "\r\n".
std::string nlstListing(const std::vector<std::string>& names);

// The LIST line of one file.
struct FileFacts {
    std::uint64_t size = 0;
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;
};
std::string listLine(const FileFacts& facts, std::string_view name);

} // namespace vk::instrument::ftp
