/*
 * Turns a small XML file into a Material: it parses the document, resolves the optional texture
 * through the running application's resources, parses the optional tint, and then builds the
 * material. Failures along the way leave as exceptions before a material is returned.
 */
#include "engine/render/MaterialFile.h"

#include <stdexcept>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "engine/core/Application.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ResourceStore.h"
#include "engine/text/RichText.h"

namespace corvel::engine {

std::shared_ptr<Material> LoadMaterialFile(const std::filesystem::path& file) {
    // Returns the exception instead of throwing it, so that the throw stays visible at the place
    // that fails.
    const auto fail = [&](std::string_view why) {
        return std::runtime_error(fmt::format("{}: {}", file.string(), why));
    };
    pugi::xml_document document;
    if (!document.load_file(file.c_str())) throw fail("is not a readable material file");
    const auto root = document.child("Material");
    if (!root) throw fail("has no <Material> element");

    std::shared_ptr<Texture> texture;
    if (const auto path = root.attribute("texture")) {
        const auto picture = Application::Current().Resources().Load<Sprite>(path.value());
        if (!picture) throw fail(fmt::format("no picture \"{}\"", path.value()));
        // Only the sprite's source texture is taken; the area that the sprite shows of it plays no
        // part here.
        texture = picture->SourceTexture();
    }
    Color tint{1, 1, 1, 1};
    if (const auto value = root.attribute("tint")) {
        const auto parsed = RichText::ParseColor(value.value());
        if (!parsed) throw fail(fmt::format("\"{}\" is not a colour", value.value()));
        tint = *parsed;
    }
    // The name is the file name without its last extension: "glow.xml" gives "glow".
    auto material = Material::Create(std::move(texture), tint, file.stem().string());
    if (const auto greyscale = root.attribute("greyscale"))
        material->SetGreyscaleAmount(greyscale.as_float());
    return material;
}

}  // namespace corvel::engine
