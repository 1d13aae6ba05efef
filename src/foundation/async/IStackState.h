#pragma once

namespace corvel {

/// A state that wants to know when a state stack takes it in or lets it go.
class IStackState {
public:
    virtual ~IStackState() = default;
    virtual void OnPushed() = 0;
    virtual void OnPopped() = 0;
};

/// A stack state that ignores both, for states that care about one.
class AbstractStackState : public IStackState {
public:
    void OnPushed() override {}
    void OnPopped() override {}
};

}  // namespace corvel
