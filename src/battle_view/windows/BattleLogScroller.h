#pragma once

#include <memory>

#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace corvel::engine {
class ScrollRect;
class Text;
}  // namespace corvel::engine

namespace corvel {

class BattleLog;
class BattleLogger;

/// The battle's log as one scrolling text, a line per record that has a text, kept at its newest line.
class BattleLogScroller final : public engine::Component {
public:
    void Describe(engine::Fields& fields) override;
    bool NeedsRect() const override { return true; }

    /// Shows the records logged so far and follows the logger from now on.
    void Setup(const std::shared_ptr<BattleLogger>& battleLogger);
    void OnLog(const std::shared_ptr<BattleLog>& log);
    void OnScrollerUpdated();

protected:
    void Awake() override;
    void Start() override;

private:
    void Append(const BattleLog& log);

    int lastLog = -1;
    engine::Ref<engine::Text> contentText;
    engine::Ref<engine::ScrollRect> scrollRect;
    std::weak_ptr<BattleLogger> logger;
    /// While the view follows that logger.
    engine::Lifetime following;
};

}  // namespace corvel
