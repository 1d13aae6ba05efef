#pragma once

#include <cstddef>
#include <memory>

#include "data/items/ItemContentRecords.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"
#include "screens/allies/AllyIcon.h"

namespace corvel::engine {
class Button;
class Node;
}  // namespace corvel::engine

namespace corvel {

class AllyContentData;
class AllyItem;

/// An ally icon for one place of a formation. While no ally stands there it shows what the place asks
/// for: the ally it requires, or the race, class, role and source it accepts over an empty-place picture.
/// With an ally it shows that ally's own traits, and its info mark opens the ally's details.
class FormationAllyIcon final : public AllyIcon {
public:
    void Setup(const FormationRestriction& restriction, std::shared_ptr<const AllyContentData> ally);
    void SetAllyAsset(const std::shared_ptr<const AllyContentData>& ally) override;
    void OnInfoClick();

    /// The ally placed here; none while the place only shows what it requires.
    const std::shared_ptr<const AllyContentData>& Ally() const { return ally; }
    const FormationRestriction& Restriction() const { return restriction; }

protected:
    void Awake() override;

private:
    engine::Widget<engine::Node> unassignedImage{this, "Well/Empty"};
    engine::Widget<engine::Button> infoButton{this, "Info"};
    FormationRestriction restriction;
    std::shared_ptr<const AllyContentData> ally;
};

/// One place of the formation being edited: its icon, which opens the ally picker, and a clear mark that
/// empties it while an ally stands there.
class FormationAllyTile final : public engine::Component {
public:
    bool NeedsRect() const override { return true; }

    /// The place's index in the formation and what it accepts.
    void Setup(std::size_t slot, const FormationRestriction& restriction);
    /// Shows the ally, or the place empty for none.
    void SetInfo(const std::shared_ptr<AllyItem>& ally);
    void ClearInfo() { SetInfo(nullptr); }
    void OnAddAlly();

    std::size_t Slot() const { return slot; }
    const FormationRestriction& Restriction() const { return restriction; }
    FormationAllyIcon* Icon() const { return allyInfoTile.Get(); }

    engine::Event<FormationAllyTile&> OnClearAlly;

protected:
    void Awake() override;

private:
    void ClearPressed();

    engine::Widget<FormationAllyIcon> allyInfoTile{this, "Icon"};
    engine::Widget<engine::Button> clearButton{this, "Clear"};
    FormationRestriction restriction;
    std::size_t slot = 0;
};

}  // namespace corvel
