/*
 * Runs the content check as a loop between the frame update and the server's events. Update sends
 * the hashes once the delay has passed and empties nextCheck, so nothing more goes out until an
 * answer or a new start bundle sets it again. An error answer or the object's destruction ends the
 * loop and drops the subscriptions.
 */
#include "data/codex/ContentUpdateTimer.h"

#include "data/codex/Codex.h"
#include "data/time/ServerTime.h"
#include "engine/scene/Fields.h"

namespace corvel {

ContentUpdateServices* ContentUpdateTimer::Services() {
    return engine::Application::Current().FindService<ContentUpdateServices>();
}

void ContentUpdateTimer::Start() {
    nextCheck = ServerTime::Now();
    auto* services = Services();
    if (!services) return;
    services->OnCheckContent().Add(life, [this](int updated) { OnCheckContent(updated); });
    services->OnCheckContentError().Add(
        life, [this](std::int16_t code, const std::string& reason) { OnCheckContentError(code, reason); });
    services->OnGetContent().Add(life, [this] { OnGetContent(); });
    subscribed = true;
}

void ContentUpdateTimer::Update() {
    if (!nextCheck) return;
    // 300 seconds of 10,000,000 ticks each make the 3,000,000,000 compared here; an answer at 4 s
    // lets the next check go out from 304 s on.
    if ((ServerTime::Now() - *nextCheck).count() < DELAY_IN_TICKS) return;
    if (auto* services = Services()) services->CheckContent(Codex::ContentHashes());
    nextCheck.reset();
}

void ContentUpdateTimer::OnCheckContent(int updated) {
    // Set before the early returns, so that an answer with 0 updates, or one during a battle,
    // still keeps the checks going.
    nextCheck = ServerTime::Now();
    if (updated < 1) return;
    auto* services = Services();
    if (!services || services->IsInSoloInstanceOrBattle()) return;
    services->ShowError("Update", "There has been an update to the game.", "OK", [] {
        if (auto* current = Services()) current->GoHome();
    });
}

void ContentUpdateTimer::OnCheckContentError(std::int16_t code, const std::string& reason) {
    if (auto* services = Services()) {
        services->ShowError("Error", "There was an error updating content.\nPlease update your game.", "OK",
                            {});
    }
    DisableTimer();
}

void ContentUpdateTimer::OnGetContent() {
    // A check that a lost connection dropped is never answered; the next start bundle starts counting again.
    if (!disabled && !nextCheck) nextCheck = ServerTime::Now();
}

void ContentUpdateTimer::DisableTimer() {
    nextCheck.reset();
    disabled = true;
    // Destruction after an error answer comes here a second time and finds nothing to drop.
    if (!subscribed) return;
    life.Renew();
    subscribed = false;
}

void ContentUpdateTimer::HandleDestroyed() {
    Singleton::HandleDestroyed();
    DisableTimer();
}

void ContentDataLoader::Describe(engine::Fields& fields) {
    Component::Describe(fields);
    fields("loaderType", loaderType);
}

void ContentDataLoader::Awake() {
    engine::Application::Current().Destroy(Owner());
}

}  // namespace corvel
