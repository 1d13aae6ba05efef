#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/codex/ContentJson.h"
#include "engine/core/Event.h"

namespace corvel {

/// Keeps the last record that the server sent for a screen, so that the screen can be rebuilt without
/// another request and a model can react when a newer one arrives. The record is shared with callers.
template <class T>
class Cache {
public:
    virtual ~Cache() = default;

    /// Empty or missing text clears the cache; otherwise the text is read as a T and stored.
    void StoreJson(const std::optional<std::string>& json) {
        if (!json || json->empty()) {
            Clear();
            return;
        }
        auto record = std::make_shared<T>();
        ReadContentJson(*json, *record);
        StoreData(std::move(record));
    }
    /// A missing record clears the cache; otherwise stores it and raises OnStoreData once.
    virtual void StoreData(std::shared_ptr<T> record) {
        if (!record) {
            Clear();
            return;
        }
        data = std::move(record);
        hasCachedData = true;
        OnStoreData.Raise();
    }
    /// Empties the cache without raising anything.
    virtual void Clear() {
        data.reset();
        hasCachedData = false;
    }

    bool HasCachedData() const { return hasCachedData; }
    const std::shared_ptr<T>& GetCachedData() const { return data; }

    engine::Event<> OnStoreData;

private:
    std::shared_ptr<T> data;
    bool hasCachedData = false;
};

/// A cache that answers only for the key of the record it holds, so that a screen gets the cached content
/// only when it was cached for the very region or battle that the screen shows.
template <class K, class T>
class KeyedCache : public Cache<T> {
public:
    using KeyGetter = std::function<std::optional<K>(const T&)>;

    explicit KeyedCache(KeyGetter keyGetter) : keyGetter(std::move(keyGetter)) {}

    using Cache<T>::GetCachedData;
    std::shared_ptr<T> GetCachedData(const K& key) const {
        const auto& held = Cache<T>::GetCachedData();
        if (!held) return nullptr;
        return DefaultKeyMatchCheck(keyGetter(*held), key) ? held : nullptr;
    }

    static bool DefaultKeyMatchCheck(const std::optional<K>& cached, const K& requested) {
        return cached && *cached == requested;
    }

private:
    KeyGetter keyGetter;
};

/// Records by id, replaced one at a time.
template <class T>
class CacheDictionary {
public:
    virtual ~CacheDictionary() = default;

    void StoreJson(const std::string& id, const std::optional<std::string>& json) {
        if (!json || json->empty()) {
            Clear(id);
            return;
        }
        auto record = std::make_shared<T>();
        ReadContentJson(*json, *record);
        StoreData(id, std::move(record));
    }
    virtual void StoreData(const std::string& id, std::shared_ptr<T> record) {
        if (!record) {
            Clear(id);
            return;
        }
        dictionary.insert_or_assign(id, std::move(record));
    }
    bool HasCachedData(const std::string& id) const { return dictionary.contains(id); }
    std::shared_ptr<T> GetCachedData(const std::string& id) const {
        const auto it = dictionary.find(id);
        return it == dictionary.end() ? nullptr : it->second;
    }
    /// True when the id was present.
    virtual bool Clear(const std::string& id) { return dictionary.erase(id) > 0; }
    virtual void ClearAll() { dictionary.clear(); }

private:
    std::unordered_map<std::string, std::shared_ptr<T>> dictionary;
};

}  // namespace corvel
