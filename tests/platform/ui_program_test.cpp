// The built programs, end to end: vkdoran and the loader started without their resource files.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int exitCode = -1;
    bool finished = false;
    QByteArray log;
};

// Copies the program alone into an empty folder and runs it headless, pop-ups answered and logged.
ProgramRun runAlone(const char* program) {
    ProgramRun r;
    fs::path built = fs::path(VKDORAN_BINARY_DIR) / program;
    QTemporaryDir dir;
    if (!fs::exists(built) || !dir.isValid()) return r;
    fs::path copy = fs::path(dir.path().toStdString()) / program;
    fs::copy_file(built, copy);
    QString log = dir.filePath("prompts.jsonl");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VKDORAN_PROMPT_LOG", log);
    env.insert("VKDORAN_HOME", dir.filePath("home"));
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString(copy.string()), {});
    r.finished = p.waitForFinished(20000);
    if (!r.finished) p.kill(), p.waitForFinished();
    r.exitCode = p.exitCode();
    QFile f(log);
    if (f.open(QIODevice::ReadOnly)) r.log = f.readAll();
    return r;
}

TEST(UiProgram, VkdoranWithoutItsResourceFileShowsTheFatalMessageAndEnds) {
    if (!fs::exists(fs::path(VKDORAN_BINARY_DIR) / "vkdoran")) GTEST_SKIP() << "vkdoran not built";
    ProgramRun r = runAlone("vkdoran");
    ASSERT_TRUE(r.finished) << "the program must end without an event loop";
    EXPECT_NE(r.exitCode, 0);
    QList<QByteArray> lines = r.log.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1) << r.log.toStdString();
    QJsonObject o = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(o["kind"].toString(), "message");
    EXPECT_EQ(o["title"].toString(), "ERROR");
    EXPECT_EQ(o["text"].toString(), "FATAL RUNTIME ERROR\n\nFile VKDORAN.UIR not found !\n");
}

TEST(UiProgram, LoaderWithoutItsResourceFileEndsWithTheLoadStatus) {
    if (!fs::exists(fs::path(VKDORAN_BINARY_DIR) / "loader")) GTEST_SKIP() << "loader not built";
    ProgramRun r = runAlone("loader");
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 255) << "status -1 (file not found) as the exit status";
    EXPECT_TRUE(r.log.isEmpty()) << "no pop-up";
}

} // namespace
