#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/social/MailRecords.h"
#include "screens/mail/MailWindows.h"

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

}  // namespace
}  // namespace corvel::testing
