#include "instrument/ftp/ftp_transfer.h"

#include <QHostAddress>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>

namespace vk::instrument::ftp {

namespace {

// Bytes kept queued on the data socket while sending, and the size of one file read.
constexpr qint64 kSendWindow = 1 << 20;
constexpr qint64 kChunk = 256 * 1024;

QHostAddress toHost(const DataAddress& a) {
    return QHostAddress((static_cast<quint32>(a.ip[0]) << 24) | (static_cast<quint32>(a.ip[1]) << 16) |
                        (static_cast<quint32>(a.ip[2]) << 8) | a.ip[3]);
}

QString qtPath(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}

} // namespace

DataTransfer::DataTransfer(Mode mode, const FtpSettings& settings, std::string_view doneReply, Done done)
    : mode_(mode), settings_(settings), doneReply_(doneReply), done_(std::move(done)),
      socket_(std::make_unique<QTcpSocket>()) {
    timer_.setSingleShot(true);
}

DataTransfer::~DataTransfer() {
    abandon();
}

void DataTransfer::abandon() {
    finished_ = true;
    timer_.stop();
    writable_.reset();
    if (socket_) {
        socket_->disconnect();
        socket_->abort();
    }
    if (target_) target_->cancelWriting();
}

std::unique_ptr<DataTransfer> DataTransfer::sendText(const DataAddress& to, std::string bytes,
                                                     std::string_view doneReply, const FtpSettings& settings,
                                                     Done done) {
    std::unique_ptr<DataTransfer> t(new DataTransfer(Mode::SendText, settings, doneReply, std::move(done)));
    t->text_ = std::move(bytes);
    t->connectTo(to);
    return t;
}

std::unique_ptr<DataTransfer> DataTransfer::sendFile(const DataAddress& to, const std::filesystem::path& file,
                                                     std::string_view doneReply, const FtpSettings& settings,
                                                     Done done) {
    std::unique_ptr<DataTransfer> t(new DataTransfer(Mode::SendFile, settings, doneReply, std::move(done)));
    t->sourcePath_ = file;
    t->connectTo(to);
    return t;
}

std::unique_ptr<DataTransfer> DataTransfer::receiveFile(const DataAddress& to, const std::filesystem::path& file,
                                                        std::string_view doneReply, const FtpSettings& settings,
                                                        Done done) {
    std::unique_ptr<DataTransfer> t(new DataTransfer(Mode::Receive, settings, doneReply, std::move(done)));
    t->target_ = std::make_unique<QSaveFile>(qtPath(file));
    t->target_->setDirectWriteFallback(false);
    t->connectTo(to);
    return t;
}

void DataTransfer::connectTo(const DataAddress& to) {
    QTcpSocket* s = socket_.get();
    QObject::connect(s, &QTcpSocket::connected, s, [this] { onConnected(); });
    QObject::connect(s, &QTcpSocket::bytesWritten, s, [this](qint64) { pump(); });
    QObject::connect(s, &QTcpSocket::readyRead, s, [this] { onReadable(); });
    QObject::connect(s, &QTcpSocket::disconnected, s, [this] { onClosed(); });
    QObject::connect(s, &QTcpSocket::errorOccurred, s, [this](QAbstractSocket::SocketError e) {
        if (!connected_) {
            finish(reply::kNoDataConnection);
        } else if (e == QAbstractSocket::RemoteHostClosedError) {
            onClosed();
        } else {
            finish(reply::kTransferAborted);
        }
    });
    QObject::connect(&timer_, &QTimer::timeout, s, [this] { onStall(); });
    timer_.start(settings_.dataConnectMs);
    s->connectToHost(toHost(to), to.port);
}

void DataTransfer::onConnected() {
    if (finished_) return;
    connected_ = true;
    if (mode_ == Mode::SendFile) {
        source_ = link::FileDescriptor(::open(sourcePath_.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat st {};
        if (!source_.valid() || ::fstat(source_.get(), &st) != 0) {
            finish(reply::kLocalError);
            return;
        }
        sourceSize_ = static_cast<std::uint64_t>(st.st_size);
        timer_.start(settings_.dataStallMs);
        writable_ = std::make_unique<QSocketNotifier>(socket_->socketDescriptor(), QSocketNotifier::Write);
        QObject::connect(writable_.get(), &QSocketNotifier::activated, socket_.get(), [this] { sendFileChunks(); });
        sendFileChunks();
        return;
    }
    if (mode_ == Mode::Receive && !target_->open(QIODevice::WriteOnly)) {
        finish(reply::kLocalError);
        return;
    }
    timer_.start(settings_.dataStallMs);
    if (mode_ == Mode::Receive) {
        onReadable();
        return;
    }
    pump();
}

void DataTransfer::pump() {
    if (finished_ || !connected_ || mode_ != Mode::SendText) return;
    timer_.start(settings_.dataStallMs);
    while (!allQueued_ && socket_->bytesToWrite() < kSendWindow) {
        if (mode_ == Mode::SendText) {
            const auto n = std::min<std::size_t>(text_.size() - textSent_, static_cast<std::size_t>(kChunk));
            if (n > 0 && socket_->write(text_.data() + textSent_, static_cast<qint64>(n)) != static_cast<qint64>(n)) {
                finish(reply::kTransferAborted);
                return;
            }
            textSent_ += n;
            allQueued_ = textSent_ == text_.size();
        }
    }
    if (allQueued_ && socket_->bytesToWrite() == 0) {
        // Everything left: closing the data connection tells the client the transfer is whole.
        socket_->disconnectFromHost();
        if (socket_->state() == QAbstractSocket::UnconnectedState) onClosed();
    }
}

void DataTransfer::sendFileChunks() {
    if (finished_) return;
    const int fd = static_cast<int>(socket_->socketDescriptor());
    while (sent_ < sourceSize_) {
        auto offset = static_cast<off_t>(sent_);
        const auto n = ::sendfile(fd, source_.get(), &offset, static_cast<std::size_t>(std::min<std::uint64_t>(
                                                                   sourceSize_ - sent_, kSendWindow)));
        if (n > 0) {
            sent_ += static_cast<std::uint64_t>(n);
            timer_.start(settings_.dataStallMs);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return; // the notifier calls again when the socket can take more
        finish(n == 0 ? reply::kLocalError : reply::kTransferAborted); // the file shrank, or the peer went
        return;
    }
    writable_.reset();
    allQueued_ = true;
    socket_->disconnectFromHost();
    if (socket_->state() == QAbstractSocket::UnconnectedState) onClosed();
}

void DataTransfer::onReadable() {
    if (finished_ || mode_ != Mode::Receive || !connected_) return;
    timer_.start(settings_.dataStallMs);
    const QByteArray bytes = socket_->readAll();
    if (bytes.isEmpty()) return;
    received_ += static_cast<std::uint64_t>(bytes.size());
    if (received_ > settings_.storeLimit) {
        finish(reply::kStorageExceeded);
        return;
    }
    if (target_->write(bytes) != bytes.size()) finish(reply::kLocalError);
}

void DataTransfer::onClosed() {
    if (finished_) return;
    if (!connected_) {
        finish(reply::kNoDataConnection);
        return;
    }
    if (mode_ == Mode::Receive) {
        onReadable();
        if (finished_) return;
        if (!target_->commit()) {
            finish(reply::kLocalError);
            return;
        }
        target_.reset();
        finish(doneReply_);
        return;
    }
    // Sending: the peer closing before everything went out cuts the transfer short.
    finish(allQueued_ && socket_->bytesToWrite() == 0 ? std::string_view(doneReply_) : reply::kTransferAborted);
}

void DataTransfer::onStall() {
    finish(connected_ ? reply::kTransferAborted : reply::kNoDataConnection);
}

void DataTransfer::finish(std::string_view reply) {
    if (finished_) return;
    const std::string text(reply);
    abandon();
    if (done_) {
        auto done = std::move(done_);
        done_ = nullptr;
        done(text);
    }
}

} // namespace vk::instrument::ftp
