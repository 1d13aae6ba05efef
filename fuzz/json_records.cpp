// Reads arbitrary bytes as JSON records of every field kind, tagged families and dates included. Any
// input must either read or fail with JsonError, and what reads must write back to text that reads
// back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/json/JsonTypeNameLookup.h"
#include "foundation/json/JsonUtilFacade.h"
#include "foundation/util/DateTime.h"
#include "foundation/util/OrderedMap.h"

namespace {

using corvel::engine::Fields;

// Named is set to 4, so the values have a gap: a number such as 2 falls between Plain and Named
// and belongs to no name.
CORVEL_ENUM(Kind, std::int16_t, Plain, Named = 4, Other)
CORVEL_ENUM(Status, std::int32_t, Offline, Online)

struct Part {
    virtual ~Part() = default;
    virtual void Describe(Fields& fields) = 0;
};

struct Leaf : Part {
    std::string id;
    std::optional<corvel::DateTime> at;
    glm::vec3 where{};
    void Describe(Fields& fields) override {
        fields("id", id);
        fields("at", at);
        fields("where", where);
    }
};

// The parts are of the base type again, so a Branch can hold Leaf records, further Branch records
// or null, and records can nest within records.
struct Branch : Part {
    std::vector<std::shared_ptr<Part>> parts;
    corvel::OrderedMap<Kind, std::uint8_t> counts;
    void Describe(Fields& fields) override {
        fields("parts", parts);
        fields("counts", counts);
    }
};

}  // namespace

// A template must be specialised in a namespace that encloses it, so the unnamed namespace is
// closed here and opened again below. It has to stand before the first use of the tags of Part.
template <>
struct corvel::engine::PolymorphicTags<Part> : corvel::JsonTagged<Part> {};

namespace {

// The plain numbers, the flag and the enums have initial values, so a record that the input fills
// only in part still writes out the same text each time.
struct Root {
    bool flag = false;
    std::int64_t big = 0;
    std::uint32_t small = 0;
    float ratio = 0;
    double exact = 0;
    Kind kind = Kind::Plain;
    Status status = Status::Offline;
    std::optional<std::string> note;
    // Rows may be missing as well as empty: in [[1,2],null,[]] the second row is an unset optional
    // and the third an empty vector.
    std::vector<std::optional<std::vector<int>>> grid;
    corvel::OrderedMap<std::string, std::shared_ptr<Part>> byName;
    std::shared_ptr<Part> top;
    corvel::DateTime when;

    void Describe(Fields& fields) {
        fields("flag", flag);
        fields("big", big);
        fields("small", small);
        fields("ratio", ratio);
        fields("exact", exact);
        fields("kind", kind);
        fields("status", status);
        fields("note", note);
        fields("grid", grid);
        fields("byName", byName);
        fields("top", top);
        fields("when", when);
    }
};

// Registering a row again is harmless, so every input may do it.
void Register() {
    // The tags and enum forms have to be known before the first read.
    corvel::JsonTypeNameLookup::AddJsonTypeInfo<Leaf, Part>("Leaf");
    corvel::JsonTypeNameLookup::AddJsonTypeInfo<Branch, Part>("Branch");
    corvel::JsonUtilFacade::SetEnumForm<Kind>(corvel::JsonEnumForm::Name);
    corvel::JsonUtilFacade::SetEnumForm<Status>(corvel::JsonEnumForm::NameOrZero);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Register();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Root root;
    try {
        // Only JsonError counts as a refusal. Another exception leaves the function and ends the
        // run as a failure.
        root = corvel::JsonUtilFacade::ReadFromJson<Root>(text);
    } catch (const corvel::JsonError&) {
        return 0;
    }
    // The input itself is no measure, since the same record can be spelled with other blanks. The
    // first writing is the reference instead.
    const auto written = corvel::JsonUtilFacade::WriteToJson(root);
    // This read stands outside the try block on purpose: the writer made this text, so even a
    // JsonError is a failure here.
    const auto again =
        corvel::JsonUtilFacade::WriteToJson(corvel::JsonUtilFacade::ReadFromJson<Root>(written));
    // Comparing texts rather than records needs no equality operator on Root, and a NaN, which
    // never equals itself, could not upset it.
    if (again != written) {
        std::fprintf(stderr, "written:   %s\nread back: %s\n", written.c_str(), again.c_str());
        std::abort();
    }
    return 0;
}
