#include "ui/messages/MessageBox.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/canvas/Canvas.h"

namespace corvel {

namespace {

/// The space kept between the box's title plate and another window's, and below the box.
constexpr float TITLE_GAP = 8;
constexpr float BOTTOM_MARGIN = 16;

/// A rectangle in the local space of the box's parent, y upwards.
struct Span {
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};

    void Add(const engine::RectTransform& rect, const engine::Node& space) {
        const auto corners = rect.GetWorldCorners();
        for (int corner = 0; corner < 4; ++corner) {
            const glm::vec2 local(space.InverseTransformPoint(corners[corner]));
            min = glm::min(min, local);
            max = glm::max(max, local);
        }
    }
    bool Empty() const { return min.x > max.x; }
};

/// The plate and the pictures that it draws beyond its own rectangle (the banner's tails and shadow).
std::optional<Span> TitleSpan(const WindowFrameTemplate& frame, const engine::Node& space) {
    const auto* plate = frame.TitlePlate();
    if (!plate || !plate->ActiveInHierarchy()) return std::nullopt;
    Span span;
    if (const auto* rect = plate->Rect()) span.Add(*rect, space);
    for (const auto& child : plate->Children())
        if (const auto* rect = child->ActiveSelf() ? child->Rect() : nullptr) span.Add(*rect, space);
    if (span.Empty()) return std::nullopt;
    return span;
}

/// Whether the fade groups above the node let anything of it show.
bool Shows(const engine::Node& node) {
    for (const engine::Node* at = &node; at; at = at->Parent()) {
        const auto* group = at->GetComponent<engine::CanvasGroup>();
        if (!group) continue;
        if (group->Alpha() <= 0) return false;
        if (group->IgnoreParentGroups()) break;
    }
    return true;
}

}  // namespace

void MessageBox::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields("windowFrame", windowFrame);
    fields("message", message);
    fields("okButton", okButton);
    fields("cancelButton", cancelButton);
    fields.Action("Okay", [this] { Okay(); });
    fields.Action("Cancel", [this] { Cancel(); });
}

void MessageBox::OnSetup() {
    auto box = TypedAsset();
    if (!box) return;
    if (auto* frame = windowFrame.Get()) frame->SetTitle(box->TitleText());
    // The buttons run Okay and Cancel through their actions in the scene file.
    auto label = [](StandardCorvelButtonSpawnerBehaviour* button, const std::optional<std::string>& text) {
        if (!button) return;
        button->SetText(text);
        button->Owner().SetActive(text.has_value());
    };
    label(okButton.Get(), box->Button());
    label(cancelButton.Get(), box->CancelButton());
    if (auto* label = message.Get()) label->SetText(box->MessageText());
    box->BindMessageBox(this);
}

void MessageBox::OnRectSizeChanged() {
    // The box is laid out, or laid out anew on a screen of another shape: place it once the layout step has
    // put every rectangle where it goes, before the frame is drawn, so that it never shows where it does
    // not stand.
    placementDue = true;
    PlaceWhenLaidOut();
}

void MessageBox::PlaceWhenLaidOut() {
    if (placementQueued) return;
    placementQueued = true;
    engine::UISystem::Of(engine::Application::Current()).AfterLayout([box = engine::Ref<MessageBox>(this)] {
        if (!box) return;
        box->placementQueued = false;
        if (box->placementDue) box->placementDue = !box->StandClearOfOtherTitles();
    });
}

void MessageBox::LateUpdate() {
    // A frame not built at the last layout step is placed at the next.
    if (placementDue) PlaceWhenLaidOut();
}

bool MessageBox::StandClearOfOtherTitles() {
    auto* spawner = windowFrame.Get();
    auto* ownFrame = spawner ? spawner->Instance() : nullptr;
    auto* frame = spawner ? spawner->Owner().Rect() : nullptr;
    const auto* space = spawner ? spawner->Owner().Parent() : nullptr;
    const auto* canvas = space ? space->Rect() : nullptr;
    if (!ownFrame || !frame || !canvas) return false;
    if (!restingPosition) restingPosition = frame->AnchoredPosition();
    // What follows is measured where the box stands now and worked out for where it stands at rest.
    const float lowered = frame->AnchoredPosition().y - restingPosition->y;
    auto own = TitleSpan(*ownFrame, *space);
    if (!own) return true;  // Without a title there is nothing to clash.
    std::vector<Span> others;
    for (const auto* other : engine::Application::Current().FindObjectsOfType<WindowFrameTemplate>()) {
        // Boxes stack on one another where they stand, the newest on top and answered first; only the
        // windows beneath them make room.
        if (other == ownFrame || other->Owner().GetComponentInParent<MessageBox>() || !Shows(other->Owner()))
            continue;
        if (auto span = TitleSpan(*other, *space)) others.push_back(*span);
    }
    // Lower the box past each plate that its own would touch, topmost first, so that a step down never
    // lands on a plate already passed.
    std::ranges::sort(others, [](const Span& a, const Span& b) { return a.max.y > b.max.y; });
    Span box;
    box.Add(*frame, *space);
    const float top = own->max.y - lowered, bottom = own->min.y - lowered;
    float drop = 0;
    for (const auto& other : others) {
        const bool beside = own->max.x <= other.min.x || own->min.x >= other.max.x;
        if (beside || bottom + drop >= other.max.y + TITLE_GAP || top + drop <= other.min.y - TITLE_GAP)
            continue;
        drop = other.min.y - TITLE_GAP - top;
    }
    const float lowest = canvas->LocalRect().y + BOTTOM_MARGIN - (box.min.y - lowered);
    drop = std::min(0.0f, std::max(drop, lowest));
    frame->SetAnchoredPosition(*restingPosition + glm::vec2(0, drop));
    return true;
}

void MessageBox::Okay() {
    // The box may be gone by the end of its own OK event; keep it until it has closed.
    if (auto box = TypedAsset()) {
        box->CallOnOkayEvent();
        box->Close();
    }
}

void MessageBox::Cancel() {
    if (auto box = TypedAsset()) {
        box->CallOnCancelEvent();
        box->Close();
    }
}

}  // namespace corvel
