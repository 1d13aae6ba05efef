#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/items/ItemContentRef.h"
#include "data/items/ItemStateData.h"
#include "foundation/util/DateTime.h"

namespace corvel {

/// One item the player holds: the server's state of it paired with what the codex says it is. Items are
/// held by shared_ptr and keep their address for the whole run; an update replaces the state inside.
class Item {
public:
    virtual ~Item() = default;

    virtual std::string ToString() const;
    virtual DateTime DateAdded() const = 0;
    /// The item's type and id, from its state; callers only read it.
    virtual const ItemContentRef& ItemRef() const = 0;
    /// A deep copy of the state record: no caller ever shares the item's own.
    virtual std::shared_ptr<ItemStateData> StateData() const = 0;
    /// Stores a deep copy of the record, which must be of the item's state class (std::bad_cast otherwise).
    virtual void SetStateData(const ItemStateData& data) = 0;
    /// How many are held, by the kind's own rule.
    virtual std::int64_t Quantity() const = 0;
    /// The item's class name, as logs show it.
    virtual std::string_view ClassName() const = 0;
};

std::string FormatDate(DateTime date);

}  // namespace corvel
