#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/social/ChatRecords.h"
#include "data/social/GuildRecords.h"
#include "foundation/json/JsonUtilFacade.h"

namespace corvel {

namespace engine {
class Preferences;
class SecretStore;
}  // namespace engine

/// The settings the client keeps on the device. Every write is on disk before it returns. The password
/// digest is a credential: it lives in the secret store, never among the preferences.
class SaveState {
public:
    static constexpr std::string_view USERNAME = "USERNAME";
    static constexpr std::string_view PASSWORD = "PASSWORD";
    static constexpr std::string_view CURRENT_CHAT_ROOM = "CURRENT_CHAT_ROOM";
    static constexpr std::string_view AGREED_CHAT_AGE_AND_TOS = "AGREED_CHAT_AGE_TOS";
    static constexpr std::string_view GUILD_ANNOUNCEMENT_VIEWED = "guild_announcement_viewed";
    static constexpr std::string_view MUSIC_VOLUME = "MUSIC_VOLUME";
    static constexpr std::string_view SFX_VOLUME = "SFX_VOLUME";

    static std::string Username();
    static void SetUsername(std::string value);
    static std::string Password();
    static void SetPassword(std::string value);
    static ChatRooms CurrentChatRoom();
    static void SetCurrentChatRoom(ChatRooms room);
    static bool AgreedToChatAgeAndToS();
    static void SetAgreedToChatAgeAndToS(bool agreed);
    static std::optional<GuildAnnouncementViewedData> GuildAnnouncementViewed();
    static void SetGuildAnnouncementViewed(const GuildAnnouncementViewedData& record);
    static float MusicVolume();
    static void SetMusicVolume(float volume);
    static float SFXVolume();
    static void SetSFXVolume(float volume);

    static void Save(std::string_view key, std::string value);
    static void Save(std::string_view key, std::int32_t value);
    static void Save(std::string_view key, float value);
    /// Stored as the text "True" or "False".
    static void Save(std::string_view key, bool value);
    /// The bool text under the key; false when missing or not a bool.
    static bool Load(std::string_view key);

    template <class T>
    static void SaveObjectAsJson(std::string_view key, const T& value) {
        Save(key, JsonUtilFacade::WriteToJson(value));
    }
    template <class T>
    static T GetObjectFromJson(std::string_view key, T fallback) {
        const auto text = StoredText(key);
        if (!text) return fallback;
        try {
            return JsonUtilFacade::ReadFromJson<T>(*text);
        } catch (const std::exception&) {
            return fallback;
        }
    }

private:
    static std::optional<std::string> StoredText(std::string_view key);
    static engine::Preferences& Preferences();
    static engine::SecretStore& Secrets();
};

}  // namespace corvel
