#include "foundation/json/JsonUtilFacade.h"

#include <boost/json/monotonic_resource.hpp>

#include <cstddef>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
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

/// Reads a whole text into the value that the visit names. A root list that starts empty, as a list read
/// afresh does, is filled a few elements at a time while the text is parsed: a full item list's tree of
/// thousands of elements would be written out and read back through memory several times the size of
/// the cache. Anything else is read from the whole parsed tree. The results and the errors are the
/// same either way, malformed text before a misfit.
class TextReader final : public engine::Fields {
public:
    TextReader(std::string_view text, const JsonReadOptions& options) : text(text), options(options) {}

    void Boolean(const engine::FieldInfo& info, bool& value) override { Tree().Boolean(info, value); }
    void Integer(const engine::FieldInfo& info, const engine::IntegerField& value) override {
        Tree().Integer(info, value);
    }
    void Real(const engine::FieldInfo& info, const engine::RealField& value) override {
        Tree().Real(info, value);
    }
    void Text(const engine::FieldInfo& info, std::string& value) override { Tree().Text(info, value); }
    void Vector(const engine::FieldInfo& info, std::span<float> components) override {
        Tree().Vector(info, components);
    }
    void Enumeration(const engine::FieldInfo& info, const engine::EnumField& value) override {
        Tree().Enumeration(info, value);
    }
    void Reference(const engine::FieldInfo& info, const engine::ReferenceField& value) override {
        Tree().Reference(info, value);
    }
    void Record(const engine::FieldInfo& info, const engine::RecordField& value) override {
        Tree().Record(info, value);
    }
    void List(const engine::FieldInfo& info, const engine::ListField& value) override;
    void Map(const engine::FieldInfo& info, const engine::MapField& value) override {
        Tree().Map(info, value);
    }
    void Nullable(const engine::FieldInfo& info, const engine::NullableField& value) override {
        Tree().Nullable(info, value);
    }
    void Custom(const engine::FieldInfo& info, const engine::CustomField& value) override {
        Tree().Custom(info, value);
    }

private:
    /// The reader over the whole parsed text.
    JsonReader& Tree() {
        Read(JsonValue::Parse(text, &treeMemory));
        return *reader;
    }
    JsonReader& Read(boost::json::value parsed) {
        // Moved by construction, which keeps the value's own memory; an assignment would copy the tree.
        return reader.emplace(root.emplace(std::move(parsed)), options);
    }

    std::string_view text;
    JsonReadOptions options;
    // The tree lives only while it is read, so it takes its memory in blocks and gives it back at once:
    // allocating and freeing each of ten thousand items' values one by one cost more than reading them.
    boost::json::monotonic_resource treeMemory;
    std::optional<boost::json::value> root;
    std::optional<JsonReader> reader;
};

void TextReader::List(const engine::FieldInfo& info, const engine::ListField& value) {
    if (value.Size() != 0) {
        Tree().List(info, value);
        return;
    }
    // A few elements' values at a time; a batch of items fits in the buffer, so a list needs no other
    // allocation for them.
    constexpr std::size_t BUFFER_SIZE = 64 * 1024;
    const auto elementBuffer = std::make_unique_for_overwrite<unsigned char[]>(BUFFER_SIZE);
    boost::json::monotonic_resource elementMemory(elementBuffer.get(), BUFFER_SIZE);
    const boost::json::value none;
    JsonReader elementReader(none, options);
    std::size_t count = 0;
    // After a misfit the rest of the text is still parsed, so that malformed text is what is reported.
    std::exception_ptr misfit;
    std::optional<boost::json::value> whole;
    try {
        whole = JsonValue::ParseElements(text, elementMemory, [&](std::span<const boost::json::value> batch) {
            if (!misfit) {
                try {
                    value.Resize(count + batch.size());
                    for (std::size_t i = 0; i < batch.size(); ++i)
                        elementReader.ReadElement(value, count + i, batch[i]);
                } catch (...) {
                    misfit = std::current_exception();
                }
            }
            count += batch.size();
        });
    } catch (...) {
        value.Resize(0);  // As when the text is refused before anything is read.
        throw;
    }
    if (whole) {
        Read(std::move(*whole)).List(info, value);
        return;
    }
    if (misfit) {
        // The list holds every element, those after the misfit as they were made, as when read from the tree.
        value.Resize(count);
        std::rethrow_exception(misfit);
    }
}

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
    TextReader reader(text, options);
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
