#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Widget.h"
#include "ui/assets/AbstractWindowedUIAsset.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel::engine {
class Text;
}

namespace corvel {

/// A title and a long text to agree to or decline. It knows nothing of what is agreed: the caller hears
/// OnAgreed, and OnClose however the window closes (agreeing, declining or the close button).
class AgreementWindowAsset final : public WindowUIAsset<AgreementWindowAsset> {
public:
    static constexpr const char* SCENE = "AgreementWindow";

    AgreementWindowAsset(std::string title, std::string message)
        : title(std::move(title)), message(std::move(message)) {}
    static std::shared_ptr<AgreementWindowAsset> CreateAndShowInScene(std::string title,
                                                                      std::string message) {
        return Show(std::move(title), std::move(message));
    }

    /// Raises OnAgreed, then closes.
    void Agreed();

    const std::string& Title() const { return title; }
    const std::string& Message() const { return message; }

    engine::Event<> OnAgreed;

private:
    std::string title;
    std::string message;
};

class AgreementWindow final : public UIAssetRoot<AgreementWindowAsset> {
public:
    void Describe(engine::Fields& fields) override;

protected:
    void OnSetup() override;

private:
    std::string title;
    std::string message;
    engine::Widget<engine::Text> agreementText{this, "Agreement"};
    engine::Widget<engine::Text> titleText{this, "Heading"};
};

}  // namespace corvel
