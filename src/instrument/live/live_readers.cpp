#include "instrument/live/live_readers.h"

#include "platform/text/format.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vk::instrument::live {

namespace {

// Notes a read that waited out the time-out.
void note(ReadFailure* failure, link::Status status) {
    if (failure && status == link::kErrorTimeout) failure->timedOut = true;
}

// Reads exactly buffer.size() bytes; false on a failure or a short read.
bool readExact(link::Session& session, std::span<std::uint8_t> buffer, ReadFailure* failure) {
    std::size_t got = 0;
    while (got < buffer.size()) {
        std::size_t received = 0;
        const auto status = session.read(buffer.subspan(got), received);
        got += received;
        if (failure && received > 0) failure->answered = true;
        if (status < 0 || received == 0) {
            note(failure, status);
            return got == buffer.size();
        }
    }
    return true;
}

// Drops count bytes in bounded chunks; false when they did not all come.
bool discard(link::Session& session, std::size_t count, ReadFailure* failure) {
    std::array<std::uint8_t, 2000> chunk{};
    while (count > 0) {
        const auto n = std::min(count, chunk.size());
        if (!readExact(session, std::span(chunk).first(n), failure)) return false;
        count -= n;
    }
    return true;
}

// Suppresses END and reads binary (no end-of-input on the termination character) for a scope.
class BinaryRead {
public:
    explicit BinaryRead(link::Session& s) : session_(s), before_(s.attributes()) {
        session_.setSuppressEnd(true);
        if (session_.interfaceType() == link::InterfaceType::Serial)
            session_.setSerialEndIn(link::SerialEndIn::None);
    }
    ~BinaryRead() {
        if (session_.interfaceType() == link::InterfaceType::Serial)
            session_.setSerialEndIn(link::SerialEndIn::TermChar);
        session_.setSuppressEnd(before_.suppressEnd);
    }
    BinaryRead(const BinaryRead&) = delete;
    BinaryRead& operator=(const BinaryRead&) = delete;

private:
    link::Session& session_;
    link::SessionAttributes before_;
};

// A "#<n><n digits>" header of exactly headerBytes bytes; nullopt on a failed read or a bad
// header, whose input is drained.
std::optional<std::size_t> readHeader(link::Session& session, std::size_t headerBytes, ReadFailure* failure) {
    std::vector<std::uint8_t> header(headerBytes);
    const auto length = readExact(session, header, failure) ? blockLength(header) : std::nullopt;
    if (!length) note(failure, drainInput(session));
    return length;
}

} // namespace

link::Status drainInput(link::Session& session, std::size_t maxBytes) {
    std::array<std::uint8_t, 2000> chunk{};
    std::size_t total = 0;
    while (total < maxBytes) {
        std::size_t received = 0;
        const auto status = session.read(chunk, received);
        if (received == 0) return status;
        total += received;
    }
    return link::kSuccess;
}

int LectureTrace(link::Session& session, int channel, const ReaderFormat& format, LiveFrame& frame,
                 ReadFailure* failure) {
    if (channel < 0 || channel >= kChannels || format.points == 0 || format.points > kMaxPoints) return -1;
    if (session.write("TRAC? INT" + text::fmtInt(channel + 1) + "\r") < 0) return -1;
    BinaryRead binary(session);
    const auto length = readHeader(session, format.points == 2500 ? 7 : 6, failure);
    if (!length) return -1;
    const std::size_t wanted = std::min(*length, format.points * 4);
    std::vector<std::uint8_t> data(wanted);
    std::array<std::uint8_t, 2> end{};
    if (!readExact(session, data, failure) || !discard(session, *length - wanted, failure) ||
        !readExact(session, end, failure))
        return -1;
    auto codes = wordCodes(data, format.littleEndian, format.points);
    fillMissing(codes);
    frame.codes[std::size_t(channel)] = std::move(codes);
    frame.carried[std::size_t(channel)] = true;
    return 0;
}

int LecturePers(link::Session& session, LiveFrame& frame, ReadFailure* failure) {
    if (session.write(std::string_view("TRAC:BITMAP?\r")) < 0) return -1;
    BinaryRead binary(session);
    const auto length = readHeader(session, 7, failure);
    if (!length) return -1;
    // A map that is not whole is not drawn.
    if (*length < kMapBytes) {
        discard(session, *length + 2, failure);
        return -1;
    }
    std::vector<std::uint8_t> map(kMapBytes);
    std::array<std::uint8_t, 2> end{};
    if (!readExact(session, map, failure) || !discard(session, *length - kMapBytes, failure) ||
        !readExact(session, end, failure))
        return -1;
    frame.map = true;
    frame.mapCells = std::move(map);
    return 0;
}

int LectureTrameZC(link::Session& session, const ReaderFormat& format,
                   const std::array<bool, kChannels>& channelsOn, LiveFrame& frame, ReadFailure* failure) {
    if (session.write(std::string_view(format.model805 ? "ZC:HTTP?\r" : "ZC:CAL:HTTP?\r")) < 0) return -1;
    BinaryRead binary(session);
    std::array<std::uint8_t, 7> header{};
    std::optional<std::size_t> length;
    if (readExact(session, std::span(header).first(2), failure) && header[0] == '#') {
        const int n = std::max(0, header[1] - '0');
        if (n >= 1 && n <= 5 && readExact(session, std::span(header).subspan(2, std::size_t(n)), failure))
            length = blockLength(std::span(header).first(std::size_t(2 + n)));
    }
    if (!length) {
        note(failure, drainInput(session));
        return -1;
    }
    const auto plan = planCombined(*length, format.model805, channelsOn);
    std::vector<std::uint8_t> body(plan.used());
    // The header part is dropped in bounded chunks, then the map or the channels are read.
    if (!discard(session, plan.headerBytes, failure)) return -1;
    auto data = std::span(body).subspan(plan.headerBytes);
    std::array<std::uint8_t, 2> end{};
    if (!readExact(session, data, failure) || !discard(session, *length - plan.used(), failure) ||
        !readExact(session, end, failure))
        return -1;
    frame = decodeCombined(body, plan, format.model805, format.littleEndian);
    return 0;
}

} // namespace vk::instrument::live
