#include "foundation/util/DateText.h"

#include <memory>

#include <fmt/format.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "foundation/util/DateTime.h"

namespace corvel {

std::string ShortDateText(const DateTime& date) {
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, icu::Locale::getDefault()));
    if (!format) return fmt::format("{:04}-{:02}-{:02}", date.Year(), date.Month(), date.Day());
    format->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    const auto milliseconds =
        (date.Ticks() - DateTime::UnixEpoch().Ticks()) / DateTime::TICKS_PER_MILLISECOND;
    icu::UnicodeString text;
    format->format(static_cast<UDate>(milliseconds), text);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

}  // namespace corvel
