/*
 * Reads and writes the client's settings through the stores of the current application, which are
 * fetched anew on each call, so the class keeps no state and needs a running application. The
 * password goes to the secret store and the rest to the preferences. Records travel as JSON text
 * through the same string entries as plain settings.
 */
#include "client/platform/SaveState.h"

#include "engine/core/Application.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SecretStore.h"
#include "foundation/util/Enum.h"

namespace corvel {

engine::Preferences& SaveState::Preferences() {
    return *engine::PlatformServices::Of(engine::Application::Current()).preferences;
}

engine::SecretStore& SaveState::Secrets() {
    return *engine::PlatformServices::Of(engine::Application::Current()).secrets;
}

std::optional<std::string> SaveState::StoredText(std::string_view key) {
    // Tells a missing key from a stored empty text, which GetString alone would not;
    // GetObjectFromJson uses its fallback for the first and tries to parse the second.
    if (!Preferences().HasKey(key)) return std::nullopt;
    return Preferences().GetString(key);
}

std::string SaveState::Username() {
    return Preferences().GetString(USERNAME);
}
void SaveState::SetUsername(std::string value) {
    Preferences().SetString(USERNAME, std::move(value));
}

std::string SaveState::Password() {
    return Secrets().Get(PASSWORD).value_or(std::string());
}
void SaveState::SetPassword(std::string value) {
    // An empty password removes the entry, and Password reads a missing entry as empty, so both
    // sides agree.
    if (value.empty())
        Secrets().Remove(PASSWORD);
    else
        Secrets().Set(PASSWORD, value);
}

ChatRooms SaveState::CurrentChatRoom() {
    // Two defaults apply: with nothing stored the room is "Province", while a stored name that no
    // longer parses gives None.
    return Enum<ChatRooms>::TryParse(Preferences().GetString(CURRENT_CHAT_ROOM, "Province"), ChatRooms::None);
}
void SaveState::SetCurrentChatRoom(ChatRooms room) {
    Save(CURRENT_CHAT_ROOM, engine::EnumName(room));
}

bool SaveState::AgreedToChatAgeAndToS() {
    return Preferences().GetInt(AGREED_CHAT_AGE_AND_TOS) != 0;
}
void SaveState::SetAgreedToChatAgeAndToS(bool agreed) {
    // Stored as a number because the getter uses GetInt; passing the bool itself would pick the
    // overload that writes "True" or "False".
    Save(AGREED_CHAT_AGE_AND_TOS, std::int32_t{agreed ? 1 : 0});
}

std::optional<GuildAnnouncementViewedData> SaveState::GuildAnnouncementViewed() {
    return GetObjectFromJson<std::optional<GuildAnnouncementViewedData>>(GUILD_ANNOUNCEMENT_VIEWED,
                                                                         std::nullopt);
}
void SaveState::SetGuildAnnouncementViewed(const GuildAnnouncementViewedData& record) {
    SaveObjectAsJson(GUILD_ANNOUNCEMENT_VIEWED, record);
}

float SaveState::MusicVolume() {
    return Preferences().GetFloat(MUSIC_VOLUME, 0.8f);
}
void SaveState::SetMusicVolume(float volume) {
    Save(MUSIC_VOLUME, volume);
}
float SaveState::SFXVolume() {
    return Preferences().GetFloat(SFX_VOLUME, 1.0f);
}
void SaveState::SetSFXVolume(float volume) {
    Save(SFX_VOLUME, volume);
}

void SaveState::Save(std::string_view key, std::string value) {
    Preferences().SetString(key, std::move(value));
}
void SaveState::Save(std::string_view key, std::int32_t value) {
    Preferences().SetInt(key, value);
}
void SaveState::Save(std::string_view key, float value) {
    Preferences().SetFloat(key, value);
}
void SaveState::Save(std::string_view key, bool value) {
    // The std::string is needed: a bare literal converts to bool before it converts to
    // std::string, so this overload would call itself without end.
    Save(key, std::string(value ? "True" : "False"));
}

bool SaveState::Load(std::string_view key) {
    const auto text = Preferences().GetString(key, "false");
    // Accepts "true" in any mix of cases, including the "True" that Save writes; "1" gives false.
    // The length is tested first, so the four indexes stay within the text.
    return text.size() == 4 && (text[0] == 't' || text[0] == 'T') && (text[1] == 'r' || text[1] == 'R') &&
           (text[2] == 'u' || text[2] == 'U') && (text[3] == 'e' || text[3] == 'E');
}

}  // namespace corvel
