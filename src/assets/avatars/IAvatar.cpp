#include "assets/avatars/IAvatar.h"

#include "assets/archives/AssetBundleDefinitions.h"
#include "assets/avatars/AvatarUtil.h"
#include "engine/core/Application.h"

namespace corvel {
namespace {

struct PlayerAvatarHolder {
    std::shared_ptr<PlayerAvatar> instance = std::make_shared<PlayerAvatar>();
};

}  // namespace

AppearanceData PaperDollAvatar::Appearance() const {
    return {gender, skinID, headID, hairColorID, hairID};
}

void PaperDollAvatar::SetAppearance(const AppearanceData& appearance) {
    gender = appearance.gender;
    skinID = appearance.skinID;
    headID = appearance.headID;
    hairColorID = appearance.hairColorID;
    hairID = appearance.hairID;
}

const std::shared_ptr<PlayerAvatar>& PlayerAvatar::Instance() {
    return engine::Application::Current().Service<PlayerAvatarHolder>().instance;
}

std::optional<std::string> SkeletalAvatar::GetBundleName() const {
    switch (assetBundle) {
        case AssetBundle::Ally:
            return AssetBundleDefinitions::allies.GetBundleNameFromId(assetID);
        case AssetBundle::Monster:
            return AssetBundleDefinitions::monsters.GetBundleNameFromId(assetID);
    }
    return std::nullopt;
}

engine::Task<> SkeletalAvatar::Preload(bool toMemory, bool suppressLoading) const {
    const auto bundle = GetBundleName();
    if (!bundle) return engine::Task<>();
    return AvatarUtil::PreloadBundle(*bundle, assetID, toMemory, suppressLoading);
}

engine::Task<> SkeletalAvatar::LoadAndInstantiate(engine::Ref<engine::Node> parent, bool asGraphic) const {
    const auto bundle = GetBundleName();
    if (!bundle) return engine::Task<>();
    return AvatarUtil::LoadAndInstantiateSkeletalFighter(*bundle, assetID, std::move(parent), asGraphic);
}

engine::Task<> SpriteAvatar::Preload(bool, bool) const {
    return engine::Task<>();
}

}  // namespace corvel
