/*
 * Gives DateTime a text form for the engine's fields: its tick count in decimal.
 */
#pragma once

#include <charconv>
#include <string>

#include "engine/scene/Fields.h"
#include "foundation/util/DateTime.h"

template <>
struct corvel::engine::TextForm<corvel::DateTime> {
    static std::string Write(const corvel::DateTime& date) { return std::to_string(date.Ticks()); }
    static bool Read(std::string_view text, corvel::DateTime& date) {
        std::int64_t ticks = 0;
        /* Parsing must reach the end of the text: "12x" stops at the x and leaves date unchanged. */
        if (std::from_chars(text.data(), text.data() + text.size(), ticks).ptr != text.data() + text.size())
            return false;
        date = corvel::DateTime::FromTicks(ticks);
        return true;
    }
};
