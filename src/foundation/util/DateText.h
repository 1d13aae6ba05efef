#pragma once

#include <string>

namespace corvel {

class DateTime;

/// The date's day in the device language's short form ("12/29/26" in American English), on the UTC day.
std::string ShortDateText(const DateTime& date);

}  // namespace corvel
