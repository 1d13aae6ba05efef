#pragma once

#include "social/chat/ChatViews.h"

namespace corvel {

/// Shows what the chat rules ask for beyond the boxes: the agreement window, and whether a battle is on.
class AppChatViews final : public ChatViews {
public:
    bool IsInBattle() const override;
    void ShowAgreement(const std::string& title, const std::string& text,
                       std::function<void()> onAgreed) override;
};

}  // namespace corvel
