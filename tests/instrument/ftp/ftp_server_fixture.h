#pragma once
// A file server on the loopback address for the tests, with runners for real clients (Python's
// ftplib and raw sockets, curl) while this thread's event loop turns.
#include "instrument/ftp/ftp_server.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace vk::instrument::ftp::ftptest {

namespace fs = std::filesystem;

inline std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s)
        c = static_cast<char>(gen());
    return s;
}

inline void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FtpServerTest : public ::testing::Test {
protected:
    FtpServerTest() {
        // The served folder has a parent of its own, so that nothing else writes beside it.
        served_ = fs::path(servedDir_.path().toStdString()) / "served";
        fs::create_directory(served_);
        work_ = fs::path(workDir_.path().toStdString());
        restart(500);
    }

    ~FtpServerTest() override {
        // Names that are not UTF-8 are removed as bytes (QTemporaryDir would leave them).
        server_.stop();
        std::error_code ec;
        fs::remove_all(served_, ec);
    }

    // (Re)starts the server with the given data-connection stall time-out.
    void restart(int dataStallMs) {
        ServerConfig config;
        config.folder = served_;
        config.settings.port = 0;
        config.settings.dataStallMs = dataStallMs;
        config.allowedPeer = QHostAddress(QHostAddress::LocalHost);
        config.listenAddress = QHostAddress(QHostAddress::LocalHost);
        const auto why = server_.start(config);
        EXPECT_EQ(why, "");
    }

    // Runs a client to its end while the event loop turns (calling `tick` on every turn); its
    // standard output.
    std::string run(const QString& program, const QStringList& args, const std::function<void()>& tick = {}) {
        QProcess p;
        p.start(program, args);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (p.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (tick) tick();
            p.waitForFinished(1);
        }
        if (p.state() != QProcess::NotRunning) p.kill();
        p.waitForFinished(1000);
        const auto err = p.readAllStandardError().toStdString();
        if (!err.empty()) ADD_FAILURE() << program.toStdString() << ": " << err;
        return p.readAllStandardOutput().toStdString();
    }

    // The arguments of every curl call: active mode on the loopback address, logged in, errors
    // not printed (a refusal is told by the reply code that -w prints).
    static QStringList curlArgs() {
        return {"-s", "--disable-eprt", "-P", "127.0.0.1", "-u", "guestuser:guestuser", "--max-time", "30"};
    }
    // The URL of `name` in the served folder (of the folder itself when empty).
    QString url(const std::string& name = {}) const {
        return QString("ftp://127.0.0.1:%1/").arg(server_.port()) + QString::fromStdString(name);
    }

    QJsonObject python(const char* scenario, const std::function<void()>& tick = {}) {
        const auto out =
            run("/usr/bin/python3",
                {VKDORAN_SOURCE_DIR "/tests/instrument/ftp/ftp_client.py", QString::number(server_.port()),
                 scenario, QString::fromStdString(work_.string()), QString::fromStdString(served_.string())},
                tick);
        return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
    }

    QTemporaryDir servedDir_, workDir_;
    fs::path served_, work_;
    FileServer server_;
};

} // namespace vk::instrument::ftp::ftptest
