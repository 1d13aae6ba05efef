/*
 * Fills the texts of a list row from a record, using the row template's texts as patterns. The
 * record describes itself to a FieldTexts, which collects one text per named field; Bind then
 * replaces each placeholder of the template with the matching text. Check makes the same lookup on
 * the template alone and reports in words what Bind would quietly leave blank. The patterns come
 * from the template and not from the row, so a row that already shows one record can be bound to
 * another.
 */
#include "ui/widgets/Rows.h"

#include <fmt/format.h>

#include <map>
#include <optional>

#include "engine/scene/Node.h"
#include "engine/text/RichText.h"
#include "engine/ui/text/Text.h"
#include "foundation/util/DateText.h"
#include "foundation/util/DateTime.h"
#include "foundation/util/TimeUtil.h"

namespace corvel::rows {

namespace {

/// The text of each top-level field of a record, as a row shows it; a field of a kind that reads as no
/// single text (a list, a nested record) is listed with none.
class FieldTexts final : public engine::Fields {
public:
    // The transparent comparison lets a placeholder's string_view be looked up without building a
    // string.
    std::map<std::string, std::optional<std::string>, std::less<>> texts;

    void Boolean(const engine::FieldInfo& info, bool& value) override { Put(info, value ? "true" : "false"); }
    void Integer(const engine::FieldInfo& info, const engine::IntegerField& value) override {
        // Unsigned fields use their own getter, so a value above the signed range is not shown as
        // negative.
        Put(info, value.IsSigned() ? std::to_string(value.Get()) : std::to_string(value.GetUnsigned()));
    }
    void Real(const engine::FieldInfo& info, const engine::RealField& value) override {
        Put(info, fmt::format("{}", value.Get()));
    }
    void Text(const engine::FieldInfo& info, std::string& value) override { Put(info, value); }
    void Vector(const engine::FieldInfo& info, std::span<float>) override { Put(info, std::nullopt); }
    void Enumeration(const engine::FieldInfo& info, const engine::EnumField& value) override {
        // A value that the enum's table does not name is shown as its number.
        const auto* name = value.Table().NameOf(value.Get());
        Put(info, name ? std::string(*name) : std::to_string(value.Get()));
    }
    void Reference(const engine::FieldInfo& info, const engine::ReferenceField&) override {
        Put(info, std::nullopt);
    }
    void Record(const engine::FieldInfo& info, const engine::RecordField&) override {
        Put(info, std::nullopt);
    }
    void List(const engine::FieldInfo& info, const engine::ListField&) override { Put(info, std::nullopt); }
    void Map(const engine::FieldInfo& info, const engine::MapField&) override { Put(info, std::nullopt); }
    void Nullable(const engine::FieldInfo& info, const engine::NullableField&) override {
        Put(info, std::nullopt);
    }
    void Custom(const engine::FieldInfo& info, const engine::CustomField& value) override {
        Put(info, value.Write());
    }

private:
    void Put(const engine::FieldInfo& info, std::optional<std::string> text) {
        // A nameless field could never be asked for, so it is skipped. When a name comes twice,
        // the later text replaces the earlier one.
        if (!info.name.empty()) texts.insert_or_assign(std::string(info.name), std::move(text));
    }
};

/// One "{name}" or "{name:format}" of a template's text, and where it stands.
struct Placeholder {
    std::size_t start, end;
    // Both are views into the scanned text, which must outlive the placeholder. The end is one
    // past the closing brace.
    std::string_view name, format;
};

// Finds the placeholders in order. "Hi {title}" gives start 3, end 10, the name "title" and an
// empty format.
std::vector<Placeholder> PlaceholdersOf(std::string_view text) {
    std::vector<Placeholder> found;
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const auto close = text.find('}', open);
        // With no closing brace after this one, no later opening brace can be closed either.
        if (close == std::string_view::npos) break;
        const auto inside = text.substr(open + 1, close - open - 1);
        const auto colon = inside.find(':');
        const auto name = inside.substr(0, colon);
        // Braces that do not start with a letter, such as "{0}", stay as plain text. The cast is
        // needed because isalpha is undefined for negative char values.
        if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front()))) continue;
        found.push_back({open, close + 1, name,
                         colon == std::string_view::npos ? std::string_view() : inside.substr(colon + 1)});
    }
    return found;
}

/// The formats that a row's text may ask of a field; none is the field's own text.
std::optional<std::string> Formatted(std::string_view format, const std::string& written) {
    if (format.empty()) return written;
    if (format == "date") {
        DateTime date;
        // A text that does not read as a date gives no value, and Bind then shows nothing in its
        // place.
        if (!engine::TextForm<DateTime>::Read(written, date)) return std::nullopt;
        return ShortDateText(date);
    }
    return std::nullopt;
}

// Must accept the same formats as Formatted, or Check would pass a template that Bind cannot fill,
// or refuse one that it can.
bool IsFormat(std::string_view format) {
    return format.empty() || format == "date";
}

std::vector<engine::Text*> TextsOf(const engine::Node& node) {
    // Inactive texts count too, so that hiding part of a row does not shift its texts against the
    // template's.
    return node.GetComponentsInChildren<engine::Text>(engine::Search::IncludeInactive);
}

}  // namespace

void Bind(engine::Node& row, const engine::Node& rowTemplate, const Describe& record) {
    FieldTexts fields;
    record(fields);
    const auto texts = TextsOf(row);
    const auto patterns = TextsOf(rowTemplate);
    // Texts are paired by position alone, so the row must keep the template's order of texts. Any
    // surplus on either side is left alone.
    for (std::size_t i = 0; i < texts.size() && i < patterns.size(); ++i) {
        const std::string& pattern = patterns[i]->GetText();
        const auto placeholders = PlaceholdersOf(pattern);
        // A text without placeholders is not written, so what other code puts there survives.
        if (placeholders.empty()) continue;
        std::string shown;
        std::size_t from = 0;
        for (const auto& placeholder : placeholders) {
            shown.append(pattern, from, placeholder.start - from);
            // Moving on before the lookup drops the placeholder even when its field is missing:
            // "By {nobody}!" becomes "By !".
            from = placeholder.end;
            const auto found = fields.texts.find(placeholder.name);
            if (found == fields.texts.end() || !found->second) continue;
            auto value = Formatted(placeholder.format, *found->second).value_or("");
            // Mark-up begins with '<': a value without one reads as it stands.
            const bool markup = texts[i]->RichTextEnabled() && value.find('<') != std::string::npos;
            shown += markup ? engine::RichText::Escape(value) : value;
        }
        shown.append(pattern, from);
        texts[i]->SetText(shown);
    }
}

// Returns the first problem found. The record may be blank, since only field names and kinds
// matter; for the same reason a format is checked by name and not tried on a value.
std::string Check(const engine::Node& rowTemplate, const std::string& recordName, const Describe& record) {
    FieldTexts fields;
    record(fields);
    for (const auto* text : TextsOf(rowTemplate)) {
        for (const auto& placeholder : PlaceholdersOf(text->GetText())) {
            const auto found = fields.texts.find(placeholder.name);
            if (found == fields.texts.end() || !found->second)
                return fmt::format("the row's text \"{}\" names no field of {} that reads as text",
                                   text->GetText(), recordName);
            if (!IsFormat(placeholder.format))
                return fmt::format("the row's text \"{}\" asks for the unknown format \"{}\"",
                                   text->GetText(), placeholder.format);
        }
    }
    return {};
}

}  // namespace corvel::rows
