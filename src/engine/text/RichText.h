#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Fields.h"

namespace corvel::engine {

/// A stretch of text in one style. Unset values take the label's own.
struct TextRun {
    std::string text;
    std::optional<Color> color;
    std::optional<float> size;
    bool bold = false;
    /// Index into the links, or -1.
    int link = -1;
    bool operator==(const TextRun&) const = default;
};

struct TextLink {
    std::string id;
    /// The text shown for the link.
    std::string text;
    bool operator==(const TextLink&) const = default;
};

/// Text with its mark-up read: runs of style, and the links among them. The mark-up is
///     <color=#rrggbb> (or #rrggbbaa, or a name such as green or red) ... </color>
///     <size=24> ... </size>, in canvas units
///     <b> ... </b>
///     <link=id> or <link="id"> ... </link>
///     <noparse> ... </noparse>, whose inside is shown as written
/// with tag names in any case. Anything else between < and > is shown as written ("moves to <3,1>"); so is
/// a < with no > after it. Blanks are kept as they are, leading and repeated ones too.
struct RichText {
    std::vector<TextRun> runs;
    std::vector<TextLink> links;

    static RichText Parse(std::string_view markup);
    /// The text as written, with no mark-up read: for what players typed.
    static RichText Literal(std::string_view text);
    /// Mark-up that shows the text as written, for putting outside text (a player's name, a server's
    /// reason) into a rich label.
    static std::string Escape(std::string_view text);
    /// The colour of a name or "#rrggbb"/"#rrggbbaa" as the colour tag reads it.
    static std::optional<Color> ParseColor(std::string_view value);

    /// What is shown, without styles.
    std::string PlainText() const;
    bool operator==(const RichText&) const = default;
};

}  // namespace corvel::engine
