#pragma once

#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "ui/templates/TemplateIDs.h"
#include "ui/templates/TemplateRectDriver.h"
#include "ui/templates/UIEventsBehaviour.h"

namespace corvel {

class SpawnedLayerParent;

/// What becomes of a template layer whose ID has no layer parent in the screen.
CORVEL_ENUM(UnexpectedLayerHandling, std::int32_t, Ignore, HideLayer)

/// A part of a template that must be drawn elsewhere in the hierarchy than its spawner (in front of the
/// screen content under the spawner, say). Its group moves it under the screen's layer parent of the same
/// ID, where it fills that parent.
class TemplateLayer final : public UIEventsBehaviour {
public:
    void Describe(engine::Fields& fields) override;

    TemplateLayerID* ID() const { return id.Get(); }
    UnexpectedLayerHandling Handling() const { return unexpectedLayerHandling; }
    /// Covers the parent exactly.
    void UpdateRect();

    void SetLayoutHorizontal() override { UpdateRect(); }
    void SetLayoutVertical() override { UpdateRect(); }

protected:
    void Update() override;

private:
    engine::Ref<TemplateLayerID> id;
    UnexpectedLayerHandling unexpectedLayerHandling = UnexpectedLayerHandling::Ignore;
    ParentFill fill;
};

/// On a template's root: finds the template's layers (its direct children's) and moves them under the
/// layer parents that a spawner offers.
class TemplateLayerGroup final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;

    /// The layers of the direct children; once they have been moved, the list kept from then.
    std::vector<TemplateLayer*> GetTemplateLayers();
    /// Moves each layer under the first parent of its ID; marks moved layers as made by this group, so that
    /// they go when the group does. A group outside any loaded scene (a template itself) moves nothing.
    void ReparentLayers(const std::vector<SpawnedLayerParent*>& parents);
    bool ReparentingComplete() const { return reparentingComplete; }

private:
    std::vector<engine::Ref<TemplateLayer>> templateLayers;
    bool reparentingComplete = false;
};

/// Marks an object of a template with an ID and nothing else.
class TemplateTag final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    TemplateTagID* ID() const { return id.Get(); }

private:
    engine::Ref<TemplateTagID> id;
};

}  // namespace corvel
