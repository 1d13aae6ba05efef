#include "foundation/json/JsonValue.h"

#include <charconv>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <boost/json.hpp>
#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/monotonic_resource.hpp>

#include "foundation/json/JsonWriter.h"

namespace corvel::JsonValue {
namespace json = boost::json;
namespace {

void WriteValue(std::string& out, const json::value& value, bool indented, int depth);

/// Builds values as the library's own parser does, but reads each real from its text with correct
/// rounding: the library's fast conversion can miss by one unit in the last place ("10e-30"), and then
/// a number would not read back as the value that was written.
class ValueBuilder {
public:
    [[maybe_unused]] static constexpr std::size_t max_object_size = json::object::max_size();
    [[maybe_unused]] static constexpr std::size_t max_array_size = json::array::max_size();
    [[maybe_unused]] static constexpr std::size_t max_key_size = json::string::max_size();
    [[maybe_unused]] static constexpr std::size_t max_string_size = json::string::max_size();

    using error_code = boost::system::error_code;

    explicit ValueBuilder(json::storage_ptr storage) { values.reset(std::move(storage)); }
    json::value Release() { return values.release(); }

    bool on_document_begin(error_code&) { return true; }
    bool on_document_end(error_code&) { return true; }
    bool on_object_begin(error_code&) { return true; }
    bool on_object_end(std::size_t size, error_code&) {
        values.push_object(size);
        return true;
    }
    bool on_array_begin(error_code&) { return true; }
    bool on_array_end(std::size_t size, error_code&) {
        values.push_array(size);
        return true;
    }
    bool on_key_part(json::string_view part, std::size_t, error_code&) {
        values.push_chars(part);
        return true;
    }
    bool on_key(json::string_view part, std::size_t, error_code&) {
        values.push_key(part);
        return true;
    }
    bool on_string_part(json::string_view part, std::size_t, error_code&) {
        values.push_chars(part);
        return true;
    }
    bool on_string(json::string_view part, std::size_t, error_code&) {
        values.push_string(part);
        return true;
    }
    bool on_number_part(json::string_view part, error_code&) {
        number.append(part.data(), part.size());
        return true;
    }
    bool on_int64(std::int64_t value, json::string_view, error_code&) {
        number.clear();
        values.push_int64(value);
        return true;
    }
    bool on_uint64(std::uint64_t value, json::string_view, error_code&) {
        number.clear();
        values.push_uint64(value);
        return true;
    }
    bool on_double(double value, json::string_view part, error_code&) {
        number.append(part.data(), part.size());
        double exact = 0;
        const auto result = std::from_chars(number.data(), number.data() + number.size(), exact);
        number.clear();
        values.push_double(result.ec == std::errc() ? exact : value);
        return true;
    }
    bool on_bool(bool value, error_code&) {
        values.push_bool(value);
        return true;
    }
    bool on_null(error_code&) {
        values.push_null();
        return true;
    }
    bool on_comment_part(json::string_view, error_code&) { return true; }
    bool on_comment(json::string_view, error_code&) { return true; }

protected:
    json::value_stack values;
    std::string number;
};

/// Builds the elements of a root array a few at a time instead of the whole tree: a batch of them in the
/// element storage, handed over in order once the batch is complete and dropped before the next batch
/// starts. A root that is no array is built whole, as by ValueBuilder.
class ElementBuilder final : public ValueBuilder {
public:
    ElementBuilder(json::monotonic_resource& elementStorage, const ElementHandler& elements)
        : ValueBuilder({}), elementStorage(elementStorage), elements(elements) {
        batch.reserve(BATCH);
    }
    /// Whether the elements were handed over, so that there is no whole value to release.
    bool Streamed() const { return streaming; }

    bool on_object_begin(error_code& error) {
        BeginValue();
        ++depth;
        return ValueBuilder::on_object_begin(error);
    }
    bool on_object_end(std::size_t size, error_code& error) {
        --depth;
        ValueBuilder::on_object_end(size, error);
        return EndValue();
    }
    bool on_array_begin(error_code& error) {
        if (depth == 0)
            streaming = true;  // The root array itself is never built.
        else
            BeginValue();
        ++depth;
        return ValueBuilder::on_array_begin(error);
    }
    bool on_array_end(std::size_t size, error_code& error) {
        --depth;
        if (streaming && depth == 0) {
            HandOver();
            return true;
        }
        ValueBuilder::on_array_end(size, error);
        return EndValue();
    }
    bool on_string_part(json::string_view part, std::size_t size, error_code& error) {
        BeginValue();
        return ValueBuilder::on_string_part(part, size, error);
    }
    bool on_string(json::string_view part, std::size_t size, error_code& error) {
        BeginValue();
        ValueBuilder::on_string(part, size, error);
        return EndValue();
    }
    bool on_int64(std::int64_t value, json::string_view text, error_code& error) {
        BeginValue();
        ValueBuilder::on_int64(value, text, error);
        return EndValue();
    }
    bool on_uint64(std::uint64_t value, json::string_view text, error_code& error) {
        BeginValue();
        ValueBuilder::on_uint64(value, text, error);
        return EndValue();
    }
    bool on_double(double value, json::string_view text, error_code& error) {
        BeginValue();
        ValueBuilder::on_double(value, text, error);
        return EndValue();
    }
    bool on_bool(bool value, error_code& error) {
        BeginValue();
        ValueBuilder::on_bool(value, error);
        return EndValue();
    }
    bool on_null(error_code& error) {
        BeginValue();
        ValueBuilder::on_null(error);
        return EndValue();
    }

private:
    // Elements are read a batch at a time rather than each as it is parsed: the parser's code and the
    // reader's do not both fit in the processor's instruction cache, so reading each element between two
    // parses would fetch them both again for every element. A batch of items stays in the data cache.
    static constexpr std::size_t BATCH = 32;

    /// A value starts: at the root array's level, a new element in the element storage.
    void BeginValue() {
        if (streaming && depth == 1 && !inElement) BeginElement();
    }
    /// A value is complete: at the root array's level, an element for the batch.
    bool EndValue() {
        if (streaming && depth == 1) EndElement();
        return true;
    }
    // Out of line, so that the checks above cost every other value only a comparison.
    [[gnu::noinline]] void BeginElement() {
        values.reset(&elementStorage);
        inElement = true;
    }
    [[gnu::noinline]] void EndElement() {
        batch.push_back(values.release());
        inElement = false;
        if (batch.size() == BATCH) HandOver();
    }
    void HandOver() {
        if (!batch.empty()) elements(batch);
        batch.clear();
        elementStorage.release();
    }

    json::monotonic_resource& elementStorage;
    const ElementHandler& elements;
    std::vector<json::value> batch;
    int depth = 0;
    bool streaming = false;
    bool inElement = false;
};

/// Runs the parser over the whole text; malformed text and text after the value throw JsonError.
template <class Builder>
void ParseAll(json::basic_parser<Builder>& parser, std::string_view text) {
    boost::system::error_code error;
    const auto used = parser.write_some(false, text.data(), text.size(), error);
    if (!error && used < text.size()) error = json::error::extra_data;
    if (error) throw JsonError(fmt::format("malformed JSON at byte {}: {}", used, error.message()));
}

json::parse_options ParseOptions() {
    json::parse_options options;
    options.max_depth = JsonUtilFacade::MAX_DEPTH;
    // Texts are read with bad bytes replaced rather than refusing the whole document.
    options.allow_invalid_utf8 = true;
    return options;
}

void NewLine(std::string& out, bool indented, int depth) {
    if (!indented) return;
    out.push_back('\n');
    out.append(std::size_t(depth) * 2, ' ');
}

void WriteValue(std::string& out, const json::value& value, bool indented, int depth) {
    switch (value.kind()) {
        case json::kind::null:
            out += "null";
            break;
        case json::kind::bool_:
            out += value.get_bool() ? "true" : "false";
            break;
        case json::kind::int64:
            fmt::format_to(std::back_inserter(out), "{}", value.get_int64());
            break;
        case json::kind::uint64:
            fmt::format_to(std::back_inserter(out), "{}", value.get_uint64());
            break;
        case json::kind::double_:
            AppendJsonReal(out, value.get_double(), false);
            break;
        case json::kind::string:
            AppendJsonString(out, value.get_string());
            break;
        case json::kind::array: {
            const auto& items = value.get_array();
            out.push_back('[');
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i > 0) out.push_back(',');
                NewLine(out, indented, depth + 1);
                WriteValue(out, items[i], indented, depth + 1);
            }
            if (!items.empty()) NewLine(out, indented, depth);
            out.push_back(']');
            break;
        }
        case json::kind::object: {
            const auto& members = value.get_object();
            out.push_back('{');
            bool first = true;
            for (const auto& member : members) {
                if (!first) out.push_back(',');
                first = false;
                NewLine(out, indented, depth + 1);
                AppendJsonString(out, member.key());
                out += indented ? ": " : ":";
                WriteValue(out, member.value(), indented, depth + 1);
            }
            if (!members.empty()) NewLine(out, indented, depth);
            out.push_back('}');
            break;
        }
    }
}

}  // namespace

json::value Parse(std::string_view text, json::storage_ptr storage) {
    json::basic_parser<ValueBuilder> parser(ParseOptions(), std::move(storage));
    ParseAll(parser, text);
    return parser.handler().Release();
}

std::optional<json::value> ParseElements(std::string_view text, json::monotonic_resource& elementStorage,
                                         const ElementHandler& elements) {
    json::basic_parser<ElementBuilder> parser(ParseOptions(), elementStorage, elements);
    ParseAll(parser, text);
    if (parser.handler().Streamed()) return std::nullopt;
    return parser.handler().Release();
}

std::string Write(const json::value& value, bool indented) {
    std::string out;
    WriteValue(out, value, indented, 0);
    return out;
}

}  // namespace corvel::JsonValue
