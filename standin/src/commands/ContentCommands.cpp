// The game content: the whole codex, and the entries whose hash a client holds no longer matches.
#include <boost/json.hpp>

#include "commands/Commands.h"
#include "foundation/binary/VarnArray.h"
#include "game/CommandTable.h"
#include "game/Player.h"
#include "game/World.h"

namespace corvel::standin {

namespace {

// Packs one codex entry for the client: its name, its packed bytes and the hash of its content.
// Both commands below answer with this form, and the hash under "js03" is what CheckContent
// compares with the one a client sends back.
std::shared_ptr<VarnObject> Element(const World::Entry& entry) {
    auto element = std::make_shared<VarnObject>();
    element->PutUtfString("js01", entry.name);
    element->PutByteArray("js02", entry.packed);
    element->PutUtfString("js03", entry.hash);
    return element;
}

VarnObject Content(CommandContext& context, const VarnObject&) {
    auto array = std::make_shared<VarnArray>();
    for (const auto& entry : context.player.Content().Entries()) array->AddVarnObject(Element(entry));
    VarnObject answer;
    answer.PutVarnArray("js00", std::move(array));
    return answer;
}

// Expects under "js04" an object that maps entry names to the hashes the client holds, and answers
// in the same form as Content, with the outdated entries alone.
VarnObject CheckContent(CommandContext& context, const VarnObject& parameters) {
    const auto hashes = GetJson(parameters, "js04");
    if (!hashes || !hashes->is_object()) throw CommandError(ErrorCodes::BAD_REQUEST, "No content hashes.");
    auto array = std::make_shared<VarnArray>();
    for (const auto& entry : context.player.Content().Entries()) {
        // A missing hash, one that is not text and one that differs all count as outdated, so an
        // empty object brings the whole codex. Names that the world does not have are ignored.
        const auto* held = hashes->as_object().if_contains(entry.name);
        if (!held || !held->is_string() || held->as_string() != entry.hash)
            array->AddVarnObject(Element(entry));
    }
    // When every hash matches, the answer still carries "js00", as an empty array.
    VarnObject answer;
    answer.PutVarnArray("js00", std::move(array));
    return answer;
}

}  // namespace

void AddContentCommands(CommandTable& table) {
    table.Add("content", Content);
    table.Add("ch_content", CheckContent);
}

}  // namespace corvel::standin
