#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "foundation/scene/Singleton.h"
#include "foundation/util/DateTime.h"
#include "foundation/util/OrderedMap.h"

namespace corvel {

/// What the content update timer needs of the game-server client and of the screens. The app provides it
/// as an application service once the server client exists.
class ContentUpdateServices {
public:
    using Hashes = OrderedMap<std::string, std::optional<std::string>>;

    virtual ~ContentUpdateServices() = default;
    /// Sends "ch_content" with the hashes.
    virtual void CheckContent(const Hashes& hashes) = 0;
    /// Raised after an answer to "ch_content" was loaded, with the number of entries updated.
    virtual engine::Event<int>& OnCheckContent() = 0;
    virtual engine::Event<std::int16_t, std::string>& OnCheckContentError() = 0;
    /// Raised after the content of a start bundle was loaded.
    virtual engine::Event<>& OnGetContent() = 0;
    /// True while the player is in a solo instance or a battle, where no update may interrupt.
    virtual bool IsInSoloInstanceOrBattle() const = 0;
    /// The error-style message box with one button.
    virtual void ShowError(const std::string& title, const std::string& text, const std::string& button,
                           std::function<void()> onButton) = 0;
    /// Opens the player's home town.
    virtual void GoHome() = 0;
};

/// Keeps the content codex current after log-in: 300 seconds of server time after the last check it sends
/// the hashes of all entries, and when the server changed some it tells the player and sends them home.
/// An error answer ends the checks for the run.
class ContentUpdateTimer final : public Singleton<ContentUpdateTimer> {
public:
    static constexpr double DELAY_IN_SECONDS = 300.0;
    static constexpr std::int64_t DELAY_IN_TICKS = 3'000'000'000;

    void OnCheckContent(int updated);
    void OnCheckContentError(std::int16_t code, const std::string& reason);
    /// Stops the checks for good.
    void DisableTimer();

    /// The moment the next 300 seconds count from; none while a check is outstanding or once disabled.
    const std::optional<DateTime>& NextCheck() const { return nextCheck; }

protected:
    void Start() override;
    void Update() override;
    void HandleDestroyed() override;

private:
    static ContentUpdateServices* Services();
    void OnGetContent();

    std::optional<DateTime> nextCheck;
    bool subscribed = false;
    bool disabled = false;
    engine::Lifetime life;
};

CORVEL_ENUM(ContentDataLoaderType, std::int32_t, Battle = 0, BattleInstance = 1, Territory = 2, Province = 3,
            World = 4)

/// Serves only the content editor; a running client destroys it as soon as it wakes.
class ContentDataLoader final : public engine::Component {
public:
    using ContentType = ContentDataLoaderType;

    void Describe(engine::Fields& fields) override;

    ContentType loaderType = ContentType::Battle;

protected:
    void Awake() override;
};

}  // namespace corvel
