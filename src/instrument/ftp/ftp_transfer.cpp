#include "instrument/ftp/ftp_transfer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <netinet/in.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vk::instrument::ftp {

namespace {

// Bytes handed to the kernel in one sendfile() call, and read from the socket in one read.
constexpr std::size_t kSendPiece = 4u << 20;
constexpr std::size_t kReceivePiece = 256u * 1024;
// Reads or writes in one turn of the event loop before it gets to run other work.
constexpr int kPiecesPerTurn = 16;

// SIGPIPE held back on this thread while a call may write to a socket whose peer has gone
// (sendfile() has no MSG_NOSIGNAL); one raised meanwhile is taken off again.
class HeldSigpipe {
public:
    HeldSigpipe() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    }
    ~HeldSigpipe() {
        sigset_t pending;
        sigpending(&pending);
        if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec zero{};
            while (sigtimedwait(&pipe_, nullptr, &zero) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    HeldSigpipe(const HeldSigpipe&) = delete;
    HeldSigpipe& operator=(const HeldSigpipe&) = delete;

private:
    sigset_t pipe_{};
    sigset_t previous_{};
    bool wasPending_ = false;
};

} // namespace

DataTransfer::DataTransfer(Mode mode, const FtpSettings& settings, std::string_view doneReply, Done done)
    : mode_(mode), settings_(settings), doneReply_(doneReply), done_(std::move(done)) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_,
                     [this] { finish(connected_ ? reply::kTransferAborted : reply::kNoDataConnection); });
}

DataTransfer::~DataTransfer() {
    abandon();
}

void DataTransfer::abandon() {
    finished_ = true;
    timer_.stop();
    // The notifiers may be the ones signalling right now: switched off here, deleted with this.
    if (readable_) readable_->setEnabled(false);
    if (writable_) writable_->setEnabled(false);
    socket_.reset();
    target_.reset(); // an unfinished store leaves nothing behind
}

std::unique_ptr<DataTransfer> DataTransfer::sendText(const DataAddress& to, std::string bytes,
                                                     std::string_view doneReply, const FtpSettings& settings,
                                                     Done done) {
    std::unique_ptr<DataTransfer> t(new DataTransfer(Mode::SendText, settings, doneReply, std::move(done)));
    t->text_ = std::move(bytes);
    t->connectTo(to);
    return t;
}

std::unique_ptr<DataTransfer> DataTransfer::sendFile(const DataAddress& to, link::FileDescriptor file,
                                                     std::string_view doneReply, const FtpSettings& settings,
                                                     Done done) {
    std::unique_ptr<DataTransfer> t(new DataTransfer(Mode::SendFile, settings, doneReply, std::move(done)));
    struct stat st {};
    if (::fstat(file.get(), &st) == 0) t->sourceSize_ = static_cast<std::uint64_t>(st.st_size);
    t->source_ = std::move(file);
    t->connectTo(to);
    return t;
}

std::unique_ptr<DataTransfer> DataTransfer::receiveFile(const DataAddress& to, StoreTarget target,
                                                        std::string_view doneReply,
                                                        const FtpSettings& settings, Done done) {
    std::unique_ptr<DataTransfer> t(new DataTransfer(Mode::Receive, settings, doneReply, std::move(done)));
    t->target_.emplace(std::move(target));
    t->connectTo(to);
    return t;
}

void DataTransfer::connectTo(const DataAddress& to) {
    timer_.start(settings_.dataConnectMs);
    socket_ = link::FileDescriptor(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(to.port);
    a.sin_addr.s_addr =
        htonl((static_cast<std::uint32_t>(to.ip[0]) << 24) | (static_cast<std::uint32_t>(to.ip[1]) << 16) |
              (static_cast<std::uint32_t>(to.ip[2]) << 8) | to.ip[3]);
    if (!socket_.valid() || (::connect(socket_.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 &&
                             errno != EINPROGRESS)) {
        // Reported from the event loop, as every other end of a transfer.
        QTimer::singleShot(0, &timer_, [this] { finish(reply::kNoDataConnection); });
        return;
    }
    writable_ = std::make_unique<QSocketNotifier>(socket_.get(), QSocketNotifier::Write);
    QObject::connect(writable_.get(), &QSocketNotifier::activated, writable_.get(), [this] { onWritable(); });
}

void DataTransfer::onWritable() {
    if (finished_) return;
    if (!connected_) {
        int error = 0;
        socklen_t len = sizeof error;
        if (::getsockopt(socket_.get(), SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
            finish(reply::kNoDataConnection);
            return;
        }
        connected_ = true;
        timer_.start(settings_.dataStallMs);
        if (mode_ == Mode::Receive) {
            writable_->setEnabled(false);
            readable_ = std::make_unique<QSocketNotifier>(socket_.get(), QSocketNotifier::Read);
            QObject::connect(readable_.get(), &QSocketNotifier::activated, readable_.get(),
                             [this] { onReadable(); });
            return;
        }
    }
    if (mode_ == Mode::SendText) {
        sendText();
    } else {
        sendFile();
    }
}

void DataTransfer::sendText() {
    for (int i = 0; i < kPiecesPerTurn && textSent_ < text_.size(); ++i) {
        const ssize_t n =
            ::send(socket_.get(), text_.data() + textSent_, text_.size() - textSent_, MSG_NOSIGNAL);
        if (n > 0) {
            textSent_ += static_cast<std::size_t>(n);
            timer_.start(settings_.dataStallMs);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return; // called again when the socket takes more
        finish(reply::kTransferAborted);
        return;
    }
    if (textSent_ == text_.size()) sent();
}

void DataTransfer::sendFile() {
    const HeldSigpipe held;
    for (int i = 0; i < kPiecesPerTurn && sent_ < sourceSize_; ++i) {
        auto offset = static_cast<off_t>(sent_);
        const ssize_t n =
            ::sendfile(socket_.get(), source_.get(), &offset,
                       static_cast<std::size_t>(std::min<std::uint64_t>(sourceSize_ - sent_, kSendPiece)));
        if (n > 0) {
            sent_ += static_cast<std::uint64_t>(n);
            timer_.start(settings_.dataStallMs);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return; // called again when the socket takes more
        finish(n == 0 ? reply::kLocalError : reply::kTransferAborted); // the file shrank, or the peer went
        return;
    }
    if (sent_ == sourceSize_) sent();
}

void DataTransfer::sent() {
    // Everything is with the kernel: closing the data connection (in order) tells the client the
    // transfer is whole.
    writable_->setEnabled(false);
    ::shutdown(socket_.get(), SHUT_WR);
    socket_.reset();
    finish(doneReply_);
}

void DataTransfer::onReadable() {
    if (finished_) return;
    std::vector<char> buffer(kReceivePiece);
    for (int i = 0; i < kPiecesPerTurn; ++i) {
        const ssize_t n = ::read(socket_.get(), buffer.data(), buffer.size());
        if (n > 0) {
            timer_.start(settings_.dataStallMs);
            received_ += static_cast<std::uint64_t>(n);
            if (received_ > settings_.storeLimit) {
                finish(reply::kStorageExceeded);
                return;
            }
            if (!target_->write(buffer.data(), static_cast<std::size_t>(n))) {
                finish(reply::kLocalError);
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        if (n < 0) {
            // A reset or any other read error: the transfer failed, the target stays as it was.
            finish(reply::kTransferAborted);
            return;
        }
        // An orderly close after the data: the whole file arrived.
        readable_->setEnabled(false);
        socket_.reset();
        finish(target_->commit() ? std::string_view(doneReply_) : reply::kLocalError);
        return;
    }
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
