#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/scene/Fields.h"

namespace corvel::engine {

class Texture;

/// How a renderer draws: a texture, a colour that multiplies it, and the two effects that vertex colours
/// cannot give, a blend to grey and a gamma on alpha. Renderers share a material by handle; one that
/// changes its material for itself alone first takes a Copy.
class Material : public Object {
public:
    /// The names by which scene code sets the two effects.
    static constexpr std::string_view GREYSCALE_AMOUNT = "_GrayscaleAmount";
    static constexpr std::string_view GAMMA = "_Gamma";

    Material() = default;
    explicit Material(std::shared_ptr<Texture> texture, Color color = {});

    static std::shared_ptr<Material> Create(std::shared_ptr<Texture> texture = nullptr, Color color = {},
                                            std::string name = {});
    /// A private copy with the same values, so that changing it changes no other renderer.
    std::shared_ptr<Material> Copy() const;

    const std::shared_ptr<Texture>& MainTexture() const { return texture; }
    void SetMainTexture(std::shared_ptr<Texture> value);
    /// Unclamped; drawing clamps.
    const Color& Tint() const { return color; }
    void SetTint(const Color& value);
    /// 0 draws in colour, 1 in grey.
    float GreyscaleAmount() const { return greyscale; }
    void SetGreyscaleAmount(float value);
    /// The exponent applied to alpha; 1 leaves it, 0 makes every pixel opaque.
    float Gamma() const { return gamma; }
    void SetGamma(float value);

    bool HasFloat(std::string_view property) const;
    /// Reads or writes one of the float properties by name. An unknown name is a std::invalid_argument.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);

    /// The texture drawn for a renderer's own texture (or the material's when the renderer has none):
    /// the source itself, or its grey or gamma variant. Null draws plain colour.
    std::shared_ptr<Texture> DrawTexture(const std::shared_ptr<Texture>& rendererTexture = nullptr) const;

    /// Counts changes, so that a renderer can tell that its triangles are stale.
    std::uint64_t Version() const { return version; }

private:
    std::shared_ptr<Texture> texture;
    Color color;
    float greyscale = 0;
    float gamma = 1;
    std::uint64_t version = 1;
};

}  // namespace corvel::engine
