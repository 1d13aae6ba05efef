#pragma once

#include <any>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace corvel {

namespace engine {
class Application;
}

/// Names a window that code below the screens asks for, with the arguments that its opener takes. Declare
/// each key once, as an inline constexpr constant in the folder that opens the window; the name is what
/// the player reads while the window is not built yet ("The quest log is not available yet.").
template <class... Args>
struct WindowKey {
    std::string_view name;
};

/// The one way that the rules, and the views below the screens, open a window: the folder that builds the
/// window registers its opener under the key in its types function, and the caller opens the key. A key
/// that no window has registered shows the player the box of a feature not offered yet, and is logged
/// once. One registry per application.
class Windows {
public:
    /// Registers the window's opener under its key, in place of any earlier one; a folder's types function
    /// registers each window that it builds.
    template <class... Args>
    static void Register(engine::Application& app, WindowKey<Args...> key,
                         std::type_identity_t<std::function<void(Args...)>> opener) {
        Of(app).openers.insert_or_assign(std::string(key.name),
                                         Opener{typeid(WindowKey<Args...>), std::move(opener)});
    }
    template <class... Args>
    static void Register(WindowKey<Args...> key, std::type_identity_t<std::function<void(Args...)>> opener) {
        Register(CurrentApp(), key, std::move(opener));
    }
    /// Opens the window of the key, or says that it is not built yet.
    template <class... Args>
    static void Open(WindowKey<Args...> key, std::type_identity_t<Args>... args) {
        if (const auto open = OpenerOf(key))
            open(std::move(args)...);
        else
            Current().SayNotOffered(key.name);
    }
    /// Opens the window of the key when it is built; otherwise only logs, once. For the windows that the
    /// game opens by itself, after a battle or at log-in, where a box that nobody asked for would stand in
    /// the player's way.
    template <class... Args>
    static void OpenIfOffered(WindowKey<Args...> key, std::type_identity_t<Args>... args) {
        if (const auto open = OpenerOf(key))
            open(std::move(args)...);
        else
            Current().LogNotOffered(key.name);
    }
    /// Shows the player that the window of the key is not built yet, as Open does without an opener; for a
    /// button whose way to the window starts before the window's arguments are known.
    template <class... Args>
    static void ShowNotOffered(WindowKey<Args...> key) {
        Current().SayNotOffered(key.name);
    }
    template <class... Args>
    static bool IsOffered(WindowKey<Args...> key) {
        return Current().Find(key.name, typeid(WindowKey<Args...>)) != nullptr;
    }
    /// Forgets the opener of the key, so that it shows as not built again.
    template <class... Args>
    static void Unregister(WindowKey<Args...> key) {
        Current().openers.erase(std::string(key.name));
    }

    /// What shows the player that a window is not offered yet; the app installs the standard box. Without
    /// one, the log is all there is.
    static void SetNotOfferedView(engine::Application& app,
                                  std::function<void(const std::string& text)> view);
    /// The text of the box of the window of that name: "The quest log is not available yet."
    static std::string NotOfferedText(std::string_view name);

private:
    struct Opener {
        std::type_index type;
        std::any open;
    };

    /// A copy of the key's opener, or none: an opener may register windows while it runs.
    template <class... Args>
    static std::function<void(Args...)> OpenerOf(WindowKey<Args...> key) {
        const auto* opener = Current().Find(key.name, typeid(WindowKey<Args...>));
        return opener ? std::any_cast<const std::function<void(Args...)>&>(*opener) : nullptr;
    }
    static Windows& Of(engine::Application& app);
    static Windows& Current();
    static engine::Application& CurrentApp();
    const std::any* Find(std::string_view name, std::type_index type) const;
    void SayNotOffered(std::string_view name);
    void LogNotOffered(std::string_view name);

    std::map<std::string, Opener, std::less<>> openers;
    std::function<void(const std::string&)> notOfferedView;
    std::set<std::string, std::less<>> logged;
};

}  // namespace corvel
