#pragma once

namespace corvel {

class GenericUIAssetRoot;
class IUIStack;

/// A screen, window, message box or whole scene with a life cycle (see AbstractUIAsset). The stacks
/// call OnPushed and OnPopped; nobody else does.
class IUIAsset {
public:
    virtual ~IUIAsset() = default;
    /// The root object that the asset's content hangs under, made on first use.
    virtual GenericUIAssetRoot& Placeholder() = 0;
    /// The stack the asset sits in, or null.
    virtual IUIStack* EnclosingStack() const = 0;
    virtual void OnPushed(IUIStack& stack) = 0;
    virtual void OnPopped(IUIStack& stack) = 0;
};

/// A window: shown above a scene's content or on the error stack.
class IWindowedUIAsset : public virtual IUIAsset {
public:
    virtual void OnBackButtonPressed() = 0;
    virtual void Close() = 0;
    virtual bool NeedsClickBlocker() const = 0;
};

}  // namespace corvel
