#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/battle/FighterRecords.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"
#include "ui/widgets/SmallControls.h"
#include "ui/widgets/StandardCorvelButton.h"
#include "ui/widgets/WindowFrame.h"

namespace corvel {

class BaseInstanceContentData;
class FormationItem;
class IInstanceStateData;
struct CharacterLoadoutListData;
struct InstanceMapData;

/// The last stop before a run: the instance's name, power level, completion, boss and enemies, the worn
/// loadout and the favourite formation to take in. Enter starts the run with that formation.
class PreInstanceSelectDisplayAsset final : public WindowUIAsset<PreInstanceSelectDisplayAsset> {
public:
    static constexpr const char* SCENE = "PreInstanceSelect";

    /// The scene loads behind the loading screen.
    PreInstanceSelectDisplayAsset(std::shared_ptr<const IInstanceStateData> stateData,
                                  std::shared_ptr<const BaseInstanceContentData> contentData);
    static std::shared_ptr<PreInstanceSelectDisplayAsset> CreateAndShowInScene(
        std::shared_ptr<const IInstanceStateData> stateData,
        std::shared_ptr<const BaseInstanceContentData> contentData) {
        return Show(std::move(stateData), std::move(contentData));
    }

    /// Checks the formation and starts a solo, group or guild run with it; the window stays open.
    void StartInstance();
    /// True when Enter may go on; shows why not otherwise.
    bool ValidateFormationForBattle();
    /// Opens the formation editor; OnFormationsChanged's handlers of this moment run when it closes.
    void OpenFormationToEdit();
    void SetFormation(std::shared_ptr<corvel::FormationItem> formation) { Formation = std::move(formation); }

    std::shared_ptr<const IInstanceStateData> InstanceStateData;
    std::shared_ptr<const BaseInstanceContentData> InstanceContentData;
    /// The formation that Enter takes; none until one is chosen.
    std::shared_ptr<corvel::FormationItem> Formation;
    engine::Event<> OnFormationsChanged;
};

/// One choice of the formation list: the favourite formation it stands for.
struct PreInstanceSelectFormationData final : engine::OptionData {
    explicit PreInstanceSelectFormationData(std::shared_ptr<corvel::FormationItem> formation);
    std::shared_ptr<corvel::FormationItem> FormationItem;
};

class PreInstanceSelectDisplay final : public UIAssetRoot<PreInstanceSelectDisplayAsset> {
public:
    static constexpr std::string_view NO_FAVORITES = "NO FORMATIONS FAVORITED";
    static constexpr std::string_view ALL_IN_USE = "ALL FORMATIONS IN USE";

    void Describe(engine::Fields& fields) override;

    /// Whether the formation behind that option is committed to another live instance.
    bool IsFormationLocked(int index) const;
    /// Shows the loadout with that index as worn and selects its entry, without asking the server.
    void SetActiveLoadout(std::int32_t loadoutIndex);
    void AddLoadOutOptions(const CharacterLoadoutListData& loadoutListData);
    /// Fills the formation list from the favourites and picks the first that is not committed anywhere.
    void AddFormationOptions();

    /// Completed nodes over all but one of the map's nodes, rounded to a whole percent; 0 for a map of
    /// fewer than two nodes.
    static int GetInstancePercentageCompletion(std::size_t completedNodes, std::size_t nodeCount);
    /// "Undead, Beastial"; "" for none.
    static std::string GetRacesString(const FighterRaces& races);
    /// The races of the map's enemies found in the fighter book, first seen first; "Unknown" for a map
    /// that lists no enemies.
    static std::string GetEnemiesText(const InstanceMapData& map);

    const std::string& CurrentLoadoutText() const;

protected:
    void OnSetup() override;

private:
    void SetUpFromInstanceContentData(const PreInstanceSelectDisplayAsset& asset);
    void SetBossInfo(const InstanceMapData& map);
    void RequestLoadouts();
    void OnLoadouts(const std::optional<CharacterLoadoutListData>& loadouts);
    void OnLoadOutOptionChanged(int position);
    void OnFormationOptionChanged(int position);
    void OnFormationsChanged();
    void ShowFormation(const corvel::FormationItem* formation);
    void OpenRewards();
    void EditLoadout();
    void EditFormation();
    void Enter();

    engine::Widget<WindowFrameSpawner> windowFrame{this, "Frame"};
    engine::Widget<CloseButton> closeButton{this, "CloseButton"};
    engine::Widget<engine::Text> powerLevelText{this, "PowerValue"};
    engine::Widget<engine::Text> completedText{this, "CompletedValue"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> rewardsButton{this, "Rewards"};
    engine::Widget<engine::Dropdown> loadOutDropdown{this, "LoadoutChoice"};
    engine::Widget<engine::Text> currentLoadoutText{this, "LoadoutName"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> editLoadoutButton{this, "EditLoadout"};
    engine::Widget<engine::Dropdown> formationsDropdown{this, "FormationChoice"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> editFormationButton{this, "EditFormation"};
    engine::Widget<engine::Text> currentFormationText{this, "FormationName"};
    engine::Widget<engine::Text> formationBenefitsText{this, "FormationBenefits"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> enterButton{this, "Enter"};
    engine::Widget<engine::Image> bossImage{this, "BossPortrait"};
    engine::Widget<engine::Text> bossNameText{this, "BossName"};
    engine::Widget<engine::Text> bossRaceText{this, "BossRaces"};
    engine::Widget<engine::Text> enemiesText{this, "EnemyRaces"};

    /// The loadout index behind each option of the loadout list: positions and indexes may differ.
    std::vector<std::int32_t> loadoutIndexes;
};

/// On the formation list's entry template: an entry whose formation is committed elsewhere is listed but
/// cannot be picked.
class PreInstanceFormationItem final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void Start() override;

private:
    engine::Ref<PreInstanceSelectDisplay> preInstanceSelectDisplay;
    engine::Color lockedTextColor{0.66f, 0.62f, 0.72f, 0.6f};
};

}  // namespace corvel
