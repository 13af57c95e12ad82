#include "instrument/ftp/ftp_server.h"

#include "instrument/ftp/ftp_session.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <fmt/format.h>
#include <vector>

namespace vk::instrument::ftp {

namespace {

// Connections served at once (all from the one instrument).
constexpr std::size_t kMaxSessions = 4;
// Ports below this need a privilege on Linux.
constexpr std::uint16_t kFirstUnprivilegedPort = 1024;

std::string listenFailure(const QTcpServer& server, std::uint16_t port) {
    std::string why = server.errorString().toStdString();
    if (server.serverError() == QAbstractSocket::SocketAccessError && port < kFirstUnprivilegedPort)
        why += fmt::format(
            ".\nPort {} is a privileged port. Either set the port to 1024 or above in ftpserver.ini (and set the "
            "instrument to use the same port), or give the program the right to use it "
            "(setcap cap_net_bind_service=+ep on the vkdoran program).",
            port);
    return why;
}

} // namespace

struct FileServer::Impl {
    QTcpServer server;
    ServerConfig config;
    std::vector<std::unique_ptr<ControlSession>> sessions;

    void accept() {
        while (QTcpSocket* raw = server.nextPendingConnection()) {
            std::unique_ptr<QTcpSocket> socket(raw);
            socket->setParent(nullptr);
            const bool allowed = socket->peerAddress().isEqual(config.allowedPeer, QHostAddress::TolerantConversion);
            if (!allowed || sessions.size() >= kMaxSessions) {
                socket->abort();
                continue;
            }
            sessions.push_back(std::make_unique<ControlSession>(std::move(socket), config.folder, config.settings,
                                                                [this](ControlSession* s) { remove(s); }));
        }
    }

    void remove(ControlSession* s) {
        std::erase_if(sessions, [s](const auto& p) { return p.get() == s; });
    }
};

FileServer::FileServer() : impl_(std::make_unique<Impl>()) {
    QObject::connect(&impl_->server, &QTcpServer::newConnection, &impl_->server, [this] { impl_->accept(); });
}

FileServer::~FileServer() {
    stop();
}

std::string FileServer::start(const ServerConfig& config) {
    stop();
    if (config.allowedPeer.isNull() || config.allowedPeer.protocol() != QAbstractSocket::IPv4Protocol)
        return "the instrument's network address is not known";
    impl_->config = config;
    if (!impl_->server.listen(config.listenAddress, config.settings.port))
        return listenFailure(impl_->server, config.settings.port);
    return {};
}

void FileServer::stop() {
    impl_->sessions.clear();
    if (impl_->server.isListening()) impl_->server.close();
}

bool FileServer::running() const {
    return impl_->server.isListening();
}

std::uint16_t FileServer::port() const {
    return impl_->server.serverPort();
}

} // namespace vk::instrument::ftp
