/*
 * Declares the formation editor: a window asset, a row component for the list of formations, and
 * the page root that ties them together. Rows report selection and favourite changes through
 * events that carry the row itself, and the root keeps the selected row, the state being edited
 * and a flag for unsaved changes. A save passes a status check before it goes to the server, and
 * success and failure come back through separate handlers. The window holds a replaceable close
 * function, so leaving with the back key can run the editor's own check first.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "data/items/ItemStateData.h"
#include "engine/async/Routine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/TrackedPageUIAssetRoot.h"

namespace corvel::engine {
// Forward declarations are enough here because the header uses these types just as template
// arguments, pointers and references. A source file that calls into one of them must include its
// full definition.
class Node;
class RectTransform;
class RowList;
class Text;
class Toggle;
}  // namespace corvel::engine

namespace corvel {

class CloseButton;
class FormationAllySelectUIAsset;
class FormationAllyTile;
class FormationContentData;
class FormationItem;
class StandardCorvelButtonSpawnerBehaviour;

/// The formation editor: the player picks one of their formations, fills its places with allies that fit,
/// marks favourites and saves a formation to the server.
class FormationWindowAsset final : public WindowUIAsset<FormationWindowAsset> {
public:
    static constexpr const char* SCENE = "Formation";
    static std::shared_ptr<FormationWindowAsset> CreateAndShowInScene() { return Show(); }

    /// The back key asks about unsaved changes as the close button does, once the editor is set up.
    void OnBackButtonPressed() override {
        // An empty std::function tests false, and calling one would throw std::bad_function_call.
        // The test therefore lets the back key work before a behaviour is set, by closing
        // directly.
        if (closeBehaviour)
            closeBehaviour();
        else
            Close();
    }
    // Replaces the earlier behaviour. Passing an empty function brings back the plain Close() on
    // the back key.
    void SetCloseBehaviour(std::function<void()> behaviour) { closeBehaviour = std::move(behaviour); }

private:
    std::function<void()> closeBehaviour;
};

/// One row of the formation list: the formation's button, its lock and its favourite star.
class FormationListItem final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    void Setup(std::shared_ptr<const FormationContentData> content, const FormationStateData& state);
    void SetFormationButtonHighlighted(bool highlighted);
    void ShowFavoriteToggle(bool showToggle);
    /// Sets the star; with doNotTrigger the row raises nothing for it.
    void SetFavoriteToggle(bool isOn, bool doNotTrigger);

    std::string FormationID() const;
    // The content is shared and const: a row can read the formation's definition but not alter it
    // through this pointer. It is null until one has been assigned.
    const std::shared_ptr<const FormationContentData>& Content() const { return content; }
    bool FavoriteShown() const;

    // Both events pass the row by reference, so one handler can serve the whole list and still
    // know which row was used. The bool below is the star's new value.
    engine::Event<FormationListItem&> OnSelectFormation;
    engine::Event<FormationListItem&, bool> OnFavoriteChange;

protected:
    void Awake() override;

private:
    void Selected();
    void FavoriteChanged(bool isOn);

    engine::Widget<StandardCorvelButtonSpawnerBehaviour> formationButton{this, "Button"};
    engine::Widget<engine::Text> lockedText{this, "Locked"};
    engine::Widget<engine::RectTransform> lockedTextRect{this, "LockedLabel"};
    engine::Widget<engine::Toggle> favoriteToggle{this, "Favorite"};
    std::shared_ptr<const FormationContentData> content;
};

class Formation final : public TrackedPageUIAssetRoot<FormationWindowAsset> {
public:
    // None is the starting value of currentFilter and differs from both tabs, so it marks that no
    // list has been chosen yet.
    enum class FormationFilter { None = 0, All = 1, Favorite = 2 };
    // The first failing check decides the result. A formation with an empty place that is also
    // locked by a live instance gives NotFull, not InUse, because places are checked before the
    // lock.
    enum class SaveStatus { OK = 0, NotFull = 1, InUse = 2, Error = 3 };
    using OnFormationSave = std::function<void()>;

    static constexpr const char* NO_SELECTION = "Choose a formation";
    static constexpr const char* SAVE_LABEL = "  Save Form";
    static constexpr const char* UNSAVED_TITLE = "Warning";
    static constexpr const char* UNSAVED_TEXT = "Unsaved formation changes!\nWould you like to save?";

    void Describe(engine::Fields& fields) override;

    /// Checked in this order: no state, an empty place (or no allies at all), a live instance's lock.
    static SaveStatus CanSaveFormation(const FormationStateData* formationState);

    /// Opens the ally picker for that place.
    void OpenAllySelect(std::size_t slot);
    void OnClearAlly(FormationAllyTile& allyTile);

    FormationFilter CurrentFilter() const { return currentFilter; }
    bool Dirty() const { return dirty; }
    // The reference is const but the state behind it is not, so a caller can change it. Doing that
    // does not touch the dirty flag. The pointer is null while no state is held.
    const std::shared_ptr<FormationStateData>& CurrentFormationState() const { return currentFormationState; }
    // Returns a plain pointer that does not own the row; check it for null, since there may be no
    // selection.
    FormationListItem* SelectedRow() const { return currentFormationListItem.Get(); }
    // The vector is built for the call and returned by value, so it is a snapshot that does not
    // follow later changes to the list.
    std::vector<FormationListItem*> Rows() const;
    std::vector<FormationAllyTile*> Tiles() const;

    /// Runs after every save that the server took.
    OnFormationSave onFormationSave = [] {};

protected:
    void OnSetup() override;
    void Update() override;

private:
    void ClearFormationDisplayInfo();
    void OnAllFormations();
    void OnFavoriteFormations();
    void ShowFavorites();
    void CreateFormations(FormationFilter filter);
    void ClearFormations();
    void ClearFormationAllyPanel();
    void OnSelectFormation(FormationListItem& row);
    void SetupSelectedRow(FormationListItem& row);
    void CreateActiveFormation(const std::string& formationID);
    void ClearActiveFormation();
    void UpdatePowerLevelText();
    void UpdateSaveClearButtons();
    bool TrySaveFormation(FormationListItem* row, const std::shared_ptr<FormationStateData>& state);
    void ShowSaveError(SaveStatus status, const FormationStateData* state);
    void SaveFormation(const std::shared_ptr<FormationStateData>& state, FormationListItem* favoriteRow);
    void OnSaveFormationResponse();
    // Takes the formation's ID and a Ref to the row, not a plain row reference, because the reply
    // comes later, when the list may already have been rebuilt.
    void OnSaveFormationError(const std::string& formationID,
                              const engine::Ref<FormationListItem>& favoriteRow);
    void OnSaveFormationButton();
    void OnClearFormation();
    void PlaceAlly(std::size_t slot, const std::string& allyID);
    void OnFavoriteChange(FormationListItem& row, bool isFavorite);
    void CloseBehaviour();
    // Takes one callback for each answer, so the caller decides how its interrupted action goes
    // on.
    void PromptSaveFormation(std::function<void()> okCallback, std::function<void()> cancelCallback);
    void PlaySaveEffect();

    engine::Widget<StandardCorvelButtonSpawnerBehaviour> allFormationsButton{this, "Tabs/All"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> favoriteFormationsButton{this, "Tabs/Favorites"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> saveButton{this, "Frame/Save"};
    engine::Widget<StandardCorvelButtonSpawnerBehaviour> clearButton{this, "Frame/Clear"};
    engine::Widget<CloseButton> closeButton{this, "CloseButton"};
    engine::Widget<engine::Node> saveEffect{this, "SaveSparkle"};
    engine::Widget<engine::Text> nameText{this, "Details/Name"};
    engine::Widget<engine::Text> descriptionText{this, "Details/Description"};
    engine::Widget<engine::Node> powerLevelHolder{this, "Details/Power"};
    engine::Widget<engine::Text> powerLevelText{this, "Details/Power/Value"};
    engine::Widget<engine::RowList> formationList{this, "List/Viewport/Rows"};
    engine::Widget<engine::RowList> allyList{this, "Slots"};

    FormationFilter currentFilter = FormationFilter::None;
    engine::Ref<FormationListItem> currentFormationListItem;
    std::shared_ptr<FormationStateData> currentFormationState;
    // Row and state for a favourite change are kept apart from the selected pair above, so
    // starring another row need not replace the formation being edited.
    engine::Ref<FormationListItem> favoritingFormationListItem;
    std::shared_ptr<FormationStateData> favoritingFormationState;
    bool dirty = false;
    glm::vec2 formationScrollStart{0};
    std::optional<engine::Routine> sparkle;
    // Weak, so this page does not keep the picker alive. Call lock() and test the result before
    // each use.
    std::weak_ptr<FormationAllySelectUIAsset> allySelect;
};

}  // namespace corvel
