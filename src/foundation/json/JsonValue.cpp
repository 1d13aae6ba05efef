#include "foundation/json/JsonValue.h"

#include <charconv>

#include <fmt/format.h>
#include <boost/json.hpp>
#include <boost/json/basic_parser_impl.hpp>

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

private:
    json::value_stack values;
    std::string number;
};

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
    json::parse_options options;
    options.max_depth = JsonUtilFacade::MAX_DEPTH;
    // Texts are read with bad bytes replaced rather than refusing the whole document.
    options.allow_invalid_utf8 = true;
    json::basic_parser<ValueBuilder> parser(options, std::move(storage));
    boost::system::error_code error;
    const auto used = parser.write_some(false, text.data(), text.size(), error);
    if (!error && used < text.size()) error = json::error::extra_data;
    if (error) throw JsonError(fmt::format("malformed JSON at byte {}: {}", used, error.message()));
    return parser.handler().Release();
}

std::string Write(const json::value& value, bool indented) {
    std::string out;
    WriteValue(out, value, indented, 0);
    return out;
}

}  // namespace corvel::JsonValue
