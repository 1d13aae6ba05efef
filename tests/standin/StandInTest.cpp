#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <thread>

#include "GameClient.h"
#include "HttpServer.h"
#include "PlayerStore.h"
#include "StandIn.h"

namespace corvel::standin {
namespace {

namespace http = boost::beast::http;

struct Answer {
    int status;
    std::string body;
};

// Opens a new connection for each request and blocks until the whole answer is read. The target
// goes out exactly as written, so a "%2e" in a test reaches the server still escaped. A failed
// connection or read throws, as these overloads take no error code.
Answer Get(std::uint16_t port, const std::string& target) {
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    socket.connect({boost::asio::ip::address_v4::loopback(), port});
    http::request<http::string_body> request(http::verb::get, target, 11);
    request.set(http::field::host, "127.0.0.1");
    http::write(socket, request);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    return {static_cast<int>(response.result_int()), response.body()};
}

class StandInFolder : public ::testing::Test {
protected:
    // The process id keeps test programs that run side by side out of each other's folder. Tests
    // within one process share the path, which works because the destructor empties it before the
    // next fixture is made.
    StandInFolder()
        : folder(std::filesystem::temp_directory_path() / ("corvel-standin-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder / "content" / "archives" / "Linux");
        std::ofstream(folder / "content" / "archives" / "Linux" / "battleicons") << "zip bytes";
    }
    ~StandInFolder() override { std::filesystem::remove_all(folder); }

    StandInOptions Options(std::uint16_t port) const {
        StandInOptions options;
        options.port = port;
        options.dataFolder = folder / "data";
        options.contentFolder = folder / "content";
        options.worldFolder = testing::SampleWorld();
        options.clientVersion = "0.3.5";
        return options;
    }

    std::filesystem::path folder;
};

TEST_F(StandInFolder, ServesItsOwnAddressesVersionsAndArchivesOverHttp) {
    std::unique_ptr<StandIn> standIn;
    // The handler holds the pointer by reference because the StandIn cannot exist yet: it needs
    // the port, which is known only once the server is constructed. The pointer must be filled
    // before the thread starts to serve.
    HttpServer server(0, [&](const HttpRequest& request) { return standIn->Handle(request); });
    standIn = std::make_unique<StandIn>(Options(server.Port()));
    std::thread thread([&server] { server.Run(); });
    auto config = Get(server.Port(), "/server-config");
    EXPECT_EQ(config.status, 200);
    auto parsed = boost::json::parse(config.body).as_object();
    EXPECT_EQ(parsed.at("hostname").as_string(), "http://127.0.0.1");

    auto versions = boost::json::parse(Get(server.Port(), "/content/version.json").body);
    EXPECT_EQ(versions.at(0).at("version").at(0).at("id").as_string(), "0.3.5");

    auto info = boost::json::parse(Get(server.Port(), "/app-info.json").body).as_object();
    EXPECT_TRUE(info.at("contentURL").as_string().ends_with("/content/"));
    EXPECT_EQ(info.at("serverURL").as_string().find('?'), std::string::npos);

    EXPECT_EQ(Get(server.Port(), "/content/AssetBundles/Linux/battleicons").body, "zip bytes");
    // "%2e%2e" is ".." and "%2f" is a slash once decoded. Such names are refused with 400, while a
    // well-formed name without a file gives 404.
    EXPECT_EQ(Get(server.Port(), "/content/AssetBundles/Linux/%2e%2e").status, 400);
    EXPECT_EQ(Get(server.Port(), "/content/AssetBundles/Linux/..%2fsecret").status, 400);
    EXPECT_EQ(Get(server.Port(), "/content/AssetBundles/Linux/missing").status, 404);
    EXPECT_EQ(Get(server.Port(), "/nothing").status, 404);

    server.Stop();
    thread.join();
}

TEST_F(StandInFolder, ServesMailPicturesByPlainNameOnlyOverHttp) {
    const auto scroll = folder / "content" / "archives" / "images" / "scroll";
    std::filesystem::create_directories(scroll / "nested");
    std::ofstream(scroll / "lantern_fair.png") << "png bytes";
    std::ofstream(scroll / "nested" / "inner.png") << "inner";
    std::unique_ptr<StandIn> standIn;
    HttpServer server(0, [&](const HttpRequest& request) { return standIn->Handle(request); });
    standIn = std::make_unique<StandIn>(Options(server.Port()));
    std::thread thread([&server] { server.Run(); });

    EXPECT_EQ(Get(server.Port(), "/content/images/scroll/lantern_fair.png").body, "png bytes");
    EXPECT_EQ(Get(server.Port(), "/content/images/scroll/missing.png").status, 404);
    EXPECT_EQ(Get(server.Port(), "/content/images/scroll/nested").status, 404) << "a folder is no picture";
    // "nested/inner.png" does exist on the disk, so its 400 shows that the name itself is refused
    // and not that a file is lacking. The escapes stand for "/", "?", "#", "%", a backslash and a
    // space.
    for (const char* name :
         {"..", "%2e%2e", "..%2fLinux%2fbattleicons", "nested/inner.png", "nested%2finner.png", "a%3fb.png",
          "a%23b.png", "a%25b.png", "a%5cb.png", ".hidden", "a..png", "a%20b.png", ""})
        EXPECT_EQ(Get(server.Port(), std::string("/content/images/scroll/") + name).status, 400) << name;

    server.Stop();
    thread.join();
}

TEST_F(StandInFolder, PlayersSurviveReopeningTheSaveFile) {
    {
        PlayerStore store(folder / "data");
        store.Save({"p1", "Wren", "", "token-1", R"({"level":3})"});
        // The same id is saved again, so this row must replace the first: token-2 and level 4 are
        // what the reopened store has to return.
        store.Save({"p1", "Wren", "", "token-2", R"({"level":4})"});
    }
    PlayerStore store(folder / "data");
    auto found = store.FindByName("Wren");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->token, "token-2");
    EXPECT_EQ(found->state, R"({"level":4})");
    EXPECT_FALSE(store.FindByName("Wren' OR '1'='1"));
    EXPECT_TRUE(store.FindById("p1"));
}

TEST(Targets, ParseDecodesPathAndQueryAndRefusesBrokenEscapes) {
    HttpRequest request;
    ASSERT_TRUE(ParseTarget("/game/client?userID=a%20b&v=1+2&flag", request));
    EXPECT_EQ(request.path, "/game/client");
    EXPECT_EQ(request.Query("userID"), "a b");
    EXPECT_EQ(request.Query("v"), "1 2");
    EXPECT_EQ(request.Query("flag"), "");
    // The first escape lacks its second digit, the next has no hexadecimal digits, and the last
    // target lacks the leading slash.
    EXPECT_FALSE(ParseTarget("/bad%2", request));
    EXPECT_FALSE(ParseTarget("/bad%zz", request));
    EXPECT_FALSE(ParseTarget("relative", request));
}

}  // namespace
}  // namespace corvel::standin
