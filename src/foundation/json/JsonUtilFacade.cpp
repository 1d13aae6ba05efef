#include "foundation/json/JsonUtilFacade.h"

#include <boost/json/monotonic_resource.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "foundation/json/JsonReader.h"
#include "foundation/json/JsonValue.h"
#include "foundation/json/JsonWriter.h"

namespace corvel {
namespace {

// Set by the folders' registration functions; an enumeration not named here travels as a number.
std::unordered_map<const engine::EnumTable*, JsonEnumForm> enumForms;

}  // namespace

void JsonUtilFacade::SetEnumForm(const engine::EnumTable& table, JsonEnumForm form) {
    enumForms[&table] = form;
}

JsonEnumForm JsonUtilFacade::EnumForm(const engine::EnumTable& table) {
    auto it = enumForms.find(&table);
    return it == enumForms.end() ? JsonEnumForm::Number : it->second;
}

std::string JsonUtilFacade::WriteWith(const Visit& visit, bool indented) {
    JsonWriter writer(indented);
    visit(writer);
    return writer.Take();
}

void JsonUtilFacade::ReadWith(std::string_view text, const Visit& visit, const JsonReadOptions& options) {
    // The tree lives only while it is read, so it takes its memory in blocks and gives it back at once:
    // allocating and freeing each of ten thousand items' values one by one cost more than reading them.
    boost::json::monotonic_resource memory;
    const auto root = JsonValue::Parse(text, &memory);
    JsonReader reader(root, options);
    visit(reader);
}

void JsonUtilFacade::WriteTextFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) throw std::runtime_error("could not write " + path.string());
}

std::string JsonUtilFacade::ReadTextFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("could not read " + path.string());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace corvel
