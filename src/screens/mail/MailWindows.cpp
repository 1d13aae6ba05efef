/*
 * Shows the mailbox, a single message and the unread mark, all from the shared mail cache. The
 * message window holds just a mail id and looks the message up again whenever it is needed, so a
 * message that has gone is noticed. OnMailChanged drives the updates: it rebuilds the list,
 * refreshes the open message's buttons and items, and sets the mark. A message body is parsed into
 * sections, each cloned from a template and filled through Setup, and pictures then arrive by a
 * routine. Claiming, joining and deleting are server requests whose handlers show the outcome.
 */
#include "screens/mail/MailWindows.h"

#include <algorithm>
#include <chrono>

#include "assets/archives/AssetManagerUtil.h"
#include "client/ClientViews.h"
#include "client/Windows.h"
#include "client/root/VersionCheck.h"
#include "client/server/Server.h"
#include "client/server/WebTransport.h"
#include "data/social/GuildRecords.h"
#include "data/social/MailRecords.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/text/RichText.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "foundation/json/JsonUtilFacade.h"
#include "foundation/scene/SceneExtensions.h"
#include "foundation/util/DateText.h"
#include "foundation/util/TextUtil.h"
#include "screens/ScreenWindows.h"
#include "screens/items/ItemTile.h"
#include "screens/items/ItemsReceivedWindow.h"
#include "social/guild/GuildCache.h"
#include "social/guild/GuildRequests.h"
#include "social/guild/mail/MailCache.h"
#include "ui/assets/RegisterWindow.h"
#include "ui/messages/MessageBoxUIAsset.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"

namespace corvel {

namespace {

constexpr std::string_view MESSAGE_ERROR = "Message Error";

/// A body section as sent, its type kept as text so that a section of another kind can be skipped.
struct SentSection {
    std::string type;
    std::string text;
    void Describe(engine::Fields& fields) {
        fields("type", type);
        fields("text", text);
    }
};

/// The "Message Error" box with the server's reason, which is shown as written.
void ShowMessageError(const ClientRequestWithResponseHandler::Reason& reason) {
    // An absent reason becomes an empty text, so the box still appears with its title.
    MessageBoxUIAsset::ShowAsError(std::string(MESSAGE_ERROR), engine::RichText::Escape(reason.value_or("")),
                                   "OK");
}

// Finds a message by its id with a linear search. The result is null both when there is no cache
// and when no message matches, and callers treat the two alike. The shared pointer keeps the
// message alive while a caller uses it, even if the cache lets it go.
std::shared_ptr<Mail> CachedMail(const std::string& mailID) {
    const auto cache = MailCache::Current();
    if (!cache) return nullptr;
    const auto& mail = cache->CachedMail();
    const auto found = std::ranges::find(mail, mailID, &Mail::MailID);
    return found == mail.end() ? nullptr : *found;
}

}  // namespace

void MailWindowRoot::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    // Just the id is passed on, so the opened window reads the cache for itself and does not
    // depend on this row.
    fields.Action("View", mail.OnRow([](const std::shared_ptr<Mail>& message) {
        MailMessageWindowAsset::CreateAndShowInScene(message->MailID);
    }));
}

void MailWindowRoot::OnSetup() {
    Listen(MailEvents::Current().OnMailChanged, &MailWindowRoot::BuildList);
    // The direct call lists what is already cached; the listener covers later changes.
    BuildList();
}

void MailWindowRoot::BuildList() {
    const auto cache = MailCache::Current();
    // Without a cache an empty list is shown, which also clears rows from an earlier build.
    mail.Show(cache ? cache->CachedMail() : std::vector<std::shared_ptr<Mail>>{});
}

std::shared_ptr<Mail> MailMessageWindowAsset::GetMail() const {
    return CachedMail(mailID);
}

void MailText::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void MailText::Setup(const std::string& data) {
    text->SetText(data);
    // The text must be set before this line, since the preferred height is measured from it. The
    // width is kept as it was.
    if (auto* rect = Owner().Rect()) rect->SetSizeDelta({rect->SizeDelta().x, text->PreferredHeight()});
}

// A click beside the links finds none and does nothing. The link's id is compared in lower case,
// so "URL" works like "url", and a link with another id is ignored.
void MailText::OnPointerClick(engine::PointerEventData& event) {
    const auto* link = text->LinkAt(event.worldPosition);
    if (!link) return;
    // The shown text is the address; the opener takes only http and https, as one argument.
    if (AsciiToLower(link->id) == "url") WebUtil::OpenURL(link->text);
}

void MailImage::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void MailImage::Awake() {
    // The picture starts fully transparent and just the end of Download makes it visible, so each
    // early exit there leaves it unseen without any clean-up.
    image->SetColor(HIDDEN);
}

// Checks the name in two passes: first its characters, then its parts between slashes. Barring '%'
// also bars encoded forms such as "%2e%2e", which the second pass would not recognise as "..".
bool MailImage::IsPictureName(std::string_view fileName) {
    const bool plainCharacters = std::ranges::none_of(fileName, [](char c) {
        // Where char is signed, a byte of a UTF-8 letter such as 0xC3 is negative and would count
        // as a control character below 0x20. The cast keeps such names acceptable.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f || c == '?' || c == '#' || c == '%' || c == '\\' || c == ':';
    });
    if (fileName.empty() || !plainCharacters) return false;
    // The bound includes the size itself, so that a trailing slash yields a last, empty part: "a/"
    // gives "a", then "" at position 2, and is refused. "news/spring.png" gives "news" and
    // "spring.png", then start becomes 16, past the size of 15, and the name is accepted.
    for (std::size_t start = 0; start <= fileName.size();) {
        const auto end = std::min(fileName.find('/', start), fileName.size());
        const auto part = fileName.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

void MailImage::Setup(const std::string& data) {
    if (!IsPictureName(data)) {
        // The name is not echoed: it came from the server and may carry anything.
        engine::Log::Warning(
            "A mail's picture has a name that is not a plain picture name; it is not fetched");
        return;
    }
    // When no address can be made for the name, nothing is started and the picture stays hidden.
    if (const auto url = AssetURL::GetScrollImageURL(data))
        engine::Scheduler::Current().Start(*this, Download(*url));
}

// Fetches, decodes and shows the picture over several frames. The address is taken by value
// because the routine outlives Setup, whose own copy is gone by the time this resumes; a reference
// would dangle after the first yield.
engine::Routine MailImage::Download(std::string url) {
    constexpr std::chrono::milliseconds TIMEOUT{30'000};
    auto request = WebTransport::Current().Get(url, TIMEOUT);
    while (!request->IsDone()) co_yield engine::NextFrame{};
    const auto bytes = request->Text();
    std::shared_ptr<engine::Texture> texture;
    // The size is tested before decoding, so a body over 4,194,304 bytes never reaches the
    // decoder. A failed request skips it too.
    if (request->Error().empty() && bytes.size() <= MAX_PICTURE_BYTES) {
        // A body that is not a readable PNG is an expected outcome. Catching its error here lets
        // the routine go on to dispose of the request and end quietly.
        try {
            texture = engine::Texture::DecodePng(
                {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, url);
        } catch (const engine::TextureError&) {
            texture = nullptr;
        }
    }
    request->Dispose();
    // The lower bounds also protect the ratio below from a division by zero. The upper bound is on
    // the area, not on a side: 4096 by 1024 is exactly 4,194,304 pixels and passes. The product is
    // taken in 64 bits, so 65536 by 65536 is refused instead of overflowing.
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0 ||
        std::int64_t{texture->Width()} * texture->Height() > MAX_PICTURE_PIXELS)
        co_return;
    // Frames have passed since the start, so the widget is tested again before it is used.
    if (!image) co_return;
    if (fitter)
        fitter->SetAspectRatio(static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
    image->SetTexture(std::move(texture));
    image->SetColor(VISIBLE);
}

void MailMessage::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    // One button serves two kinds of mail, and the kind is looked up at the press. For another
    // kind, or a message that has gone, the press does nothing.
    fields.Action("Claim", [this] {
        const auto window = TypedAsset();
        const auto mail = window ? window->GetMail() : nullptr;
        if (std::dynamic_pointer_cast<ItemsMail>(mail))
            ClaimAttachments();
        else if (std::dynamic_pointer_cast<GuildMail>(mail))
            JoinGuild();
    });
    fields.Action("Delete", [this] { Delete(); });
}

std::vector<MailMessageInfo> MailMessage::ReadSections(const std::string& body) {
    const auto trimmed = Trim(body);
    // An empty body or a literal null means no sections, rather than one blank text section.
    if (trimmed.empty() || trimmed == "null") return {};
    std::vector<SentSection> sent;
    try {
        // Text that does not parse is taken as a plain message: the body Hello is not JSON, so it
        // comes back as one text section. The untrimmed body is used there, which keeps its own
        // spacing.
        sent = JsonUtilFacade::ReadFromJson<std::vector<SentSection>>(trimmed);
    } catch (const std::exception&) {
        MailMessageInfo whole;
        whole.type = MailType::Text;
        whole.text = body;
        return {whole};
    }
    std::vector<MailMessageInfo> sections;
    for (auto& section : sent) {
        const auto type = engine::ParseEnum<MailType>(section.type);
        // An unknown type drops this section alone; the others keep their order.
        if (!type) continue;
        MailMessageInfo info;
        info.type = *type;
        info.text = std::move(section.text);
        sections.push_back(std::move(info));
    }
    return sections;
}

void MailMessage::OnSetup() {
    const auto window = TypedAsset();
    const auto mail = window ? window->GetMail() : nullptr;
    if (!mail) {
        ShowMissingMessage();
        return;
    }
    // Listening starts after the check above, so a window opened for a missing message never
    // subscribes. The title, the button's label and the sections are set once here; cache changes
    // rerun just RefreshView, which touches the buttons and item tiles.
    Listen(MailEvents::Current().OnMailChanged, &MailMessage::RefreshView);
    title->SetText(mail->Title);
    claimButton->SetText(std::dynamic_pointer_cast<GuildMail>(mail) ? "Join" : "Claim");
    ShowSections(*mail);
    RefreshView();
}

void MailMessage::ShowSections(const Mail& mail) {
    // Copies from an earlier call are disposed of first, or the old sections would stay above the
    // new ones. Each reference is tested because its node may already be gone.
    for (auto& section : sections)
        if (section) SceneObjectExtensions::Dispose(*section);
    sections.clear();
    for (const auto& section : ReadSections(mail.Message)) {
        engine::Component* original = nullptr;
        if (section.type == MailType::Text) original = textTemplate.Get();
        if (section.type == MailType::Image) original = imageTemplate.Get();
        // A type without a template here is passed over.
        if (!original) continue;
        auto copy = engine::Instantiate(original->Owner(), sectionContainer.Get());
        copy->SetActive(true);
        sections.emplace_back(copy.get());
        // The same field means different things by type: for a text section it is the text to
        // show, for a picture it is the file name. The component found on the copy decides which
        // Setup receives it.
        if (auto* text = copy->GetComponent<MailText>()) text->Setup(section.text);
        if (auto* picture = copy->GetComponent<MailImage>()) picture->Setup(section.text);
    }
}

void MailMessage::RefreshView() {
    const auto window = TypedAsset();
    const auto mail = window ? window->GetMail() : nullptr;
    // This test must come before the next one, or a deletion the player asked for would be
    // reported as a missing message.
    if (!mail && deleting) return;  // Deleted as asked: the answer closes the window.
    if (!mail) {
        ShowMissingMessage();
        return;
    }
    if (const auto items = std::dynamic_pointer_cast<ItemsMail>(mail)) {
        // Claim and Delete take turns: items still waiting show just Claim, and once they are
        // claimed Delete replaces it and the tiles go. Unclaimed items therefore cannot be deleted
        // from this window.
        claimButton->Owner().SetActive(!items->Claimed);
        deleteButton->Owner().SetActive(items->Claimed);
        if (items->Claimed)
            itemTiles->Clear();
        else
            itemTiles->Show<ItemQtyRefTile>(
                items->Items, [](ItemQtyRefTile& tile, const ItemQtyRef& item) { tile.Setup(item); });
        return;
    }
    itemTiles->Clear();
    // A guild invitation reads "claimable" as whether it may be joined.
    claimButton->Owner().SetActive(mail->Claimed);
    deleteButton->Owner().SetActive(true);
}

// Sends the mail's id and shows the items that the answer names, not those listed in the cached
// message. The buttons are left alone here; they change when the mail cache reports a change and
// RefreshView runs.
void MailMessage::ClaimAttachments() {
    const auto window = TypedAsset();
    if (!window) return;
    auto request = std::make_shared<GetMailItemsRequest>(window->MailID());
    request->OnGetMailItems.Add(this, [](const std::vector<ItemQtyRef>& gained) {
        ItemsReceivedWindowAsset::CreateAndShowInScene(gained);
    });
    request->OnError.Add(this, [](std::int16_t, const ClientRequestWithResponseHandler::Reason& reason) {
        ShowMessageError(reason);
    });
    // The handlers are attached before the request is sent, so that no answer can come before
    // there is something to hear it.
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

// Joins the guild named by the invitation, which is looked up afresh and must still be cached.
// Success shows the welcome and then deletes the used invitation, which also closes the window; an
// error leaves both in place, so the player can try again.
void MailMessage::JoinGuild() {
    const auto window = TypedAsset();
    const auto mail = window ? std::dynamic_pointer_cast<GuildMail>(window->GetMail()) : nullptr;
    if (!mail) return;
    auto request = std::make_shared<JoinGuildRequest>(mail->GuildID);
    request->OnJoin.Add(this, [this](const GuildStateData* state) {
        // The guild's name is another player's text.
        MessageBoxUIAsset::ShowInScene(
            "Welcome", "You are now a member of " + engine::RichText::Escape(state ? state->name : ""), "OK",
            std::nullopt);
        Delete();
    });
    request->OnError.Add(this, [](std::int16_t code, const ClientRequestWithResponseHandler::Reason& reason) {
        ErrorHandlingUtil::ShowAsError(code, reason);
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void MailMessage::Delete() {
    const auto window = TypedAsset();
    if (!window) return;
    // Set before sending, because the message may leave the cache before the answer is handled. It
    // is never reset, since both answers close the window. The handlers hold the window by shared
    // pointer, which keeps it alive until then.
    deleting = true;
    auto request = std::make_shared<DeleteMailRequest>(window->MailID());
    // The window closes either way; what closes it must outlive it.
    request->OnDeleteMail.Add([window] { window->Close(); });
    request->OnError.Add([window](std::int16_t, const ClientRequestWithResponseHandler::Reason& reason) {
        ShowMessageError(reason);
        window->Close();
    });
    HoldLoadingScreenUntilAnswered(request);
    Server::Instance()->SendRequest(request);
}

void MailMessage::ShowMissingMessage() {
    // Both OnSetup and RefreshView can come here, and the cache may change again before the window
    // has closed. The flag keeps it to one box and one close.
    if (missing) return;
    missing = true;
    MessageBoxUIAsset::ShowAsError(std::string(MESSAGE_ERROR), "Message no longer exists", "OK");
    if (const auto window = TypedAsset()) window->Close();
}

void UnreadMailIndicator::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void UnreadMailIndicator::OnEnable() {
    MailEvents::Current().OnMailChanged.Listen(this, &UnreadMailIndicator::Refresh);
}

void UnreadMailIndicator::Refresh() {
    const auto cache = MailCache::Current();
    // Having no cache counts as nothing unread, so the mark is hidden.
    const bool unread =
        cache && std::ranges::any_of(cache->CachedMail(), [](const auto& mail) { return !mail->Viewed; });
    rootOfVisuals->SetActive(unread);
}

void RegisterMailScreenTypes(engine::Application& app) {
    auto& types = app.Types();
    RegisterWindow<MailWindowRoot>(app, ScreenWindows::MAILBOX);
    // The message window gets no screen name of its own: it needs a mail id, which callers give
    // through CreateAndShowInScene.
    RegisterWindow<MailMessage>(app);
    types.Register<MailText>();
    types.Register<MailImage>();
    types.Register<UnreadMailIndicator>();
}

}  // namespace corvel
