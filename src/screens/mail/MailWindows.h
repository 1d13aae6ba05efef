#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/widgets/Rows.h"

namespace corvel {

namespace engine {
class Application;
class AspectRatioFitter;
class Button;
class Node;
class RawImage;
class RowList;
class Text;
}  // namespace engine

class CloseButton;
class Mail;
class MailMessageInfo;
class StandardCorvelButtonSpawnerBehaviour;

/// The mailbox: a line for each cached message, newest as the server lists them.
class MailWindowAsset final : public WindowUIAsset<MailWindowAsset> {
public:
    static constexpr const char* SCENE = "Mail";
    static std::shared_ptr<MailWindowAsset> CreateAndShowInScene() { return Show(); }
};

/// The root of "Mail": a row for each cached message, which follows the mail cache while the window is open;
/// a row's View opens its message.
class MailWindowRoot final : public UIAssetRoot<MailWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    void BuildList();

    Rows<std::shared_ptr<Mail>> mail{this, "Rows"};
};

/// One message: its title, its body of text and picture sections, its items, and the buttons to claim
/// them, join the inviting guild, or delete it.
class MailMessageWindowAsset final : public WindowUIAsset<MailMessageWindowAsset> {
public:
    static constexpr const char* SCENE = "MailMessage";

    explicit MailMessageWindowAsset(std::string mailID) : mailID(std::move(mailID)) {}
    static std::shared_ptr<MailMessageWindowAsset> CreateAndShowInScene(std::string mailID) {
        return Show(std::move(mailID));
    }

    const std::string& MailID() const { return mailID; }
    /// The cached message of the window's id, or none once it has gone.
    std::shared_ptr<Mail> GetMail() const;

private:
    std::string mailID;
};

/// The view of one section of a message's body.
class MailItem {
public:
    virtual ~MailItem() = default;
    virtual void Setup(const std::string& data) = 0;
};

/// A text section: rich text whose "url" links open their shown address in the browser.
class MailText final : public engine::Component, public MailItem, public engine::IPointerClickHandler {
public:
    void Describe(engine::Fields& fields) override;
    /// Shows the text and takes the height that it needs at the section's width.
    void Setup(const std::string& data) override;
    void OnPointerClick(engine::PointerEventData& event) override;

private:
    engine::Widget<engine::Text> text{this, "."};
};

/// A picture section: the named picture of the content server, invisible until it has arrived and for
/// good when it cannot be had.
class MailImage final : public engine::Component, public MailItem {
public:
    static constexpr engine::Color HIDDEN{0, 0, 0, 0};
    static constexpr engine::Color VISIBLE{1, 1, 1, 1};
    /// A larger picture is not shown: a mail's picture is a banner, not a poster.
    static constexpr std::size_t MAX_PICTURE_BYTES = std::size_t{4} << 20;
    static constexpr std::int64_t MAX_PICTURE_PIXELS = 2048 * 2048;

    void Describe(engine::Fields& fields) override;
    /// Starts the download of the picture of that file name.
    void Setup(const std::string& data) override;
    /// Whether the name may travel in the picture's address: one or more plain parts, with nothing that
    /// would leave the picture folder or change what the address asks for.
    static bool IsPictureName(std::string_view fileName);

protected:
    void Awake() override;

private:
    engine::Routine Download(std::string url);

    engine::Widget<engine::RawImage> image{this, "Picture"};
    /// Keeps the picture's own proportions, when the section has one.
    engine::Widget<engine::AspectRatioFitter> fitter{this, "Picture", engine::OPTIONAL};
};

/// The root of "MailMessage".
class MailMessage final : public UIAssetRoot<MailMessageWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

    /// The body's sections in order: a body that is not an array of sections is one text section.
    static std::vector<MailMessageInfo> ReadSections(const std::string& body);

protected:
    void OnSetup() override;

private:
    void ShowSections(const Mail& mail);
    void RefreshView();
    void ClaimAttachments();
    void JoinGuild();
    void Delete();
    void ShowMissingMessage();

    engine::Widget<engine::Text> title{this, "Heading"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> claimButton{this, "Claim"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> deleteButton{this, "Delete"};
    engine::Widget<engine::Node> sectionContainer{this, "Body/Viewport/Content/Sections"};
    engine::Widget<MailText> textTemplate{this, "Templates/TextSection"};
    engine::Widget<MailImage> imageTemplate{this, "Templates/ImageSection"};
    engine::Widget<engine::RowList> itemTiles{this, "Body/Viewport/Content/Items"};
    std::vector<engine::Ref<engine::Node>> sections;
    bool missing = false;
    bool deleting = false;
};

/// Shows its visuals while any cached message is unread, from the first change of the mail cache after
/// it is enabled.
class UnreadMailIndicator final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnEnable() override;

private:
    void Refresh();

    engine::Widget<engine::Node> rootOfVisuals{this, "Mark"};
};

/// Registers the mail windows' types and the mailbox's opener.
void RegisterMailScreenTypes(engine::Application& app);

}  // namespace corvel
