// The file server's command lines, PORT arguments, names and its settings file; and its command
// reader fed the same bytes in pieces, with replies that the peer reads only now and then: at no
// time is more than one command line held, and commands wait while the reply backlog is full.
#include "instrument/ftp/command_reader.h"
#include "instrument/ftp/ftp_protocol.h"
#include "instrument/ftp/ftp_settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace vk::instrument::ftp;

void check(bool ok) {
    if (!ok) std::abort();
}

// The reader and backlog driven as a control connection drives them: the first byte of the
// input sets the piece sizes and how much the peer reads back.
void readCommands(std::string_view input) {
    if (input.empty()) return;
    const auto shape = static_cast<unsigned char>(input.front());
    input.remove_prefix(1);
    const std::size_t piece = 1 + shape % 37u * 97u;
    const std::size_t peerReads = (shape >> 4u) * 4096u;
    CommandReader reader;
    ReplyBacklog backlog;
    std::size_t turns = 0;
    while (!input.empty() || reader.ready() != CommandReader::Kind::None) {
        check(++turns < 4 * (input.size() + 4) + 1000000); // always moves on
        if (reader.ready() != CommandReader::Kind::None) {
            if (backlog.full()) {
                if (peerReads == 0) return; // a peer that never reads: the rest stays unread
                backlog.written(peerReads);
                continue;
            }
            if (reader.ready() == CommandReader::Kind::Line) {
                check(reader.line().size() <= kMaxCommandLength);
                check(reader.line().find('\n') == std::string_view::npos);
                const auto c = splitCommand(reader.line());
                parsePortArgument(c.argument, {127, 0, 0, 1});
                isServableName(c.argument);
                backlog.queued(c.name.size() + 20);
            } else {
                backlog.queued(reply::kLineTooLong.size());
            }
            reader.pop();
            continue;
        }
        const auto chunk = input.substr(0, piece);
        const auto took = reader.feed(chunk);
        check(took <= chunk.size());
        check(took > 0 || chunk.empty());
        check(reader.held() <= kMaxCommandLength + 2);
        input.remove_prefix(took);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto command = splitCommand(text);
    parsePortArgument(command.argument, {127, 0, 0, 1});
    isServableName(command.argument);
    parseFtpSettings(text);
    readCommands(text);
    return 0;
}
