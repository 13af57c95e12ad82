#pragma once
// One active-mode data connection of the file server: it connects to the client's PORT address,
// then sends a listing or a file, or receives a file into a temporary that replaces the target
// only when the whole file arrived. Everything runs on the event loop; the result is the final
// reply for the control connection.
#include "instrument/ftp/ftp_protocol.h"
#include "instrument/ftp/ftp_settings.h"
#include "platform/link/file_descriptor.h"

#include <QSaveFile>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vk::instrument::ftp {

class DataTransfer {
public:
    // Called once with the reply that ends the command ("226 …", "425 …", "426 …", …).
    using Done = std::function<void(std::string_view finalReply)>;

    // Sends `bytes` (a listing); `doneReply` on success.
    static std::unique_ptr<DataTransfer> sendText(const DataAddress& to, std::string bytes, std::string_view doneReply,
                                                  const FtpSettings& settings, Done done);
    // Sends the file; `doneReply` on success.
    static std::unique_ptr<DataTransfer> sendFile(const DataAddress& to, const std::filesystem::path& file,
                                                  std::string_view doneReply, const FtpSettings& settings, Done done);
    // Receives into `file` (replaced only when the peer closed the connection after a complete
    // transfer within the size limit).
    static std::unique_ptr<DataTransfer> receiveFile(const DataAddress& to, const std::filesystem::path& file,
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
    void onConnected();
    void pump();
    void sendFileChunks();
    void onReadable();
    void onClosed();
    void onStall();
    void finish(std::string_view reply);

    Mode mode_;
    FtpSettings settings_;
    std::string doneReply_;
    Done done_;
    std::unique_ptr<QTcpSocket> socket_;
    QTimer timer_;
    bool connected_ = false;
    bool finished_ = false;
    bool allQueued_ = false;
    // Sending.
    std::string text_;
    std::size_t textSent_ = 0;
    // A file goes out with sendfile() straight from the file to the socket.
    std::filesystem::path sourcePath_;
    link::FileDescriptor source_;
    std::uint64_t sourceSize_ = 0;
    std::uint64_t sent_ = 0;
    std::unique_ptr<QSocketNotifier> writable_;
    // Receiving.
    std::unique_ptr<QSaveFile> target_;
    std::uint64_t received_ = 0;
};

} // namespace vk::instrument::ftp
