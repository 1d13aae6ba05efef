#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "client/Windows.h"
#include "engine/core/Application.h"
#include "engine/scene/TypeRegistry.h"

namespace corvel {

/// Registers a window in one statement of its folder's types function: its root component under the class's
/// name, which its scene file writes, and, when the window has a key, its opener under the key. The opener
/// is the asset's CreateAndShowInScene with the key's arguments (Show, where it has none) unless another is
/// given:
///
///     RegisterWindow<MailWindowRoot>(app, ScreenWindows::MAILBOX);
///     RegisterWindow<AgreementWindow>(app);
template <class Root>
void RegisterWindow(engine::Application& app) {
    app.Types().Register<Root>();
}

template <class Root, class... Args>
void RegisterWindow(engine::Application& app, WindowKey<Args...> key,
                    std::type_identity_t<std::function<void(Args...)>> opener) {
    RegisterWindow<Root>(app);
    Windows::Register(app, key, std::move(opener));
}

template <class Root, class... Args>
void RegisterWindow(engine::Application& app, WindowKey<Args...> key) {
    using Asset = typename Root::AssetType;
    RegisterWindow<Root>(app, key, [](Args... args) {
        if constexpr (requires { Asset::CreateAndShowInScene(std::move(args)...); })
            Asset::CreateAndShowInScene(std::move(args)...);
        else
            Asset::Show(std::move(args)...);
    });
}

}  // namespace corvel
