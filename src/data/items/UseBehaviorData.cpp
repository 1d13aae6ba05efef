/*
 * Names the fields of the heal and revive behaviors, words their short descriptions (50 health
 * gives "+50 HP" or "Revive +50 HP") and creates a behavior from its tag.
 */
#include "data/items/UseBehaviorData.h"

#include "foundation/util/Format.h"

namespace corvel {

void HealBehaviorData::Describe(engine::Fields& fields) {
    fields("healthToAdd", healthToAdd);
}

std::string HealBehaviorData::GetShortDescription() const {
    return "+" + std::to_string(healthToAdd) + " HP";
}

void ReviveBehaviorData::Describe(engine::Fields& fields) {
    fields("healthToAdd", healthToAdd);
}

std::string ReviveBehaviorData::GetShortDescription() const {
    return "Revive +" + std::to_string(healthToAdd) + " HP";
}

}  // namespace corvel

namespace corvel::engine {

// The strings must match what each class returns from TypeTag; an unknown tag gives null.
std::shared_ptr<IUseBehaviorData> PolymorphicTags<IUseBehaviorData>::Make(std::string_view tag) {
    if (tag == "HealBehaviorData") return std::make_shared<HealBehaviorData>();
    if (tag == "ReviveBehaviorData") return std::make_shared<ReviveBehaviorData>();
    return nullptr;
}

}  // namespace corvel::engine
