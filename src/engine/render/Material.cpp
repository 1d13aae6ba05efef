/*
 * Keeps the drawing state that renderers share by handle and works out which texture they draw.
 * The setters store a value, raise the version and call SceneChanges::Picture(); access by name
 * goes through the same setters and fields, so both ways in count as changes. DrawTexture leaves
 * the material untouched and asks the source texture for a variant that suits the two effects.
 */
#include "engine/render/Material.h"

#include <fmt/format.h>

#include "engine/render/Texture.h"

namespace corvel::engine {

Material::Material(std::shared_ptr<Texture> texture, Color color)
    : texture(std::move(texture)), color(color) {}

std::shared_ptr<Material> Material::Create(std::shared_ptr<Texture> texture, Color color, std::string name) {
    auto material = std::make_shared<Material>(std::move(texture), color);
    material->SetName(std::move(name));
    return material;
}

// The texture is shared with the copy, not duplicated. The two effects are written straight to the
// fields, so the copy starts at version 1 whatever count the source has reached.
std::shared_ptr<Material> Material::Copy() const {
    auto copy = Create(texture, color, Name() + " (copy)");
    copy->greyscale = greyscale;
    copy->gamma = gamma;
    return copy;
}

void Material::SetMainTexture(std::shared_ptr<Texture> value) {
    texture = std::move(value);
    ++version;
    SceneChanges::Picture();
}

// There is no test for an equal value: storing the same tint again still raises the version.
void Material::SetTint(const Color& value) {
    color = value;
    ++version;
    SceneChanges::Picture();
}

void Material::SetGreyscaleAmount(float value) {
    greyscale = value;
    ++version;
    SceneChanges::Picture();
}

void Material::SetGamma(float value) {
    gamma = value;
    ++version;
    SceneChanges::Picture();
}

bool Material::HasFloat(std::string_view property) const {
    return property == GREYSCALE_AMOUNT || property == GAMMA;
}

float Material::GetFloat(std::string_view property) const {
    if (property == GREYSCALE_AMOUNT) return greyscale;
    if (property == GAMMA) return gamma;
    throw std::invalid_argument(fmt::format("material '{}' has no float property '{}'", Name(), property));
}

// Writes go through the setters, not the fields, or the version would miss changes made by name.
void Material::SetFloat(std::string_view property, float value) {
    if (property == GREYSCALE_AMOUNT) {
        SetGreyscaleAmount(value);
    } else if (property == GAMMA) {
        SetGamma(value);
    } else {
        throw std::invalid_argument(
            fmt::format("material '{}' has no float property '{}'", Name(), property));
    }
}

std::shared_ptr<Texture> Material::DrawTexture(const std::shared_ptr<Texture>& rendererTexture) const {
    // Both choices are existing handles, so the reference binds without copying a shared pointer.
    const auto& source = rendererTexture ? rendererTexture : texture;
    if (!source) return nullptr;
    return source->Variant(greyscale, gamma);
}

}  // namespace corvel::engine
