#pragma once
// The file server for Ethernet instruments: a small FTP service on the user-interface thread's
// event loop (never blocking it), active-mode data connections, files directly inside one served
// folder. Only the connected instrument's address may connect; a PORT may only name the client
// itself.
#include "instrument/ftp/ftp_settings.h"

#include <QHostAddress>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace vk::instrument::ftp {

struct ServerConfig {
    std::filesystem::path folder;
    FtpSettings settings;
    // The only peer accepted (IPv4).
    QHostAddress allowedPeer;
    // Where to listen (every IPv4 address by default; tests use the loopback address).
    QHostAddress listenAddress = QHostAddress::AnyIPv4;
};

class FileServer {
public:
    FileServer();
    ~FileServer();
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;

    // Starts listening (stopping a previous run first). Empty on success, else why it failed.
    std::string start(const ServerConfig& config);
    // Closes every connection and stops listening.
    void stop();
    bool running() const;
    // The port listened on (the chosen one when the settings say 0).
    std::uint16_t port() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace vk::instrument::ftp
