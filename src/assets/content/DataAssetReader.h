#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvel::engine {
class Object;
}

namespace corvel {

class AssetBundle;

/// Reads the data assets of an archive: ".asset" entries, XML whose root names the class and whose
/// attributes its fields. A picture field names a PNG entry of the same archive by its path; it becomes a
/// sprite of the whole picture, pivot in the middle, at the root's pixelsPerUnit (100 when not given):
///
///   <SpriteAsset sprite="Pictures/Sword01.png"/>
///   <SpritesheetAsset picture="Pictures/raceIcons.png">
///     <Sprite name="human" rect="0 0 64 64" pivot="0.5 0.5"/>
///   </SpritesheetAsset>
///   <AllyAsset fullFrontalArt="Pictures/Knight.png" headshotCenter="0.5 0.7" headshotScale="0.8"/>
///   <HairAsset pixelsPerUnit="500">
///     <Hair assetID="Hair1"><Sprite location="Front" icon="Pictures/Hair1Front.png"/></Hair>
///   </HairAsset>
///   <StatInfoAsset><StatInfo stat="Health" displayName="Health" icon="Pictures/Heart.png"/></StatInfoAsset>
///   <NPCAsset avatarType="PaperDoll" background="harbour" headshotCenter="0.5 0.7">
///     <PaperDollAvatar gender="Female" skinID="3" hairID="2"><Equipment id="robe_01"/></PaperDollAvatar>
///     <SkeletalAvatar assetBundle="Monster" assetID="Orc01"/>
///     <SpriteAvatar avatarSprite="Pictures/Ghost.png"/>
///   </NPCAsset>
///
/// The classes are those of the content: SpriteAsset, SpritesheetAsset, RaidAbilityAsset, AllyAsset,
/// AllyFullLengthAsset, HairAsset, NPCAsset, StatInfoAsset, the six equipment layouts, WorldAsset,
/// ProvinceAsset, TerritoryAsset, TownAsset, and the tutorials' TutorialAsset and FTUETutorialAsset, whose
/// fields name JSON texts and templates of the same archive:
///
///   <TutorialAsset triggeredTutorial="texts.json" pointerTemplate="Pointer.xml" .../>
///   <FTUETutorialAsset battleContent="battle.json" ...><Ally text="ally.json"/></FTUETutorialAsset>
/// Throws std::runtime_error naming the asset for anything else
/// or a missing picture.
std::shared_ptr<engine::Object> ReadDataAsset(const std::string& assetName,
                                              const std::vector<std::uint8_t>& bytes, AssetBundle& bundle);

}  // namespace corvel
