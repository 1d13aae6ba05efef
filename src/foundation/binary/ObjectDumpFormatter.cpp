/*
 * Turns a tree of binary objects and arrays into readable text. A DumpWriter walks one container,
 * sends each value to a Data overload by the type it holds, and starts another writer for a nested
 * container. The writers append to one shared string, while layout, depth and indent level belong
 * to each writer. Open and Close must stay paired, because they move the indent level.
 */
#include "foundation/binary/ObjectDumpFormatter.h"

#include <fmt/format.h>

#include "foundation/binary/VarnArray.h"
#include "foundation/binary/VarnDataSerializer.h"
#include "foundation/binary/VarnObject.h"

namespace corvel {
namespace {

/// Writes the tokens of one laid-out or plain text form into the shared output.
class DumpWriter {
public:
    DumpWriter(std::string& out, bool laidOut, int depth) : out(out), laidOut(laidOut), depth(depth) {}

    void Open() { Token(ObjectDumpFormatter::TOKEN_INDENT_OPEN, +1); }
    void Close() { Token(ObjectDumpFormatter::TOKEN_INDENT_CLOSE, -1); }
    void Divider() { Token(ObjectDumpFormatter::TOKEN_DIVIDER, 0); }
    void Text(std::string_view text) { out.append(text); }

    void Object(const VarnObject& object) {
        Open();
        bool first = true;
        for (const auto& entry : object.Entries()) {
            if (!first) Divider();
            first = false;
            Text(fmt::format("({}) {}: ", engine::EnumName(entry.value.Type()), entry.key));
            Value(entry.value, false);
        }
        Close();
    }

    void Array(const VarnArray& array) {
        Open();
        bool first = true;
        for (const auto& element : array) {
            if (!first) Divider();
            first = false;
            Text(fmt::format("({}) ", engine::EnumName(element.Type())));
            Value(element, true);
        }
        Close();
    }

private:
    // In the plain form the token itself is written; in the laid-out form a line break and tabs
    // stand in its place. An object of two entries thus gives break, tab, entry, break, tab,
    // entry, break.
    void Token(char token, int step) {
        if (!laidOut) {
            out.push_back(token);
            return;
        }
        // The level changes before the tabs are written, so content sits one step in and the
        // closing break returns to the level outside.
        level += step;
        out.push_back(ObjectDumpFormatter::NEW_LINE);
        out.append(ObjectDumpFormatter::GetFormatTabs(level));
    }

    void Value(const VarnDataWrapper& value, bool inArray) {
        std::visit([&](const auto& data) { Data(data, inArray); }, value.Data());
    }

    // A null in an array is spelled out, while in an object the text ends after the key.
    void Data(std::monostate, bool inArray) {
        if (inArray) Text("NULL");
    }
    void Data(bool value, bool) { Text(value ? "True" : "False"); }
    void Data(const std::string& value, bool) { Text(value); }
    template <class T>
    void Data(const T& value, bool) {
        Text(fmt::format("{}", value));
    }
    template <class T>
    void Data(const std::vector<T>& values, bool) {
        Text("[");
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) Text(",");
            // The cast turns the proxy that a vector of bool yields into a real bool, which picks
            // the True/False overload.
            Data(static_cast<T>(values[i]), false);
        }
        Text("]");
    }
    void Data(const std::shared_ptr<VarnArray>& array, bool) {
        if (!array) return;
        // The limit also ends the walk when an array contains itself through its shared pointer.
        if (depth >= VarnDataSerializer::MAX_DEPTH) return Text("...");
        // A nested array's plain form is laid out, or not, by the form that holds it.
        DumpWriter nested(out, laidOut, depth + 1);
        // The nested writer starts from a copy of the level, so its own steps leave this writer's
        // indent alone.
        nested.level = level;
        nested.Array(*array);
    }
    void Data(const std::shared_ptr<VarnObject>& object, bool) {
        if (!object) return;
        if (depth >= VarnDataSerializer::MAX_DEPTH) return Text("...");
        // A nested object brings its own laid-out form, indented from nothing.
        DumpWriter(out, true, depth + 1).Object(*object);
    }

    std::string& out;
    bool laidOut;
    int depth;
    int level = 0;
};

}  // namespace

std::string ObjectDumpFormatter::Dump(const VarnObject& object) {
    std::string out;
    DumpWriter(out, true, 1).Object(object);
    return out;
}

std::string ObjectDumpFormatter::Dump(const VarnArray& array) {
    std::string out;
    DumpWriter(out, false, 1).Array(array);
    return out;
}

std::string ObjectDumpFormatter::StrFill(char character, int count) {
    // The test precedes the cast because a negative count would turn into an enormous size.
    return count > 0 ? std::string(static_cast<std::size_t>(count), character) : std::string();
}

}  // namespace corvel
