// Options command 34 with the real file server: the settings file's log-in goes to the
// instrument, and a server that cannot listen says why.
#include "instrument/ftp/ftp_service.h"
#include "options_fixture.h"
#include "shell/options/ftp_server_glue.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <fstream>

namespace vk::testing {
namespace {

using shell::options::optionsState;
using Lines = std::vector<std::string>;

class OptionsFtpServerTest : public OptionsTest {
protected:
    OptionsFtpServerTest() {
        ::setenv("VKDORAN_HOME", home_.path().toStdString().c_str(), 1);
        shell::options::optionsHooks().registerFtpServer = shell::options::registerFtpServerFor;
        instrument::instrumentGlobals().ressource[instrument::kInterfaceEthernet] = "TCPIP0::127.0.0.1::23::SOCKET";
    }
    ~OptionsFtpServerTest() override {
        shell::options::unregisterFtpServer();
        ::unsetenv("VKDORAN_HOME");
    }
    void settings(const std::string& text) {
        std::ofstream(instrument::ftp::ftpSettingsPath()) << text;
    }
    QTemporaryDir home_;
};

TEST_F(OptionsFtpServerTest, TheSettingsFileChoosesThePortAndTheLogInToldToTheInstrument) {
    settings("login=scope42\nport=0\n");
    auto device = connectFake();
    prompter_.folder(home_.path().toStdString());
    shell::options::GestionOptions(0, 34, 0);
    EXPECT_EQ(optionsState().fTCPServer, 0);
    EXPECT_TRUE(instrument::ftp::fileServer().running());
    EXPECT_EQ(device->writes(), Lines{"SYST:COMM:SOCK:FTPS:ADDR \"192.168.0.5\",\"scope42\",\"scope42\"\r"});
    shell::options::unregisterFtpServer();
    EXPECT_FALSE(instrument::ftp::fileServer().running());
    EXPECT_EQ(optionsState().fTCPServer, -1);
}

TEST_F(OptionsFtpServerTest, AServerThatCannotListenSaysWhyInMessage33) {
    QTcpServer occupier;
    ASSERT_TRUE(occupier.listen(QHostAddress::AnyIPv4, 0));
    settings("port=" + std::to_string(occupier.serverPort()) + "\n");
    auto device = connectFake();
    prompter_.folder(home_.path().toStdString());
    shell::options::GestionOptions(0, 34, 0);
    EXPECT_NE(optionsState().fTCPServer, 0);
    ASSERT_EQ(prompter_.asked().size(), 2u); // the folder, then the message
    EXPECT_EQ(prompter_.asked()[1].title, "Error n° -133");
    EXPECT_NE(prompter_.asked()[1].text.find("The FTP server cannot be launched"), std::string::npos);
    EXPECT_GT(prompter_.asked()[1].text.size(), shell::errorText(33, 1).size());
    EXPECT_TRUE(device->writes().empty());
}

TEST_F(OptionsFtpServerTest, AMissingSettingsFileIsWrittenWithTheDefaults) {
    const auto s = instrument::ftp::loadFtpSettings();
    EXPECT_EQ(s.login, "guestuser");
    EXPECT_EQ(s.port, 21);
    std::ifstream in(instrument::ftp::ftpSettingsPath());
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "login=guestuser");
}

} // namespace
} // namespace vk::testing
