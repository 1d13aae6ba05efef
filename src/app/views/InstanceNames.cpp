/*
 * Finds an instance's display name: the instance's type picks the content book, and the content ID
 * picks the record in it.
 */
#include "app/views/InstanceNames.h"

#include "data/codex/Books.h"
#include "data/codex/Codex.h"
#include "data/world/InstanceContentData.h"
#include "data/world/InstanceRef.h"

namespace corvel {

namespace {

template <class TBook>
std::optional<std::string> NameIn(const TBook& book, const std::string& contentID) {
    const auto record = book.Lookup(contentID);
    // A missing record and an empty display name give the same nullopt, so a caller never has to
    // test for an empty string.
    if (!record || record->instanceMapData.displayName.empty()) return std::nullopt;
    return record->instanceMapData.displayName;
}

}  // namespace

std::optional<std::string> InstanceNames::Lookup(const InstanceRef& instance, const std::string& contentID) {
    switch (instance.instanceType) {
        case InstanceType::Solo:
            return NameIn(Codex::SoloInstanceBook(), contentID);
        case InstanceType::Group:
            return NameIn(Codex::GroupInstanceBook(), contentID);
        case InstanceType::Guild:
            return NameIn(Codex::GuildInstanceBook(), contentID);
        // A type with no book here simply has no name.
        default:
            return std::nullopt;
    }
}

}  // namespace corvel
