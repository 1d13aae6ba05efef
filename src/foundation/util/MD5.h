#pragma once

#include <string>
#include <string_view>

namespace corvel {

/// The MD5 digest that the stored log-in keeps of a user name and password.
struct MD5 {
    /// 32 lower-case hexadecimal digits of the digest of the text's UTF-8 bytes.
    static std::string MD5Sum(std::string_view text);
};

}  // namespace corvel
