/*
 * Moves a username and password hash to and from SaveState, which takes them as two separate
 * values.
 */
#include "client/platform/LoginConfig.h"

#include "client/platform/SaveState.h"
#include "foundation/util/MD5.h"

namespace corvel {

void LoginConfig::HashedPassword(std::string_view password) {
    // Username must be set first, as it goes into the hash; an empty password keeps the current
    // one.
    if (!password.empty()) Password = CreatePasswordHash(Username, password);
}

std::string LoginConfig::CreatePasswordHash(std::string_view username, std::string_view password) {
    std::string text(username);
    text += password;
    return MD5::MD5Sum(text);
}

LoginConfig LoginConfig::Load() {
    return LoginConfig{SaveState::Username(), SaveState::Password()};
}

void LoginConfig::Save() const {
    Save(Username, Password);
}

void LoginConfig::Save(std::string username, std::string password) {
    SaveState::SetUsername(std::move(username));
    SaveState::SetPassword(std::move(password));
}

void LoginConfig::Clear() {
    // Overwrites both saved values with empty strings.
    Save({}, {});
}

}  // namespace corvel
