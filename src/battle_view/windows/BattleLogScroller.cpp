/*
 * Keeps one text component filled with the battle's records and its scroll view at the newest
 * line. A set-up replays the logger's stored records, then its log event appends new ones through
 * the same path. Both end by resizing the text before scrolling.
 */
#include "battle_view/windows/BattleLogScroller.h"

#include "battle/log/BattleLog.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/text/Text.h"

namespace corvel {

void BattleLogScroller::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("contentText", contentText);
    fields("scrollRect", scrollRect);
}

void BattleLogScroller::Awake() {
    Owner().SetActive(false);
}

// With an empty logger lastLog is still -1 here, so the scene's own text is cleared; after three
// replayed records it is 2 and the text is kept.
void BattleLogScroller::Start() {
    // Records shown by a set-up before the first frame stay.
    if (lastLog < 0) contentText->SetText("");
}

void BattleLogScroller::Setup(const std::shared_ptr<BattleLogger>& battleLogger) {
    if (!battleLogger) return;
    // Renewed before subscribing, so a repeated set-up drops the former subscription.
    following.Renew();
    logger = battleLogger;
    battleLogger->OnLog.Add(this, &BattleLogScroller::OnLog, following);
    const auto& logs = battleLogger->Logs();
    for (std::size_t i = static_cast<std::size_t>(lastLog + 1); i < logs.size(); ++i) Append(*logs[i]);
    lastLog = static_cast<int>(logs.size()) - 1;
    OnScrollerUpdated();
}

void BattleLogScroller::OnLog(const std::shared_ptr<BattleLog>& log) {
    if (log) Append(*log);
    OnScrollerUpdated();
}

void BattleLogScroller::Append(const BattleLog& log) {
    const auto text = log.Text();
    if (!text) return;
    std::string content = contentText->GetText();
    // The break goes before a new line, never after it: "A" then "B" gives "A\nB", with no blank
    // row at the end.
    if (!content.empty()) content += '\n';
    content += *text;
    contentText->SetText(std::move(content));
}

void BattleLogScroller::OnScrollerUpdated() {
    auto* text = contentText.Get();
    if (!text) return;
    if (auto* rect = text->Owner().Rect()) {
        // Height first, then layout, then position: 0 is the bottom, measured against the
        // content's current height.
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, text->PreferredHeight());
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
    if (auto* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(0);
}

}  // namespace corvel
