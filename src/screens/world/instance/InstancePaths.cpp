/*
 * Draws the paths between map nodes as solid lines or rows of dots. The controller gives each
 * model to a path view, which shifts both ends by zOffset and sets up the one line that fits the
 * state. The shared base of the two lines remembers the ends last drawn and calls Draw only when
 * they change. Dots are spaced with the map's vertical squash undone and are squashed again when
 * placed.
 */
#include "screens/world/instance/InstancePaths.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/render/LineRenderer.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "foundation/scene/SceneExtensions.h"
#include "ui/loading/ResourceCache.h"

namespace corvel {

namespace {

bool Moved(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 difference = to - from;
    // Compares squared lengths, so the limit is a distance of 0.00001: a shift of 0.001 gives 1e-6
    // and counts as moved. The negated test makes a NaN count as moved too.
    return !(glm::dot(difference, difference) < 1e-10f);
}

bool IsFinite(const glm::vec3& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

}  // namespace

void InstancePathLine::Setup(const glm::vec3& newStart, const glm::vec3& newEnd) {
    // The drawn flag lets the first call through even when both ends are at the origin, where the
    // fields start. Skipped ends are not stored, so tiny shifts add up against the last drawing
    // until they pass the limit.
    if (drawn && !Moved(start, newStart) && !Moved(end, newEnd)) return;
    start = newStart;
    end = newEnd;
    drawn = true;
    Draw();
}

void InstancePathLineCompleted::Describe(engine::Fields& fields) {
    InstancePathLine::Describe(fields);
    fields.Optional("shadowOffset", shadowOffset);
}

void InstancePathLineCompleted::Draw() {
    if (auto* line = mainLineRenderer.Get()) line->SetPositions({start, end});
    // Paths come forward with negative z, so the added 0.1 puts the shadow behind its line.
    const glm::vec3 offset(shadowOffset.x, shadowOffset.y, 0.1f);
    if (auto* shadow = shadowLineRenderer.Get()) shadow->SetPositions({start + offset, end + offset});
}

void InstancePathLineUntraveled::Describe(engine::Fields& fields) {
    InstancePathLine::Describe(fields);
    fields.Optional("gapAroundNodes", gapAroundNodes);
    fields.Optional("pipSpacing", pipSpacing);
    fields.Optional("pipSize", pipSize);
    fields.Optional("yAxisSquash", yAxisSquash);
}

// The pip is only the pattern for the dots, so it stays hidden while Draw activates the copies.
void InstancePathLineUntraveled::Awake() {
    if (auto* dot = pip.Get()) dot->SetActive(false);
}

glm::vec3 InstancePathLineUntraveled::NormalToUnsquashedSpace(const glm::vec3& point) const {
    // Avoids dividing by zero: a y of 0 stays 0 instead of becoming NaN. With a squash of 0.44, a
    // y of 0.88 becomes 2.
    const float squash = yAxisSquash == 0 ? std::numeric_limits<float>::min() : yAxisSquash;
    return {point.x, point.y / squash, point.z};
}

glm::vec3 InstancePathLineUntraveled::UnsquashedToNormalSpace(const glm::vec3& point) const {
    return {point.x, point.y * yAxisSquash, point.z};
}

std::vector<engine::Node*> InstancePathLineUntraveled::Pips() const {
    std::vector<engine::Node*> pips;
    // Each child but the pattern counts as a dot, so Draw would dispose of anything else placed
    // under this object. Children already marked for destruction are left out.
    for (const auto& child : Owner().Children())
        if (child.get() != pip.Get() && !child->DestroyPending()) pips.push_back(child.get());
    return pips;
}

void InstancePathLineUntraveled::Draw() {
    // Old dots go first, so the early returns below leave an empty path rather than a stale one.
    for (auto* old : Pips()) SceneObjectExtensions::Dispose(*old);
    auto* dot = pip.Get();
    if (!dot) return;
    const glm::vec3 from = NormalToUnsquashedSpace(start), to = NormalToUnsquashedSpace(end);
    if (!IsFinite(from) || !IsFinite(to) || !(pipSpacing > 0)) return;
    const float length = glm::distance(from, to);
    // One gap is kept clear at each end. With the default gap of 0.6 and spacing of 0.5, a length
    // of 3 leaves 1.8, or 3.6 spacings, rounded to 4: five dots 0.45 apart. Nodes too close for
    // both gaps get no dots.
    const float free = length - 2 * gapAroundNodes;
    if (!std::isfinite(free) || free < 0) return;
    // Halves go to the even count, as the map was drawn.
    const float wanted = std::nearbyint(free / pipSpacing);
    // The limit is tested on the float, because casting one too large for an int is undefined.
    const int count = wanted > MAX_PIPS ? MAX_PIPS : static_cast<int>(wanted);
    const glm::vec3 direction = length > 0 ? (to - from) / length : glm::vec3(0);
    const float gap = std::min(gapAroundNodes, length / 2);
    const glm::vec3 first = from + direction * gap, last = to - direction * gap;
    for (int i = 0; i <= count; ++i) {
        // A count of 0 would divide by zero; its single dot stands at the first point.
        const float t = static_cast<float>(i) / static_cast<float>(std::max(1, count));
        auto copy = engine::Instantiate(*dot, &Owner());
        copy->SetActive(true);
        copy->SetLocalPosition(UnsquashedToNormalSpace(first + (last - first) * t));
        copy->SetLocalScale({pipSize, pipSize, pipSize});
    }
}

void InstanceNodePath::Describe(engine::Fields& fields) {
    Component::Describe(fields);
}

void InstanceNodePath::Setup(std::shared_ptr<const InstancePathViewModel> model) {
    pathViewModel = std::move(model);
    Refresh();
}

void InstanceNodePath::Refresh() {
    auto* completed = completedLine.Get();
    auto* untravelled = untravelledLine.Get();
    // Both lines are hidden first, so a null model or a missing line shows nothing. A hidden line
    // keeps its ends and is not redrawn when it returns unmoved.
    if (completed) completed->Owner().SetActive(false);
    if (untravelled) untravelled->Owner().SetActive(false);
    if (!pathViewModel) return;
    const glm::vec3 from = pathViewModel->Start + zOffset, to = pathViewModel->End + zOffset;
    switch (pathViewModel->State) {
        case InstancePathState::Untraveled:
            if (!untravelled) return;
            untravelled->Setup(from, to);
            untravelled->Owner().SetActive(true);
            return;
        case InstancePathState::Traveled:
            if (!completed) return;
            completed->Setup(from, to);
            completed->Owner().SetActive(true);
            return;
    }
}

InstanceNodePath* InstancePathsViewController::MakePath() {
    const auto original = ResourceCache::Load<engine::Node>(std::string(PATH_TEMPLATE_RESOURCE));
    if (!original)
        throw std::runtime_error("the path template \"" + std::string(PATH_TEMPLATE_RESOURCE) +
                                 "\" is missing");
    auto copy = engine::Instantiate(*original, &Owner());
    copy->SetActive(true);
    auto* path = copy->GetComponent<InstanceNodePath>();
    if (!path) throw std::runtime_error("the path template carries no InstanceNodePath");
    return path;
}

void InstancePathsViewController::Setup(
    const std::vector<std::shared_ptr<InstancePathViewModel>>& viewModels) {
    std::vector<engine::Ref<InstanceNodePath>> spares = std::move(paths);
    paths.clear();
    for (const auto& model : viewModels) {
        InstanceNodePath* path = nullptr;
        // Views are taken from the back, so three views A, B, C given three models end up in the
        // order C, B, A. A view therefore often gets another path than before.
        while (!path && !spares.empty()) {
            path = spares.back().Get();
            spares.pop_back();
        }
        if (!path) path = MakePath();
        path->Setup(model);
        paths.emplace_back(path);
    }
    for (const auto& spare : spares)
        if (auto* path = spare.Get()) SceneObjectExtensions::Dispose(path->Owner());
}

void InstancePathsViewController::Refresh() {
    for (const auto& path : paths)
        if (auto* live = path.Get()) live->Refresh();
}

std::vector<InstanceNodePath*> InstancePathsViewController::Paths() const {
    std::vector<InstanceNodePath*> live;
    for (const auto& path : paths)
        if (auto* view = path.Get()) live.push_back(view);
    return live;
}

}  // namespace corvel
