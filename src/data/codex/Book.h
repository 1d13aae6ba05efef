#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/codex/CodexEntry.h"
#include "data/codex/ContentJson.h"
#include "foundation/util/OrderedMap.h"

namespace corvel {

/// A codex entry that maps content ids to records of one type, in the order of the server's JSON object.
/// Records are shared: one that a caller looked up stays valid for it after a later load replaced the book.
template <class T>
class Book : public CodexEntry {
public:
    using Content = OrderedMap<std::string, std::shared_ptr<T>>;

    explicit Book(std::string_view name) : CodexEntry(std::string(name)) {}

    void Load(std::string_view json) override {
        auto read = std::make_shared<Content>();
        ReadContentJson(json, *read);
        content = std::move(read);
    }
    void SetContent(Content newContent) { content = std::make_shared<const Content>(std::move(newContent)); }
    bool HasContent() const { return content != nullptr; }

    /// The record under exactly that id; none when absent or before the first load.
    std::shared_ptr<T> Lookup(const std::string& id) const {
        if (!content) return nullptr;
        const auto it = content->find(id);
        return it == content->end() ? nullptr : it->second;
    }
    /// Whether Lookup would find a record, without taking a share of it.
    bool Contains(const std::string& id) const { return Contains(id, IdHash(id)); }
    /// The hash of an id, for the look-ups and hints below that take one.
    static std::size_t IdHash(const std::string& id) { return Content::KeyHash(id); }
    /// As Contains, for an id whose IdHash is given.
    bool Contains(const std::string& id, std::size_t idHash) const {
        if (!content) return false;
        const auto it = content->find(id, idHash);
        return it != content->end() && it->second != nullptr;
    }
    /// Hints that an id of that hash is about to be looked up, as OrderedMap::PrefetchSlot and
    /// PrefetchEntry do.
    void PrefetchSlot(std::size_t idHash) const {
        if (content) content->PrefetchSlot(idHash);
    }
    void PrefetchEntry(std::size_t idHash) const {
        if (content) content->PrefetchEntry(idHash);
    }
    int Count() const { return content ? static_cast<int>(content->size()) : 0; }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        if (content)
            for (const auto& [id, record] : *content) keys.push_back(id);
        return keys;
    }
    /// The records in book order.
    std::vector<std::shared_ptr<T>> Contents() const {
        std::vector<std::shared_ptr<T>> records;
        if (content)
            for (const auto& [id, record] : *content) records.push_back(record);
        return records;
    }
    std::vector<std::shared_ptr<T>> GetBookReadOnly() const { return Contents(); }

private:
    std::shared_ptr<const Content> content;
};

/// A codex entry that holds a single record.
template <class T>
class Page : public CodexEntry {
public:
    explicit Page(std::string_view name) : CodexEntry(std::string(name)) {}

    void Load(std::string_view json) override {
        auto read = std::make_shared<T>();
        ReadContentJson(json, *read);
        content = std::move(read);
    }
    void SetContent(std::shared_ptr<T> record) { content = std::move(record); }

    /// The page's record; none before the first load.
    const std::shared_ptr<T>& Content() const { return content; }

private:
    std::shared_ptr<T> content;
};

}  // namespace corvel
