#pragma once

#include <string>
#include <vector>

#include "ui/templates/Transient.h"

namespace corvel {

/// A note on an object about who made it, for looking at a running scene: each note goes when its maker
/// is gone or no longer wants it, and the label goes six frames after its last note.
class TransientLabel final : public AbstractTransientBehaviour {
public:
    struct Entry {
        std::string note = "<none>";
        engine::Ref<engine::Object> createdBy;
        DisposalTest shouldDisposeIf;
    };

    /// Notes on the object that the creator made it; the test, when given, may drop the note earlier.
    static void AddTo(engine::Node& target, engine::Object* createdBy, std::string note,
                      DisposalTest shouldDisposeIf = {});

    const std::vector<Entry>& Entries() const { return entries; }

protected:
    void Update() override;

private:
    std::vector<Entry> entries;
    int framesEmpty = 0;
};

}  // namespace corvel
