#include "instrument/ftp/ftp_session.h"

#include "platform/clock/clock.h"

#include <array>

namespace vk::instrument::ftp {

namespace fs = std::filesystem;

namespace {

// Bytes taken from the socket at a time: Qt's own buffer for the connection holds no more than
// one command line either.
constexpr qint64 kReadPiece = static_cast<qint64>(kMaxCommandLength) + 2;

std::array<std::uint8_t, 4> ipv4Bytes(const QHostAddress& address) {
    bool ok = false;
    const quint32 v = address.toIPv4Address(&ok);
    if (!ok) return {};
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

} // namespace

ControlSession::ControlSession(std::unique_ptr<QTcpSocket> socket, fs::path folder, FtpSettings settings,
                               std::function<void(ControlSession*)> closed)
    : socket_(std::move(socket)), folder_(std::move(folder)), settings_(std::move(settings)),
      closed_(std::move(closed)), lastActivity_(clock::current().now()) {
    QTcpSocket* s = socket_.get();
    s->setReadBufferSize(kReadPiece);
    // Every reply is one whole write: sent at once, not held back for the acknowledgement of the
    // previous one (which the peer may delay, for example the 150 before a transfer's end).
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    replyTimer_.setSingleShot(true);
    QObject::connect(&replyTimer_, &QTimer::timeout, s, [this] {
        // The peer has not read its replies for the whole time-out: give the connection up.
        if (backlog_.waiting() > 0) closeLater();
    });
    QObject::connect(s, &QTcpSocket::readyRead, s, [this] { process(); });
    QObject::connect(s, &QTcpSocket::bytesWritten, s, [this](qint64 n) { onBytesWritten(n); });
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
    replyTimer_.stop();
    if (transfer_) transfer_->abandon();
    // The owner deletes this session from the event loop, outside the socket's own signal.
    QTimer::singleShot(0, socket_.get(), [this] { closed_(this); });
}

void ControlSession::closeIdle() {
    if (closing_) return;
    send(reply::kClosingIdle);
    socket_->flush();
    closeLater();
}

void ControlSession::send(std::string_view text) {
    if (closing_) return;
    const auto n = socket_->write(text.data(), static_cast<qint64>(text.size()));
    if (n > 0) backlog_.queued(static_cast<std::size_t>(n));
    if (backlog_.waiting() > 0 && !replyTimer_.isActive()) replyTimer_.start(kReplyTimeoutMs);
}

void ControlSession::onBytesWritten(qint64 n) {
    const bool wasFull = backlog_.full();
    backlog_.written(static_cast<std::size_t>(n));
    if (backlog_.waiting() == 0) {
        replyTimer_.stop();
    } else {
        replyTimer_.start(kReplyTimeoutMs); // the peer reads: the time-out counts afresh
    }
    if (wasFull && !backlog_.full()) process();
}

void ControlSession::process() {
    std::array<char, kReadPiece> piece{};
    while (!closing_) {
        if (reader_.ready() != CommandReader::Kind::None) {
            // A command waits for the transfer, or for the peer to read its replies.
            if (busy_ || backlog_.full()) return;
            const bool tooLong = reader_.ready() == CommandReader::Kind::TooLong;
            const std::string line(reader_.line());
            reader_.pop();
            lastActivity_ = clock::current().now();
            if (tooLong) {
                send(reply::kLineTooLong);
            } else {
                handle(line);
            }
            continue;
        }
        const qint64 n = socket_->peek(piece.data(), kReadPiece);
        if (n <= 0) return;
        const auto took = reader_.feed(std::string_view(piece.data(), static_cast<std::size_t>(n)));
        socket_->skip(static_cast<qint64>(took));
    }
}

bool ControlSession::requireLogIn() {
    if (logIn_ == LogIn::LoggedIn) return true;
    send(reply::kNotLoggedIn);
    return false;
}

void ControlSession::handle(const std::string& line) {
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
        if (requireLogIn()) cmdStor(c.argument);
    } else if (c.name == "RETR") {
        if (requireLogIn()) cmdRetr(c.argument);
    } else if (c.name == "QUIT") {
        send(reply::kGoodbye);
        socket_->disconnectFromHost();
    } else {
        send(reply::kCommandOk);
    }
}

void ControlSession::startTransfer(
    std::string_view startReply,
    const std::function<std::unique_ptr<DataTransfer>(DataTransfer::Done)>& make) {
    send(startReply);
    if (!dataAddress_) {
        send(reply::kNoDataConnection);
        return;
    }
    busy_ = true;
    transfer_ = make([this](std::string_view r) { transferEnded(r); });
}

void ControlSession::transferEnded(std::string_view r) {
    send(r);
    // The transfer is let go from the event loop, outside its own socket's signals.
    QTimer::singleShot(0, socket_.get(), [this] {
        transfer_.reset();
        busy_ = false;
        lastActivity_ = clock::current().now();
        process();
    });
}

void ControlSession::cmdStor(const std::string& name) {
    // The name's bytes as they came: no text conversion on the way to the file system.
    const ServedFolder folder(folder_);
    if (!folder.storable(name)) {
        send(reply::kFileUnavailable);
        return;
    }
    StoreTarget target(folder, name);
    if (!target.valid()) {
        send(reply::kLocalError);
        return;
    }
    startTransfer(reply::kStorStart, [&](DataTransfer::Done done) {
        return DataTransfer::receiveFile(*dataAddress_, std::move(target), reply::kStorDone, settings_,
                                         std::move(done));
    });
}

void ControlSession::cmdRetr(const std::string& name) {
    // Opened once, here, without following a link; the transfer sends from this descriptor.
    link::FileDescriptor file = ServedFolder(folder_).openForReading(name);
    if (!file.valid()) {
        send(reply::kFileUnavailable);
        return;
    }
    startTransfer(reply::kRetrStart, [&](DataTransfer::Done done) {
        return DataTransfer::sendFile(*dataAddress_, std::move(file), reply::kRetrDone, settings_,
                                      std::move(done));
    });
}

void ControlSession::cmdNlst() {
    std::string listing = nlstListing(ServedFolder(folder_).plainFileNames());
    startTransfer(reply::kListStart, [&](DataTransfer::Done done) {
        return DataTransfer::sendText(*dataAddress_, std::move(listing), reply::kListDone, settings_,
                                      std::move(done));
    });
}

void ControlSession::cmdList(const std::string& name) {
    const ServedFolder folder(folder_);
    std::string lines;
    if (name.empty()) {
        // No name: every file of the folder, one line each.
        for (const auto& n : folder.plainFileNames())
            if (const auto facts = folder.facts(n)) lines += listLine(*facts, n);
    } else {
        const auto facts = folder.facts(name);
        if (!facts) {
            send(reply::kFileUnavailable);
            return;
        }
        lines = listLine(*facts, name);
    }
    startTransfer(reply::kListStart, [&](DataTransfer::Done done) {
        return DataTransfer::sendText(*dataAddress_, std::move(lines), reply::kListDone, settings_,
                                      std::move(done));
    });
}

} // namespace vk::instrument::ftp
