/*
 * Keeps the scene tree: which node hangs under which, which are active, where each stands in the
 * world and which components it carries. Parents own their children through shared pointers, while
 * the link back up is a plain pointer. World values are not stored but worked out by walking up
 * the parents on each call, and TransformVersion, fed by one shared counter, tells caches when
 * they are stale. The active and template answers are remembered per node until ForgetHierarchy
 * drops them. SetParent and SetActive note the old activity before they change anything, and
 * ActivityChanged then wakes or stops the subtree only if the answer differs.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"

namespace corvel::engine {

namespace {

// Versions only ever grow, so the largest one along a chain of ancestors changes whenever any link does.
std::atomic<std::uint64_t> lastTransformVersion{0};

// Divides axis by axis, with zero wherever the divisor is zero: (6, 4, 5) by (2, 0, 5) gives (3,
// 0, 1).
glm::vec3 DivideOrZero(const glm::vec3& value, const glm::vec3& by) {
    glm::vec3 result{0};
    for (int axis = 0; axis < 3; ++axis) result[axis] = by[axis] == 0 ? 0 : value[axis] / by[axis];
    return result;
}

}  // namespace

std::shared_ptr<Node> Node::Create(std::string name) {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Node> node(new Node());
    node->SetName(std::move(name));
    node->transformVersion = ++lastTransformVersion;
    return node;
}

Node::~Node() = default;

// A destroyed component can still be listed on its node, so searches ask here rather than trust
// the list.
bool Node::CountsInSearch(const Component* component) {
    return component && !component->IsDestroyed();
}

// ---- Hierarchy ----

int Node::SiblingIndex() const {
    // A free node has no sibling list. Its own children only give the reference something to bind
    // to, and the next line returns before they are read.
    const auto& siblings = parent ? parent->children : (ownerScene ? ownerScene->roots : children);
    if (!parent && !ownerScene) return 0;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    auto* siblings = parent ? &parent->children : (ownerScene ? &ownerScene->roots : nullptr);
    if (!siblings) return;
    auto it =
        std::find_if(siblings->begin(), siblings->end(), [this](const auto& n) { return n.get() == this; });
    // Past this check the list holds at least this node, so the upper bound of the clamp below
    // cannot be negative.
    if (it == siblings->end()) return;
    // Put where it already is, it stays: a layout asked every frame to keep a node first moves nothing.
    const int wanted = std::clamp(index, 0, static_cast<int>(siblings->size()) - 1);
    if (it - siblings->begin() == wanted) return;
    // The copy keeps the node alive while the list does not hold it. The index counts places after
    // the removal: in A, B, C, D, moving A to 2 leaves B, C, D and then gives B, C, A, D.
    auto self = *it;
    siblings->erase(it);
    siblings->insert(siblings->begin() + wanted, std::move(self));
    SceneChanges::Structure();
    if (parent) parent->ChildrenChanged();
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

// Takes one name per round: "List/Content" looks for List among the children, then for Content
// among List's. The first child that matches is final, so with two children named List only the
// first is searched for Content. An empty path gives null, not this node.
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (node && !path.empty()) {
        const auto slash = path.find('/');
        const auto name = path.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& child : node->children) {
            if (Exists(child.get()) && child->Name() == name) {
                next = child.get();
                break;
            }
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node == this ? nullptr : const_cast<Node*>(node);
}

Node* Node::FindInSubtree(std::string_view name) const {
    Node* found = nullptr;
    VisitSubtree(Search::IncludeInactive, [&](const Node& node) {
        if (node.Name() == name) found = const_cast<Node*>(&node);
        // Returning false ends the whole walk, so a later node of the same name cannot replace the
        // first.
        return found == nullptr;
    });
    return found;
}

Node* Node::Root() {
    Node* node = this;
    while (node->parent) node = node->parent;
    return node;
}

// A node does not count as its own child, which is why SetParent tests for itself separately.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* node = parent; node; node = node->parent)
        if (node == ancestor) return true;
    return false;
}

// Node names are joined by slashes and the scene's name by a colon: Content under List in the
// scene Main gives "Main:List/Content". A free node has no scene prefix.
std::string Node::Path() const {
    std::string path = Name();
    for (const Node* node = parent; node; node = node->parent) path = node->Name() + "/" + path;
    if (ownerScene) path = ownerScene->Name() + ":" + path;
    return path;
}

Scene* Node::OwnerScene() const {
    return ownerScene;
}

bool Node::IsTemplate() const {
    LearnHierarchy();
    return inTemplate;
}

// A skipped node returns true, as only the visitor's false means stop and the siblings must still
// be visited. ActiveOnly tests each node's own flag on the way down, so a walk started below an
// inactive ancestor still visits the nodes there.
bool Node::VisitSubtree(Search search, const std::function<bool(const Node&)>& visit) const {
    if (IsDestroyed()) return true;
    if (search == Search::ActiveOnly && !activeSelf) return true;
    if (!visit(*this)) return false;
    // A snapshot, so that a visit may add or remove children.
    const auto snapshot = children;
    for (const auto& child : snapshot)
        if (!child->VisitSubtree(search, visit)) return false;
    return true;
}

void Node::VisitComponents(Search search, const std::function<void(Component&)>& visit) const {
    if (IsDestroyed()) return;
    if (search == Search::ActiveOnly && !activeSelf) return;
    for (const auto& component : components)
        if (CountsInSearch(component.get())) visit(*component);
    for (const auto& child : children) child->VisitComponents(search, visit);
}

void Node::SetParent(Node* newParent, bool keepWorld) {
    if (newParent == parent && (newParent || ownerScene)) return;
    // Walks such as Root and TransformVersion follow parents until there is none, so a cycle would
    // keep them from ending.
    if (newParent == this || (newParent && newParent->IsChildOf(this)))
        throw std::invalid_argument("a node cannot become a child of itself or of its own descendant");

    const bool wasLive = IsLive();
    const bool wasActive = wasLive && ActiveInHierarchy();
    // World values depend on the old ancestors, so they are taken before Detach cuts the link.
    const glm::vec3 worldPosition = WorldPosition();
    const glm::quat worldRotation = WorldRotation();
    const glm::vec3 worldScale = WorldScale();

    // Detach erases the list entry that owns this node. This pointer keeps it alive until the new
    // list holds it.
    auto self = std::static_pointer_cast<Node>(shared_from_this());
    // With no new parent the node stays in its own scene, as a root. Under a new parent it takes
    // that parent's scene, which is none if the parent is free.
    Scene* scene = newParent ? newParent->ownerScene : ownerScene;
    Detach();
    parent = newParent;
    ForgetHierarchy();
    SceneChanges::Structure();
    if (newParent) {
        // The node joins as the last sibling, and so is drawn last.
        newParent->children.push_back(self);
        newParent->ChildrenChanged();
    } else if (scene) {
        scene->roots.push_back(self);
    }
    SetOwnerScene(scene);

    if (keepWorld) {
        // Turns the old world scale into a local one: a world scale of 2 under a parent of world
        // scale 4 becomes 0.5.
        localScale = newParent ? DivideOrZero(worldScale, newParent->WorldScale()) : worldScale;
        localRotation = newParent ? glm::inverse(newParent->WorldRotation()) * worldRotation : worldRotation;
        localPosition = newParent ? newParent->InverseTransformPoint(worldPosition) : worldPosition;
    }
    // Needed even when the local values are kept, as the ancestors differ. Leaving a parent of
    // version 9 for one of version 7 could otherwise lower the answer of TransformVersion; a fresh
    // number exceeds both.
    TransformChanged();
    if (auto* rect = Rect()) {
        // Kept in place, the rectangle's anchored position follows the new local position.
        if (keepWorld) rect->AdoptLocalPosition();
        rect->Apply();
    }
    // Runs before the activity is compared, so the components hear of the new parent before any
    // wakes or stops because of it.
    Component::Notify(*this, &Component::OnParentChanged);
    ActivityChanged(wasActive);
}

// The list may hold the last owning pointer, so the caller must hold its own. ownerScene stays as
// it was; SetParent sets it afterwards through SetOwnerScene.
void Node::Detach() {
    auto removeFrom = [this](std::vector<std::shared_ptr<Node>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [this](const auto& n) { return n.get() == this; });
        if (it != list.end()) list.erase(it);
    };
    if (parent) {
        removeFrom(parent->children);
        parent->ChildrenChanged();
    } else if (ownerScene) {
        removeFrom(ownerScene->roots);
    }
    parent = nullptr;
    ForgetHierarchy();
    SceneChanges::Structure();
}

void Node::SetOwnerScene(Scene* scene) {
    ownerScene = scene;
    // Cleared directly because the loop reaches every descendant anyway. ForgetHierarchy would
    // stop at the first node that remembers nothing.
    hierarchyKnown = false;
    for (const auto& child : children) child->SetOwnerScene(scene);
}

void Node::ChildrenChanged() {
    Component::Notify(*this, &Component::OnChildrenChanged);
}

// ---- Activity ----

bool Node::ActiveInHierarchy() const {
    LearnHierarchy();
    return activeInHierarchy;
}

void Node::LearnHierarchy() const {
    if (hierarchyKnown) return;
    // The parent learns first, so a node that remembers has ancestors that all remember.
    // ForgetHierarchy relies on this when it stops early.
    if (parent) parent->LearnHierarchy();
    activeInHierarchy = activeSelf && (!parent || parent->activeInHierarchy);
    inTemplate = templateAsset || (parent && parent->inTemplate);
    hierarchyKnown = true;
}

void Node::ForgetHierarchy() {
    if (!hierarchyKnown) return;
    hierarchyKnown = false;
    for (const auto& child : children) child->ForgetHierarchy();
}

// Of the three conditions only the template one comes from the remembered flags; the scene and the
// destroyed mark are read afresh.
bool Node::IsLive() const {
    return ownerScene && !IsDestroyed() && !IsTemplate();
}

void Node::SetActive(bool active) {
    if (active == activeSelf) return;
    // Read before the flag changes, as the old answer is lost afterwards. Under an inactive parent
    // both readings are false, so no hook runs.
    const bool wasActive = IsLive() && ActiveInHierarchy();
    activeSelf = active;
    ForgetHierarchy();
    SceneChanges::Structure();
    ActivityChanged(wasActive);
}

// Expects the activity from before the change, with liveness included. A move between two active
// parents compares true with true and wakes nothing again.
void Node::ActivityChanged(bool wasActive) {
    const bool isActive = IsLive() && ActiveInHierarchy();
    if (isActive == wasActive) return;
    auto self = shared_from_this();  // A hook may destroy the node at once.
    if (isActive)
        Activate();
    else
        Deactivate();
}

void Node::Activate() {
    // Every component of the subtree wakes before any is enabled further down, in hierarchy order, as the
    // components of a clone must all be present before the first wakes.
    auto snapshot = components;
    for (const auto& component : snapshot) {
        if (!activeSelf || IsDestroyed() || !ActiveInHierarchy()) return;  // A wake turned us off again.
        if (component->IsDestroyed() || component->node != this) continue;
        component->BecameActive();
    }
    const auto childSnapshot = children;
    for (const auto& child : childSnapshot) {
        if (!activeSelf || IsDestroyed()) return;
        // A wake may have moved or destroyed a child since the snapshot, so its parent is checked
        // again. A child whose own flag is off keeps its whole subtree asleep.
        if (child->parent == this && child->activeSelf && !child->IsDestroyed()) child->Activate();
    }
}

// Runs in the opposite order to Activate: the subtree below stops before this node's own
// components do. Children that are off themselves were not running and are passed over.
void Node::Deactivate() {
    const auto childSnapshot = children;
    for (const auto& child : childSnapshot)
        if (child->activeSelf && !child->IsDestroyed()) child->Deactivate();
    auto snapshot = components;
    for (const auto& component : snapshot)
        if (!component->IsDestroyed()) component->BecameInactive();
}

// ---- Components ----

Component& Node::Attach(std::shared_ptr<Component> component) {
    if (!component) throw std::invalid_argument("cannot attach a null component");
    if (component->node) throw std::logic_error("the component already belongs to a node");
    // Set before the wake below, so that the component can already reach its node. Activate also
    // skips components whose node is another.
    component->node = this;
    components.push_back(component);
    if (!rectangle) rectangle = dynamic_cast<RectTransform*>(component.get());
    SceneChanges::Structure();
    // Found by searches before its wake runs: a service's wake may look for itself.
    if (IsLive() && ActiveInHierarchy()) component->BecameActive();
    return *component;
}

void Node::RemoveComponent(Component& component) {
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it == components.end()) return;
    components.erase(it);
    // Only the address is compared here, since the erase may have released the last owner. The
    // next rectangle in the list, if there is one, takes over.
    if (&component == rectangle) {
        rectangle = nullptr;
        for (const auto& other : components)
            if ((rectangle = dynamic_cast<RectTransform*>(other.get()))) break;
    }
    SceneChanges::Structure();
}

// ---- Transform ----

void Node::SetLocalPosition(const glm::vec3& value) {
    if (value == localPosition) return;  // Nothing moved: caches and the picture stay valid.
    localPosition = value;
    TransformChanged();
}

void Node::SetLocalRotation(const glm::quat& value) {
    if (value == localRotation) return;  // Nothing moved: caches and the picture stay valid.
    localRotation = value;
    TransformChanged();
}

void Node::SetLocalScale(const glm::vec3& value) {
    if (value == localScale) return;  // Nothing moved: caches and the picture stay valid.
    localScale = value;
    TransformChanged();
}

void Node::TransformChanged() {
    transformVersion = ++lastTransformVersion;
    SceneChanges::Picture();
}

std::uint64_t Node::TransformVersion() const {
    std::uint64_t version = 0;
    // The largest version wins: a node at 5 under a parent at 9 gives 9, and moving the node then
    // gives it at least 10.
    for (const Node* node = this; node; node = node->parent)
        version = std::max(version, node->transformVersion);
    return version;
}

// Scales first, then rotates, then moves, in the same order as TransformPoint.
glm::mat4 Node::LocalMatrix() const {
    glm::mat4 matrix = glm::translate(glm::mat4(1), localPosition);
    matrix *= glm::mat4_cast(localRotation);
    return glm::scale(matrix, localScale);
}

glm::mat4 Node::LocalToWorld() const {
    return parent ? parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Node::WorldPosition() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

glm::quat Node::WorldRotation() const {
    return parent ? parent->WorldRotation() * localRotation : localRotation;
}

glm::vec3 Node::WorldScale() const {
    return parent ? parent->WorldScale() * localScale : localScale;
}

void Node::SetWorldPosition(const glm::vec3& value) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value);
}

void Node::SetWorldRotation(const glm::quat& value) {
    // The world rotation is the parent's times the local one, so the parent's inverse must stand
    // on the left; rotations do not commute.
    SetLocalRotation(parent ? glm::inverse(parent->WorldRotation()) * value : value);
}

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
    // With position (1, 0, 0), scale 2 and no rotation, the point (3, 0, 0) becomes (7, 0, 0) in
    // the parent's space. InverseTransformPoint goes back by (7 - 1) / 2 = 3.
    const glm::vec3 inParent = localPosition + localRotation * (localScale * local);
    return parent ? parent->TransformPoint(inParent) : inParent;
}

// Undoes one level at a time rather than inverting a matrix, so that an axis scaled to zero (flat
// backdrops, mirrored figures) gives zero there instead of poisoning the other axes.
glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
    const glm::vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    return DivideOrZero(glm::inverse(localRotation) * (inParent - localPosition), localScale);
}

// Applies rotation alone, so positions and scales leave the direction's length unchanged.
glm::vec3 Node::TransformDirection(const glm::vec3& local) const {
    return WorldRotation() * local;
}

glm::vec3 Node::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(WorldRotation()) * world;
}

void Node::LookAt(const glm::vec3& worldTarget, const glm::vec3& up) {
    const glm::vec3 forward = worldTarget - WorldPosition();
    // A target within about a millionth of a unit gives no usable direction, and normalizing a
    // zero vector would put NaN into the rotation. The node keeps the rotation it has.
    if (glm::dot(forward, forward) < 1e-12f) return;
    glm::vec3 direction = glm::normalize(forward);
    glm::vec3 upAxis = up;
    // An up axis within about 0.8 degrees of the line of sight cannot fix the roll. Looking
    // straight up with the default up gives a dot product of 1, so z is used instead.
    if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f) upAxis = {0, 0, 1};
    // quatLookAtLH points +z at the target, in a left-handed frame with y up.
    SetWorldRotation(glm::quatLookAtLH(direction, upAxis));
}

RectTransform* Node::Rect() const {
    // Rectangles after the first are found only by a search, which is what it would find while the first
    // is destroyed but still listed.
    if (rectangle && CountsInSearch(rectangle)) return rectangle;
    return GetComponent<RectTransform>();
}

// ---- Destruction ----

void Node::FinishDestroy() {
    MarkDestroyed();
    ForgetHierarchy();
}

}  // namespace corvel::engine
