// The standard library and the engine's most used headers, compiled once for every target.
#pragma once

// libstdc++ 12 marks the temporary buffer behind std::stable_sort as deprecated in C++20 and clang then
// warns inside the library at each stable sort. The library's own use is not ours to change.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#include <algorithm>
#include <memory>
#pragma clang diagnostic pop

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>
