/*
 * Listens for the instrument and owns one ControlSession per accepted connection. All work runs
 * from Qt signals and a sweep timer on one event loop, so the session list needs no lock. A
 * session that closes is first marked as closing and later asks, from the event loop, to be
 * removed; until then it stays in the list, and the loops here skip it. Starting always stops the
 * previous run first.
 */
#include "instrument/ftp/ftp_server.h"

#include "instrument/ftp/ftp_session.h"
#include "instrument/ftp/served_folder.h"

#include "platform/clock/clock.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <fmt/format.h>
#include <vector>

namespace vk::instrument::ftp {

namespace {

// Connections served at once (all from the one instrument).
constexpr std::size_t kMaxSessions = 4;
// Ports below this need a privilege on Linux.
constexpr std::uint16_t kFirstUnprivilegedPort = 1024;
// How often idle connections are looked for.
constexpr int kIdleSweepMs = 1000;

std::string listenFailure(const QTcpServer& server, std::uint16_t port) {
    std::string why = server.errorString().toStdString();
    if (server.serverError() == QAbstractSocket::SocketAccessError && port < kFirstUnprivilegedPort)
        why += fmt::format(".\nPort {} is a privileged port. Either set the port to 1024 or above in "
                           "ftpserver.ini (and set the "
                           "instrument to use the same port), or give the program the right to use it "
                           "(setcap cap_net_bind_service=+ep on the vkdoran program).",
                           port);
    return why;
}

} // namespace

struct FileServer::Impl {
    QTcpServer server;
    QTimer idleSweep;
    ServerConfig config;
    std::vector<std::unique_ptr<ControlSession>> sessions;

    std::size_t openSessions() const {
        // Closing sessions no longer take a place, so the list itself can briefly hold more than
        // kMaxSessions entries.
        return static_cast<std::size_t>(
            std::count_if(sessions.begin(), sessions.end(), [](const auto& s) { return !s->closing(); }));
    }

    // Connections that have been idle for the time-out are closed.
    void closeIdle() {
        const auto now = clock::current().now();
        const auto limit = std::chrono::seconds(config.settings.idleTimeoutSeconds);
        // A running transfer protects its session however long it lasts. closeIdle defers the
        // removal, so the list does not change under this loop.
        for (const auto& s : sessions)
            if (!s->closing() && !s->transferring() && now - s->lastActivity() >= limit) s->closeIdle();
    }

    // With every place taken, the allowed instrument's new connection takes the place of the
    // longest idle one (an instrument that restarted leaves its old connections behind).
    bool makeRoom() {
        ControlSession* oldest = nullptr;
        for (const auto& s : sessions)
            if (!s->closing() && !s->transferring() &&
                (!oldest || s->lastActivity() < oldest->lastActivity()))
                oldest = s.get();
        // All places are held by running transfers: none is cut off, and the newcomer is refused.
        if (!oldest) return false;
        oldest->closeIdle();
        return true;
    }

    void accept() {
        while (QTcpSocket* raw = server.nextPendingConnection()) {
            std::unique_ptr<QTcpSocket> socket(raw);
            // Qt makes the pending socket a child of the server. Detaching it leaves the
            // unique_ptr as sole owner; otherwise both could delete it.
            socket->setParent(nullptr);
            // Tolerant comparison also matches the IPv4 address when it arrives in its IPv6-mapped
            // form.
            const bool allowed =
                socket->peerAddress().isEqual(config.allowedPeer, QHostAddress::TolerantConversion);
            // Expired sessions go first, so makeRoom gives up a live one only when still needed. A
            // peer that is not allowed never costs an open session its place.
            if (allowed) closeIdle();
            if (!allowed || (openSessions() >= kMaxSessions && !makeRoom())) {
                socket->abort();
                continue;
            }
            sessions.push_back(std::make_unique<ControlSession>(
                std::move(socket), config.folder, config.settings, [this](ControlSession* s) { remove(s); }));
        }
    }

    void remove(ControlSession* s) {
        // Erasing destroys the session, so the pointer is dangling once this returns.
        std::erase_if(sessions, [s](const auto& p) { return p.get() == s; });
    }
};

FileServer::FileServer() : impl_(std::make_unique<Impl>()) {
    QObject::connect(&impl_->server, &QTcpServer::newConnection, &impl_->server, [this] { impl_->accept(); });
    QObject::connect(&impl_->idleSweep, &QTimer::timeout, &impl_->server, [this] { impl_->closeIdle(); });
}

FileServer::~FileServer() {
    stop();
}

std::string FileServer::start(const ServerConfig& config) {
    // Stopping comes before the checks, so a failed start leaves no server running, not even the
    // previous one.
    stop();
    if (config.allowedPeer.isNull() || config.allowedPeer.protocol() != QAbstractSocket::IPv4Protocol)
        return "the instrument's network address is not known";
    impl_->config = config;
    // Listening comes before the folder is cleaned, so a failed start deletes nothing. No
    // connection is accepted in between, as that waits for the event loop.
    if (!impl_->server.listen(config.listenAddress, config.settings.port))
        return listenFailure(impl_->server, config.settings.port);
    // No store runs now (stop() ended them): a temporary in the folder is what a killed run left.
    ServedFolder(config.folder).removeUploadTemporaries();
    impl_->idleSweep.start(kIdleSweepMs);
    return {};
}

void FileServer::stop() {
    impl_->idleSweep.stop();
    // Destroys the sessions on the spot, aborting their sockets and dropping any pending removal.
    // It must therefore not be called from inside a session's own signal.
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
