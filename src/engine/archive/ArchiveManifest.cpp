/*
 * Turns the manifest text into an index of archives and answers questions about their hashes and
 * dependencies. Parse checks the XML element by element and gathers listings, then hands them to
 * the constructor, which checks what can only be judged across the whole list: doubled names and
 * dependencies on unlisted archives. The lookups and the dependency walk rely on those checks and
 * do not repeat them. Damage found on the way is thrown as an ArchiveError, so no half-checked
 * manifest is ever returned.
 */
#include "engine/archive/ArchiveManifest.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "engine/archive/Archive.h"
#include "engine/archive/ArchiveName.h"

namespace corvel::engine {
namespace {

int LineAt(std::string_view text, std::ptrdiff_t offset) {
    if (offset < 0) return 0;
    const auto end =
        text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

[[noreturn]] void Refuse(std::string_view text, const pugi::xml_node& node, std::string_view why) {
    throw ArchiveError(fmt::format("The archive manifest is damaged at line {}: {}",
                                   LineAt(text, node.offset_debug()), why));
}

// Makes a name not yet checked fit for an error message: at most 80 bytes, with control characters
// turned into "?".
std::string Shown(std::string_view name) {
    std::string shown;
    for (const char ch : name.substr(0, 80))
        shown += static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F ? '?' : ch;
    return shown;
}

}  // namespace

std::shared_ptr<ArchiveManifest> ArchiveManifest::Parse(std::string_view xml) {
    pugi::xml_document document;
    // The encoding is fixed at UTF-8, so pugixml neither guesses nor converts it and its offsets
    // can be counted in the given text.
    const auto result =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw ArchiveError(fmt::format("The archive manifest is damaged at line {}: {}",
                                       LineAt(xml, result.offset), result.description()));
    const auto root = document.document_element();
    if (std::string_view(root.name()) != ASSET_NAME)
        throw ArchiveError(fmt::format("The archive manifest is damaged: its root is <{}>, not <{}>",
                                       Shown(root.name()), ASSET_NAME));
    std::vector<Listing> archives;
    for (const auto& element : root.children()) {
        if (element.type() != pugi::node_element) continue;
        if (std::string_view(element.name()) != "Archive")
            Refuse(xml, element, fmt::format("<{}> is not an archive", Shown(element.name())));
        // Checked before the element is read: the archive numbered MAX_ARCHIVES is still taken,
        // the next one is refused.
        if (archives.size() == MAX_ARCHIVES)
            Refuse(xml, element, fmt::format("more than {} archives", MAX_ARCHIVES));
        Listing listing;
        // pugixml gives an empty string for a missing attribute, which the name check then
        // refuses; a missing hash fails to parse in the same way.
        listing.name = element.attribute("name").value();
        if (!IsSafeArchiveName(listing.name))
            Refuse(xml, element, fmt::format("\"{}\" is not an archive name", Shown(listing.name)));
        const auto hash = ArchiveHash::Parse(element.attribute("hash").value());
        if (!hash) Refuse(xml, element, fmt::format("archive \"{}\" has no 32-digit hash", listing.name));
        listing.hash = *hash;
        for (const auto& dependency : element.children()) {
            if (dependency.type() != pugi::node_element) continue;
            if (std::string_view(dependency.name()) != "Dependency")
                Refuse(xml, dependency, fmt::format("<{}> is not a dependency", Shown(dependency.name())));
            if (listing.dependencies.size() == MAX_DEPENDENCIES)
                Refuse(xml, dependency,
                       fmt::format("archive \"{}\" has more than {} dependencies", listing.name,
                                   MAX_DEPENDENCIES));
            // Kept unchecked here, since the archive it names may stand further down; the
            // constructor looks it up.
            listing.dependencies.emplace_back(dependency.attribute("name").value());
        }
        archives.push_back(std::move(listing));
    }
    auto manifest = std::make_shared<ArchiveManifest>(std::move(archives));
    manifest->SetName(std::string(ASSET_NAME));
    return manifest;
}

ArchiveManifest::ArchiveManifest(std::vector<Listing> listed) : archives(std::move(listed)) {
    for (std::size_t i = 0; i < archives.size(); ++i) {
        if (!IsSafeArchiveName(archives[i].name))
            throw ArchiveError(fmt::format("The archive manifest is damaged: \"{}\" is not an archive name",
                                           Shown(archives[i].name)));
        // emplace leaves an existing entry alone and reports false, which is how a doubled name
        // shows.
        if (!indexOf.emplace(archives[i].name, i).second)
            throw ArchiveError(
                fmt::format("The archive manifest is damaged: it lists \"{}\" twice", archives[i].name));
    }
    // A second pass, because a dependency may be listed after the archive that needs it and the
    // index must be whole first.
    for (const auto& listing : archives) {
        for (const auto& dependency : listing.dependencies) {
            if (!indexOf.contains(dependency))
                throw ArchiveError(fmt::format(
                    "The archive manifest is damaged: \"{}\" needs \"{}\", which it does not list",
                    listing.name, Shown(dependency)));
        }
    }
}

// The pointer leads into the manifest's own list and must not outlive the manifest.
const ArchiveManifest::Listing* ArchiveManifest::Find(std::string_view name) const {
    const auto found = indexOf.find(name);
    return found == indexOf.end() ? nullptr : &archives[found->second];
}

bool ArchiveManifest::Lists(std::string_view name) const {
    return Find(name) != nullptr;
}

std::vector<std::string> ArchiveManifest::ArchivesWithVariant() const {
    std::vector<std::string> names;
    for (const auto& listing : archives)
        if (listing.name.find('.') != std::string::npos) names.push_back(listing.name);
    return names;
}

std::optional<ArchiveHash> ArchiveManifest::HashOf(std::string_view name) const {
    const auto* listing = Find(name);
    if (!listing) return std::nullopt;
    return listing->hash;
}

std::vector<std::string> ArchiveManifest::AllDependencies(std::string_view name) const {
    const auto start = indexOf.find(name);
    if (start == indexOf.end()) return {};
    // A depth-first walk with its own stack, so that a long chain cannot exhaust the real one.
    enum class Mark : std::uint8_t { Unseen, OnPath, Done };
    std::vector<Mark> marks(archives.size(), Mark::Unseen);
    struct Step {
        std::size_t archive;
        // Position in the archive's dependency list of the one to look at next.
        std::size_t next;
    };
    std::vector<Step> path{{start->second, 0}};
    marks[start->second] = Mark::OnPath;
    std::vector<std::string> order;
    while (!path.empty()) {
        // Copied, not referenced: the push below may move the path's storage.
        const auto [archive, next] = path.back();
        const auto& dependencies = archives[archive].dependencies;
        if (next == dependencies.size()) {
            marks[archive] = Mark::Done;
            // An archive is added once all it needs has been, so if a needs b and c, and b needs
            // c, the order is c, b. The path holds one step only for the starting archive, which
            // is left out.
            if (path.size() > 1) order.push_back(archives[archive].name);
            path.pop_back();
            continue;
        }
        ++path.back().next;
        // Found without a check, as the constructor refused unlisted dependencies.
        const auto dependency = indexOf.find(dependencies[next])->second;
        // Reached earlier by another way and already in the order, so it is not listed twice.
        if (marks[dependency] == Mark::Done) continue;
        if (marks[dependency] == Mark::OnPath) {
            std::string loop;
            bool inLoop = false;
            for (const auto& step : path) {
                // Steps that merely lead to the loop are skipped: with the path a, b, c and c
                // needing b, the text reads "b -> c -> b".
                inLoop = inLoop || step.archive == dependency;
                if (inLoop) loop += archives[step.archive].name + " -> ";
            }
            throw ArchiveError(fmt::format("The dependencies of \"{}\" run in a loop: {}{}", name, loop,
                                           archives[dependency].name));
        }
        marks[dependency] = Mark::OnPath;
        path.push_back({dependency, 0});
    }
    return order;
}

}  // namespace corvel::engine
