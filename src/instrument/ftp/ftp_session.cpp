#include "instrument/ftp/ftp_session.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>

namespace vk::instrument::ftp {

namespace fs = std::filesystem;

namespace {

std::array<std::uint8_t, 4> ipv4Bytes(const QHostAddress& address) {
    bool ok = false;
    const quint32 v = address.toIPv4Address(&ok);
    if (!ok) return {};
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

// A plain file, not followed through a symbolic link.
bool isPlainFile(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() == fs::file_type::regular;
}

std::vector<std::string> plainFileNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().string();
        if (isServableName(name) && isPlainFile(it->path())) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<FileFacts> factsOf(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    const auto written = fs::last_write_time(file, ec);
    if (ec) return std::nullopt;
    const auto seconds = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm local{};
    localtime_r(&seconds, &local);
    return FileFacts{size, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace

ControlSession::ControlSession(std::unique_ptr<QTcpSocket> socket, fs::path folder, FtpSettings settings,
                               std::function<void(ControlSession*)> closed)
    : socket_(std::move(socket)), folder_(std::move(folder)), settings_(std::move(settings)),
      closed_(std::move(closed)) {
    QTcpSocket* s = socket_.get();
    QObject::connect(s, &QTcpSocket::readyRead, s, [this] { onReadable(); });
    QObject::connect(s, &QTcpSocket::disconnected, s, [this] { closeLater(); });
    send(reply::kBanner);
}

ControlSession::~ControlSession() {
    transfer_.reset();
    if (socket_) {
        socket_->disconnect();
        socket_->abort();
    }
}

void ControlSession::closeLater() {
    if (closing_) return;
    closing_ = true;
    if (transfer_) transfer_->abandon();
    // The owner deletes this session from the event loop, outside the socket's own signal.
    QTimer::singleShot(0, socket_.get(), [this] { closed_(this); });
}

void ControlSession::send(std::string_view text) {
    socket_->write(text.data(), static_cast<qint64>(text.size()));
}

void ControlSession::onReadable() {
    pending_ += socket_->readAll();
    processLines();
}

void ControlSession::processLines() {
    while (!busy_ && !closing_) {
        const auto end = pending_.indexOf('\n');
        if (end < 0) {
            // No line end yet: a line already longer than any command is dropped up to its end.
            if (static_cast<std::size_t>(pending_.size()) > kMaxCommandLength + 1) {
                pending_.clear();
                discarding_ = true;
            }
            return;
        }
        QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        if (line.endsWith('\r')) line.chop(1);
        if (discarding_ || static_cast<std::size_t>(line.size()) > kMaxCommandLength) {
            discarding_ = false;
            send(reply::kLineTooLong);
            continue;
        }
        handle(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
    }
}

bool ControlSession::requireLogIn() {
    if (logIn_ == LogIn::LoggedIn) return true;
    send(reply::kNotLoggedIn);
    return false;
}

std::optional<fs::path> ControlSession::servedFile(std::string_view name, bool mustExist) {
    if (!isServableName(name)) return std::nullopt;
    const auto path = folder_ / std::string(name);
    std::error_code ec;
    const auto type = fs::symlink_status(path, ec).type();
    if (mustExist ? type != fs::file_type::regular : (type != fs::file_type::not_found && type != fs::file_type::regular))
        return std::nullopt;
    return path;
}

void ControlSession::handle(std::string_view line) {
    const CommandLine c = splitCommand(line);
    if (c.name == "USER") {
        const bool ok = c.argument == settings_.login;
        logIn_ = ok ? LogIn::AwaitPass : LogIn::AwaitUser;
        send(ok ? reply::kUserOk : reply::kNotLoggedIn);
    } else if (c.name == "PASS") {
        const bool ok = logIn_ == LogIn::AwaitPass && c.argument == settings_.login;
        logIn_ = ok ? LogIn::LoggedIn : LogIn::AwaitUser;
        send(ok ? reply::kLoggedOn : reply::kNotLoggedIn);
    } else if (c.name == "TYPE" && (c.argument == "I" || c.argument == "i")) {
        send(reply::kTypeI);
    } else if (c.name == "CWD" && c.argument == "/") {
        send(reply::kCwd);
    } else if (c.name == "PORT") {
        dataAddress_ = parsePortArgument(c.argument, ipv4Bytes(socket_->peerAddress()));
        send(dataAddress_ ? reply::kPortOk : reply::kBadArguments);
    } else if (c.name == "NLST") {
        if (requireLogIn()) cmdNlst();
    } else if (c.name == "LIST") {
        if (requireLogIn()) cmdList(c.argument);
    } else if (c.name == "STOR") {
        if (!requireLogIn()) return;
        const auto file = servedFile(c.argument, false);
        if (!file) {
            send(reply::kFileUnavailable);
            return;
        }
        startTransfer(&DataTransfer::receiveFile, reply::kStorStart, *file, reply::kStorDone);
    } else if (c.name == "RETR") {
        if (!requireLogIn()) return;
        const auto file = servedFile(c.argument, true);
        if (!file) {
            send(reply::kFileUnavailable);
            return;
        }
        startTransfer(&DataTransfer::sendFile, reply::kRetrStart, *file, reply::kRetrDone);
    } else if (c.name == "QUIT") {
        send(reply::kGoodbye);
        socket_->disconnectFromHost();
    } else {
        send(reply::kCommandOk);
    }
}

void ControlSession::startTransfer(std::unique_ptr<DataTransfer> (*make)(const DataAddress&, const fs::path&,
                                                                         std::string_view, const FtpSettings&,
                                                                         DataTransfer::Done),
                                   std::string_view startReply, const fs::path& file, std::string_view doneReply) {
    send(startReply);
    if (!dataAddress_) {
        send(reply::kNoDataConnection);
        return;
    }
    busy_ = true;
    transfer_ = make(*dataAddress_, file, doneReply, settings_, [this](std::string_view r) { transferEnded(r); });
}

void ControlSession::transferEnded(std::string_view r) {
    send(r);
    // The transfer is let go from the event loop, outside its own socket's signals.
    QTimer::singleShot(0, socket_.get(), [this] {
        transfer_.reset();
        busy_ = false;
        processLines();
    });
}

void ControlSession::cmdNlst() {
    send(reply::kListStart);
    if (!dataAddress_) {
        send(reply::kNoDataConnection);
        return;
    }
    busy_ = true;
    transfer_ = DataTransfer::sendText(*dataAddress_, nlstListing(plainFileNames(folder_)), reply::kListDone,
                                       settings_, [this](std::string_view r) { transferEnded(r); });
}

void ControlSession::cmdList(std::string_view name) {
    std::string lines;
    if (name.empty()) {
        // No name: every file of the folder, one line each.
        for (const auto& n : plainFileNames(folder_))
            if (const auto facts = factsOf(folder_ / n)) lines += listLine(*facts, n);
    } else {
        const auto file = servedFile(name, true);
        const auto facts = file ? factsOf(*file) : std::nullopt;
        if (!facts) {
            send(reply::kFileUnavailable);
            return;
        }
        lines = listLine(*facts, name);
    }
    send(reply::kListStart);
    if (!dataAddress_) {
        send(reply::kNoDataConnection);
        return;
    }
    busy_ = true;
    transfer_ = DataTransfer::sendText(*dataAddress_, std::move(lines), reply::kListDone, settings_,
                                       [this](std::string_view r) { transferEnded(r); });
}

} // namespace vk::instrument::ftp
