#pragma once

#include <string>
#include <string_view>

namespace corvel::standin {

/// Secrets of the accounts: session tokens, ids, and the stored form of a password digest.
namespace Accounts {

/// A fresh random text of 2 × bytes lower-case hexadecimal digits, from the system's secure generator.
std::string RandomHex(std::size_t bytes);

/// The client's password digest is as good as the password, so only a salted, stretched hash of it is
/// kept: "pbkdf2-sha256$<iterations>$<salt>$<hash>".
std::string HashDigest(std::string_view digest);
bool DigestMatches(std::string_view digest, std::string_view stored);

/// Compares without stopping at the first difference, so that the time taken tells nothing.
bool SameSecret(std::string_view a, std::string_view b);

/// A user name the stand-in accepts: 1 to 128 bytes, no control characters.
bool IsAcceptableUserName(std::string_view name);

}  // namespace Accounts
}  // namespace corvel::standin
