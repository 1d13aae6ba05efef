/*
 * Turns a small XML document into a typed asset object. ReadDataAsset parses the bytes, picks a
 * reader by the root element's name and hands it a Reading, which fetches attributes and loads the
 * pictures, texts and templates they name from the same archive. Optional attributes that are
 * absent leave the asset's own default in place; malformed values and unresolved names end the
 * whole read with an exception that names the asset. Attributes that no reader asks for are
 * ignored, so a misspelt optional one goes unnoticed.
 */
#include "assets/content/DataAssetReader.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <stdexcept>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "assets/archives/AssetBundle.h"
#include "assets/avatars/IAvatar.h"
#include "assets/content/AllyAsset.h"
#include "assets/content/EquipmentAssets.h"
#include "assets/content/HairAsset.h"
#include "assets/content/MapAssets.h"
#include "assets/content/NPCAsset.h"
#include "assets/content/SpriteAsset.h"
#include "assets/content/TutorialAssets.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace corvel {
namespace {

/// What one data asset's reading needs: its element, its archive, and its name for messages.
class Reading {
public:
    // Holds the name and the archive by reference and the root as a handle into the parsed
    // document, so a Reading must not outlive any of the three.
    Reading(const std::string& assetName, pugi::xml_node root, AssetBundle& bundle)
        : assetName(assetName), root(root), bundle(bundle) {
        if (root.attribute("pixelsPerUnit")) pixelsPerUnit = Number(root, "pixelsPerUnit");
        // Written as a negated comparison so that NaN, which from_chars accepts as a number, is
        // refused along with zero and negative values.
        if (!(pixelsPerUnit > 0)) Fail("pixelsPerUnit must be above 0");
    }

    // Being noreturn, it lets the callers go on without a null check or a fallback return after a
    // failed test.
    [[noreturn]] void Fail(std::string_view why) const {
        throw std::runtime_error(fmt::format("Data asset \"{}\": {}", assetName, why));
    }

    // The attribute is required here: an absent one reads as empty text, which from_chars rejects.
    // The whole text must be used up, so "1.5x" and " 1" both fail, and the decimal separator is a
    // point whatever the locale.
    float Number(pugi::xml_node node, const char* name) const {
        const std::string_view text = node.attribute(name).value();
        float value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size())
            Fail(fmt::format("{} is not a number", name));
        return value;
    }
    // The optional form: the caller passes the field holding its default, which stays untouched
    // when the attribute is absent. An attribute that is present but empty still fails.
    void Number(pugi::xml_node node, const char* name, float& value) const {
        if (node.attribute(name)) value = Number(node, name);
    }

    // Reads a list separated by spaces and insists on the exact count. "0 0 64 32" with count 4
    // gives four values; "0,0" fails at the comma, because after the first number only spaces are
    // skipped.
    std::vector<float> Numbers(pugi::xml_node node, const char* name, std::size_t count) const {
        std::vector<float> values;
        std::string_view text = node.attribute(name).value();
        while (!text.empty()) {
            const auto start = text.find_first_not_of(' ');
            // Only spaces are left, so trailing blanks end the list without an error.
            if (start == std::string_view::npos) break;
            text.remove_prefix(start);
            float value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc()) Fail(fmt::format("{} holds something that is not a number", name));
            values.push_back(value);
            text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        }
        if (values.size() != count) Fail(fmt::format("{} needs {} numbers", name, count));
        return values;
    }
    void Vector(pugi::xml_node node, const char* name, glm::vec2& value) const {
        // Absent keeps the default. An empty attribute is not treated as absent: it yields no
        // numbers and fails the count.
        if (!node.attribute(name)) return;
        const auto numbers = Numbers(node, name, 2);
        value = {numbers[0], numbers[1]};
    }

    std::shared_ptr<engine::Texture> Picture(std::string_view entry) const {
        // The cast gives null both for a null entry and for an entry of another type, so naming a
        // template where a picture belongs ends in the same message.
        auto texture = std::dynamic_pointer_cast<engine::Texture>(bundle.LoadEntry(entry));
        if (!texture) Fail(fmt::format("it names the picture \"{}\", which the archive lacks", entry));
        return texture;
    }
    void Picture(pugi::xml_node node, const char* name, std::shared_ptr<engine::Texture>& texture) const {
        // An empty name counts as no picture, so the field keeps what it had; a name that is given
        // must resolve.
        if (const std::string_view entry = node.attribute(name).value(); !entry.empty())
            texture = Picture(entry);
    }
    /// The whole picture that the attribute names, or none when it names none.
    void Sprite(pugi::xml_node node, const char* name, std::shared_ptr<engine::Sprite>& sprite) const {
        const std::string_view entry = node.attribute(name).value();
        if (entry.empty()) return;
        sprite = engine::Sprite::Whole(Picture(entry), pixelsPerUnit);
        // The name comes from the element, not from the field. Several pictures read from one
        // element, such as the left and right shoulder, therefore all bear the same name.
        sprite->SetName(node.attribute("name") ? node.attribute("name").value() : assetName);
    }

    /// The text of the entry that the attribute names; the attribute is required.
    std::string Text(pugi::xml_node node, const char* name) const {
        const std::string entry = node.attribute(name).value();
        if (entry.empty()) Fail(fmt::format("{} names no text", name));
        // The name is looked up before the entry is opened, so a wrong one is reported with this
        // asset's name.
        const auto entries = bundle.EntryNames();
        if (std::find(entries.begin(), entries.end(), entry) == entries.end())
            Fail(fmt::format("it names the text \"{}\", which the archive lacks", entry));
        // EntryReader returns a callable, which is run at once; the bytes are then copied into the
        // string unchanged, with no decoding.
        const auto bytes = bundle.EntryReader(entry)();
        return {bytes.begin(), bytes.end()};
    }
    /// The template that the attribute names, or none when it names none.
    void Template(pugi::xml_node node, const char* name, std::shared_ptr<engine::Node>& made) const {
        const std::string_view entry = node.attribute(name).value();
        if (entry.empty()) return;
        // As with pictures, an entry that is not a node ends up null and is reported as lacking.
        made = std::dynamic_pointer_cast<engine::Node>(bundle.LoadEntry(entry));
        if (!made) Fail(fmt::format("it names the template \"{}\", which the archive lacks", entry));
    }

    const std::string& assetName;
    pugi::xml_node root;
    AssetBundle& bundle;
    // One value serves every sprite of the asset; elements below the root cannot override it.
    float pixelsPerUnit = engine::Sprite::DEFAULT_PIXELS_PER_UNIT;
};

// Cuts all the sprites from one shared picture, in document order. The picture goes straight to
// the loader that fails on null, so unlike the picture fields of other assets it is not optional.
std::shared_ptr<engine::Object> ReadSheet(const Reading& reading) {
    auto sheet = std::make_shared<SpritesheetAsset>();
    const auto picture = reading.Picture(reading.root.attribute("picture").value());
    for (const auto& element : reading.root.children("Sprite")) {
        // The four numbers are x, y, width and height, not two corners: "64 0 32 48" spans x from
        // 64 to 96 and y from 0 to 48.
        const auto rect = reading.Numbers(element, "rect", 4);
        glm::vec2 pivot{0.5f, 0.5f};
        reading.Vector(element, "pivot", pivot);
        try {
            sheet->sprites.push_back(engine::Sprite::Create(
                picture, engine::Rect::FromSize({rect[0], rect[1]}, {rect[2], rect[3]}), pivot,
                reading.pixelsPerUnit, {}, element.attribute("name").value()));
        } catch (const std::invalid_argument& error) {
            // Rethrown with the sprite's name, since the original error alone would not tell which
            // of the sheet's elements is at fault.
            reading.Fail(fmt::format("sprite \"{}\": {}", element.attribute("name").value(), error.what()));
        }
    }
    return sheet;
}

// The headshot field is not filled here: GetHeadshot cuts it on first use from the art, centre and
// scale read below, unless an override is given.
std::shared_ptr<engine::Object> ReadAlly(const Reading& reading) {
    auto ally = std::make_shared<AllyAsset>();
    const auto& root = reading.root;
    reading.Picture(root, "fullFrontalArt", ally->fullFrontalArt);
    reading.Sprite(root, "headshotOverride", ally->headshotOverride);
    reading.Vector(root, "headshotCenter", ally->headshotCenter);
    reading.Number(root, "headshotScale", ally->headshotScale);
    reading.Vector(root, "fullFrontalCenter", ally->fullFrontalCenter);
    reading.Number(root, "fullFrontalScale", ally->fullFrontalScale);
    return ally;
}

std::shared_ptr<engine::Object> ReadAllyFull(const Reading& reading) {
    auto ally = std::make_shared<AllyFullLengthAsset>();
    reading.Picture(reading.root, "allyFullArt", ally->allyFullArt);
    reading.Vector(reading.root, "allyCenter", ally->allyCenter);
    reading.Number(reading.root, "allyScale", ally->allyScale);
    return ally;
}

/// An enumeration attribute by member name; the default when it is absent.
template <class E>
E EnumAttribute(const Reading& reading, pugi::xml_node node, const char* name, E fallback) {
    const auto attribute = node.attribute(name);
    // Only a missing attribute takes the fallback. One that is present is parsed, and a name that
    // the enumeration does not know fails the read instead of being replaced by the default.
    if (!attribute) return fallback;
    const auto value = engine::ParseEnum<E>(attribute.value());
    if (!value) reading.Fail(fmt::format("{} is no {}", name, engine::EnumTableOf<E>().TypeName()));
    return *value;
}

// Absent and empty both give 0, unlike Number, which fails on empty text. "12.5" fails because
// parsing stops at the point, and a value beyond 32 bits fails through the error code.
std::int32_t Integer(const Reading& reading, pugi::xml_node node, const char* name) {
    const std::string_view text = node.attribute(name).value();
    if (text.empty()) return 0;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        reading.Fail(fmt::format("{} is not a whole number", name));
    return value;
}

// Entries keep document order and are not checked for duplicates; a StatInfo without a stat is
// stored as None.
std::shared_ptr<engine::Object> ReadStatInfos(const Reading& reading) {
    auto stats = std::make_shared<StatInfoAsset>();
    for (const auto& element : reading.root.children("StatInfo")) {
        StatInfoAsset::StatInfo info;
        info.stat = EnumAttribute(reading, element, "stat", StatType::None);
        info.displayName = element.attribute("displayName").value();
        reading.Sprite(element, "icon", info.icon);
        stats->statInfos.push_back(std::move(info));
    }
    return stats;
}

// The three avatar elements are read independently of avatarType and of each other. Nothing here
// checks that the type has its matching element, so the pointer for an absent one stays as the
// asset's constructor left it.
std::shared_ptr<engine::Object> ReadNpc(const Reading& reading) {
    auto npc = std::make_shared<NPCAsset>();
    const auto& root = reading.root;
    npc->avatarType = EnumAttribute(reading, root, "avatarType", NPCAsset::AvatarType::None);
    npc->background = root.attribute("background").value();
    reading.Sprite(root, "headshotOverride", npc->headshotOverride);
    reading.Vector(root, "headshotCenter", npc->headshotCenter);
    reading.Number(root, "headshotScale", npc->headshotScale);
    // Takes the first such element; further ones of the same name are ignored.
    if (const auto doll = root.child("PaperDollAvatar")) {
        npc->paperDollAvatar = std::make_shared<PaperDollAvatar>();
        auto& avatar = *npc->paperDollAvatar;
        avatar.gender = EnumAttribute(reading, doll, "gender", Gender::None);
        avatar.skinID = Integer(reading, doll, "skinID");
        avatar.headID = Integer(reading, doll, "headID");
        avatar.hairColorID = Integer(reading, doll, "hairColorID");
        avatar.hairID = Integer(reading, doll, "hairID");
        // An Equipment element without an id still adds an entry, with empty text.
        for (const auto& item : doll.children("Equipment"))
            avatar.equipment.emplace_back(item.attribute("id").value());
    }
    if (const auto skeletal = root.child("SkeletalAvatar")) {
        npc->skeletalAvatar = std::make_shared<SkeletalAvatar>();
        npc->skeletalAvatar->assetBundle =
            EnumAttribute(reading, skeletal, "assetBundle", SkeletalAvatar::AssetBundle::Ally);
        npc->skeletalAvatar->assetID = skeletal.attribute("assetID").value();
    }
    if (const auto sprite = root.child("SpriteAvatar")) {
        npc->spriteAvatar = std::make_shared<SpriteAvatar>();
        reading.Sprite(sprite, "avatarSprite", npc->spriteAvatar->avatarSprite);
    }
    return npc;
}

std::shared_ptr<engine::Object> ReadHair(const Reading& reading) {
    auto hair = std::make_shared<HairAsset>();
    for (const auto& style : reading.root.children("Hair")) {
        HairAsset::HairData data;
        data.assetID = style.attribute("assetID").value();
        for (const auto& element : style.children("Sprite")) {
            HairAsset::SpriteHolder holder;
            // A location has no default: a sprite without a known one fails the whole asset, and
            // the message gives the style's assetID, which is why that is read first.
            const auto location = engine::ParseEnum<HairLocation>(element.attribute("location").value());
            if (!location) reading.Fail(fmt::format("hair \"{}\" has a sprite at no location", data.assetID));
            holder.location = *location;
            reading.Sprite(element, "icon", holder.icon);
            data.sprites.push_back(std::move(holder));
        }
        hair->lookup.push_back(std::move(data));
    }
    return hair;
}

// The text is required, while each of the three templates may be left out.
std::shared_ptr<engine::Object> ReadTutorial(const Reading& reading) {
    auto tutorial = std::make_shared<TutorialAsset>();
    const auto& root = reading.root;
    tutorial->triggeredTutorial = reading.Text(root, "triggeredTutorial");
    reading.Template(root, "pointerTemplate", tutorial->pointerTemplate);
    reading.Template(root, "tutorialTextTemplate", tutorial->tutorialTextTemplate);
    reading.Template(root, "triggeredTutorialTemplate", tutorial->triggeredTutorialTemplate);
    return tutorial;
}

std::shared_ptr<engine::Object> ReadFirstTimeTutorial(const Reading& reading) {
    auto ftue = std::make_shared<FTUETutorialAsset>();
    const auto& root = reading.root;
    // Each Ally element must name a text of its own; the order in the document becomes the order
    // in the list.
    for (const auto& ally : root.children("Ally")) ftue->allies.push_back(reading.Text(ally, "text"));
    ftue->battleContent = reading.Text(root, "battleContent");
    ftue->battleState = reading.Text(root, "battleState");
    ftue->townContent = reading.Text(root, "townContent");
    reading.Template(root, "tutorialCinematic", ftue->tutorialCinematic);
    reading.Template(root, "redDragon", ftue->redDragon);
    reading.Template(root, "redDragonMouth", ftue->redDragonMouth);
    reading.Template(root, "redDragonFire", ftue->redDragonFire);
    return ftue;
}

/// Assets whose fields are all pictures, by the names of those fields.
template <class T>
std::function<std::shared_ptr<engine::Object>(const Reading&)> Pictures(
    std::vector<std::pair<const char*, std::shared_ptr<engine::Sprite> T::*>> fields) {
    // The field list moves into the returned function, which is stored in the reader table and so
    // outlives this call.
    return [fields = std::move(fields)](const Reading& reading) -> std::shared_ptr<engine::Object> {
        auto asset = std::make_shared<T>();
        // Each pair ties an attribute to a member: {"waist", &EquipmentLegsAsset::waist} loads the
        // picture named by the attribute waist into that member. Pictures not named leave their
        // member as it was.
        for (const auto& [name, member] : fields) reading.Sprite(reading.root, name, (*asset).*member);
        return asset;
    };
}

using Readers =
    std::map<std::string, std::function<std::shared_ptr<engine::Object>(const Reading&)>, std::less<>>;

// The keys are root element names, matched exactly and with case. A new kind of data asset needs
// an entry here, or ReadDataAsset refuses it.
const Readers& AllReaders() {
    // Built once, on the first call. The transparent std::less<> lets find compare the element's
    // name directly, without making a std::string.
    static const Readers readers = {
        {"SpriteAsset", Pictures<SpriteAsset>({{"sprite", &SpriteAsset::sprite}})},
        {"SpritesheetAsset", &ReadSheet},
        {"RaidAbilityAsset", Pictures<RaidAbilityAsset>({{"ability1", &RaidAbilityAsset::ability1},
                                                         {"ability2", &RaidAbilityAsset::ability2},
                                                         {"ability3", &RaidAbilityAsset::ability3}})},
        {"AllyAsset", &ReadAlly},
        {"AllyFullLengthAsset", &ReadAllyFull},
        {"HairAsset", &ReadHair},
        {"NPCAsset", &ReadNpc},
        {"StatInfoAsset", &ReadStatInfos},
        {"EquipmentGeneralAsset",
         Pictures<EquipmentGeneralAsset>({{"sprite", &EquipmentGeneralAsset::sprite}})},
        {"EquipmentToggleAsset",
         [](const Reading& reading) -> std::shared_ptr<engine::Object> {
             auto asset = std::make_shared<EquipmentToggleAsset>();
             reading.Sprite(reading.root, "sprite", asset->sprite);
             // as_bool looks at the first character only: 1, t, T, y and Y mean true, and anything
             // else is false without an error.
             asset->toggle = reading.root.attribute("toggle").as_bool(false);
             return asset;
         }},
        {"EquipmentShouldersAsset",
         Pictures<EquipmentShouldersAsset>({{"leftShoulder", &EquipmentShouldersAsset::leftShoulder},
                                            {"rightShoulder", &EquipmentShouldersAsset::rightShoulder}})},
        {"EquipmentHandsAsset",
         Pictures<EquipmentHandsAsset>({{"leftForearm", &EquipmentHandsAsset::leftForearm},
                                        {"leftHand", &EquipmentHandsAsset::leftHand},
                                        {"rightForearm", &EquipmentHandsAsset::rightForearm},
                                        {"rightHand", &EquipmentHandsAsset::rightHand}})},
        {"EquipmentLegsAsset", Pictures<EquipmentLegsAsset>({{"waist", &EquipmentLegsAsset::waist},
                                                             {"leftLeg", &EquipmentLegsAsset::leftLeg},
                                                             {"rightLeg", &EquipmentLegsAsset::rightLeg}})},
        {"EquipmentFeetAsset", Pictures<EquipmentFeetAsset>({{"leftShin", &EquipmentFeetAsset::leftShin},
                                                             {"leftFoot", &EquipmentFeetAsset::leftFoot},
                                                             {"rightShin", &EquipmentFeetAsset::rightShin},
                                                             {"rightFoot", &EquipmentFeetAsset::rightFoot}})},
        {"WorldAsset", Pictures<WorldAsset>({{"mapSprite", &WorldAsset::mapSprite}})},
        {"ProvinceAsset", Pictures<ProvinceAsset>({{"mapSprite", &ProvinceAsset::mapSprite}})},
        {"TerritoryAsset", Pictures<TerritoryAsset>({{"mapSprite", &TerritoryAsset::mapSprite}})},
        {"TownAsset", Pictures<TownAsset>({{"townBackground", &TownAsset::townBackground}})},
        {"TutorialAsset", &ReadTutorial},
        {"FTUETutorialAsset", &ReadFirstTimeTutorial},
    };
    return readers;
}

}  // namespace

std::shared_ptr<engine::Object> ReadDataAsset(const std::string& assetName,
                                              const std::vector<std::uint8_t>& bytes, AssetBundle& bundle) {
    pugi::xml_document document;
    // The document owns the nodes that every handle below points into, so it has to stay alive
    // until the reader has returned.
    const auto parsed = document.load_buffer(bytes.data(), bytes.size());
    if (!parsed)
        throw std::runtime_error(
            fmt::format("Data asset \"{}\" is damaged: {}", assetName, parsed.description()));
    const auto root = document.document_element();
    const auto& readers = AllReaders();
    // An element name that is not in the table is an error, and only its first 60 characters go
    // into the message, which keeps it short.
    const auto reader = readers.find(root.name());
    if (reader == readers.end())
        throw std::runtime_error(fmt::format("Data asset \"{}\": <{}> is no kind of data asset", assetName,
                                             std::string_view(root.name()).substr(0, 60)));
    // The Reading is a temporary that lasts until the reader returns, so an asset must copy what
    // it needs from it. Its constructor runs first, so a bad pixelsPerUnit fails the read even for
    // kinds that hold no sprites.
    return reader->second(Reading(assetName, root, bundle));
}

}  // namespace corvel
