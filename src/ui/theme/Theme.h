#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace corvel {

namespace engine {
class Application;
class Object;
}  // namespace engine

/// A theme file that cannot be read; the message names the file and the entry.
class ThemeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The look that every screen shares, from one file of the package ("UI/Theme"): the named colours
/// that scene files use in place of hex values, the labels' text styles ("title", "body") and the
/// frames by name. A frame named "window" is the resource "Theme/Frames/window", so that a scene file
/// says which frame it wants and the theme says which picture that is.
class Theme {
public:
    static constexpr std::string_view PATH = "UI/Theme";
    static constexpr std::string_view FRAMES = "Theme/Frames/";

    /// Reads the theme and gives its colours, styles and frames to the application's resources and
    /// labels. Throws ThemeError for a broken file or a frame whose picture is missing.
    static void Apply(engine::Application& app);
    /// As Apply, from the text of a theme file.
    static void ApplyText(engine::Application& app, std::string_view text, const std::string& fileName);

    /// A picture of the package as a sprite: the PNG, and beside it a JSON file of the same name that
    /// gives its density ("pixelsPerUnit", pixels per UI unit) and nine-slice "border" in pixels. Without
    /// one, a pixel is a UI unit.
    static std::shared_ptr<engine::Object> LoadSprite(const std::filesystem::path& png);
};

}  // namespace corvel
