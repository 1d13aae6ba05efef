/*
 * Builds the archive names of icons from asset ids, refusing an unfit id before it becomes part of
 * a name.
 */
#include "data/items/ItemDisplay.h"

#include <stdexcept>

#include <fmt/format.h>

namespace corvel {
namespace {

void CheckArchivePart(std::string_view assetID) {
    // A single dot passes, so "a.b" is accepted and "a..b" is not. The cast keeps bytes above 0x7f
    // from looking negative and being taken for control characters.
    const bool unsafe = assetID.empty() || assetID.find("..") != std::string_view::npos ||
                        assetID.find_first_of("/\\:") != std::string_view::npos ||
                        std::any_of(assetID.begin(), assetID.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    if (unsafe)
        throw std::invalid_argument(fmt::format("The asset id \"{}\" cannot name an archive", assetID));
}

std::string Lower(std::string text) {
    // Changes ASCII letters only, independent of the locale; other bytes stay as they are.
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::string ItemArchiveName(std::string_view typeName, std::string_view assetID) {
    CheckArchivePart(assetID);
    // Type "Currency" with asset id "Gold_01" gives "item_currency_gold_01".
    return Lower(fmt::format("item_{}_{}", typeName, assetID));
}

std::string ItemSetArchiveName(std::string_view assetID) {
    CheckArchivePart(assetID);
    return Lower(fmt::format("itemset_{}", assetID));
}

}  // namespace corvel
