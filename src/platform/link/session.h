#pragma once
// One instrument session: write, read with the drivers' read-ending rules, flush, and the
// attributes those rules depend on. Backends (serial, TCP, UDP, USB, GPIB, the scripted fake)
// supply the byte transport; the rules below are the same for all of them.
//
// A read ends at the first of, checked byte by byte in this order:
//   1. the end indicator (status kSuccess), unless END suppression is on. The end indicator is
//      the termination character on a serial session whose END-in mode is TermChar (or a byte
//      with bit 7 set in LastBit mode); the end of each message elsewhere (what one TCP receive
//      brought when nothing more is waiting, one UDP datagram, one USB transfer, GPIB EOI);
//   2. the termination character, when it is enabled (kSuccessTermChar);
//   3. the count reached (kSuccessMaxCount);
//   4. the time-out (kErrorTimeout; the bytes received so far are reported).
// Bytes that arrived beyond the end of a read are kept for the next read (a UDP datagram's
// unread rest is dropped). Attributes start at: time-out 2000 ms, termination character 10 and
// disabled, serial END-in TermChar, END suppression off, 9600 baud, no flow control.
// Time-outs are measured on the steady clock: they are real waits for real devices.
#include "platform/link/busy_lock.h"
#include "platform/link/status.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vk::link {

// The interface types the program tells apart (4 serial, 6 TCP/IP, as the drivers test them).
enum class InterfaceType : std::uint16_t { Gpib = 1, Serial = 4, Tcpip = 6, Usb = 7 };

enum class SerialEndIn { None, LastBit, TermChar };
enum class FlowControl { None, XonXoff, RtsCts };

// Flush masks (bits may be combined): the input bits discard what was received and not read
// yet, the output bits send or discard what was written and not sent yet.
inline constexpr unsigned kFlushReadBuffer = 0x01;
inline constexpr unsigned kFlushWriteBuffer = 0x02;
inline constexpr unsigned kDiscardReadBuffer = 0x04;
inline constexpr unsigned kDiscardWriteBuffer = 0x08;
inline constexpr unsigned kFlushReceive = 0x10;
inline constexpr unsigned kFlushTransmit = 0x20;
inline constexpr unsigned kDiscardReceive = 0x40;
inline constexpr unsigned kDiscardTransmit = 0x80;
inline constexpr unsigned kFlushAllInput = kDiscardReadBuffer | kFlushReceive | kDiscardReceive; // 0x54

// How far `Session::drainAndFlush` reads away what is still arriving: until the line has been
// quiet for `quiet`, at most `maxBytes` bytes and `maxTime` in all, whatever a reply announced.
struct DrainLimits {
    std::chrono::milliseconds quiet{150};
    std::size_t maxBytes = std::size_t{4} << 20;
    std::chrono::milliseconds maxTime{20000};
};

struct SessionAttributes {
    int timeoutMs = 2000;
    std::uint8_t termChar = 10;
    bool termCharEnabled = false;
    SerialEndIn serialEndIn = SerialEndIn::TermChar;
    bool suppressEnd = false;
    std::uint32_t baudRate = 9600;
    FlowControl flowControl = FlowControl::None;
    std::size_t readBufferSize = 4096;
    std::size_t writeBufferSize = 4096;
    bool flushReadOnAccess = false;
    bool flushWriteOnAccess = false;
};

class Session {
public:
    virtual ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Writes all of data (or until the time-out); written receives the count sent.
    Status write(std::span<const std::uint8_t> data, std::size_t* written = nullptr);
    Status write(std::string_view text, std::size_t* written = nullptr);
    // Reads at most buffer.size() bytes by the rules above; received is set in every case.
    Status read(std::span<std::uint8_t> buffer, std::size_t& received);
    // Reads at most count bytes into text (resized to the bytes received).
    Status read(std::string& text, std::size_t count);
    // Discarding is not an XON: output that the peer has held back (XOFF) stays held.
    Status flush(unsigned mask);
    // After a refused, incomplete or unexpected reply: reads away (and drops) what is still
    // arriving until the line has been quiet for limits.quiet, within the byte and time caps, lets
    // output that the dropped bytes may have held back (an XOFF among them) run again, then
    // discards the input, so that the next exchange starts clean. The attributes are not touched
    // (no read-ending rule applies). Returns the count of bytes dropped.
    std::size_t drainAndFlush(const DrainLimits& limits = {});
    // Closes the device; later operations give kErrorInvalidSession.
    Status close();
    bool isOpen() const;

    Status setTimeout(int milliseconds);
    Status setTermChar(std::uint8_t c);
    Status setTermCharEnabled(bool on);
    Status setSerialEndIn(SerialEndIn mode); // serial sessions only
    Status setSuppressEnd(bool on);
    Status setBaudRate(std::uint32_t baud);  // serial sessions only
    Status setFlowControl(FlowControl flow); // serial sessions only
    // Formatted-I/O buffer sizes and their flush-on-access modes: kept, no effect on write/read.
    Status setBufferSizes(std::size_t readSize, std::size_t writeSize);
    Status setFlushOnAccess(bool read, bool write);
    SessionAttributes attributes() const;

    InterfaceType interfaceType() const { return type_; }
    const std::string& resourceName() const { return resourceName_; }
    // The lock behind the busy flag of the dialogues on this session.
    BusyLock& busy() { return busy_; }
    const BusyLock& busy() const { return busy_; }

protected:
    using Deadline = std::chrono::steady_clock::time_point;
    enum class Attribute {
        Timeout,
        TermChar,
        TermCharEnabled,
        SerialEndIn,
        SuppressEnd,
        BaudRate,
        FlowControl,
        Buffers
    };

    Session(InterfaceType type, std::string resourceName);

    // Sends data until done or the deadline; written counts what was sent.
    virtual Status sendBytes(std::span<const std::uint8_t> data, std::size_t& written, Deadline deadline) = 0;
    // Waits until the deadline for input and appends what arrived (at most max bytes, at least
    // one unless it fails); end is set when the end of a message follows the last byte appended.
    // On failure nothing is appended.
    virtual Status receiveBytes(std::vector<std::uint8_t>& into, std::size_t max, Deadline deadline,
                                bool& end) = 0;
    // The same as receiveBytes, straight into buffer (at most its size): got counts the bytes.
    // Backends that can avoid the intermediate copy override it.
    virtual Status receiveInto(std::span<std::uint8_t> buffer, std::size_t& got, Deadline deadline,
                               bool& end);
    // What a drain reads: the same as receiveBytes, except that a failure the next read or write
    // must report is kept for it (the drain itself reports nothing).
    virtual Status drainBytes(std::vector<std::uint8_t>& into, std::size_t max, Deadline deadline, bool& end) {
        return receiveBytes(into, max, deadline, end);
    }
    virtual void discardInput() = 0;
    // Called by a drain only: output that the peer held back by flow control runs again.
    virtual void restartHeldOutput() {}
    // Told how many bytes a drain dropped (the fake device logs it).
    virtual void drained(std::size_t) {}
    virtual Status drainOutput() { return kSuccess; }
    virtual void discardOutput() {}
    virtual Status closeDevice() = 0;
    // Called after an attribute changed (the new value is in attributes_); a negative result
    // puts the old value back.
    virtual Status applyAttribute(Attribute) { return kSuccess; }
    // True when input comes in datagrams (the rest of a datagram is dropped after a read).
    virtual bool datagrams() const { return false; }

    const SessionAttributes& currentAttributes() const { return attributes_; }

private:
    template <typename Change> Status changeAttribute(Attribute which, bool serialOnly, Change change);

    const InterfaceType type_;
    const std::string resourceName_;
    mutable std::mutex io_;
    SessionAttributes attributes_;
    bool open_ = true;
    std::vector<std::uint8_t> pending_;
    std::size_t pendingPos_ = 0;
    bool pendingEnd_ = false;
    BusyLock busy_;
};

} // namespace vk::link
