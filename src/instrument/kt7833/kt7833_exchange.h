#pragma once
// The KT7833 family's exchanges on the session: register reads repeated until a well-formed
// 20-byte reply comes, register and command writes, and trace requests repeated while the
// instrument answers "not ready" (2 bytes). Every repetition is bounded: after kMaxTries requests
// without a usable reply the exchange ends with the time-out status.
#include "instrument/kt7833/register_frame.h"
#include "platform/link/session.h"

#include <string>

namespace vk::instrument::kt7833 {

inline constexpr int kMaxTries = 20;
inline constexpr std::size_t kRegisterReplyMax = 50;
inline constexpr std::size_t kTraceReplyMax = 7000;
inline constexpr long kRequestWaitMs = 500;
inline constexpr long kRecallWaitMs = 1000;
inline constexpr long kTraceWaitMs = 1500;
inline constexpr long kScreenTraceWaitMs = 1000;
inline constexpr long kAutosetWaitMs = 5000;

enum class Pace {
    BackToBack,   // requests follow each other at once (setup save)
    WaitAndFlush, // 0.5 s wait and the input discarded before every request
};

void discardInput(link::Session& session);

// Reads one register; value receives its data word.
link::Status readRegister(link::Session& session, int address, Pace pace, int& value);

// Writes bytes (a frame) and returns the write's status.
link::Status writeFrame(link::Session& session, const std::string& frame);

enum class TraceRequest {
    Fetch,        // write, 1.5 s, read; again after 1.5 s with the input discarded
    Screen,       // input discarded, write, 1 s, read, each time
    ScreenStored, // the same with 1.5 s (the stored trace of a screen copy)
};

// Sends a data request and reads the reply into reply, repeating while the reply is 2 bytes long.
link::Status requestTrace(link::Session& session, const std::string& request, TraceRequest style,
                          std::string& reply);

} // namespace vk::instrument::kt7833
