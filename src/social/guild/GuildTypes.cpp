/*
 * Ties the guild and mail caches to the root object. The part maker builds both caches for the
 * root it is given, and two small adapters let the character and the experience code reach the
 * guild cache without knowing it. The adapters and event handlers hold weak pointers, so none of
 * them keeps a cache alive.
 */
#include "social/guild/GuildTypes.h"

#include "client/requests/RequestConstants.h"
#include "client/root/Corvel2.h"
#include "client/server/ServerResponseHandler.h"
#include "data/character/Character.h"
#include "engine/core/Application.h"
#include "social/guild/GuildCache.h"
#include "social/guild/GuildRequests.h"
#include "social/guild/mail/MailCache.h"
#include "world/flows/GuildSync.h"

namespace corvel {

namespace {

/// Tells the character which guild it is in, from the cache.
class CachedGuildMembership final : public GuildMembership {
public:
    explicit CachedGuildMembership(std::weak_ptr<GuildCache> cache) : cache(std::move(cache)) {}
    std::string CurrentGuildID() const override {
        const auto guilds = cache.lock();
        // A vanished cache and a player without a guild give the same answer, an empty string.
        return guilds ? guilds->cachedGuild.GuildID.value_or(std::string()) : std::string();
    }

private:
    std::weak_ptr<GuildCache> cache;
};

/// Passes the guild's level and experience from the answer to spending experience on to the cache.
class CachedGuildProgress final : public GuildProgressModel {
public:
    explicit CachedGuildProgress(std::weak_ptr<GuildCache> cache) : cache(std::move(cache)) {}
    void UpdateLevelAndExperience(std::int32_t level, std::int64_t totalXp) override {
        if (const auto guilds = cache.lock()) guilds->UpdateLevelAndExperience(level, totalXp);
    }

private:
    std::weak_ptr<GuildCache> cache;
};

void MakeGuildParts(Corvel2& root) {
    auto guilds = std::make_shared<GuildCache>();
    OnGuildOutOfSync().Add(guilds, [weak = std::weak_ptr(guilds)] {
        if (const auto cache = weak.lock()) cache->Wipe();
    });
    root.character().SetGuildMembership(std::make_shared<CachedGuildMembership>(guilds));
    root.guildProgress = std::make_shared<CachedGuildProgress>(guilds);
    // Moves the local pointer away and leaves it null, so everything that needs guilds has to come
    // before this line.
    root.SetPart(std::move(guilds));
    auto mail = MailCache::Create();
    root.OnDispose.Add(mail, [weak = std::weak_ptr(mail)] {
        if (const auto cache = weak.lock()) cache->Dispose();
    });
    root.SetPart(std::move(mail));
}

}  // namespace

void RegisterGuildTypes(engine::Application&) {
    Corvel2::AddPartMaker(&MakeGuildParts);
    // The maker builds a new request on each call, so no payload or listener carries over from an
    // earlier start.
    ServerResponseHandler::RegisterStartRequest(std::string(RequestConstants::GET_GUILD),
                                                [] { return std::make_shared<GetGuildRequest>(); });
}

}  // namespace corvel
