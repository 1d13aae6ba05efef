#pragma once

#include <cstdint>
#include <string>

namespace corvel {

/// The user interface's read-only view of one displayed item: how many, its name, and where its icon is.
class IItemDisplay {
public:
    virtual ~IItemDisplay() = default;
    virtual std::int64_t Quantity() const = 0;
    virtual std::string Name() const = 0;
    /// The asset archive that holds the icon.
    virtual std::string BundleID() const = 0;
    /// The icon's asset id inside that archive.
    virtual std::string AssetID() const = 0;
};

/// The archive of an item's icon, "item_<type>_<asset id>" in lower case. The asset id comes from content
/// and becomes a file name and an address, so one that holds a separator, "..", or a control character is
/// refused with an error.
std::string ItemArchiveName(std::string_view typeName, std::string_view assetID);
/// The archive of an item set's icon, "itemset_<asset id>" in lower case, checked the same way.
std::string ItemSetArchiveName(std::string_view assetID);

}  // namespace corvel
