/*
 * Builds a small paper doll in memory, so that tests of the avatar components need no packed
 * archive. DollArt puts the types and the art into the application, and Doll derives from it to
 * load DOLL_XML on top, since the scene text names resources that must already be in the store.
 * The pictures made through Named carry a name, which is how a test tells afterwards what a layer
 * is showing.
 */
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
    // The result is built before the locals are destroyed, and the stream, declared after the
    // folder, is closed before the folder object goes.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// These pictures all look alike at 4 by 4 pixels; the name is what sets one apart, and PictureOf
// reads it back.
inline std::shared_ptr<engine::Sprite> Named(const std::string& name) {
    return engine::Sprite::Create(engine::Texture::Solid(4, 4, engine::Color{}), {{0, 0}, {4, 4}},
                                  {0.5f, 0.5f}, 100, {}, name);
}

/// A small paper doll's template, as the packed dolls are made: body and highlight layers, face, hair in
/// front and behind, a few equipment layers and one piece of clothing.
inline constexpr std::string_view DOLL_XML = R"(<Scene>
  <Node name="Doll">
    <AvatarAppearance hairAssets="doll/hair" headAssets="doll/heads" face="#Face" hair="#HairFront"
        hairBack="#HairBack" bodySprites="#Torso #Arm" highlightSprites="#Eyes"/>
    <AvatarEquipment head="#EquipHead" body="#EquipBody" mainHand="#MainHand" mainHandOver="#MainHandOver"
        waist="#EquipWaist" leftLegUpper="#EquipLeftLeg" rightLegUpper="#EquipRightLeg" clothes="#Shorts"/>
    <Node name="Torso"><SpriteRenderer sortingOrder="1"/></Node>
    <Node name="Arm"><SpriteRenderer sortingOrder="3"/></Node>
    <Node name="Eyes"><SpriteRenderer sortingOrder="5"/></Node>
    <Node name="Face"><SpriteRenderer sortingOrder="4"/></Node>
    <Node name="HairFront"><SpriteRenderer sortingOrder="6"/></Node>
    <Node name="HairBack"><SpriteRenderer/></Node>
    <Node name="Shorts"><SpriteRenderer sortingOrder="2"/></Node>
    <Node name="EquipHead"><SpriteRenderer sortingOrder="7"/></Node>
    <Node name="EquipBody"><SpriteRenderer sortingOrder="2"/></Node>
    <Node name="EquipWaist"><SpriteRenderer sortingOrder="2"/></Node>
    <Node name="EquipLeftLeg"><SpriteRenderer sortingOrder="2"/></Node>
    <Node name="EquipRightLeg"><SpriteRenderer sortingOrder="2"/></Node>
    <Node name="MainHand"><SpriteRenderer/></Node>
    <Node name="MainHandOver"><SpriteRenderer sortingOrder="8"/></Node>
  </Node>
</Scene>)";

/// Registers the avatar types and adds the head sheet ("Head1" to "Head5") and the hair asset ("Hair1"
/// to "Hair8": "Hair9" is missing on purpose) that DOLL_XML names.
struct DollArt {
    // The element types have to be registered before scene text that uses them is loaded. As a
    // base constructor this has run in full before Doll's own body loads DOLL_XML.
    explicit DollArt(engine::Application& app) {
        RegisterAvatarTypes(app);
        heads = std::make_shared<SpritesheetAsset>();
        // The list counts from 0 and the names from 1, so index 0 holds "Head1" and index 4 holds
        // "Head5".
        for (int i = 1; i <= 5; ++i) heads->sprites.push_back(Named("Head" + std::to_string(i)));
        hairs = std::make_shared<HairAsset>();
        for (int i = 1; i <= 8; ++i) {
            // A style gets one picture per side, named after the id and the side: "Hair3" yields
            // "Hair3Back" and "Hair3Front", so a test can tell which of them landed on which
            // layer.
            const auto id = "Hair" + std::to_string(i);
            hairs->lookup.push_back({id,
                                     {{HairAsset::Location::Back, Named(id + "Back")},
                                      {HairAsset::Location::Front, Named(id + "Front")}}});
        }
        // These two keys must stay the same as the headAssets and hairAssets attributes in
        // DOLL_XML.
        app.Resources().AddObject("doll/heads", heads);
        app.Resources().AddObject("doll/hair", hairs);
    }

    std::shared_ptr<SpritesheetAsset> heads;
    std::shared_ptr<HairAsset> hairs;
};

/// The doll loaded into the scene.
struct Doll : DollArt {
    explicit Doll(engine::Application& app) : DollArt(app) {
        // at(0) takes the single root node "Doll" and throws if the text yielded none.
        root = engine::SceneLoader(app.Resources()).LoadSceneText(DOLL_XML, "doll.xml").at(0);
        app.ActiveScene().AddRoot(root);
        appearance = root->GetComponent<AvatarAppearance>();
        equipment = root->GetComponent<AvatarEquipment>();
    }

    // The name has to be that of a node in DOLL_XML with a SpriteRenderer, such as "Torso", since
    // the result of both lookups is dereferenced at once.
    engine::SpriteRenderer& Layer(const std::string& name) const {
        return *root->Find(name)->GetComponent<engine::SpriteRenderer>();
    }
    // Gives an empty string for a layer without a picture, so a test can compare the result
    // directly in either case.
    std::string PictureOf(const std::string& name) const {
        auto* sprite = Layer(name).Sprite();
        return sprite ? sprite->Name() : "";
    }
    bool Shown(const std::string& name) const { return root->Find(name)->ActiveSelf(); }

    std::shared_ptr<engine::Node> root;
    // Both components belong to the root node, so these pointers hold only as long as that node
    // does; root keeps it alive.
    AvatarAppearance* appearance = nullptr;
    AvatarEquipment* equipment = nullptr;
};

}  // namespace corvel::testing
