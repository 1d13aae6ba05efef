/*
 * Fills the codex from the server's elements and reports failures. Load and Update both go through
 * RunLoad, which walks the elements, matches each name against those still expected, and stores
 * content and hash in the entry. On an error the event is raised first and the exception then
 * continues to the caller.
 */
#include "data/codex/Codex.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "data/codex/ContentJson.h"
#include "engine/core/Application.h"

namespace corvel {

// The list points at this object's own members, which is why copying is deleted. Its order matches
// BookConstants::All.
Codex::Codex()
    : entries{&abilities,
              &soloInstances,
              &groupInstances,
              &guildInstances,
              &instanceConsumables,
              &currencies,
              &equipment,
              &fighterTemplates,
              &world,
              &provinces,
              &territories,
              &allies,
              &formations,
              &resources,
              &shards,
              &seals,
              &allyExperience,
              &rules,
              &shopPackages,
              &raids,
              &raidCalendar,
              &towns,
              &dialogues,
              &dialogueConversions,
              &npcs,
              &quests,
              &lootPools,
              &guildSettings,
              &profanityFilter,
              &playerConsumables,
              &avatars} {
    // The handler looks up the presenter only when the event is raised, so one installed later is
    // still used.
    OnDataLoadFailure.Add([](const std::exception& error) { DisplayDataLoadError(error); });
}

Codex& Codex::Instance() {
    return engine::Application::Current().Service<Codex>();
}

CodexEntry* Codex::FindEntry(std::string_view name) {
    for (auto* entry : GetCodexEntries())
        if (entry->ClientID() == name) return entry;
    return nullptr;
}

OrderedMap<std::string, std::optional<std::string>> Codex::ContentHashes() {
    OrderedMap<std::string, std::optional<std::string>> hashes;
    for (const auto* entry : GetCodexEntries()) hashes.insert_or_assign(entry->ClientID(), entry->DataHash());
    return hashes;
}

void Codex::Load(std::size_t count, const ElementReader& element) {
    RunLoad(count, element, true);
}

void Codex::Update(std::size_t count, const ElementReader& element) {
    RunLoad(count, element, false);
}

void Codex::RunLoad(std::size_t count, const ElementReader& element, bool expectAll) {
    try {
        SetupCodexEntriesFromServer(count, element, expectAll);
    } catch (const std::exception& error) {
        Instance().OnDataLoadFailure.Raise(error);
        // A bare throw passes on the original exception with its type intact.
        throw;
    }
}

void Codex::SetupCodexEntriesFromServer(std::size_t count, const ElementReader& element, bool expectAll) {
    // Names not yet received. With "Raids" sent twice, the first is removed after loading; the
    // second is no longer pending but FindEntry knows it, so it counts as a duplicate, not as
    // unknown.
    std::vector<std::string_view> pending(BookConstants::All.begin(), BookConstants::All.end());
    for (std::size_t index = 0; index < count; ++index) {
        const auto read = element(index);
        const auto it = std::find(pending.begin(), pending.end(), read.name);
        if (it == pending.end()) {
            if (FindEntry(read.name)) {
                throw CodexLoadError("Duplicate game content returned from server. Entry ID = " + read.name);
            }
            throw CodexLoadError(
                "Unknown game content returned from server. Game client may be out of date. Entry ID = " +
                read.name);
        }
        // The dereference relies on each name in All having an entry in the constructor's list.
        SetupCodexEntry(*FindEntry(read.name), read);
        pending.erase(it);
    }
    // Runs after the walk, so entries already loaded keep their new content even when this throws.
    // An update with a count of zero changes nothing; a load with zero reports all names as
    // missing.
    if (expectAll && !pending.empty()) {
        throw CodexLoadError(fmt::format(
            "Missing game content on load from server. Game client may be out of date. Missing IDs = {}",
            fmt::join(pending, ",")));
    }
}

void Codex::SetupCodexEntry(CodexEntry& entry, const CodexElement& element) {
    // Load must come first: if it throws, the old hash stays, and ContentHashes does not report
    // the new hash for content that was never taken over.
    entry.Load(element.json);
    entry.SetDataHash(element.hash);
}

void Codex::DisplayDataLoadError(const std::exception& error) {
    const auto& presenter = Instance().errorPresenter;
    // Without a presenter nothing is shown, but RunLoad still rethrows the error.
    if (!presenter) return;
    presenter->ShowSupportPromptError(
        IsContentReadError(error)
            ? "Failed to read game content from the server. Game client may be out of date."
            : error.what());
}

void Codex::SetErrorPresenter(std::shared_ptr<ContentErrorPresenter> presenter) {
    Instance().errorPresenter = std::move(presenter);
}

}  // namespace corvel
