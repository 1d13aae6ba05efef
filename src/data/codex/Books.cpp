/*
 * Implements the look-ups that go beyond a plain search by id: typed rules, raids active now and
 * consumables by resource. Each reads the content held at the time of the call, so results follow
 * a reload.
 */
#include "data/codex/Books.h"

#include "data/codex/Codex.h"
#include "data/time/ServerTime.h"

namespace corvel {

template <class T>
std::shared_ptr<T> RuleBook::TypedRule<T>::GetContentData() const {
    // The cast gives null both for an absent rule and for one of another kind; otherwise the
    // result shares ownership with the book.
    return std::dynamic_pointer_cast<T>(Codex::RuleBook().Lookup(id));
}

// The template's body is visible only here, so each rule kind used elsewhere needs its own
// instantiation.
template struct RuleBook::TypedRule<ShardRankContentData>;
template struct RuleBook::TypedRule<TrainingRankContentData>;
template struct RuleBook::TypedRule<AllyLevelContentData>;
template struct RuleBook::TypedRule<IAPInfoContentData>;

std::vector<RaidCalendarEntry> RaidCalendarPage::GetActiveRaids() {
    std::vector<RaidCalendarEntry> active;
    const auto& calendar = Codex::RaidCalendar().Content();
    if (!calendar) return active;
    for (const auto& entry : calendar->entries) {
        // The clock is read afresh for each entry, as the calendar is walked.
        if (entry.startTime < ServerTime::Now() && entry.endTime > ServerTime::Now()) active.push_back(entry);
    }
    return active;
}

std::optional<RaidCalendarEntry> RaidCalendarPage::GetActiveRaidByRaidID(std::string_view raidID) {
    // The first match in calendar order wins, returned as a copy because the list is temporary.
    for (auto& entry : GetActiveRaids())
        if (entry.raidContentID == raidID) return entry;
    return std::nullopt;
}

std::vector<std::shared_ptr<const PlayerConsumableContentData>>
PlayerConsumableBook::GetContentForResourceType(std::string_view resourceType) const {
    std::vector<std::shared_ptr<const PlayerConsumableContentData>> matching;
    for (const auto& record : Contents())
        if (record && record->resourceType == resourceType) matching.push_back(record);
    return matching;
}

}  // namespace corvel
