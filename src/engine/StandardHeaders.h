// The standard library and the libraries that nearly every file uses: the precompiled header of the test
// programs, and the start of the engine's.
#pragma once

#include "engine/LibraryWarnings.h"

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
