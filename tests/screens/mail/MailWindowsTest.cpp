/*
 * Checks how mail content reaches the player: reading a body into sections, choosing which picture
 * names are fetched, opening links, showing downloaded pictures, and printing a title that another
 * player wrote. The two plain tests call static functions with tables of cases, while the fixtures
 * load a small scene and look at what the components show. SameAnswer stands in for the network in
 * the picture and title fixtures, and its body decides whether a request ends at once or stays
 * pending. It has to be installed before the scene loads, so that the components meet it from the
 * start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/server/WebTransport.h"
#include "data/social/MailRecords.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/mail/MailWindows.h"
#include "screens/world/start/LocalLoginScene.h"
#include "social/guild/mail/MailCache.h"
#include "ui/PackageSupport.h"
#include "ui/UIManager.h"

namespace corvel::testing {
namespace {

// The prefix puts the kind and the content into one string, so a single comparison covers type,
// text and order. Any section that is not an image is labelled as text.
std::vector<std::string> Shown(const std::string& body) {
    std::vector<std::string> shown;
    for (const auto& section : MailMessage::ReadSections(body))
        shown.push_back((section.type == MailType::Image ? "picture " : "text ") + section.text);
    return shown;
}

// Only a JSON array counts as a list of sections. A lone object falls back to its raw source as
// one text, braces included, whereas blank text, null and an empty array give no section at all.
// An unknown kind such as Video drops only itself, and the text after it still shows.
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

// The name is judged as written, without resolving it first: "a/../b.png" is refused although it
// would end up inside the folder, and "%2e%2e/a.png" is refused without being decoded. A subfolder
// is fine, but empty or dot segments, a leading slash, a query, a fragment, a backslash, a scheme
// or a line break is not.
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
        // The folder is named after the process id, and ids are reused, so an earlier run may have
        // left one behind.
        std::filesystem::remove_all(folder);
        urls = engine::PlatformServices::Install(app, folder).urls;
        // The standard command "false" ends at once with a failure, so no browser starts and
        // OnCannotOpen hands back the address that was tried.
        urls->SetLauncher("false");
        urls->OnCannotOpen.Add(listening, [this](std::string url) { opened.push_back(url); });
        Load(R"(<Scene><Node name="Canvas" anchor="stretch"><Canvas/>
          <Node name="Section" size="800 60"><Text style="body" horizontal="Center" vertical="Middle"/>
            <MailText/></Node></Node></Scene>)");
        Frame();
        section = app.FindObjectOfType<MailText>();
    }
    ~MailLinks() override { std::filesystem::remove_all(folder); }

    /// Shows the text and clicks the middle of the section, where the text stands.
    std::vector<std::string> OpenedByClicking(const std::string& text) {
        // Each call reports only its own click, because the fixture is reused for several texts
        // within one test.
        opened.clear();
        section->Setup(text);
        // The click needs the finished layout, since the link is hit by its position on the
        // canvas.
        WaitUntilStill("the text laid out");
        Click(section->Owner());
        WaitUntilStill("what the click brings");
        // The launcher is a process of its own, which a busy machine may take a while to start and end.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Frames must go on while waiting, so that the application can notice the end of the
        // launcher. The loop leaves as soon as that happens, and the deadline only bounds a
        // launcher that hangs.
        while (urls->Launching() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
        }
        EXPECT_FALSE(urls->Launching()) << "the launcher never ended";
        return opened;
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvel-mail-links-" + std::to_string(::getpid()));
    MailText* section = nullptr;
    std::shared_ptr<engine::UrlOpener> urls;
    std::vector<std::string> opened;
    // Declared last and so destroyed first, before the vector that the listener writes to.
    engine::Lifetime listening;
};

TEST_F(MailLinks, AUrlLinkOpensItsShownAddressOnlyWhenItIsHttpOrHttps) {
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(OpenedByClicking(R"(<link="url">https://lanterns.example/notice</link>)"),
              std::vector<std::string>{"https://lanterns.example/notice"});
    EXPECT_EQ(OpenedByClicking(R"(<link="URL">http://lanterns.example/</link>)"),
              std::vector<std::string>{"http://lanterns.example/"})
        << "the link's id in any case";
    // A link with another id and an address in plain text both open nothing, and neither adds to
    // the problems counted at the end.
    EXPECT_TRUE(OpenedByClicking(R"(<link="page">https://lanterns.example/page</link>)").empty());
    EXPECT_TRUE(OpenedByClicking("https://lanterns.example/ written, not linked").empty());
    EXPECT_TRUE(OpenedByClicking(R"(<link="url">file:///etc/passwd</link>)").empty());
    EXPECT_TRUE(OpenedByClicking(R"(<link="url">javascript:alert(1)</link>)").empty());
    // The two refusals are the file: and javascript: links. An exact count also shows that the
    // earlier clicks were not reported as refused.
    EXPECT_EQ(std::ranges::count(problems, "Refused to open an address that is not http or https"), 2);
}

/// A network that answers every request at once with the same body, or, with none, never answers.
class SameAnswer final : public WebTransport {
    // Each request keeps its own copy of the body, so changing the transport's body later affects
    // only requests made after that.
    class Answer final : public WebRequest {
    public:
        explicit Answer(std::optional<std::string> body) : body(std::move(body)) {}
        bool IsDone() const override { return body.has_value(); }
        // The view points into this request's own string and is valid only as long as the request
        // lives.
        std::string_view Text() const override { return body ? std::string_view(*body) : std::string_view(); }
        std::string Error() const override { return {}; }
        void Dispose() override {}

    private:
        std::optional<std::string> body;
    };

public:
    std::shared_ptr<WebRequest> Get(std::string, std::chrono::milliseconds) override {
        return std::make_shared<Answer>(body);
    }
    std::shared_ptr<WebRequest> Post(std::string, std::vector<std::uint8_t>, Headers) override {
        ++posts;
        return std::make_shared<Answer>(body);
    }
    // No value means that requests stay pending, while an empty string means a finished download
    // of zero bytes. The picture test relies on that difference with Shown("").
    std::optional<std::string> body;
    int posts = 0;
};

/// A picture section on a canvas whose every download answers at once with the same bytes.
class MailPictures : public PackageTest {
protected:
    MailPictures() {
        WebTransport::Install(app, transport);
        Load(R"(<Scene><Node name="Canvas" anchor="stretch"><Canvas/>
          <Node name="Section" size="400 200"><MailImage/>
            <Node name="Picture" anchor="stretch"><RawImage raycastTarget="false"/></Node></Node></Node></Scene>)");
        Frame();
    }
    ~MailPictures() override { std::filesystem::remove(file); }

    /// The bytes of a PNG of one colour.
    std::string Png(int width, int height) {
        // A single colour compresses very well, so even a picture of 2048 by 2048 stays below the
        // byte limit and the pixel limit can be tested alone.
        engine::Texture::Solid(width, height, engine::Color{0.8f, 0.6f, 0.3f, 1})->SavePng(file);
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    /// The picture that the section shows once the download of those bytes has ended; none if it stays
    /// hidden.
    std::shared_ptr<engine::Texture> Shown(std::string bytes) {
        auto* section = app.FindObjectOfType<MailImage>();
        auto* picture = section->Owner().Find("Picture")->GetComponent<engine::RawImage>();
        // Both are reset first, or a picture left from the previous call could pass for the result
        // of this one.
        picture->SetTexture(nullptr);
        picture->SetColor(MailImage::HIDDEN);
        // Set before Setup, because the request takes its copy of the body when it is made.
        transport->body = std::move(bytes);
        section->Setup("evening_keep.png");
        WaitUntilStill("the picture");
        return picture->GetColor() == MailImage::VISIBLE ? picture->GetTexture() : nullptr;
    }

    std::shared_ptr<SameAnswer> transport = std::make_shared<SameAnswer>();
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("corvel-mail-picture-" + std::to_string(::getpid()) + ".png");
};

TEST_F(MailPictures, ShowAPictureWithinItsBytesAndPixelsAndNothingLargerOrUnreadable) {
    const auto banner = Shown(Png(40, 20));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->Width(), 40);

    std::string padded = Png(40, 20);
    // Zeros after the end of the PNG leave the picture readable, so only the file size separates
    // this case from the next one.
    padded.resize(MailImage::MAX_PICTURE_BYTES, '\0');
    EXPECT_NE(Shown(padded), nullptr) << "exactly the largest file taken";
    padded.push_back('\0');
    EXPECT_EQ(Shown(padded), nullptr) << "one byte more";

    // 2048 by 2048 is 4,194,304 pixels; one more column adds 2,048 and goes over the limit.
    EXPECT_NE(Shown(Png(2048, 2048)), nullptr) << "exactly the most pixels taken";
    EXPECT_EQ(Shown(Png(2049, 2048)), nullptr) << "a column more";
    EXPECT_EQ(Shown("not a picture"), nullptr);
    EXPECT_EQ(Shown(""), nullptr);
}

/// The mail windows over a scene whose network never answers, with one guild invitation in the mailbox.
class MailTitles : public PackageTest {
protected:
    MailTitles() {
        WebTransport::Install(app, transport);
        Load(R"(<Scene><Node name="UI" use="Prefab/UI/Root"/></Scene>)");
        UIManager::Initialize();
        LocalLoginScene::Show("", "");
        WaitForScene();
        auto invitation = std::make_shared<MailDataGuild>();
        invitation->_id = "invite_oak";
        invitation->title = TITLE;
        invitation->message = R"([{"type":"Text","text":"Join us."}])";
        invitation->guildID = "oak";
        // The cache has to exist before the event is raised, or nobody would be there to store the
        // invitation.
        MailCache::Current();  // Made with the root object, which is made on first use.
        MailEvents::Current().OnGetMailStatic.Raise(MailList{invitation});
    }

    /// What the label shows, mark-up read or not.
    static std::string Shown(engine::Node& node) {
        // Tags that were read as mark-up are gone from the plain text, so a title that keeps its
        // <b> was shown literally.
        return node.GetComponentInChildren<engine::Text>()->Parsed().PlainText();
    }

    /// Another player chose the guild's name.
    static constexpr const char* TITLE = "An invitation from <b>Oak</b> {0}";

    std::shared_ptr<SameAnswer> transport = std::make_shared<SameAnswer>();
};

TEST_F(MailTitles, ShowAGuildsNameInTheMailboxAndTheMessageAsWrittenAndReadingItSendsNothing) {
    ASSERT_EQ(MailCache::Current()->CachedMail().size(), 1u);
    MailWindowAsset::CreateAndShowInScene();
    ASSERT_NE(OpenedWindow<MailWindowRoot>(), nullptr);
    const auto* list =
        app.FindObjectOfType<MailWindowRoot>()->Owner().GetComponentInChildren<engine::RowList>();
    ASSERT_EQ(list->Count(), 1u);
    EXPECT_EQ(Shown(*list->RowAt(0)->Find("Title")), TITLE);

    // Taken after the mailbox has opened, so that only posts caused by opening the message would
    // raise it.
    const int sent = transport->posts;
    MailMessageWindowAsset::CreateAndShowInScene("invite_oak");
    auto* message = OpenedWindow<MailMessage>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(Shown(*message->FindInSubtree("Heading")), TITLE);
    EXPECT_EQ(transport->posts, sent) << "reading a mail is not reported to the server";
}

}  // namespace
}  // namespace corvel::testing
