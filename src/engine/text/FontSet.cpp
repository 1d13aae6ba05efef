/*
 * Finds typeface files by name, loads them in regular and bold pairs, and picks the face that can
 * show a character. LoadDefault takes each file through FindFile and Font::Load, and the
 * constructor then fills in missing bold faces, so that Primary and FaceFor can dereference either
 * weight without a check.
 */
#include "engine/text/FontSet.h"

#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "engine/text/Font.h"

namespace corvel::engine {
namespace {

// Earlier folders win, and within a folder a file directly in it wins over one deeper down. The
// error_code overloads make a missing or unreadable folder count as one without the file, so the
// search moves on to the next.
std::filesystem::path FindFile(const std::vector<std::filesystem::path>& folders, const std::string& file) {
    for (const auto& folder : folders) {
        std::error_code error;
        if (std::filesystem::is_regular_file(folder / file, error)) return folder / file;
        for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path().filename() == file && it->is_regular_file(error)) return it->path();
        }
    }
    std::string searched;
    for (const auto& folder : folders) searched += (searched.empty() ? "" : ", ") + folder.string();
    throw FontError(
        fmt::format("the font '{}' is not under {}", file, searched.empty() ? "any folder" : searched));
}

FontSet::Faces LoadFaces(const std::vector<std::filesystem::path>& folders, const std::string& regular,
                         const std::string& bold) {
    return {Font::Load(FindFile(folders, regular)), Font::Load(FindFile(folders, bold))};
}

}  // namespace

FontSet::FontSet(Faces primary, std::vector<Faces> fallbacks)
    : primary(std::move(primary)), fallbacks(std::move(fallbacks)) {
    // The parameters share the members' names and have been moved from, so the body must reach the
    // members through this.
    if (!this->primary.regular) throw std::invalid_argument("a font set needs a regular face");
    if (!this->primary.bold) this->primary.bold = this->primary.regular;
    for (auto& faces : this->fallbacks) {
        if (!faces.regular) throw std::invalid_argument("a fallback needs a regular face");
        if (!faces.bold) faces.bold = faces.regular;
    }
}

std::vector<std::filesystem::path> FontSet::SystemFolders() {
    return {"/usr/share/fonts/truetype", "/usr/share/fonts", "/usr/local/share/fonts"};
}

std::shared_ptr<FontSet> FontSet::LoadDefault() {
    return LoadDefault(SystemFolders());
}

std::shared_ptr<FontSet> FontSet::LoadDefault(const std::vector<std::filesystem::path>& folders) {
    auto primary = LoadFaces(folders, "Vollkorn-Regular.ttf", "Vollkorn-Bold.ttf");
    auto fallback = LoadFaces(folders, "DejaVuSans.ttf", "DejaVuSans-Bold.ttf");
    return std::make_shared<FontSet>(std::move(primary), std::vector<Faces>{std::move(fallback)});
}

Font& FontSet::Primary(bool bold) const {
    return bold ? *primary.bold : *primary.regular;
}

// Fallbacks are tried in order, in the weight asked for. The reference stays valid while the set,
// or another owner of the face, lives.
Font& FontSet::FaceFor(char32_t character, bool bold) const {
    auto& first = Primary(bold);
    if (first.HasGlyph(character)) return first;
    for (const auto& faces : fallbacks) {
        auto& face = bold ? *faces.bold : *faces.regular;
        if (face.HasGlyph(character)) return face;
    }
    // The caller still gets a face to draw with, which shows its missing glyph.
    return first;
}

}  // namespace corvel::engine
