#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <chrono>
#include <fstream>
#include <thread>

#include "GameClient.h"
#include "foundation/util/MD5.h"
#include "support/LoopbackHttp.h"

namespace corvel::standin {
namespace {

namespace asio = boost::asio;
using testing::GameClient;

// Binding to port 0 makes the system choose an unused port. The acceptor closes on return, which
// leaves the number free for the child to bind.
std::uint16_t FreePort() {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::address_v4::loopback(), 0});
    return acceptor.local_endpoint().port();
}

/// The stand-in program itself, started on a free port and stopped with it.
class Program {
public:
    // Returns once the child accepts connections or after about 5 seconds (200 tries, 25 ms
    // apart). Running out of tries raises no error, so a test must assert Listening() before it
    // sends anything.
    Program(const std::filesystem::path& data, std::uint16_t port, const std::filesystem::path& settings = {})
        : port(port) {
        // The link names the running test binary, so its sibling is found whatever the working
        // directory is.
        const auto binary = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "corvel-standin";
        const auto content = testing::SourceFolder() / "standin";
        pid = fork();
        if (pid == 0) {
            const auto portText = std::to_string(port);
            if (settings.empty())
                execl(binary.c_str(), binary.c_str(), "--port", portText.c_str(), "--data-dir", data.c_str(),
                      "--content-dir", content.c_str(), static_cast<char*>(nullptr));
            else
                execl(binary.c_str(), binary.c_str(), "--port", portText.c_str(), "--data-dir", data.c_str(),
                      "--content-dir", content.c_str(), "--settings", settings.c_str(),
                      static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit ends the child without running the exit
            // handlers or flushing the stream buffers it inherited from the test process.
            _exit(127);
        }
        for (int attempt = 0; attempt < 200 && !Listening(); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ~Program() {
        if (pid > 0) Kill(SIGTERM);
    }
    // Waits for the child to end, so its port is free for a successor. Call it only while pid is
    // positive: to ::kill, -1 means every process the caller may signal. Resetting pid keeps the
    // destructor from signalling again.
    void Kill(int signal) {
        ::kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
    }
    bool Listening() const {
        try {
            asio::io_context io;
            asio::ip::tcp::socket socket(io);
            socket.connect({asio::ip::address_v4::loopback(), port});
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    GameClient Client() const {
        return GameClient([port = port](const HttpRequest& request) {
            return corvel::testing::SendOverLoopback(port, request);
        });
    }

    std::uint16_t port;
    pid_t pid = -1;
};

TEST(StandInProgram, ServesTheGameOverHttpAndKeepsPlayersThroughAKill) {
    testing::TemporaryFolder data("program");
    const auto port = FreePort();
    const auto equipment = [] {
        auto piece = std::make_shared<VarnObject>();
        piece->PutUtfString("itm01", "Equipment");
        piece->PutUtfString("itm00", "oak_buckler");
        VarnObject parameters;
        parameters.PutVarnObject("equi", piece);
        return parameters;
    }();
    {
        Program program(data.path, port);
        ASSERT_TRUE(program.Listening());
        HttpRequest info;
        info.method = "GET";
        info.path = "/server-config";
        const auto config =
            boost::json::parse(corvel::testing::SendOverLoopback(port, info).body).as_object();
        EXPECT_EQ(config.at("port").as_int64(), port);

        auto client = program.Client();
        ASSERT_EQ(client.Login("device-over-http").status, 200);
        const auto start = client.Send("start");
        ASSERT_EQ(start.status, 200);
        EXPECT_EQ(start.payload->GetVarnObject("content")->GetVarnArray("js00")->Size(), 31);
        ASSERT_FALSE(client.Send("equip", equipment).IsError());

        auto intruder = program.Client();
        intruder.id = client.id;
        intruder.token = "forged";
        EXPECT_EQ(intruder.Send("profile").status, 401);
        // SIGKILL cannot be caught, so no shutdown code gets to save anything: the equipped
        // buckler must already have been stored when its request was answered.
        program.Kill(SIGKILL);
    }
    Program again(data.path, port);
    ASSERT_TRUE(again.Listening());
    auto client = again.Client();
    ASSERT_EQ(client.Login("device-over-http").status, 200);
    const auto character = client.Send("profile").Json("char");
    EXPECT_EQ(character.at("equipmentSlots").at("OffHand").as_string(), "oak_buckler");
}

// ./play starts the stand-in with a settings file of this form, whose password New Account asks for.
TEST(StandInProgram, MakesAccountsWithTheAdministratorsPasswordOfItsSettingsFileAndNoOther) {
    testing::TemporaryFolder data("program-settings");
    const auto settings = data.path / "standin-settings.json";
    // The temporary stream is destroyed at the end of the statement, so the file is complete
    // before the program starts and reads it.
    std::ofstream(settings) << "{\"adminPassword\": \"69247f2b1d99bba9\"}\n";
    const auto port = FreePort();
    Program program(data.path / "players", port, settings);
    ASSERT_TRUE(program.Listening());
    const auto create = [&](const std::string& name, const std::string& permit) {
        VarnObject body;
        body.PutUtfString("u", name);
        body.PutUtfString("p", MD5::MD5Sum(name + "cinder"));
        body.PutUtfString("a", MD5::MD5Sum(name + permit));
        return program.Client().Post("/game/create?userID=", body, "Basic, ");
    };
    EXPECT_TRUE(create("Rook", "").IsError());
    // The password without its last character, so a mere prefix must not pass.
    EXPECT_TRUE(create("Rook", "69f5d673c588a01").IsError());
    const auto made = create("Rook", "69247f2b1d99bba9");
    ASSERT_EQ(made.status, 200);
    EXPECT_FALSE(made.IsError());
    auto rook = program.Client();
    // Logs in with the same hash that the creation sent under "p".
    EXPECT_EQ(rook.Login("Rook", MD5::MD5Sum("Rookcinder")).status, 200);
}

}  // namespace
}  // namespace corvel::standin
