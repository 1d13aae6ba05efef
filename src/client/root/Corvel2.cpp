/*
 * Keeps one root per running application, as a service of the current engine::Application, and
 * reaches the hero and the items through PlayerState. Instance builds the root on first use by
 * running the registered makers; ClearInstance drops it but leaves the makers registered for the
 * next one.
 */
#include "client/root/Corvel2.h"

#include <stdexcept>

#include "data/PlayerState.h"
#include "engine/core/Application.h"
#include "engine/scene/ResourceStore.h"
#include "foundation/json/JsonUtilFacade.h"

namespace corvel {

namespace {

struct RootSlot {
    std::unique_ptr<Corvel2> instance;
};

RootSlot& Slot() {
    return engine::Application::Current().Service<RootSlot>();
}

struct PartMakers {
    std::vector<Corvel2::PartMaker> makers;
};

}  // namespace

Corvel2::Corvel2() {
    // A copy, so that a maker may register another without upsetting the loop; the newcomer runs
    // from the next root on.
    const auto makers = engine::Application::Current().Service<PartMakers>().makers;
    for (const auto& make : makers) make(*this);
}

Corvel2::~Corvel2() = default;

void Corvel2::AddPartMaker(PartMaker maker) {
    engine::Application::Current().Service<PartMakers>().makers.push_back(std::move(maker));
}

Corvel2& Corvel2::Instance() {
    auto& slot = Slot();
    if (!slot.instance) slot.instance = std::make_unique<Corvel2>();
    return *slot.instance;
}

bool Corvel2::InstanceExists() {
    if (!engine::Application::HasCurrent()) return false;
    const auto* slot = engine::Application::Current().FindService<RootSlot>();
    return slot && slot->instance;
}

void Corvel2::ClearInstance() {
    if (!InstanceExists()) return;
    // The slot is emptied before OnDispose, so InstanceExists is already false for its listeners.
    // The local pointer keeps the old root alive until the player state has been replaced.
    auto instance = std::move(Slot().instance);
    instance->OnDispose.Raise();
    // The hero and the items start over with the root.
    engine::Application::Current().SetService(std::make_shared<PlayerState>());
}

const AppInfo& Corvel2::appInfo() {
    if (_appInfo) return *_appInfo;
    const auto text = engine::Application::Current().Resources().Text(AppInfo::RESOURCE);
    if (!text) throw std::runtime_error("Missing app-info.json configuration. Unable to configure app info.");
    _appInfo = JsonUtilFacade::ReadFromJson<AppInfo>(*text);
    return *_appInfo;
}

Character& Corvel2::character() const {
    return PlayerState::Current().character;
}
Inventory& Corvel2::inventory() const {
    return PlayerState::Current().inventory;
}

void Corvel2::SetHighestUnlockedTerritory(const std::string& value) {
    if (!value.empty()) _highestUnlockedTerritory = value;
}

void Corvel2::SetHighestUnlockedProvince(const std::string& value) {
    if (value.empty()) return;
    // Stored before the event, so listeners read the new province.
    _highestUnlockedProvince = value;
    OnMapDataUnlock.Raise();
}

}  // namespace corvel
