#pragma once

#include "social/chat/ChatViews.h"

namespace corvel {

/// Shows what the chat rules ask for: the scene's choice box, the agreement window, and the chat window
/// once it is built.
class AppChatViews final : public ChatViews {
public:
    void ShowChoiceInScene(const std::string& title, const std::string& message, const std::string& ok,
                           const std::string& cancel, std::function<void()> onOk,
                           std::function<void()> onCancel) override;
    bool IsInBattle() const override;
    void ShowAgreement(const std::string& title, const std::string& text,
                       std::function<void()> onAgreed) override;
};

}  // namespace corvel
