#pragma once

#include "Packer.h"

#include <filesystem>

namespace corvel::pack {

/// Writes the contact sheets of a run into `folder`: "overview.png", a screen composed from the frames,
/// icons and backdrop as the game will use them, and "all.png", every output with its name, sounds as
/// waveforms.
void WriteContactSheets(const PackResult& result, const std::filesystem::path& folder);

}  // namespace corvel::pack
