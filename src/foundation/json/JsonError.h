#pragma once

#include <stdexcept>

namespace corvel {

/// Malformed JSON, or JSON that does not fit the record it is read into. The message says where.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace corvel
