#pragma once

#include "engine/core/Event.h"
#include "foundation/scene/Singleton.h"
#include "foundation/util/DateTime.h"

namespace corvel {

/// Raises OnEachSecond once in each frame in which the server clock has entered a new whole second.
/// Several seconds passed within one frame give one raise, so subscribers read the clock rather than
/// count ticks.
class SecondTimer final : public Singleton<SecondTimer> {
public:
    static DateTime FloorToSecond(DateTime time);

    /// The whole server second of the last tick; the minimum date until the first.
    DateTime LastSecond() const { return lastSecond; }

    engine::Event<> OnEachSecond;

protected:
    void Update() override;

private:
    DateTime lastSecond = DateTime::MinValue();
};

}  // namespace corvel
