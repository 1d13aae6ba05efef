// Quests move through their phases here. The client reports what happened in batches of actions, one
// list per quest; each action may meet the condition of the quest's current phase, and a phase without a
// condition passes at once. Battles, instances, purchases, pages and talks are taken on the client's word,
// as nothing else here can witness them, though a battle's kills are counted from its own waves; items held
// and other quests' phases are checked against the player's own state.
#include <boost/json.hpp>

#include <algorithm>
#include <array>

#include "commands/Commands.h"
#include "game/CommandTable.h"
#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {

namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// Drives each quest through these phases in number order, by actions the client reports or by
// itself where a phase has no condition. QuestEngine does the work for one command: Apply tests an
// action with TakeAction and Meets, Advance moves one phase on, and Settle then passes the phases
// that need nothing. Touch notes which quests changed, and Answer, called last, sends their
// states. Ending a quest may open territories on the player's map. The step to LOOTED is left to
// LootQuest, so the engine itself stops at ENDED. Code here relies on the order of the numbers,
// comparing with ENDED and adding 1.
enum Phase : std::int64_t { LOCKED = 0, UNLOCKED = 1, STARTED = 2, COMPLETED = 3, ENDED = 4, LOOTED = 5 };

/// The item types by number, as the client writes them in its actions.
constexpr std::array<std::string_view, 12> ITEM_TYPES = {
    "None", "Currency",           "Equipment",      "Formation",        "Ally", "Resource", "Shard",
    "Seal", "InstanceConsumable", "AllyExperience", "PlayerConsumable", "All"};

// This list and the branches of Meets must stay in step. A kind missing here reads as no
// condition, so its phase passes by itself; a kind listed here without a branch in Meets could
// never be met.
constexpr std::string_view CRITERIA[] = {
    "AutoQuestCriteriaData",        "AcceptQuestFromNPCCriteriaData",    "TalkToNPCQuestCriteriaData",
    "EndQuestWithNPCCriteriaData",  "CompleteBattleCriteriaData",        "KillCompletionCriteriaData",
    "CollectItemQuestCriteriaData", "InstanceCompleteQuestCriteriaData", "PurchaseQuestCriteriaData",
    "GoToPageQuestCriteriaData",    "UnlockOnQuestCriteriaData"};

std::string_view Tag(const object& record) {
    return JsonText(record, "__serializedType");
}

// A null or other non-object value gives an empty tag, which is how progress not yet started is
// recognised.
std::string_view Tag(const value& record) {
    return record.is_object() ? Tag(record.as_object()) : std::string_view();
}

/// A condition of a kind the client knows; any other reads as none on both sides.
const object* Criterion(const value* record) {
    if (!record || !record->is_object()) return nullptr;
    const auto tag = Tag(*record);
    return std::ranges::find(CRITERIA, tag) != std::end(CRITERIA) ? &record->as_object() : nullptr;
}

// A name passes unchanged, and a number picks from ITEM_TYPES: 5 gives "Resource". A negative
// number, or 12 and above, gives an empty name, which callers treat as no item.
std::string_view ItemTypeName(const value* type) {
    if (!type) return {};
    if (type->is_string()) return type->as_string();
    const auto number = JsonInt(type);
    return number >= 0 && number < static_cast<std::int64_t>(ITEM_TYPES.size()) ? ITEM_TYPES[number]
                                                                                : std::string_view();
}

/// {"itemType", "itemID"} of an item quantity record.
std::pair<std::string_view, std::string_view> ItemOf(const object& quantity) {
    const auto* item = quantity.if_contains("item");
    // Without a proper item both parts are empty, so callers test the type before they use the
    // pair.
    if (!item || !item->is_object()) return {};
    return {ItemTypeName(item->as_object().if_contains("itemType")), JsonText(item->as_object(), "itemID")};
}

value Done() {
    return object{{"__serializedType", "BooleanQuestProgressData"}, {"done", true}};
}

value Count(std::int64_t count) {
    return object{{"__serializedType", "CountQuestProgressData"}, {"count", count}};
}

// Only a boolean record with "done" true qualifies. A count is not done even at its target, which
// is why TakeAction replaces the progress of a met unlock condition with Done.
bool IsDone(const value& progress) {
    if (Tag(progress) != "BooleanQuestProgressData") return false;
    const auto* done = progress.as_object().if_contains("done");
    return done && done->is_bool() && done->as_bool();
}

// Creates the list when it is missing. References to its elements last only until the next state
// is added, since growth can move them all.
array& States(Player& player) {
    auto& quests = player.State()["quests"];
    if (!quests.is_array()) quests.emplace_array();
    return quests.as_array();
}

object* FindState(Player& player, std::string_view questID) {
    for (auto& state : States(player))
        if (state.is_object() && JsonText(state.as_object(), "questID") == questID) return &state.as_object();
    return nullptr;
}

std::int64_t PhaseOf(const object& state) {
    return JsonInt(state, "phase");
}

/// The quests of one answer, with the states they changed and the territories they opened.
class QuestEngine {
public:
    explicit QuestEngine(CommandContext& context) : player(context.player), world(context.player.Content()) {
        // Made first, so that no later insertion moves the lists that states are read from.
        States(player);
    }

    /// Applies one action to the quest's current phase, then lets conditionless phases pass.
    void Apply(std::string_view questID, const object& action) {
        const auto* content = world.Record("Quests", questID);
        // An unknown quest is skipped without an error, so the rest of the batch still counts.
        if (!content) return;
        auto& state = StateOf(questID);
        // Once a quest has ended, repeated or late actions change nothing, so its territories and
        // rewards are not triggered again.
        if (PhaseOf(state) >= ENDED) return;
        // One action is tested against one phase only. If it completes a STARTED quest, Advance
        // moves it to COMPLETED, and Settle carries it on to ENDED only when there is no
        // "endCriteria"; otherwise another action is needed.
        if (TakeAction(*content, state, action)) Advance(*content, state);
        Settle(*content, state);
    }

    /// Every quest of the world, so that a quest whose phase needs nothing moves on.
    void SettleAll() {
        // One pass is enough, whatever the order of the quests: Settle looks only at whether a
        // quest has conditions, never at the state of another quest.
        if (const auto* quests = world.Book("Quests"))
            for (const auto& [id, content] : *quests)
                if (content.is_object()) {
                    auto* state = FindState(player, id);
                    // A quest without a state gets one only if nothing holds it locked. The others
                    // stay unrecorded until an action or a view names them, so the player's list
                    // is not filled with locked quests.
                    if (state)
                        Settle(content.as_object(), *state);
                    else if (NeedsNothingToUnlock(content.as_object()))
                        Settle(content.as_object(), StateOf(id));
                }
    }

    // Finds the quest's state or adds a locked one. Adding may move the other states, so a
    // reference from an earlier call must not be used after a call that could add. A new state
    // reaches the answer only once Touch is called for it.
    object& StateOf(std::string_view questID) {
        if (auto* state = FindState(player, questID)) return *state;
        States(player).push_back(object{{"questID", questID},
                                        {"charID", JsonText(player.Character(), "_id")},
                                        {"phase", LOCKED},
                                        {"dateCreated", player.NowMs()},
                                        {"dateUnlocked", nullptr},
                                        {"dateLastProgress", nullptr},
                                        {"dateLastUpdated", player.NowMs()},
                                        {"unlockCriteriaProgresses", array()},
                                        {"completionCriteriaProgress", nullptr},
                                        {"viewed", false}});
        player.MarkChanged();
        return States(player).back().as_object();
    }

    void Touch(object& state) {
        state["dateLastUpdated"] = player.NowMs();
        player.MarkChanged();
        const std::string id(JsonText(state, "questID"));
        // Each quest is noted once, in the order of its first change, however many phases it
        // passes in one command.
        if (std::ranges::find(changed, id) == changed.end()) changed.push_back(id);
    }

    /// The answer's "queststates", and the map's new state when a quest opened territories.
    void Answer(VarnObject& answer) {
        array states;
        // States are looked up only now, so each is sent as it finally stands and not as it was
        // when it was touched.
        for (const auto& id : changed)
            if (const auto* state = FindState(player, id)) states.push_back(*state);
        PutJson(answer, "queststates", states);
        // The map's members are left out unless Open ran during this command. When they are sent,
        // they list everything open, not just what is new.
        if (!territoryOpened) return;
        auto& map = Map();
        std::vector<std::string> territories, provinces;
        for (const auto& province : map["provinces"].as_array()) {
            provinces.emplace_back(JsonText(province.as_object(), "provinceID"));
            for (const auto& territory : province.as_object().at("unlockedTerritories").as_array())
                territories.emplace_back(JsonText(territory.as_object(), "territoryID"));
        }
        answer.PutUtfString("ter01", std::string(JsonText(map, "highestTerritory")));
        answer.PutUtfStringArray("ter02", std::move(territories));
        // The provinces go along only when this command opened a new one; a new territory in a
        // known province leaves them out.
        if (provinceOpened) {
            answer.PutUtfString("pro01", std::string(JsonText(map, "highestProvince")));
            answer.PutUtfStringArray("pro02", std::move(provinces));
        }
    }

private:
    // Gives the same verdict as an empty UnlockCriteria, without building the list. Entries of
    // unknown kinds do not count as conditions.
    static bool NeedsNothingToUnlock(const object& content) {
        const auto* list = content.if_contains("unlockCriterias");
        if (!list || !list->is_array()) return true;
        return std::ranges::none_of(list->as_array(), [](const value& entry) { return Criterion(&entry); });
    }

    // Keeps the content's order and drops entries of unknown kinds. TakeAction pairs these with
    // "unlockCriteriaProgresses" by index, so both sides depend on the same filtering.
    static std::vector<const object*> UnlockCriteria(const object& content) {
        std::vector<const object*> criteria;
        if (const auto* list = content.if_contains("unlockCriterias"); list && list->is_array())
            for (const auto& entry : list->as_array())
                if (const auto* criterion = Criterion(&entry)) criteria.push_back(criterion);
        return criteria;
    }

    // LOCKED falls to the default although it may have conditions, since those form a list.
    // Callers must treat LOCKED separately before they read null as "no condition".
    static const object* PhaseCriterion(const object& content, std::int64_t phase) {
        switch (phase) {
            case UNLOCKED:
                return Criterion(content.if_contains("startCriteria"));
            case STARTED:
                return Criterion(content.if_contains("completionCriteria"));
            case COMPLETED:
                return Criterion(content.if_contains("endCriteria"));
            default:
                return nullptr;
        }
    }

    /// Whether the action meets the phase's condition; progress is recorded on the way.
    bool TakeAction(const object& content, object& state, const object& action) {
        const auto phase = PhaseOf(state);
        const std::string questID(JsonText(state, "questID"));
        if (phase == LOCKED) {
            const auto criteria = UnlockCriteria(content);
            auto& progresses = state["unlockCriteriaProgresses"];
            if (!progresses.is_array()) progresses.emplace_array();
            auto& list = progresses.as_array();
            while (list.size() < criteria.size()) list.emplace_back(nullptr);
            // Copied after the list has been padded with nulls, so the padding alone does not
            // count as a change.
            const auto before = list;
            bool all = true;
            for (std::size_t i = 0; i < criteria.size(); ++i) {
                // A condition once done is not tested again. With two conditions, an action that
                // meets the first leaves done and null and returns false; a later one that meets
                // the second makes both done, and the quest unlocks.
                if (!IsDone(list[i]) && Meets(*criteria[i], action, questID, list[i])) list[i] = Done();
                all = all && IsDone(list[i]);
            }
            // Counts can change without any condition being met, so this compares the whole list
            // and not just the outcome.
            if (list != before) Touch(state);
            return all;
        }
        const auto* criterion = PhaseCriterion(content, phase);
        if (!criterion) return true;
        auto& stored = state["completionCriteriaProgress"];
        // Only STARTED builds on stored progress. In UNLOCKED and COMPLETED each action is judged
        // from nothing, and what it counted is dropped.
        value progress = phase == STARTED ? stored : value();
        const bool met = Meets(*criterion, action, questID, progress);
        if (phase == STARTED) {
            // Conditions that keep no count, such as a talk, leave the progress empty, so being
            // met is recorded as Done. A counted condition keeps its final count instead.
            if (met && Tag(progress).empty()) progress = Done();
            // An action that has nothing to do with the condition leaves the progress equal, so
            // the quest is neither redated nor sent back.
            if (progress != stored) {
                stored = progress;
                Touch(state);
            }
        }
        if (met) state["dateLastProgress"] = player.NowMs();
        return met;
    }

    /// Counts and checks one action against one condition.
    bool Meets(const object& criterion, const object& action, std::string_view questID, value& progress) {
        const auto kind = Tag(criterion);
        const auto actionKind = JsonText(action, "__serializedType");
        // Compares a field that the condition and the action both carry under the same key.
        const auto same = [&](std::string_view key) {
            return JsonText(criterion, key) == JsonText(action, key);
        };
        // Adds to the stored count, capped at a target of at least 1. With a target of 3 and 2
        // stored, a gain of 2 stores 3 and meets the condition. Progress that is not a count
        // starts from 0.
        const auto counted = [&](std::int64_t gained) {
            const auto target = std::max<std::int64_t>(1, JsonInt(criterion, "count"));
            const auto before =
                Tag(progress) == "CountQuestProgressData" ? JsonInt(progress.as_object(), "count") : 0;
            const auto count = std::min(target, before + gained);
            progress = Count(count);
            return count >= target;
        };
        // Any action reported for the quest meets this one, whatever its kind.
        if (kind == "AutoQuestCriteriaData") return true;
        // The action must name this quest as well as the character, so accepting another quest
        // from the same character does not start this one.
        if (kind == "AcceptQuestFromNPCCriteriaData")
            return actionKind == "AcceptQuestFromNPCQuestActionData" && same("npcID") &&
                   JsonText(action, "questID") == questID;
        if (kind == "EndQuestWithNPCCriteriaData")
            return actionKind == "EndQuestWithNPCQuestActionData" && same("npcID") &&
                   JsonText(action, "questID") == questID;
        if (kind == "TalkToNPCQuestCriteriaData")
            return actionKind == "TalkToNPCQuestActionData" && same("npcID");
        // The order of the tests matters: counted changes the progress, so it must run only after
        // the kind and the battle have matched.
        if (kind == "CompleteBattleCriteriaData")
            return actionKind == "CompleteBattleQuestActionData" && same("battleID") && counted(1);
        if (kind == "KillCompletionCriteriaData") {
            if (actionKind != "KillCompletionQuestActionData") return false;
            const auto kills = Kills(criterion, JsonText(action, "battleID"));
            // Without the first test, a battle with none of the wanted enemies would still store a
            // count of 0 and mark the quest as changed.
            return kills > 0 && counted(kills);
        }
        if (kind == "InstanceCompleteQuestCriteriaData")
            return actionKind == "InstanceCompleteQuestActionData" && same("instanceID");
        if (kind == "PurchaseQuestCriteriaData")
            return actionKind == "PurchaseQuestActionData" && same("packageID");
        if (kind == "GoToPageQuestCriteriaData")
            return actionKind == "GoToPageQuestActionData" && same("pageID");
        if (kind == "UnlockOnQuestCriteriaData") {
            // The action only prompts the check. What decides is the other quest's own phase,
            // where both ENDED and LOOTED count.
            if (actionKind != "UnlockOnQuestActionData" || !same("questID")) return false;
            const auto* other = FindState(player, JsonText(criterion, "questID"));
            return other && PhaseOf(*other) >= ENDED;
        }
        if (kind == "CollectItemQuestCriteriaData") return Holds(criterion, actionKind, progress);
        return false;
    }

    /// The enemies of every wave of the battle whose template the condition names, each one a kill. The
    /// client reports only the battle won; what it held comes from the battle's own content.
    std::int64_t Kills(const object& criterion, std::string_view battleID) const {
        const auto* battle = world.Battle(battleID);
        const auto* wanted = criterion.if_contains("fighterTemplateIDs");
        // A battle the content does not know, or a condition without a list of templates, gives no
        // kills and raises no error.
        if (!battle || !wanted || !wanted->is_array()) return 0;
        const auto* waves = battle->if_contains("waves");
        if (!waves || !waves->is_array()) return 0;
        std::int64_t kills = 0;
        for (const auto& wave : waves->as_array()) {
            if (!wave.is_array()) continue;
            for (const auto& enemy : wave.as_array()) {
                if (!enemy.is_object()) continue;
                const auto templateID = JsonText(enemy.as_object(), "template");
                // Each enemy counts once, even if its template is listed twice. With waves of A, B
                // and A, A and only A wanted, the result is 3.
                if (std::ranges::any_of(wanted->as_array(), [&](const value& id) {
                        return id.is_string() && id.as_string() == templateID;
                    }))
                    ++kills;
            }
        }
        return kills;
    }

    /// The player's own count of the item, whatever quantity the action claims.
    bool Holds(const object& criterion, std::string_view actionKind, value& progress) {
        if (actionKind != "CollectItemQuestActionData") return false;
        const auto* wanted = criterion.if_contains("itemQty");
        if (!wanted || !wanted->is_object()) return false;
        const auto [type, id] = ItemOf(wanted->as_object());
        // An item that the condition does not name properly, or that the content does not know,
        // can never be collected, so the condition stays unmet.
        if (type.empty() || id.empty() || !world.Item(type, id)) return false;
        const auto target = JsonInt(wanted->as_object(), "quantity");
        const auto held = player.Quantity(type, id);
        // Set afresh from what the player holds, not added up, so it can also fall when items are
        // spent. With a target of 10, holding 4 shows 4 and is not enough, while holding 12 shows
        // 10 and meets it.
        progress = Count(std::min(held, target));
        return held >= target;
    }

    void Advance(const object& content, object& state) {
        const auto next = PhaseOf(state) + 1;
        state["phase"] = next;
        if (next == UNLOCKED) state["dateUnlocked"] = player.NowMs();
        // Progress is cleared on entering STARTED, so counting begins from nothing. Later phases
        // leave it alone, so the finished count stays visible.
        if (next == STARTED) state["completionCriteriaProgress"] = nullptr;
        Touch(state);
        // Must come after the new phase is stored: the territories' requirements are checked
        // through HasEnded, which has to see this quest as ended.
        if (next == ENDED) OpenTerritories(content);
    }

    /// Phases without a condition pass at once.
    void Settle(const object& content, object& state) {
        // Ends at ENDED, so rewards are never marked as taken without a request. Each turn raises
        // the phase by one or returns, so the loop is finite.
        while (PhaseOf(state) < ENDED) {
            const auto phase = PhaseOf(state);
            // LOCKED needs its own test because PhaseCriterion gives null for it, which would pass
            // a quest whose unlock conditions are still open.
            const bool free =
                phase == LOCKED ? UnlockCriteria(content).empty() : !PhaseCriterion(content, phase);
            if (!free) return;
            Advance(content, state);
        }
    }

    object& Map() {
        auto& map = player.State()["map"];
        if (!map.is_object()) map.emplace_object();
        if (!map.as_object()["provinces"].is_array()) map.as_object()["provinces"].emplace_array();
        return map.as_object();
    }

    // A quest without a state has not ended, and one whose rewards were taken still counts as
    // ended.
    bool HasEnded(std::string_view questID) {
        const auto* state = FindState(player, questID);
        return state && PhaseOf(*state) >= ENDED;
    }

    /// The quests that the province map asks for before the territory opens; none when the map has no
    /// node for it.
    const array* QuestsRequired(std::string_view territoryID) const {
        const auto* territory = world.Record("Territories", territoryID);
        const auto* province =
            territory ? world.Record("Provinces", JsonText(*territory, "provinceID")) : nullptr;
        const auto* nodes = province ? province->if_contains("nodes") : nullptr;
        if (!nodes || !nodes->is_array()) return nullptr;
        // The first territory node that links to this id decides, even when it has no list of
        // quests.
        for (const auto& node : nodes->as_array())
            if (node.is_object() && JsonText(node.as_object(), "nodeType") == "Territory" &&
                JsonText(node.as_object(), "linkID") == territoryID) {
                const auto* required = node.as_object().if_contains("questsRequired");
                return required && required->is_array() ? &required->as_array() : nullptr;
            }
        return nullptr;
    }

    // No list and an empty list are both met. An entry that is not a string can never be met, so
    // it keeps the territory shut.
    bool RequirementMet(const array* required) {
        return !required || std::ranges::all_of(*required, [&](const value& id) {
            return id.is_string() && HasEnded(id.as_string());
        });
    }

    bool IsOpen(std::string_view territoryID) {
        return std::ranges::any_of(Map()["provinces"].as_array(), [&](const value& province) {
            const auto* unlocked = province.as_object().if_contains("unlockedTerritories");
            return unlocked && unlocked->is_array() &&
                   std::ranges::any_of(unlocked->as_array(), [&](const value& entry) {
                       return JsonText(entry.as_object(), "territoryID") == territoryID;
                   });
        });
    }

    /// A territory opens once every quest that its node on the province map asks for has ended: at the end
    /// of a quest that names it among those it opens, or else at the end of the last quest that its node
    /// asks for. A quest that names a territory whose node still waits for other quests leaves it shut.
    void OpenTerritories(const object& content) {
        if (const auto* territories = content.if_contains("territoriesUnlocked");
            territories && territories->is_array())
            for (const auto& id : territories->as_array())
                if (id.is_string() && RequirementMet(QuestsRequired(id.as_string()))) Open(id.as_string());
        const auto* provinces = world.Book("Provinces");
        if (!provinces) return;
        for (const auto& [provinceID, province] : *provinces) {
            const auto* nodes = province.is_object() ? province.as_object().if_contains("nodes") : nullptr;
            if (!nodes || !nodes->is_array()) continue;
            for (const auto& node : nodes->as_array()) {
                if (!node.is_object() || JsonText(node.as_object(), "nodeType") != "Territory") continue;
                const auto id = JsonText(node.as_object(), "linkID");
                const auto* required = QuestsRequired(id);
                // A territory that asks for no quests must be skipped here, or the end of any
                // quest would open it; it opens only when a quest names it. The IsOpen test keeps
                // later quest endings from opening the same territory again.
                if (required && !required->empty() && RequirementMet(required) && !IsOpen(id)) Open(id);
            }
        }
    }

    void Open(std::string_view id) {
        const auto* territory = world.Record("Territories", id);
        // An id without a territory record is ignored, since its province could not be told.
        if (!territory) return;
        const auto provinceID = JsonText(*territory, "provinceID");
        auto& map = Map();
        auto& provinces = map["provinces"].as_array();
        auto found = std::ranges::find_if(provinces, [&](const value& province) {
            return JsonText(province.as_object(), "provinceID") == provinceID;
        });
        // The first territory opened in a province opens the province with it, so no quest has to
        // name provinces.
        if (found == provinces.end()) {
            provinces.push_back(object{{"provinceID", provinceID},
                                       {"unlockTime", player.NowMs()},
                                       {"unlockedTerritories", array()}});
            // push_back may have moved the array, so the iterator is taken again from its end.
            found = std::prev(provinces.end());
            map["highestProvince"] = provinceID;
            provinceOpened = true;
        }
        auto& unlocked = found->as_object()["unlockedTerritories"];
        if (!unlocked.is_array()) unlocked.emplace_array();
        // A quest may name a territory that is already open. It is not listed twice and keeps its
        // first unlock time.
        const bool known = std::ranges::any_of(unlocked.as_array(), [&](const value& entry) {
            return JsonText(entry.as_object(), "territoryID") == id;
        });
        if (!known)
            unlocked.as_array().push_back(object{{"territoryID", id}, {"unlockTime", player.NowMs()}});
        map["highestTerritory"] = id;
        territoryOpened = true;
    }

    Player& player;
    const World& world;
    // Quest ids and not pointers, because adding a state can move the others.
    std::vector<std::string> changed;
    bool territoryOpened = false;
    bool provinceOpened = false;
};

VarnObject UpdateQuests(CommandContext& context, const VarnObject& parameters) {
    const auto batch = GetJson(parameters, "questprogupdates");
    if (!batch || !batch->is_object()) throw CommandError(ErrorCodes::BAD_REQUEST, "No quest updates.");
    QuestEngine engine(context);
    // Quests are handled in the order the batch lists them, and each one's actions in their own
    // order, so an action can meet a phase that the one before it reached.
    for (const auto& [questID, actions] : batch->as_object()) {
        if (!actions.is_array())
            throw CommandError(ErrorCodes::BAD_REQUEST, "A quest's actions are not a list.");
        for (const auto& action : actions.as_array())
            if (action.is_object()) engine.Apply(questID, action.as_object());
    }
    // Runs once after all the actions and for the whole world, so even an empty batch moves on the
    // quests that need nothing.
    engine.SettleAll();
    VarnObject answer;
    engine.Answer(answer);
    return answer;
}

VarnObject LootQuest(CommandContext& context, const VarnObject& parameters) {
    const auto questID = RequireText(parameters, "questid");
    const auto* content = context.player.Content().Record("Quests", questID);
    if (!content) throw CommandError(ErrorCodes::NOT_FOUND, "No such quest.");
    auto* state = FindState(context.player, questID);
    // Only exactly ENDED passes. After looting the phase is LOOTED, so a second request is refused
    // and the rewards are given once.
    if (!state || PhaseOf(*state) != ENDED)
        throw CommandError(ErrorCodes::NOT_POSSIBLE, "That quest has no rewards to take yet.");
    if (const auto* rewards = content->if_contains("rewards"); rewards && rewards->is_array())
        for (const auto& reward : rewards->as_array()) {
            if (!reward.is_object()) continue;
            const auto [type, id] = ItemOf(reward.as_object());
            const auto quantity = JsonInt(reward.as_object(), "quantity");
            // Rewards without a known type or with a quantity below 1 are passed over, and the
            // rest are still given.
            if (!type.empty() && quantity > 0) context.player.Add(type, id, quantity);
        }
    QuestEngine engine(context);
    (*state)["phase"] = LOOTED;
    engine.Touch(*state);
    // May add states and so move the one "state" points to, which is why that pointer is not used
    // after this line.
    engine.SettleAll();
    VarnObject answer;
    engine.Answer(answer);
    PutJson(answer, "invsr", context.player.SaveResult());
    return answer;
}

VarnObject ViewQuest(CommandContext& context, const VarnObject& parameters) {
    const auto questID = RequireText(parameters, "questid");
    if (!context.player.Content().Record("Quests", questID))
        throw CommandError(ErrorCodes::NOT_FOUND, "No such quest.");
    QuestEngine engine(context);
    // A quest the player has no state for gets a locked one here, since the viewed mark needs a
    // place to be kept.
    auto& state = engine.StateOf(questID);
    state["viewed"] = true;
    // Needed for the answer as well as the date: without it the changed state would not be among
    // those sent back.
    engine.Touch(state);
    VarnObject answer;
    engine.Answer(answer);
    return answer;
}

}  // namespace

// Each handler builds its own QuestEngine, so the list of changed quests never carries over from
// one command to the next.
void AddQuestCommands(CommandTable& table) {
    table.Add("update_quests", UpdateQuests);
    table.Add("loot_quest", LootQuest);
    table.Add("view_quest", ViewQuest);
}

}  // namespace corvel::standin
