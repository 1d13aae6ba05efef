#pragma once

#include <string>
#include <typeindex>

namespace corvel {

/// The readable name of a class, "corvel::HealEffectData", for messages and singleton names.
std::string ClassName(std::type_index type);
/// The same without its namespaces: "HealEffectData".
std::string ShortClassName(std::type_index type);

}  // namespace corvel
