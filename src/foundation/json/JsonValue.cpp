#include "foundation/json/JsonValue.h"

#include <fmt/format.h>
#include <boost/json.hpp>

#include "foundation/json/JsonWriter.h"

namespace corvel::JsonValue {
namespace json = boost::json;
namespace {

void WriteValue(std::string& out, const json::value& value, bool indented, int depth);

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

json::value Parse(std::string_view text) {
    json::parse_options options;
    options.max_depth = JsonUtilFacade::MAX_DEPTH;
    // Texts are read with bad bytes replaced rather than refusing the whole document.
    options.allow_invalid_utf8 = true;
    json::parser parser(json::storage_ptr(), options);
    boost::system::error_code error;
    const auto used = parser.write(text.data(), text.size(), error);
    if (error) throw JsonError(fmt::format("malformed JSON at byte {}: {}", used, error.message()));
    return parser.release();
}

std::string Write(const json::value& value, bool indented) {
    std::string out;
    WriteValue(out, value, indented, 0);
    return out;
}

}  // namespace corvel::JsonValue
