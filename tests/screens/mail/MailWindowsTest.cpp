#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/social/MailRecords.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/UrlOpener.h"
#include "screens/mail/MailWindows.h"
#include "ui/PackageSupport.h"

namespace corvel::testing {
namespace {

std::vector<std::string> Shown(const std::string& body) {
    std::vector<std::string> shown;
    for (const auto& section : MailMessage::ReadSections(body))
        shown.push_back((section.type == MailType::Image ? "picture " : "text ") + section.text);
    return shown;
}

TEST(MailBody, ShowsItsSectionsInOrderSkipsOtherKindsAndReadsAnythingElseAsOneText) {
    const struct {
        std::string body;
        std::vector<std::string> shown;
    } cases[] = {
        {R"([{"type":"Text","text":"Lamps"},{"type":"Image","text":"keep.png"},{"type":"Text","text":"Gates"}])",
         {"text Lamps", "picture keep.png", "text Gates"}},
        {R"([{"type":"Video","text":"reel"},{"type":"Text","text":"Still here"}])", {"text Still here"}},
        {"Plain words, not JSON", {"text Plain words, not JSON"}},
        {R"({"type":"Text","text":"an object"})", {R"(text {"type":"Text","text":"an object"})"}},
        {"", {}},
        {"  ", {}},
        {"null", {}},
        {"[]", {}},
    };
    for (const auto& [body, shown] : cases) EXPECT_EQ(Shown(body), shown) << body;
}

TEST(MailPicture, FetchesOnlyPlainNamesInsideThePictureFolder) {
    const struct {
        std::string_view name;
        bool fetched;
    } cases[] = {{"evening_keep.png", true},
                 {"festival/lanterns.png", true},
                 {"", false},
                 {"../secret.png", false},
                 {"a/../b.png", false},
                 {"./a.png", false},
                 {"a//b.png", false},
                 {"/a.png", false},
                 {"a.png?size=9", false},
                 {"a.png#top", false},
                 {"%2e%2e/a.png", false},
                 {"a\\b.png", false},
                 {"http://elsewhere/a.png", false},
                 {"a\nb.png", false}};
    for (const auto& [name, fetched] : cases) EXPECT_EQ(MailImage::IsPictureName(name), fetched) << name;
}

/// A text section alone on a canvas, with a browser that never opens: each address the section hands it
/// comes back through its failure.
class MailLinks : public PackageTest {
protected:
    MailLinks() {
        std::filesystem::remove_all(folder);
        auto& urls = *engine::PlatformServices::Install(app, folder).urls;
        urls.SetLauncher("false");
        urls.OnCannotOpen.Add(listening, [this](std::string url) { opened.push_back(url); });
        Load(R"(<Scene><Node name="Canvas" anchor="stretch"><Canvas/>
          <Node name="Section" size="800 60"><Text style="body" horizontal="Center" vertical="Middle"/>
            <MailText text="#Section"/></Node></Node></Scene>)");
        Frames();
        section = app.FindObjectOfType<MailText>();
    }
    ~MailLinks() override { std::filesystem::remove_all(folder); }

    /// Shows the text and clicks the middle of the section, where the text stands.
    std::vector<std::string> OpenedByClicking(const std::string& text) {
        opened.clear();
        section->Setup(text);
        Frames(2);
        Click(section->Owner());
        Frames(30);  // The launcher ends.
        return opened;
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvel-mail-links-" + std::to_string(::getpid()));
    MailText* section = nullptr;
    std::vector<std::string> opened;
    engine::Lifetime listening;
};

TEST_F(MailLinks, AUrlLinkOpensItsShownAddressOnlyWhenItIsHttpOrHttps) {
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(OpenedByClicking(R"(<link="url">https://lanterns.example/notice</link>)"),
              std::vector<std::string>{"https://lanterns.example/notice"});
    EXPECT_EQ(OpenedByClicking(R"(<link="URL">http://lanterns.example/</link>)"),
              std::vector<std::string>{"http://lanterns.example/"})
        << "the link's id in any case";
    EXPECT_TRUE(OpenedByClicking(R"(<link="page">https://lanterns.example/page</link>)").empty());
    EXPECT_TRUE(OpenedByClicking("https://lanterns.example/ written, not linked").empty());
    EXPECT_TRUE(OpenedByClicking(R"(<link="url">file:///etc/passwd</link>)").empty());
    EXPECT_TRUE(OpenedByClicking(R"(<link="url">javascript:alert(1)</link>)").empty());
    EXPECT_EQ(std::ranges::count(problems, "Refused to open an address that is not http or https"), 2);
}

}  // namespace
}  // namespace corvel::testing
