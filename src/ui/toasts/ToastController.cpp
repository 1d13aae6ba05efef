#include "ui/toasts/ToastController.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "data/codex/Codex.h"
#include "data/items/ItemContentData.h"
#include "engine/core/Application.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"
#include "ui/loading/LoadingScreen.h"
#include "ui/tutorial/TutorialPointer.h"
#include "ui/widgets/SmallControls.h"

namespace corvel {

// ---- Records ----

namespace {
std::shared_ptr<const ItemContentData> Required(std::shared_ptr<const ItemContentData> item) {
    if (!item) throw std::invalid_argument("Item content data may not be null!");
    return item;
}
}  // namespace

AbstractItemToastData::AbstractItemToastData(std::string title, std::shared_ptr<const ItemContentData> item) {
    Item = Required(std::move(item));
    TitleText = std::move(title);
    FlavorText = Item->displayName;
}

ItemLootToastData::ItemLootToastData(std::shared_ptr<const ItemContentData> item)
    : AbstractItemToastData("New Loot", std::move(item)) {}

ItemRewardToastData::ItemRewardToastData(std::shared_ptr<const ItemContentData> item)
    : AbstractItemToastData("New Reward", std::move(item)) {}

UnlockTerritoryToastData::UnlockTerritoryToastData(const std::string& territoryID) {
    TitleText = std::string(TITLE);
    auto territory = Codex::TerritoryBook().Lookup(territoryID);
    if (!territory) {
        FlavorText = "";
        return;
    }
    std::string text = territory->displayName;
    if (auto province = Codex::ProvinceBook().Lookup(territory->provinceID))
        text += " in " + province->displayName + "!";
    FlavorText = std::move(text);
}

SettingsTroubleToastData::SettingsTroubleToastData(engine::PreferencesTrouble trouble) {
    if (trouble == engine::PreferencesTrouble::SomeReset) {
        TitleText = "Some settings were reset";
        FlavorText = "The file that kept them was damaged.";
    } else {
        TitleText = "Settings cannot be saved";
        FlavorText = "Changes last until the game is closed.";
    }
}

// ---- The panel ----

void ToastSlideOut::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("titleText", titleText);
    fields("flavorText", flavorText);
    fields.Optional("iconImage", iconImage);
    fields.Optional("itemHolder", itemHolder);
    fields.Optional("textHolder", textHolder);
}

float ToastSlideOut::Width() const {
    return Owner().Rect() ? Owner().Rect()->SizeDelta().x : 0;
}

void ToastSlideOut::Setup(const AbstractToastData& toastData) {
    const bool isItem = dynamic_cast<const AbstractItemToastData*>(&toastData) != nullptr;
    if (!isItem) {
        if (auto* holder = itemHolder.Get()) holder->SetActive(false);
        if (auto* holder = textHolder.Get()) holder->SetAnchorMin({0.055f, holder->AnchorMin().y});
        if (dynamic_cast<const UnlockTerritoryToastData*>(&toastData)) {
            for (auto* label : {titleText.Get(), flavorText.Get()}) {
                if (!label) continue;
                label->SetAlignment(engine::HorizontalAlignment::Center, engine::VerticalAlignment::Middle);
            }
            if (auto* title = titleText.Get()) title->SetBold(true);
        }
    }
    if (auto* title = titleText.Get()) title->SetText(toastData.TitleText);
    // Item, territory and province names come from the content server: shown as written.
    if (auto* flavor = flavorText.Get()) {
        flavor->SetRichTextEnabled(false);
        flavor->SetText(toastData.FlavorText.value_or(""));
    }
}

// ---- The controller ----

namespace {
struct ToastControllerSlot {
    engine::Ref<ToastController> instance;
};
}  // namespace

void ToastController::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("spawnLocation", spawnLocation);
    fields("toastTemplate", toastTemplate);
    fields.Optional("slideDuration", slideDuration);
    fields.Optional("waitDuration", waitDuration);
    fields.Optional("nextDuration", nextDuration);
}

ToastController* ToastController::Instance() {
    if (!engine::Application::HasCurrent()) return nullptr;
    auto* slot = engine::Application::Current().FindService<ToastControllerSlot>();
    return slot ? slot->instance.Get() : nullptr;
}

void ToastController::Awake() {
    auto& slot = engine::Application::Current().Service<ToastControllerSlot>();
    if (slot.instance && slot.instance.Get() != this) {
        engine::Application::Current().Destroy(Owner());
        return;
    }
    slot.instance = engine::Ref<ToastController>(this);
}

void ToastController::ShowToast(std::shared_ptr<const AbstractToastData> toastData) {
    if (!toastData) return;
    queue.push_back(std::move(toastData));
    if (!current) StartNext();
}

void ToastController::ShowToast(const std::vector<std::shared_ptr<const AbstractToastData>>& toastDatas) {
    for (const auto& toastData : toastDatas) ShowToast(toastData);
}

void ToastController::PlaceToast(engine::Node& toast, glm::vec3 place) {
    toast.SetLocalPosition(place);
    // Kept as the anchored position too, so that a new layout (the window resized) leaves it there.
    if (auto* rect = toast.Rect()) rect->AdoptLocalPosition();
}

namespace {

/// Whether a tutorial's hand is guiding the player: what it points at and the screen it moves over are
/// what the player is being shown, so no toast comes over them until it has gone.
bool TutorialHandOnShow() {
    const auto hands = engine::Application::Current().FindObjectsOfType<TutorialPointer>();
    return std::ranges::any_of(hands, [](const TutorialPointer* hand) { return hand->IsActiveAndEnabled(); });
}

}  // namespace

void ToastController::StartNext() {
    current.reset();
    panel.Reset();
    if (queue.empty() || TutorialHandOnShow()) return;
    current = queue.front();
    queue.pop_front();
    auto* original = toastTemplate.Get();
    auto* parent = spawnLocation.Get();
    if (!original || !parent) return;
    auto clone = engine::Instantiate(original->Owner(), nullptr);
    clone->SetParent(&parent->Owner(), true);
    PlaceToast(*clone, glm::vec3(0));
    clone->SetLocalScale({1, 1, 1});
    clone->SetActive(true);
    auto* toast = clone->GetComponent<ToastSlideOut>();
    if (!toast) {
        engine::Application::Current().Destroy(*clone);
        return;
    }
    toast->Setup(*current);
    PlaceToast(*clone, glm::vec3(0, -DropClearOfCloseButtons(*clone, -toast->Width()), 0));
    panel = engine::Ref<ToastSlideOut>(toast);
    BeginPhase(Phase::In);
}

namespace {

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

/// The space kept between a close button and a toast lowered beneath it.
constexpr float CLOSE_BUTTON_GAP = 8;

}  // namespace

float ToastController::DropClearOfCloseButtons(engine::Node& toast, float slidIn) {
    auto* rect = toast.Rect();
    const auto* lane = toast.Parent();
    if (!rect || !lane) return 0;
    // Measured where the toast stands slid in, in the lane's space, y upwards.
    PlaceToast(toast, glm::vec3(slidIn, 0, 0));
    const auto bounds = [&](const engine::RectTransform& of) {
        glm::vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
        const auto corners = of.GetWorldCorners();
        for (int corner = 0; corner < 4; ++corner) {
            const glm::vec2 local(lane->InverseTransformPoint(corners[corner]));
            min = glm::min(min, local);
            max = glm::max(max, local);
        }
        return std::pair{min, max};
    };
    const auto [toastMin, toastMax] = bounds(*rect);
    // Lowered past each button that it would touch, topmost first, so that a step down never lands on a
    // button already passed.
    std::vector<std::pair<glm::vec2, glm::vec2>> buttons;
    for (const auto* button : engine::Application::Current().FindObjectsOfType<CloseButton>()) {
        const auto* at = button->Owner().Rect();
        if (!at || !button->Owner().ActiveInHierarchy() || !Shows(button->Owner())) continue;
        buttons.push_back(bounds(*at));
    }
    std::ranges::sort(buttons, [](const auto& a, const auto& b) { return a.second.y > b.second.y; });
    float drop = 0;
    for (const auto& [min, max] : buttons) {
        const bool beside = max.x <= toastMin.x || min.x >= toastMax.x;
        if (beside || toastMin.y - drop >= max.y || toastMax.y - drop <= min.y) continue;
        drop = toastMax.y - (min.y - CLOSE_BUTTON_GAP);
    }
    return drop;
}

void ToastController::BeginPhase(Phase next) {
    phase = next;
    elapsed = 0;
    if (auto* toast = panel.Get()) {
        from = toast->Owner().LocalPosition();
        // It slides along its row: lowered clear of a close button, it stays at that height.
        to = glm::vec3(next == Phase::In ? -toast->Width() : 0, from.y, 0);
    }
}

void ToastController::TellSettingsTrouble() {
    // Told once the player can see it, not behind the loading screen.
    auto* services = engine::Application::Current().FindService<engine::PlatformServices>();
    if (!services || !services->preferences) return;
    if (LoadingScreen::InstanceExists() && LoadingScreen::IsShowing()) return;
    if (const auto trouble = services->preferences->TakeUntoldTrouble())
        ShowToast(std::make_shared<SettingsTroubleToastData>(*trouble));
}

void ToastController::Update() {
    TellSettingsTrouble();
    if (!current) {
        StartNext();
        return;
    }
    Step(engine::Application::Current().Time().deltaTime);
}

void ToastController::Step(float deltaTime) {
    auto* toast = panel.Get();
    if (!toast) {
        StartNext();
        return;
    }
    // A slide moves linearly and reports exactly its end on its last step, like every tween of the UI.
    auto slide = [&](float duration) {
        const float t = duration > 0 ? std::min(elapsed / duration, 1.0f) : 1.0f;
        PlaceToast(toast->Owner(), from + (to - from) * t);
        return elapsed > duration;
    };
    if ((phase == Phase::In || phase == Phase::Wait) && TutorialHandOnShow()) {
        // A hand that comes while a toast is on show has the screen to itself: the toast slides away and
        // waits at the head of the queue to be shown again, whole, once the hand has gone.
        queue.push_front(current);
        BeginPhase(Phase::Out);
    }
    switch (phase) {
        case Phase::In:
            if (slide(slideDuration)) BeginPhase(Phase::Wait);
            break;
        case Phase::Wait:
            if (elapsed >= waitDuration) BeginPhase(Phase::Out);
            break;
        case Phase::Out:
            if (slide(slideDuration)) BeginPhase(Phase::Pause);
            break;
        case Phase::Pause:
            if (elapsed >= nextDuration) {
                engine::Application::Current().Destroy(toast->Owner());
                StartNext();
                return;
            }
            break;
    }
    elapsed += deltaTime;
}

}  // namespace corvel
