/*
 * Gathers the notes of several makers in one label per node, sweeps out those whose maker or test
 * has ended them, and then removes the label itself after a run of empty frames.
 */
#include "ui/templates/TransientLabel.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace corvel {

void TransientLabel::AddTo(engine::Node& target, engine::Object* createdBy, std::string note,
                           DisposalTest shouldDisposeIf) {
    auto* label = target.GetComponent<TransientLabel>();
    if (!label) {
        label = &target.AddComponent<TransientLabel>();
        // The label answers for itself: the transient base never disposes of it.
        label->SetCreatedBy(label);
        label->SetShouldDisposeIf([] { return false; });
    }
    engine::Ref<engine::Object> creator(createdBy);
    label->entries.push_back({std::move(note), creator, [creator, test = std::move(shouldDisposeIf)] {
                                  return !creator || (test && test());
                              }});
}

void TransientLabel::Update() {
    std::erase_if(entries, [](const Entry& entry) {
        return !entry.createdBy || (entry.shouldDisposeIf && entry.shouldDisposeIf());
    });
    AbstractTransientBehaviour::Update();
    if (!entries.empty()) {
        framesEmpty = 0;
        return;
    }
    // The count covers consecutive empty frames, as a new note sets it back to 0: if the last note
    // goes in frame 1, the count reaches 6 in frame 6.
    if (++framesEmpty > 5) Dispose();
}

}  // namespace corvel
