#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvel::engine {

/// Names and values of a form, in the order in which they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

/// Percent-encodes every byte but the unreserved characters (letters, digits, "-", ".", "_", "~"), so
/// that outside text can stand as one part of an address: a path segment or a query value.
std::string PercentEncode(std::string_view text);

/// The body of a URL-encoded form: "name=value" pairs joined by "&", each side percent-encoded.
std::string FormEncode(const FormFields& fields);

/// True for an absolute http or https address with a host, written without control characters or
/// blanks. Only such addresses are fetched or opened.
bool IsHttpUrl(std::string_view url);

/// True for a header name made of token characters only.
bool IsValidHeaderName(std::string_view name);

/// False when the value holds a control character, which could end the header and start another.
bool IsValidHeaderValue(std::string_view value);

}  // namespace corvel::engine
