#pragma once

#include <string>

#include "engine/scene/Fields.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

/// Tells the quests that the player opened a page of the given name.
void ReportPageVisited(const std::string& gamePageName);

/// The root of a page that quests may send the player to: each time the page is set up it tells the
/// quests that the player went there, by the name its scene gives it. A page that fills itself in its
/// own set-up calls this one's first.
template <class T>
class TrackedPageUIAssetRoot : public UIAssetRoot<T> {
public:
    void Describe(engine::Fields& fields) override {
        UIAssetRoot<T>::Describe(fields);
        fields.Optional("gamePageName", gamePageName);
    }

    const std::string& GamePageName() const { return gamePageName; }

protected:
    void OnSetup() override { ReportPageVisited(gamePageName); }

private:
    std::string gamePageName;
};

}  // namespace corvel
