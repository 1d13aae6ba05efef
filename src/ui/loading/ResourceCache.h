#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/TypeRegistry.h"

namespace corvel {

/// Objects that ship inside the program (templates, sprites), loaded once and kept by path until
/// Clear. A path that names nothing is remembered as nothing. The cache is keyed by path alone: asking
/// for a path as another type than the first time fails.
class ResourceCache {
public:
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        auto& cache = State().cache;
        auto found = cache.find(path);
        if (found == cache.end()) found = cache.emplace(path, LoadOne<T>(path)).first;
        return As<T>(found->second, path);
    }

    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& path) {
        auto& arrays = State().arrayCache;
        auto found = arrays.find(path);
        if (found == arrays.end()) {
            std::vector<std::shared_ptr<engine::Object>> loaded;
            for (const auto& entry : engine::Application::Current().Resources().List(path))
                if (auto object = LoadOne<T>(entry)) loaded.push_back(std::move(object));
            found = arrays.emplace(path, std::move(loaded)).first;
        }
        std::vector<std::shared_ptr<T>> typed;
        for (const auto& object : found->second) typed.push_back(As<T>(object, path));
        return typed;
    }

    static void Clear() {
        State().cache.clear();
        State().arrayCache.clear();
    }

private:
    struct Caches {
        std::map<std::string, std::shared_ptr<engine::Object>, std::less<>> cache;
        std::map<std::string, std::vector<std::shared_ptr<engine::Object>>, std::less<>> arrayCache;
    };
    static Caches& State() { return engine::Application::Current().Service<Caches>(); }

    template <class T>
    static std::shared_ptr<engine::Object> LoadOne(const std::string& path) {
        auto& resources = engine::Application::Current().Resources();
        if constexpr (std::is_same_v<T, engine::Node>) {
            return resources.Template(path);
        } else {
            auto object = resources.Load(path);
            return object ? object : std::shared_ptr<engine::Object>(resources.Template(path));
        }
    }

    template <class T>
    static std::shared_ptr<T> As(const std::shared_ptr<engine::Object>& object, const std::string& path) {
        if (!object) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(object);
        if (!typed)
            throw std::runtime_error("the resource \"" + path + "\" is no " +
                                     engine::TypeRegistry::Demangle(typeid(T).name()));
        return typed;
    }
};

/// The full mark of the stamina and honor bars.
struct ResourceUtil {
    /// Saturates, since the level comes from the server.
    static int GetMaxResourceAmount(int level) {
        const std::int64_t amount = std::int64_t{level} * 2 + 50;
        return static_cast<int>(std::clamp<std::int64_t>(amount, INT32_MIN, INT32_MAX));
    }
};

}  // namespace corvel
