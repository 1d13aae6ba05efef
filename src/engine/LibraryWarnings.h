// Standard headers that warn inside themselves, included once with that warning off. The precompiled header
// includes this first; a build without it includes it before every file (CMakeLists.txt).
#pragma once

// libstdc++ 12 marks the temporary buffer behind std::stable_sort as deprecated in C++20 and clang then
// warns inside the library at each stable sort. The library's own use is not ours to change.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#include <algorithm>
#include <memory>
#pragma clang diagnostic pop
