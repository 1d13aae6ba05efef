// The standard library and the engine's most used headers, compiled once for every target.
#pragma once

// libstdc++ 12's stable_sort calls get_temporary_buffer, which it marks deprecated, and clang 19 reports
// that at the point of use, so that no std::stable_sort compiles under -Werror. The library is not ours
// to mend: silence the warning for the lines of its headers only.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#include <algorithm>
#include <memory>
#pragma clang diagnostic pop

#include <array>
#include <cstdint>
#include <functional>
#include <map>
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
