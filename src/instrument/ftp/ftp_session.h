#pragma once
// One control connection of the file server: the log-in, then one command at a time. Command
// lines are collected until CR LF; while a transfer runs, the next commands wait their turn.
#include "instrument/ftp/ftp_protocol.h"
#include "instrument/ftp/ftp_settings.h"
#include "instrument/ftp/ftp_transfer.h"

#include <QByteArray>
#include <QTcpSocket>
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

private:
    enum class LogIn { AwaitUser, AwaitPass, LoggedIn };

    void onReadable();
    void processLines();
    void handle(std::string_view line);
    void send(std::string_view reply);
    void startTransfer(std::unique_ptr<DataTransfer> (*make)(const DataAddress&, const std::filesystem::path&,
                                                             std::string_view, const FtpSettings&,
                                                             DataTransfer::Done),
                       std::string_view startReply, const std::filesystem::path& file, std::string_view doneReply);
    void transferEnded(std::string_view reply);
    bool requireLogIn();
    std::optional<std::filesystem::path> servedFile(std::string_view name, bool mustExist);
    void cmdList(std::string_view name);
    void cmdNlst();
    void closeLater();

    std::unique_ptr<QTcpSocket> socket_;
    std::filesystem::path folder_;
    FtpSettings settings_;
    std::function<void(ControlSession*)> closed_;
    QByteArray pending_;
    bool discarding_ = false; // inside a command line that is too long
    LogIn logIn_ = LogIn::AwaitUser;
    std::optional<DataAddress> dataAddress_;
    std::unique_ptr<DataTransfer> transfer_;
    bool busy_ = false;
    bool closing_ = false;
};

} // namespace vk::instrument::ftp
