#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Widget.h"

namespace corvel::engine {
class LineRenderer;
}

namespace corvel {

CORVEL_ENUM(InstancePathState, std::int32_t, Untraveled = 0, Traveled = 1)

/// What one path of the instance map shows: its two nodes' places and whether the party went that way.
struct InstancePathViewModel {
    InstancePathViewModel(std::string startNodeID, std::string endNodeID)
        : startNodeID(std::move(startNodeID)), endNodeID(std::move(endNodeID)) {}

    std::string startNodeID;
    std::string endNodeID;
    InstancePathState State = InstancePathState::Untraveled;
    glm::vec3 Start{0};
    glm::vec3 End{0};
};

/// One way of drawing a path between two points. It draws again only when an end has moved.
class InstancePathLine : public engine::Component {
public:
    void Setup(const glm::vec3& newStart, const glm::vec3& newEnd);
    const glm::vec3& StartPoint() const { return start; }
    const glm::vec3& EndPoint() const { return end; }

protected:
    virtual void Draw() = 0;

    glm::vec3 start{0};
    glm::vec3 end{0};

private:
    bool drawn = false;
};

/// A path the party has walked: a solid line over its drop shadow.
class InstancePathLineCompleted final : public InstancePathLine {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void Draw() override;

private:
    engine::Widget<engine::LineRenderer> mainLineRenderer{this, "Main"};
    engine::Widget<engine::LineRenderer> shadowLineRenderer{this, "Shadow"};
    glm::vec2 shadowOffset{0.04f, -0.06f};
};

/// A path not yet walked: a row of evenly spaced dots that keeps clear of both nodes, spaced as the map
/// would be seen from above. Its ends and dots are in map units, the units of the node that holds the
/// paths.
class InstancePathLineUntraveled final : public InstancePathLine {
public:
    /// However far apart two nodes are, a path gets no more dots than this.
    static constexpr int MAX_PIPS = 256;

    void Describe(engine::Fields& fields) override;

    glm::vec3 NormalToUnsquashedSpace(const glm::vec3& point) const;
    glm::vec3 UnsquashedToNormalSpace(const glm::vec3& point) const;
    /// The dots placed by the last drawing.
    std::vector<engine::Node*> Pips() const;

protected:
    void Awake() override;
    void Draw() override;

private:
    engine::Widget<engine::Node> pip{this, "Pip"};
    float gapAroundNodes = 0.6f;
    float pipSpacing = 0.5f;
    float pipSize = 0.75f;
    float yAxisSquash = 0.44f;
};

/// The view of one path: shows the line that its state asks for.
class InstanceNodePath final : public engine::Component {
public:
    /// Puts paths in front of the map's picture.
    static constexpr glm::vec3 zOffset{0, 0, -0.4f};

    void Describe(engine::Fields& fields) override;
    void Setup(std::shared_ptr<const InstancePathViewModel> model);
    void Refresh();
    const InstancePathViewModel* Model() const { return pathViewModel.get(); }
    InstancePathLineCompleted* CompletedLine() const { return completedLine.Get(); }
    InstancePathLineUntraveled* UntravelledLine() const { return untravelledLine.Get(); }

private:
    engine::Widget<InstancePathLineCompleted> completedLine{this, "Completed"};
    engine::Widget<InstancePathLineUntraveled> untravelledLine{this, "Untraveled"};
    std::shared_ptr<const InstancePathViewModel> pathViewModel;
};

/// The parent of every path view: makes or reuses one per path segment.
class InstancePathsViewController final : public engine::Component {
public:
    static constexpr std::string_view PATH_TEMPLATE_RESOURCE = "Prefab/Instance/PathTemplate";

    /// Reuses the present views, the last one first, makes the missing ones and drops the rest.
    void Setup(const std::vector<std::shared_ptr<InstancePathViewModel>>& viewModels);
    void Refresh();
    std::vector<InstanceNodePath*> Paths() const;

private:
    InstanceNodePath* MakePath();

    std::vector<engine::Ref<InstanceNodePath>> paths;
};

}  // namespace corvel
