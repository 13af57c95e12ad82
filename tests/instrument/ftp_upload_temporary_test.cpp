// The temporary an upload is written to, seen from curl: never listed, retrieved or stored over
// while the upload runs, and removed when the server starts if a killed run left it behind.
#include "instrument/ftp/ftp_server_fixture.h"

#include <QStringList>
#include <set>
#include <sstream>
#include <vector>

namespace vk::instrument::ftp {
namespace {

using namespace ftptest;

std::set<std::string> entriesOf(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// The lines of a listing as curl wrote it (whichever line end).
std::vector<std::string> linesOf(std::string text) {
    std::erase(text, '\r');
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(FtpServerTest, AnUploadsTemporaryIsNeverServedAndGoesAtTheNextStartWhenLeftBehind) {
    writeFile(served_ / "old.bin", "old");
    const auto upload = randomBytes(200000, 5);
    restart(60000); // the upload waits while the other connection looks

    // curl stores from its standard input, which stays open until the end: the upload runs.
    QProcess uploader;
    uploader.start("curl", curlArgs() + QStringList{"-T", "-", url("new.bin")});
    uploader.write(QByteArray::fromStdString(upload.substr(0, 100000)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (entriesOf(served_).size() < 2 && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    auto during = entriesOf(served_);
    during.erase("old.bin");
    ASSERT_EQ(during.size(), 1u) << "no temporary while the upload runs";
    const std::string temporary = *during.begin();

    // A second connection sees the folder's files only (NLST, then LIST).
    EXPECT_EQ(linesOf(run("curl", curlArgs() + QStringList{"-l", url()})),
              std::vector<std::string>{"old.bin"});
    const auto list = linesOf(run("curl", curlArgs() + QStringList{url()}));
    EXPECT_EQ(list.size(), 1u);
    for (const auto& line : list)
        EXPECT_TRUE(line.ends_with(" old.bin")) << line;
    // Nothing is done with the temporary's name: the reply code that curl prints.
    const QStringList code{"-w", "%{response_code}", "-o", "/dev/null"};
    writeFile(work_ / "other.bin", "other");
    for (const QStringList& command :
         {QStringList{url(temporary)}, QStringList{"-X", QString::fromStdString("LIST " + temporary), url()},
          QStringList{"-T", QString::fromStdString((work_ / "other.bin").string()), url(temporary)}})
        EXPECT_EQ(run("curl", curlArgs() + code + command), "550") << command.join(' ').toStdString();

    uploader.write(QByteArray::fromStdString(upload.substr(100000)));
    uploader.closeWriteChannel();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (uploader.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(uploader.exitCode(), 0) << uploader.readAllStandardError().toStdString();
    EXPECT_TRUE(readFile(served_ / "new.bin") == upload); // not printed: 200 kB of random bytes
    EXPECT_EQ(entriesOf(served_), (std::set<std::string>{"new.bin", "old.bin"}));

    // The same temporary left behind by a run that was killed is removed at the next start.
    writeFile(served_ / temporary, "half an upload");
    restart(500);
    EXPECT_EQ(entriesOf(served_), (std::set<std::string>{"new.bin", "old.bin"}));
}

TEST_F(FtpServerTest, AtTheStartOnlyPlainFilesNamedExactlyLikeAnUploadsTemporaryAreRemoved) {
    const std::string hex = "0123456789abcdef0123456789abcdef";
    const std::string temporary = ".vkdoran-upload-" + hex + ".part";
    struct Case {
        std::string name;
        bool removed;
    };
    const std::vector<Case> files{
        {temporary, true},
        {".vkdoran-upload-" + std::string(32, 'f') + ".part", true},
        {".keep", false},
        {".new.bin.part", false},
        {".new.bin.56fd4d48.part", false},
        {".vkdoran-upload-0123456789ABCDEF0123456789abcdef.part", false}, // upper-case digits
        {".vkdoran-upload-" + hex.substr(1) + ".part", false},            // one digit short
        {".vkdoran-upload-" + hex + "0.part", false},                     // one digit more
        {".vkdoran-upload-" + hex + ".part.bak", false},
        {"vkdoran-upload-" + hex + ".part", false},
        {".vkdoran-upload-" + hex, false},
    };
    for (const auto& f : files)
        writeFile(served_ / f.name, "bytes");
    // A folder and a link of the same form are not temporaries either, nor is what the link names.
    const std::string folder = ".vkdoran-upload-" + std::string(32, '1') + ".part";
    const std::string link = ".vkdoran-upload-" + std::string(32, '2') + ".part";
    fs::create_directory(served_ / folder);
    writeFile(served_ / folder / "inside.bin", "inside");
    writeFile(work_ / "target.bin", "target");
    fs::create_symlink(work_ / "target.bin", served_ / link);

    restart(500);

    for (const auto& f : files)
        EXPECT_EQ(fs::exists(served_ / f.name), !f.removed) << f.name;
    EXPECT_EQ(readFile(served_ / folder / "inside.bin"), "inside");
    EXPECT_TRUE(fs::is_symlink(served_ / link));
    EXPECT_EQ(readFile(work_ / "target.bin"), "target");
}

} // namespace
} // namespace vk::instrument::ftp
