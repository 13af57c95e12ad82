#pragma once
// One active-mode data connection of the file server: it connects to the client's PORT address,
// then sends a listing or a file, or receives a file into a temporary that replaces the target
// only when the whole file arrived (the peer closed the connection in order, within the size
// limit). Everything runs on the event loop, on a plain non-blocking socket so that a reset is
// told from an orderly close; the result is the final reply for the control connection.
#include "instrument/ftp/ftp_protocol.h"
#include "instrument/ftp/ftp_settings.h"
#include "instrument/ftp/served_folder.h"
#include "platform/link/file_descriptor.h"

#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vk::instrument::ftp {

class DataTransfer {
public:
    // Called once with the reply that ends the command ("226 …", "425 …", "426 …", …).
    using Done = std::function<void(std::string_view finalReply)>;

    // Sends `bytes` (a listing); `doneReply` on success.
    static std::unique_ptr<DataTransfer> sendText(const DataAddress& to, std::string bytes,
                                                  std::string_view doneReply, const FtpSettings& settings,
                                                  Done done);
    // Sends the opened file from its start; `doneReply` on success.
    static std::unique_ptr<DataTransfer> sendFile(const DataAddress& to, link::FileDescriptor file,
                                                  std::string_view doneReply, const FtpSettings& settings,
                                                  Done done);
    // Receives into `target`, committed only after an orderly close; `doneReply` on success.
    static std::unique_ptr<DataTransfer> receiveFile(const DataAddress& to, StoreTarget target,
                                                     std::string_view doneReply, const FtpSettings& settings,
                                                     Done done);

    ~DataTransfer();
    DataTransfer(const DataTransfer&) = delete;
    DataTransfer& operator=(const DataTransfer&) = delete;

    // Gives up without a reply (the control connection went away).
    void abandon();

private:
    enum class Mode { SendText, SendFile, Receive };
    DataTransfer(Mode mode, const FtpSettings& settings, std::string_view doneReply, Done done);
    void connectTo(const DataAddress& to);
    void onWritable();
    void onReadable();
    void sendText();
    void sendFile();
    void sent();
    void finish(std::string_view reply);

    Mode mode_;
    FtpSettings settings_;
    std::string doneReply_;
    Done done_;
    link::FileDescriptor socket_;
    std::unique_ptr<QSocketNotifier> readable_;
    std::unique_ptr<QSocketNotifier> writable_;
    QTimer timer_;
    bool connected_ = false;
    bool finished_ = false;
    // Sending.
    std::string text_;
    std::size_t textSent_ = 0;
    link::FileDescriptor source_;
    std::uint64_t sourceSize_ = 0;
    std::uint64_t sent_ = 0;
    // Receiving.
    std::optional<StoreTarget> target_;
    std::uint64_t received_ = 0;
};

} // namespace vk::instrument::ftp
