// The file server against real clients on the loopback network: Python's ftplib and curl in
// active mode. The server runs on this thread's event loop while the clients run.
#include "instrument/ftp/ftp_server_fixture.h"

#include <QJsonArray>
#include <QTimer>

namespace vk::instrument::ftp {
namespace {

using namespace ftptest;

TEST_F(FtpServerTest, AnInstrumentLogsInListsStoresAndRetrievesWhileTheProgramStaysResponsive) {
    const auto big = randomBytes(5 * 1024 * 1024, 1);
    const auto upload = randomBytes(5 * 1024 * 1024 + 17, 2);
    writeFile(served_ / "big.bin", big);
    writeFile(served_ / "small.trc", std::string(1234, 'a'));
    fs::create_symlink("/etc/hostname", served_ / "link.txt");
    writeFile(work_ / "upload.bin", upload);

    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    const auto r = python("session");
    timer.stop();

    EXPECT_EQ(r["banner"].toString(), "220 KORVAL VK-DORAN FTP Service.");
    EXPECT_TRUE(r["badUser"].toString().startsWith("530"));
    EXPECT_TRUE(r["nlstBeforeLogin"].toString().startsWith("530"));
    EXPECT_EQ(r["user"].toString(), "331 Guest login ok.");
    EXPECT_EQ(r["pass"].toString(), "230 Logged on.");
    EXPECT_EQ(r["type"].toString(), "200 Type set to I.");
    EXPECT_EQ(r["cwd"].toString(), "250 CWD successful.");
    EXPECT_EQ(r["noop"].toString(), "200 Command okay");
    // The symbolic link is not served: only plain files are listed.
    EXPECT_EQ(r["nlst"].toArray(), QJsonArray({"big.bin", "small.trc"}));
    EXPECT_EQ(r["listAll"].toString(), "226 Transfer complete.");
    EXPECT_EQ(r["listAllLines"].toArray().size(), 2);
    ASSERT_EQ(r["listOneLines"].toArray().size(), 1);
    EXPECT_TRUE(
        r["listOneLines"].toArray()[0].toString().startsWith("-rw-rw-rw-   1 ftp      ftp         1234  "));
    EXPECT_EQ(r["retr"].toString(), "226 Transfer complete");
    EXPECT_EQ(readFile(work_ / "retrieved.bin"), big);
    EXPECT_EQ(r["stor"].toString(), "226 Transfer complete.");
    EXPECT_EQ(readFile(served_ / "stored.bin"), upload);
    for (const char* refused : {"climb", "absolute", "symlink", "missing"})
        EXPECT_TRUE(r[refused].toString().startsWith("550"))
            << refused << ": " << r[refused].toString().toStdString();
    EXPECT_FALSE(fs::exists(served_.parent_path() / "x"));
    EXPECT_TRUE(r["portElsewhere"].toString().startsWith("501"));
    EXPECT_TRUE(r["portOutOfRange"].toString().startsWith("501"));
    EXPECT_TRUE(r["longCommand"].toString().startsWith("500"));
    EXPECT_EQ(r["afterLong"].toString(), "200 Command okay");
    EXPECT_EQ(r["quit"].toString(), "221 Goodbye");
    // The timer kept firing while megabytes went both ways.
    EXPECT_GT(ticks, 5);
}

TEST_F(FtpServerTest, AnotherAddressIsRefusedAtOnce) {
    const auto r = python("otherAddress");
    EXPECT_TRUE(r.contains("refused")) << QJsonDocument(r).toJson().toStdString();
}

TEST_F(FtpServerTest, AStalledStoreIsAbortedAndLeavesNoFile) {
    const auto r = python("stalledStore");
    EXPECT_TRUE(r["start"].toString().startsWith("150"));
    EXPECT_TRUE(r["end"].toString().startsWith("426")) << r["end"].toString().toStdString();
    EXPECT_EQ(r["quit"].toString(), "221 Goodbye");
    for (const auto& e : fs::directory_iterator(served_))
        ADD_FAILURE() << "left behind: " << e.path();
}

TEST_F(FtpServerTest, CurlInActiveModeRetrievesAndStores) {
    const auto bytes = randomBytes(300000, 3);
    writeFile(served_ / "trace.trc", bytes);
    writeFile(work_ / "up.cfg", bytes.substr(0, 1640));
    // -S: an error is printed, which fails the test.
    const QStringList common = curlArgs() + QStringList{"-S"};
    run("curl",
        common + QStringList{url("trace.trc"), "-o", QString::fromStdString((work_ / "got.trc").string())});
    EXPECT_EQ(readFile(work_ / "got.trc"), bytes);
    run("curl",
        common + QStringList{"-T", QString::fromStdString((work_ / "up.cfg").string()), url("up.cfg")});
    EXPECT_EQ(readFile(served_ / "up.cfg"), bytes.substr(0, 1640));
}

TEST(FtpServerStart, APortInUseSaysWhy) {
    FileServer first, second;
    ServerConfig config;
    config.settings.port = 0;
    config.allowedPeer = QHostAddress(QHostAddress::LocalHost);
    config.listenAddress = QHostAddress(QHostAddress::LocalHost);
    ASSERT_EQ(first.start(config), "");
    config.settings.port = first.port();
    EXPECT_NE(second.start(config), "");
    EXPECT_FALSE(second.running());
    config.allowedPeer = QHostAddress();
    EXPECT_EQ(second.start(config), "the instrument's network address is not known");
}

} // namespace
} // namespace vk::instrument::ftp
