#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/items/ItemContentRecords.h"
#include "engine/core/Event.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class RowList;
}

namespace corvel {

class AllyItem;

/// The picker of one place of a formation: the held allies that the place accepts, those already placed
/// in the formation greyed. A press on another hands its id back and closes the picker.
class FormationAllySelectUIAsset final : public WindowUIAsset<FormationAllySelectUIAsset> {
public:
    static constexpr const char* SCENE = "FormationAllySelect";

    FormationAllySelectUIAsset(FormationRestriction restriction, std::vector<std::string> currentAllies)
        : restriction(std::move(restriction)), currentAllies(std::move(currentAllies)) {}

    const FormationRestriction& Restriction() const { return restriction; }
    const std::vector<std::string>& CurrentAllies() const { return currentAllies; }

    /// The held allies that the place lists, in the inventory's order: with a required ally, only the first
    /// held copy of it, whatever the place's other criteria; else every ally that passes all four.
    std::vector<std::shared_ptr<AllyItem>> Candidates() const;

    engine::Event<const std::string&> OnSelectAlly;

private:
    FormationRestriction restriction;
    std::vector<std::string> currentAllies;
};

class FormationAllySelect final : public UIAssetRoot<FormationAllySelectUIAsset> {
public:
    /// The ids that the list shows, in order, for a test to read.
    std::vector<std::string> ShownAllies() const { return shown; }

protected:
    void OnSetup() override;

private:
    engine::Widget<engine::RowList> allyScroll{this, "Allies"};
    std::vector<std::string> shown;
};

}  // namespace corvel
