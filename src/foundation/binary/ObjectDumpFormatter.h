// The text form of binary objects and arrays, for diagnostics.
#pragma once

#include <string>

namespace corvel {

class VarnArray;
class VarnObject;

/// Writes the dump of an object or array. An entry reads "(Type) key: value" and an element
/// "(Type) value"; an object is laid out with a line break and tabs at every brace and divider, an
/// array on its own is not. The layout follows the structure, not the characters, so braces inside
/// a text value are copied as they are. Nothing reads a dump back.
class ObjectDumpFormatter final {
public:
    static constexpr char TOKEN_INDENT_OPEN = '{';
    static constexpr char TOKEN_INDENT_CLOSE = '}';
    static constexpr char TOKEN_DIVIDER = ';';
    static constexpr char NEW_LINE = '\n';
    static constexpr char TAB = '\t';

    static std::string Dump(const VarnObject& object);
    static std::string Dump(const VarnArray& array);

    /// `count` tab characters.
    static std::string GetFormatTabs(int count) { return StrFill(TAB, count); }
    /// The character `count` times; nothing for a count of 0 or less.
    static std::string StrFill(char character, int count);
};

}  // namespace corvel
