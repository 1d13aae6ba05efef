#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "../../engine/platform/TemporaryFolder.h"
#include "assets/avatars/AvatarAppearance.h"
#include "assets/avatars/AvatarEquipment.h"
#include "assets/avatars/AvatarTypes.h"
#include "assets/content/HairAsset.h"
#include "assets/content/SpriteAsset.h"
#include "engine/core/Application.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace corvel::testing {

/// The bytes of a small PNG of one colour.
inline std::string Png(int width = 8, int height = 8) {
    engine::testing::TemporaryFolder folder;
    const auto file = folder.Path() / "picture.png";
    engine::Texture::Solid(width, height, engine::Color{1, 1, 1, 1})->SavePng(file);
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::shared_ptr<engine::Sprite> Named(const std::string& name) {
    return engine::Sprite::Create(engine::Texture::Solid(4, 4, engine::Color{}), {{0, 0}, {4, 4}},
                                  {0.5f, 0.5f}, 100, {}, name);
}

/// A small paper doll loaded from a scene file as the packed dolls are: body and highlight layers, face,
/// hair in front and behind, a few equipment layers and one piece of clothing. Its head sheet holds
/// "Head1" to "Head5" and its hair asset "Hair1" to "Hair8": "Hair9" is missing on purpose.
struct Doll {
    explicit Doll(engine::Application& app) {
        RegisterAvatarTypes(app);
        auto heads = std::make_shared<SpritesheetAsset>();
        for (int i = 1; i <= 5; ++i) heads->sprites.push_back(Named("Head" + std::to_string(i)));
        hairs = std::make_shared<HairAsset>();
        for (int i = 1; i <= 8; ++i) {
            const auto id = "Hair" + std::to_string(i);
            hairs->lookup.push_back({id,
                                     {{HairAsset::Location::Back, Named(id + "Back")},
                                      {HairAsset::Location::Front, Named(id + "Front")}}});
        }
        app.Resources().AddObject("doll/heads", heads);
        app.Resources().AddObject("doll/hair", hairs);
        this->heads = heads;
        const auto nodes = engine::SceneLoader(app.Resources())
                               .LoadSceneText(R"(<Scene>
  <Node name="Doll">
    <AvatarAppearance hairAssets="doll/hair" headAssets="doll/heads" face="#Face" hair="#HairFront"
        hairBack="#HairBack" bodySprites="#Torso #Arm" highlightSprites="#Eyes"/>
    <AvatarEquipment head="#EquipHead" body="#EquipBody" mainHand="#MainHand" mainHandOver="#MainHandOver"
        waist="#EquipWaist" leftLegUpper="#EquipLeftLeg" rightLegUpper="#EquipRightLeg" clothes="#Shorts"/>
    <Node name="Torso"><SpriteRenderer/></Node>
    <Node name="Arm"><SpriteRenderer/></Node>
    <Node name="Eyes"><SpriteRenderer/></Node>
    <Node name="Face"><SpriteRenderer/></Node>
    <Node name="HairFront"><SpriteRenderer/></Node>
    <Node name="HairBack"><SpriteRenderer/></Node>
    <Node name="Shorts"><SpriteRenderer/></Node>
    <Node name="EquipHead"><SpriteRenderer/></Node>
    <Node name="EquipBody"><SpriteRenderer/></Node>
    <Node name="EquipWaist"><SpriteRenderer/></Node>
    <Node name="EquipLeftLeg"><SpriteRenderer/></Node>
    <Node name="EquipRightLeg"><SpriteRenderer/></Node>
    <Node name="MainHand"><SpriteRenderer/></Node>
    <Node name="MainHandOver"><SpriteRenderer/></Node>
  </Node>
</Scene>)",
                                              "doll.xml");
        root = nodes.at(0);
        app.ActiveScene().AddRoot(root);
        appearance = root->GetComponent<AvatarAppearance>();
        equipment = root->GetComponent<AvatarEquipment>();
    }

    engine::SpriteRenderer& Layer(const std::string& name) const {
        return *root->Find(name)->GetComponent<engine::SpriteRenderer>();
    }
    std::string PictureOf(const std::string& name) const {
        auto* sprite = Layer(name).Sprite();
        return sprite ? sprite->Name() : "";
    }
    bool Shown(const std::string& name) const { return root->Find(name)->ActiveSelf(); }

    std::shared_ptr<SpritesheetAsset> heads;
    std::shared_ptr<HairAsset> hairs;
    std::shared_ptr<engine::Node> root;
    AvatarAppearance* appearance = nullptr;
    AvatarEquipment* equipment = nullptr;
};

}  // namespace corvel::testing
