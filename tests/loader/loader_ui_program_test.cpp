// The built loader program, headless: it comes up with a good container and ends with the error
// pop-up and status 1 without one.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <gtest/gtest.h>

#include "loader_fixtures.h"

namespace {

namespace fs = std::filesystem;
namespace lt = vk::loader::test;

struct ProgramRun {
    bool stillRunning = false;
    int exitCode = -1;
    QList<QByteArray> prompts;
};

// Runs a copy of the loader with loader.uir beside it; withContainer adds vers.dv.
ProgramRun runLoader(const lt::TempDir& dir, bool withContainer) {
    ProgramRun r;
    const fs::path built = fs::path(VKDORAN_BINARY_DIR) / "loader";
    fs::copy_file(built, dir / "loader");
    fs::copy_file(fs::path(VKDORAN_SOURCE_DIR) / "resources" / "loader.uir", dir / "loader.uir");
    if (withContainer) lt::writeFile(dir / "vers.dv", lt::containerBytes(lt::smallContainer()));
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VKDORAN_PROMPT_LOG", QString::fromStdString((dir / "prompts.jsonl").string()));
    env.insert("VKDORAN_HOME", QString::fromStdString((dir / "home").string()));
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString((dir / "loader").string()), {"7"});
    if (!p.waitForStarted(5000)) return r;
    r.stillRunning = !p.waitForFinished(withContainer ? 1000 : 20000);
    if (r.stillRunning) {
        p.terminate();
        if (!p.waitForFinished(3000)) p.kill(), p.waitForFinished();
    }
    r.exitCode = p.exitCode();
    QFile log(QString::fromStdString((dir / "prompts.jsonl").string()));
    if (log.open(QIODevice::ReadOnly)) r.prompts = log.readAll().trimmed().split('\n');
    r.prompts.removeAll(QByteArray());
    return r;
}

TEST(LoaderProgram, ComesUpWithItsContainer) {
    if (!fs::exists(fs::path(VKDORAN_BINARY_DIR) / "loader")) GTEST_SKIP() << "loader not built";
    lt::TempDir dir;
    const ProgramRun r = runLoader(dir, true);
    EXPECT_TRUE(r.stillRunning) << "the window waits for the user; exit code " << r.exitCode;
    EXPECT_TRUE(r.prompts.isEmpty());
}

TEST(LoaderProgram, WithoutItsContainerShowsTheErrorAndEndsWithStatus1) {
    if (!fs::exists(fs::path(VKDORAN_BINARY_DIR) / "loader")) GTEST_SKIP() << "loader not built";
    lt::TempDir dir;
    const ProgramRun r = runLoader(dir, false);
    ASSERT_FALSE(r.stillRunning);
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_EQ(r.prompts.size(), 1);
    const QJsonObject o = QJsonDocument::fromJson(r.prompts[0]).object();
    EXPECT_EQ(o["kind"].toString(), "message");
    EXPECT_EQ(o["title"].toString(), "Erreur");
    EXPECT_EQ(o["text"].toString(), "Fichier VERS.DV introuvable.");
    EXPECT_FALSE(fs::exists(dir / "home" / "loader.ini")) << "nothing saved when the window never came up";
}

} // namespace
