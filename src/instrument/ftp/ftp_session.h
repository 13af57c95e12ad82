#pragma once
// One control connection of the file server: the log-in, then one command at a time. At most
// one command line is held; while a transfer runs, or while the peer leaves more than a small
// backlog of replies unread, further commands stay unread (in the kernel, so the peer waits).
// Replies that the peer leaves unread for kReplyTimeoutMs close the connection.
#include "instrument/ftp/command_reader.h"
#include "instrument/ftp/ftp_protocol.h"
#include "instrument/ftp/ftp_settings.h"
#include "instrument/ftp/ftp_transfer.h"
#include "instrument/ftp/served_folder.h"

#include <QTcpSocket>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vk::instrument::ftp {

class ControlSession {
public:
    // `closed` is called (later, from the event loop) when the connection has ended.
    ControlSession(std::unique_ptr<QTcpSocket> socket, std::filesystem::path folder, FtpSettings settings,
                   std::function<void(ControlSession*)> closed);
    ~ControlSession();
    ControlSession(const ControlSession&) = delete;
    ControlSession& operator=(const ControlSession&) = delete;

    // When the peer last sent a command or a transfer last ended (the program's clock).
    std::chrono::milliseconds lastActivity() const { return lastActivity_; }
    bool transferring() const { return busy_; }
    bool closing() const { return closing_; }
    // Closes the connection with a 421 reply (idle too long, or its place is needed).
    void closeIdle();

private:
    enum class LogIn { AwaitUser, AwaitPass, LoggedIn };

    void process();
    void handle(const std::string& line);
    void send(std::string_view reply);
    void onBytesWritten(qint64 n);
    void startTransfer(std::string_view startReply,
                       const std::function<std::unique_ptr<DataTransfer>(DataTransfer::Done)>& make);
    void transferEnded(std::string_view reply);
    bool requireLogIn();
    void cmdStor(const std::string& name);
    void cmdRetr(const std::string& name);
    void cmdList(const std::string& name);
    void cmdNlst();
    void closeLater();

    std::unique_ptr<QTcpSocket> socket_;
    std::filesystem::path folder_;
    FtpSettings settings_;
    std::function<void(ControlSession*)> closed_;
    CommandReader reader_;
    ReplyBacklog backlog_;
    QTimer replyTimer_;
    LogIn logIn_ = LogIn::AwaitUser;
    std::optional<DataAddress> dataAddress_;
    std::unique_ptr<DataTransfer> transfer_;
    std::chrono::milliseconds lastActivity_{};
    bool busy_ = false;
    bool closing_ = false;
};

} // namespace vk::instrument::ftp
