#pragma once

#include <filesystem>
#include <memory>

namespace corvel::engine {

class Material;

/// Reads a material described in a file of its own, so that scenes can name it like any resource:
///
///     <Material texture="Battle/Board/glow" tint="#e2b65cc0" greyscale="0"/>
///
/// The texture is a picture resource and may be left out; the tint defaults to white. Throws
/// std::runtime_error, naming the file, for a file that cannot be read or a value that is not valid.
std::shared_ptr<Material> LoadMaterialFile(const std::filesystem::path& file);

}  // namespace corvel::engine
