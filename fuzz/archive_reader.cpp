// Opens the input as an asset archive and reads every entry, with small limits so that a run stays
// quick. Any outcome but a clean archive or an ArchiveError is a fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/archive/Archive.h"
#include "engine/archive/ArchiveManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using corvel::engine::Archive;
    using corvel::engine::ArchiveError;
    using corvel::engine::ArchiveManifest;
    Archive::Limits limits;
    limits.maxEntries = 64;
    limits.maxEntryBytes = 1 << 20;
    limits.maxTotalBytes = 4 << 20;
    limits.maxFileBytes = 1 << 20;
    try {
        const auto archive = Archive::FromBytes("fuzz", std::vector<std::uint8_t>(data, data + size), limits);
        for (const auto& entry : archive->Entries()) {
            if (!Archive::IsSafeEntryName(entry.name)) __builtin_trap();
            try {
                const auto contents = archive->Read(entry.name);
                if (contents.size() != entry.size) __builtin_trap();
                if (entry.name == ArchiveManifest::ENTRY_NAME) {
                    const auto manifest = ArchiveManifest::Parse(
                        std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()));
                    for (const auto& listing : manifest->Archives()) manifest->AllDependencies(listing.name);
                }
            } catch (const ArchiveError&) {
                // A damaged entry: the rest of the archive may still be read.
            }
        }
    } catch (const ArchiveError&) {
    }
    return 0;
}
