/*
 * Keeps the counters and icons beside a fighter in step with its abilities and buffs. Each panel
 * clones a template per item, then listens to the fighter's events through a Lifetime, and raising
 * OnCleanup renews that Lifetime so the old subscriptions end together. Cooldowns are read afresh
 * from the ability at each change. Buffs are grouped by type, and an icon is handed from one buff
 * to another as they come and go.
 */
#include "battle_view/hud/FighterStatePanels.h"

#include <algorithm>
#include <string>

#include "assets/content/SystemAssets.h"
#include "battle/abilities/Ability.h"
#include "battle/buffs/Buff.h"
#include "battle/fighters/AbstractFighter.h"
#include "battle/fighters/AllyFighter.h"
#include "battle/fighters/EnemyFighter.h"
#include "battle_view/fighters/FighterController.h"
#include "battle_view/hud/HudSprites.h"
#include "data/battle/FighterRecords.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "foundation/scene/SceneExtensions.h"

namespace corvel {

namespace {
// Raising comes before clearing, since the handlers being cleared are the ones that end the old
// subscriptions. The empty handler put back matches the state the constructors set up.
void ResetCleanupEvent(engine::Event<>& cleanup) {
    cleanup.Raise();
    cleanup.Clear();
    cleanup.Add([] {});
}
}  // namespace

void CoolDownCounter::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("number", number);
    fields.Optional("readyGroup", readyGroup);
    fields.Optional("readyAlpha", readyAlpha);
}

// Draws nothing itself: the number appears with the first UpdateCounter, which the panel calls
// once all its counters exist. A null ability leaves the counter following nothing, with its last
// text.
void CoolDownCounter::Setup(corvel::Ability* value) {
    // Drops the previous ability's subscription; its handler stays in the event and does nothing.
    OnCleanup.Raise();
    ability = value ? value->weak_from_this() : std::weak_ptr<corvel::Ability>();
    if (!value) return;
    value->OnCooldownChanged.Add(this, &CoolDownCounter::OnCooldownChanged, following);
    OnCleanup.Add([this] { following.Renew(); });
}

void CoolDownCounter::OnCooldownChanged(corvel::Ability*) {
    UpdateCounter();
}

void CoolDownCounter::UpdateCounter() {
    const auto shown = ability.lock();
    // The ability is held weakly, so once it is gone the counter keeps its last number.
    if (!shown) return;
    const auto remaining = shown->CoolDownRemaining();
    if (auto* label = number.Get()) label->SetText(std::to_string(remaining));
    // With 2 turns left the group is fully opaque; at 0 it takes readyAlpha, whose default of 1
    // makes both look alike.
    if (auto* group = readyGroup.Get()) group->SetAlpha(remaining > 0 ? 1.f : readyAlpha);
}

void CoolDownCountersPanel::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("coolDownCounterTemplate", coolDownCounterTemplate);
}

void CoolDownCountersPanel::Setup(corvel::FighterController& controller) {
    fighterController = engine::Ref<corvel::FighterController>(&controller);
    controller.OnSetupComplete.Add(this, &CoolDownCountersPanel::OnFighterControllerSetupComplete);
}

// The enemy is known only once its controller is set up, so the counters are built here and not in
// Setup. Without an enemy the panel has dropped its old subscriptions and follows nothing.
void CoolDownCountersPanel::OnFighterControllerSetupComplete() {
    ResetCleanupEvent(OnCleanup);
    auto* controller = fighterController.Get();
    const std::shared_ptr<EnemyFighter> enemy = controller ? controller->Model() : nullptr;
    if (!enemy) return;
    // A change can reach a counter both through this event and through its own ability's. That
    // does no harm, as UpdateCounter only writes the current value.
    enemy->OnAbilityCooldownChanged.Add(this, &CoolDownCountersPanel::OnAbilityCooldownChanged, following);
    OnCleanup.Add([this] { following.Renew(); });
    if (const auto* counterTemplate = coolDownCounterTemplate.Get()) {
        for (const auto& ability : enemy->Abilities) {
            if (!ability) continue;
            auto& counter = engine::Instantiate(*counterTemplate, &Owner());
            counter.Owner().SetActive(true);
            counter.Setup(ability.get());
            // The raw pointer serves as a lookup key and is not dereferenced through the map. The
            // map has no order of its own, so the list beside it keeps the order of the abilities.
            coolDownCounters[ability.get()] = engine::Ref<CoolDownCounter>(&counter);
            ordered.emplace_back(&counter);
        }
        // Switched off only after the cloning, so that the template does not show as one counter
        // too many.
        counterTemplate->Owner().SetActive(false);
    }
    UpdateAllCounters();
}

// Makes one clone per ability of the template data. They are not recorded, so Counters() does not
// return them and no number is written to them.
void CoolDownCountersPanel::PreviewSetup(const FighterTemplateData* data) {
    const auto* counterTemplate = coolDownCounterTemplate.Get();
    if (!data || !counterTemplate) return;
    for (std::size_t i = 0; i < data->abilities.size(); ++i)
        engine::Instantiate(*counterTemplate, &Owner()).Owner().SetActive(true);
    counterTemplate->Owner().SetActive(false);
}

void CoolDownCountersPanel::UpdateAllCounters() {
    for (auto& [ability, counter] : coolDownCounters)
        if (auto* live = counter.Get()) live->UpdateCounter();
}

void CoolDownCountersPanel::OnAbilityCooldownChanged(corvel::Ability* ability) {
    if (auto found = coolDownCounters.find(ability); found != coolDownCounters.end())
        if (auto* live = found->second.Get()) live->UpdateCounter();
}

std::vector<CoolDownCounter*> CoolDownCountersPanel::Counters() const {
    std::vector<CoolDownCounter*> live;
    for (const auto& counter : ordered)
        if (auto* found = counter.Get()) live.push_back(found);
    return live;
}

void BuffIcon::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("image", image);
}

// The image is hidden first and comes back only through ShowIcon. While the sheets are loading,
// waitingForSheets keeps repeated calls from subscribing twice, and the handler later shows
// whichever buff is held by then. A null buff leaves the icon hidden.
void BuffIcon::SetBuff(std::shared_ptr<corvel::Buff> value) {
    buff = std::move(value);
    // An image without a sprite would draw a blank square: it stays hidden until its icon comes.
    if (auto* picture = image.Get()) {
        picture->SetSprite(nullptr);
        picture->SetEnabled(false);
    }
    if (!buff) return;
    if (SystemAssets::Instance().AllAssetsLoaded()) {
        ShowIcon();
    } else if (!waitingForSheets) {
        // The sheets come later; the icon may be gone by then, which the event checks.
        waitingForSheets = true;
        SystemAssets::Instance().OnAllAssetsLoaded.Add(this, &BuffIcon::OnIconSheetsLoaded);
    }
}

void BuffIcon::OnIconSheetsLoaded() {
    // The sheets load once: the icon stops waiting for them.
    SystemAssets::Instance().OnAllAssetsLoaded.Remove(this, &BuffIcon::OnIconSheetsLoaded);
    waitingForSheets = false;
    ShowIcon();
}

void BuffIcon::ShowIcon() {
    auto* picture = image.Get();
    if (!picture || !buff) return;
    // A buff without a texture name keeps the null sprite given by SetBuff, so the next line
    // leaves the image off.
    if (const auto name = buff->GetTextureName()) picture->SetSprite(HudSprites::AbilityIcon(*name));
    picture->SetEnabled(picture->GetSprite() != nullptr);
}

void BuffIconsPanel::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("buffIconTemplate", buffIconTemplate);
}

// Formation buffs are taken before the fighter's own, so for a type present in both the own buff
// ends up on the icon. Successor searches in the same order.
void BuffIconsPanel::Setup(AbstractFighter& target, bool includeFormationBuffs) {
    ResetCleanupEvent(OnCleanup);
    fighter = target.weak_from_this();
    formationIncluded = false;
    if (auto* ally = dynamic_cast<AllyFighter*>(&target); ally && includeFormationBuffs) {
        formationIncluded = true;
        // The formation group is only read: it is the ally's own, and changes only its adds.
        auto& formation = const_cast<BuffGroup&>(ally->FormationBuffs());
        formation.OnBuffAdded.Add(this, &BuffIconsPanel::OnBuffAdded, following);
        const auto existing = formation.Buffs();
        for (const auto& buff : existing) OnBuffAdded(buff);
    }
    target.Buffs.OnBuffAdded.Add(this, &BuffIconsPanel::OnBuffAdded, following);
    target.Buffs.OnBuffRemoved.Add(this, &BuffIconsPanel::OnBuffRemoved, following);
    OnCleanup.Add([this] { following.Renew(); });
    // The list is copied, so the loop does not depend on the group staying unchanged while icons
    // are made.
    const auto existing = target.Buffs.Buffs();
    for (const auto& buff : existing) OnBuffAdded(buff);
    if (auto* iconTemplate = buffIconTemplate.Get(); iconTemplate && iconTemplate->Owner().Parent())
        iconTemplate->Owner().SetActive(false);
}

// Dereferences the template unchecked: callers must test buffIconTemplate first, as both present
// ones do.
BuffIcon& BuffIconsPanel::Spawn(const std::shared_ptr<corvel::Buff>& buff) {
    return BehaviourUtil::SpawnAndSetupBehaviourFromTemplate<BuffIcon, std::shared_ptr<corvel::Buff>>(
        *buffIconTemplate, Owner(), buff, [](BuffIcon& icon, const auto& shown) { icon.SetBuff(shown); },
        false, true);
}

// Two Taunt buffs, A and then B, share one icon that shows B. If B goes, the icon falls back to A;
// if A goes first, the icon is untouched because it stands for B.
void BuffIconsPanel::OnBuffAdded(const std::shared_ptr<corvel::Buff>& buff) {
    if (!buff) return;
    BuffIcon* icon = nullptr;
    for (auto& ref : buffIcons)
        if (auto* live = ref.Get(); live && live->Buff() && live->Buff()->Type() == buff->Type()) {
            icon = live;
            break;
        }
    if (!icon) {
        if (!buffIconTemplate) return;
        icon = &Spawn(buff);
        buffIcons.emplace_back(icon);
    }
    icon->SetBuff(buff);
}

std::shared_ptr<corvel::Buff> BuffIconsPanel::Successor(const corvel::Buff& leaving) const {
    const auto held = fighter.lock();
    if (!held) return nullptr;
    std::shared_ptr<corvel::Buff> newest;
    // The last match wins, so newest means latest in the group's list, with the fighter's own
    // group overriding the formation. The leaving buff is passed over even if its group still
    // lists it.
    const auto consider = [&](const BuffGroup& group) {
        for (const auto& buff : group.Buffs())
            if (buff && buff.get() != &leaving && buff->Type() == leaving.Type()) newest = buff;
    };
    if (const auto* ally = dynamic_cast<const AllyFighter*>(held.get()); ally && formationIncluded)
        consider(ally->FormationBuffs());
    consider(held->Buffs);
    return newest;
}

void BuffIconsPanel::OnBuffRemoved(const std::shared_ptr<corvel::Buff>& buff) {
    if (!buff) return;
    for (auto it = buffIcons.begin(); it != buffIcons.end();) {
        auto* icon = it->Get();
        if (!icon) {
            // Icons destroyed elsewhere leave empty references, which are dropped along the way.
            it = buffIcons.erase(it);
            continue;
        }
        if (icon->Buff() != buff) {
            ++it;
            continue;
        }
        // An older buff of the same kind may still be active: the icon then stands for it.
        if (auto remaining = Successor(*buff)) {
            icon->SetBuff(std::move(remaining));
            ++it;
            continue;
        }
        // The node is disposed of before the erase, which invalidates the iterator the icon was
        // reached by.
        SceneObjectExtensions::Dispose(icon->Owner());
        it = buffIcons.erase(it);
    }
}

// Calls Spawn directly because OnBuffAdded would merge these buffs, all of one type, into a single
// icon. The icons are not recorded, so Icons() leaves them out.
void BuffIconsPanel::PreviewSetup(int buffCount) {
    ResetCleanupEvent(OnCleanup);
    if (!buffIconTemplate) return;
    for (int i = 0; i < buffCount; ++i)
        Spawn(std::make_shared<corvel::Buff>(nullptr, nullptr, 6000, std::vector<std::shared_ptr<Effect>>{},
                                             BuffType::Taunt));
}

std::vector<BuffIcon*> BuffIconsPanel::Icons() const {
    std::vector<BuffIcon*> live;
    for (const auto& icon : buffIcons)
        if (auto* found = icon.Get()) live.push_back(found);
    return live;
}

}  // namespace corvel
