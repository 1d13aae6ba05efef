// The tutorial record: the highest guided step done and the screen tutorials shown. Steps only move
// forward, and each kind is listed once.
#include <boost/json.hpp>

#include <algorithm>

#include "commands/Commands.h"
#include "game/CommandTable.h"
#include "game/Player.h"

namespace corvel::standin {

namespace {

using boost::json::array;
using boost::json::object;

// The order carries meaning: a step's index is its rank, and progress is compared by index. A new
// step must go where it is played. "None" has to stay first, as index 0 counts as no step.
constexpr std::string_view STEPS[] = {"None", "Battle", "CharacterCreate", "Town", "Instance"};
// Here only the place of "None" matters; the others are just looked up by name.
constexpr std::string_view KINDS[] = {
    "None", "PlayerProfile", "Shop",       "Territory",       "Province",       "World",        "Guild",
    "Ally", "Formation",     "RaidFinder", "InstanceTracker", "AbilityDetails", "PlayerAbility"};

// Gives -1 for an unknown name, which lies below "None" at 0, so callers catch both with one
// comparison.
template <std::size_t N>
std::ptrdiff_t IndexOf(const std::string_view (&names)[N], std::string_view name) {
    const auto found = std::ranges::find(names, name);
    return found == std::end(names) ? -1 : found - std::begin(names);
}

// Returns the record in a usable shape, filling in whatever is missing or of the wrong type. The
// handlers rely on it when they call as_string and as_array without a test.
object& Tutorial(Player& player) {
    auto& tutorial = player.State()["tutorial"];
    if (!tutorial.is_object())
        tutorial = object{{"highestGuidedTutorial", "None"}, {"triggeredTutorial", array()}};
    auto& record = tutorial.as_object();
    if (!record["triggeredTutorial"].is_array()) record["triggeredTutorial"].emplace_array();
    if (!record["highestGuidedTutorial"].is_string()) record["highestGuidedTutorial"] = "None";
    return record;
}

/// The step and the kind that the request names; a name that is neither throws BAD_REQUEST.
std::pair<std::ptrdiff_t, std::ptrdiff_t> Named(const VarnObject& parameters) {
    // -1 means that the request left this part out; a part that is given ends up above 0 or
    // throws.
    std::ptrdiff_t step = -1, kind = -1;
    if (parameters.ContainsKey("tut_guide_st")) {
        step = IndexOf(STEPS, RequireText(parameters, "tut_guide_st"));
        if (step <= 0) throw CommandError(ErrorCodes::BAD_REQUEST, "No such tutorial step.");
    }
    if (parameters.ContainsKey("tut_trig_st")) {
        kind = IndexOf(KINDS, RequireText(parameters, "tut_trig_st"));
        if (kind <= 0) throw CommandError(ErrorCodes::BAD_REQUEST, "No such tutorial.");
    }
    if (step < 0 && kind < 0) throw CommandError(ErrorCodes::BAD_REQUEST, "The request names no tutorial.");
    return {step, kind};
}

VarnObject Answer(Player& player) {
    VarnObject answer;
    PutJson(answer, "tut_state", Tutorial(player));
    return answer;
}

// The step only rises: with "Battle" stored, "Town" (3 against 1) replaces it, while a later
// "CharacterCreate" (2) changes nothing. A stored name that is not in the list ranks as -1, so any
// valid step replaces it.
VarnObject CompleteTutorial(CommandContext& context, const VarnObject& parameters) {
    const auto [step, kind] = Named(parameters);
    auto& tutorial = Tutorial(context.player);
    if (step > 0 && step > IndexOf(STEPS, tutorial["highestGuidedTutorial"].as_string()))
        tutorial["highestGuidedTutorial"] = STEPS[step];
    auto& shown = tutorial["triggeredTutorial"].as_array();
    if (kind > 0 && std::ranges::find(shown, boost::json::value(KINDS[kind])) == shown.end())
        shown.emplace_back(KINDS[kind]);
    context.player.MarkChanged();
    return Answer(context.player);
}

// With "Town" stored, resetting "Battle" stores "None", and so takes back the later steps too.
// Resetting "Instance" changes nothing, as it was not reached. The index step - 1 is valid because
// Named lets no step below 1 through.
VarnObject ResetTutorial(CommandContext& context, const VarnObject& parameters) {
    const auto [step, kind] = Named(parameters);
    auto& tutorial = Tutorial(context.player);
    // Resetting a step makes it the next one to play.
    if (step > 0 && step <= IndexOf(STEPS, tutorial["highestGuidedTutorial"].as_string()))
        tutorial["highestGuidedTutorial"] = STEPS[step - 1];
    auto& shown = tutorial["triggeredTutorial"].as_array();
    if (kind > 0)
        if (const auto found = std::ranges::find(shown, boost::json::value(KINDS[kind]));
            found != shown.end())
            shown.erase(found);
    context.player.MarkChanged();
    return Answer(context.player);
}

}  // namespace

// Both "tut_up" and "tut_com" lead to the same handler, which reads whichever parts the request
// has.
void AddTutorialCommands(CommandTable& table) {
    table.Add("tut_up", CompleteTutorial);
    table.Add("tut_com", CompleteTutorial);
    table.Add("tut_res", ResetTutorial);
}

}  // namespace corvel::standin
