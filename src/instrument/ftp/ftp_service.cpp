/*
 * Ties the single file server to the instrument in use: its Ethernet resource string is reduced to
 * one IPv4 address, the only peer the server will accept.
 */
#include "instrument/ftp/ftp_service.h"

#include "instrument/instrument_globals.h"
#include "platform/link/resource_name.h"

#include <QHostInfo>

namespace vk::instrument::ftp {

FileServer& fileServer() {
    static FileServer server;
    return server;
}

QHostAddress instrumentAddress(const std::string& resource) {
    const auto name = link::parseResourceName(resource);
    if (!name || name->kind != link::ResourceName::Kind::Tcp) return {};
    const QString host = QString::fromStdString(name->host);
    QHostAddress literal;
    // A literal address never goes to the name lookup, and an IPv6 literal gives null.
    if (literal.setAddress(host)) return literal.protocol() == QAbstractSocket::IPv4Protocol ? literal : QHostAddress();
    // The lookup blocks the calling thread until it ends; the first IPv4 result is taken.
    for (const auto& a : QHostInfo::fromName(host).addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return a;
    return {};
}

Registration registerFileServer(const std::filesystem::path& folder, const FtpSettings& settings) {
    ServerConfig config;
    config.folder = folder;
    config.settings = settings;
    // May be null; start then refuses and its reason reaches the caller.
    config.allowedPeer = instrumentAddress(instrumentGlobals().ressource[kInterfaceEthernet]);
    const std::string why = fileServer().start(config);
    return why.empty() ? Registration{} : Registration{-1, why};
}

void unregisterFileServer() {
    fileServer().stop();
}

} // namespace vk::instrument::ftp
