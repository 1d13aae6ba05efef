/*
 * Draws one stat as a row with icon, name and bonus, reads the table of stat names, and runs the
 * pop-up that explains a stat. A row's name and icon come from the display table first, with the
 * enumerator name and the shared icon sheet as fallbacks. Pressing a row hands its stat and world
 * position to StatDescriptionWindowAsset, from which StatDescriptionWindow takes its text and
 * place.
 */
#include "screens/character/stats/ProfileStat.h"

#include <pugixml.hpp>

#include "assets/content/SpriteAsset.h"
#include "assets/content/SystemAssets.h"
#include "engine/core/Application.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/Format.h"
#include "foundation/util/TextUtil.h"
#include "ui/widgets/ScrollWidgets.h"
#include "ui/widgets/SmallControls.h"

namespace corvel {

std::shared_ptr<engine::Sprite> StatIconOf(const StatInfoAsset* table, corvel::StatType stat) {
    const auto* entry = table ? table->ForStat(stat) : nullptr;
    if (entry && entry->icon) return entry->icon;
    // LoadStatInfo fills no icon, so entries as it leaves them reach this lookup, which uses the
    // enumerator's name in lower case, such as health for Health.
    if (const auto& sheet = SystemAssets::Instance().StatIcons())
        return sheet->Item(AsciiToLower(engine::EnumName(stat)));
    return nullptr;
}

void ProfileStat::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields.Optional("statType", statType);
    fields.Optional("statTypeData", statTypeData);
    fields.Optional("headerSyntax", headerSyntax);
    fields.Optional("valueSyntax", valueSyntax);
}

void ProfileStat::Awake() {
    Refresh();
}

void ProfileStat::SetStatType(corvel::StatType value) {
    statType = value;
    Refresh();
}

// Updates the icon and the press only. The texts are composed in SetValues, so after a new stat or
// header syntax SetValues must run again, or the old text stays.
void ProfileStat::Refresh() {
    if (auto* icon = statIcon.Get()) {
        auto sprite = StatIconOf(statTypeData.Get(), statType);
        // Without its art the row shows no icon rather than a blank square.
        icon->SetEnabled(sprite != nullptr);
        if (sprite) icon->SetSprite(std::move(sprite));
    }
    if (auto* press = button.Get()) {
        // However often the row is refreshed, a press opens one pop-up.
        press->OnClick.Listen(this, &ProfileStat::OpenDescription);
    }
}

void ProfileStat::OpenDescription() {
    const auto* rect = Owner().Rect();
    if (!rect) return;
    const glm::vec3 centre = rect->GetWorldCorners().GetAnchorPosition({0.5f, 0.5f});
    StatDescriptionWindowAsset::CreateAndShowInScene(statType, centre, {0.5f, 0.f});
}

std::string ProfileStat::DisplayName() const {
    const auto* entry = statTypeData.Get() ? statTypeData->ForStat(statType) : nullptr;
    return entry ? entry->displayName : std::string(engine::EnumName(statType));
}

void ProfileStat::SetValues(std::int64_t value, std::int64_t bonusValue) {
    // A bonus of 0 counts as positive and shows +0. For -5 the sign is split off and the unsigned
    // subtraction wraps round to 5. With the default header syntax, 25 on a stat named Health
    // reads HEALTH: +25.
    const std::string sign = bonusValue < 0 ? "-" : "+";
    // The magnitude of the smallest 64-bit number does not fit in a signed one.
    const std::uint64_t magnitude =
        bonusValue < 0 ? 0 - static_cast<std::uint64_t>(bonusValue) : static_cast<std::uint64_t>(bonusValue);
    const std::string bonus = std::to_string(magnitude);
    headerText->SetText(FormatComposite(headerSyntax, ToUpperInvariant(DisplayName()), sign, bonus));
    if (auto* line = valueText.Get())
        line->SetText(FormatComposite(valueSyntax, std::to_string(value), sign, bonus));
}

std::shared_ptr<engine::Object> ProfileStat::LoadStatInfo(const std::filesystem::path& file) {
    pugi::xml_document document;
    // A file that is missing or malformed gives null, whereas a well-formed one without the
    // expected root gives an empty table, since pugixml iterates over nothing on an absent node.
    if (!document.load_file(file.c_str())) return nullptr;
    auto table = std::make_shared<StatInfoAsset>();
    for (const auto& element : document.child("StatInfoAsset").children("StatInfo")) {
        StatInfoAsset::StatInfo info;
        const auto stat = engine::ParseEnum<corvel::StatType>(element.attribute("stat").value());
        // An unknown stat name skips just that element; the rest still load.
        if (!stat) continue;
        info.stat = *stat;
        info.displayName = element.attribute("displayName").value();
        table->statInfos.push_back(std::move(info));
    }
    return table;
}

void StatDescriptionWindow::StatDescription::Describe(engine::Fields& fields) {
    fields("statType", statType);
    fields("description", description);
}

void StatDescriptionWindow::Describe(engine::Fields& fields) {
    UIAssetRoot::Describe(fields);
    fields.Optional("statDescriptions", statDescriptions);
}

std::string StatDescriptionWindow::GetStatDescription(corvel::StatType stat) const {
    // The first match wins when a stat is listed twice.
    for (const auto& entry : statDescriptions)
        if (entry.statType == stat) return entry.description;
    return std::string(engine::EnumName(stat));
}

void StatDescriptionWindow::OnSetup() {
    auto window = TypedAsset();
    if (!window) return;
    description->SetText(GetStatDescription(window->Stat()));
    Listen(clickListener->OnClick, &StatDescriptionWindow::OnClicked);
    // The world position loses its z here. Without a KeepOnCanvas on the plate, this method leaves
    // it where the scene put it.
    if (auto* keep = windowTransform->Owner().GetComponent<KeepOnCanvas>())
        keep->Setup(glm::vec2(window->WorldPosition()), window->Anchoring());
}

void StatDescriptionWindow::OnClicked(engine::PointerEventData&) {
    if (auto window = TypedAsset()) window->Close();
}

void StatDescriptionWindow::Update() {
    // Repeated in each update so that the height follows the plate's layout; the width is left
    // alone.
    if (auto* rect = windowTransform.Get())
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical,
                                        engine::LayoutUtility::GetPreferredHeight(*rect));
}

}  // namespace corvel
