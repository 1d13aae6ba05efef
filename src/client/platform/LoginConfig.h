#pragma once

#include <string>
#include <string_view>

namespace corvel {

/// The account sent at log-in: a user name and, when the account needs one, a password digest or a
/// launcher token.
struct LoginConfig {
    std::string Username;
    std::string Password;

    /// Given a non-empty password, stores its digest over the present user name; an empty one changes
    /// nothing.
    void HashedPassword(std::string_view password);
    /// Lower-case hexadecimal MD5 of the user name followed by the password.
    static std::string CreatePasswordHash(std::string_view username, std::string_view password);

    /// The stored account; missing values read as empty.
    static LoginConfig Load();
    void Save() const;
    static void Save(std::string username, std::string password);
    /// Forgets the stored account, so that the next Load finds none.
    static void Clear();
};

}  // namespace corvel
