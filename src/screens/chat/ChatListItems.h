#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "data/social/ChatRecords.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Widget.h"

namespace corvel {

namespace engine {
class Text;
}

template <class T = void>
class AbstractChatListItem;

/// A tile of a chat list, which a pool hands out and takes back; taken back, it forgets its record's
/// subscribers.
template <>
class AbstractChatListItem<void> : public engine::Component {
public:
    virtual void Cleanup() = 0;

protected:
    void OnDestroy() override { Cleanup(); }
};

/// A tile that shows one chat record of type T.
template <class T>
class AbstractChatListItem : public AbstractChatListItem<> {
public:
    using Record = T;
    virtual void Setup(const std::shared_ptr<T>& chatMessageData) = 0;
};

/// A message of a room or a conversation: the sender's name in its colour, the time, and the text with
/// banned words masked. Names and texts are other players' words and are never read as mark-up.
class ChatMessageListItem final : public AbstractChatListItem<AbstractChatMessageData>,
                                  public engine::IPointerClickHandler {
public:
    void Describe(engine::Fields& fields) override;
    void Setup(const std::shared_ptr<AbstractChatMessageData>& chatMessageData) override;
    void Cleanup() override;
    void OnPointerClick(engine::PointerEventData& event) override;

    /// The line as the tile shows it, mark-up included.
    static std::string FormatLine(const AbstractChatMessageData& message);
    const std::shared_ptr<AbstractChatMessageData>& Message() const { return chatMessageData; }

    engine::Event<const std::shared_ptr<AbstractChatMessageData>&> OnClick;

protected:
    void Awake() override;

private:
    engine::Widget<engine::Text> message{this, "."};
    std::shared_ptr<AbstractChatMessageData> chatMessageData;
};

/// Recycles the tiles of a kind: a tile in use sits in a list, shown; an idle one is parked under the pool's
/// parent, hidden. It makes a tile only when none is idle, and, once maxSize tiles are in use, hands out
/// the oldest again, so that a busy room costs nothing once full.
template <class T>
class ChatListItemPool {
public:
    using Factory = std::function<T*(engine::Node& parent)>;

    /// Makes nothing in advance, whatever initialSize says.
    ChatListItemPool(Factory factoryFunc, int initialSize, int maxSize, engine::Node& parent)
        : factoryFunc(std::move(factoryFunc)), parent(&parent), maxSize(maxSize) {
        (void)initialSize;
    }

    /// A pool whose tiles are copies of the template.
    static std::shared_ptr<ChatListItemPool> FromTemplate(T& tileTemplate, int initialSize, int maxSize,
                                                          engine::Node& parent) {
        const engine::Ref<T> original(&tileTemplate);
        return std::make_shared<ChatListItemPool>(
            [original](engine::Node& under) -> T* {
                if (!original) return nullptr;
                return &engine::Instantiate(*original, &under);
            },
            initialSize, maxSize, parent);
    }

    /// A shown tile, the newest in use; none when the pool cannot make one.
    T* GetItem() {
        DropDestroyed();
        if (available.empty() && maxSize > 0 && allocated.size() >= static_cast<std::size_t>(maxSize))
            ReleaseOldest();
        T* item = nullptr;
        while (!available.empty() && !item) {
            item = available.front().Get();
            available.pop_front();
        }
        if (!item && parent) item = factoryFunc ? factoryFunc(*parent) : nullptr;
        if (!item) return nullptr;
        allocated.emplace_back(item);
        item->Owner().SetActive(true);
        return item;
    }

    void ReleaseOldest() {
        DropDestroyed();
        if (allocated.empty()) return;
        auto item = allocated.front();
        allocated.pop_front();
        Clear(item);
    }

    void ReleaseAll() {
        while (!allocated.empty()) ReleaseOldest();
    }

    /// Takes back the tiles in use under that list; tiles of other lists stay.
    void ReleaseAllUnderParent(const engine::Node& liveParent) {
        if (&liveParent == parent.Get())
            throw std::logic_error("Attempted to release items from inside the pool. parent == liveParent");
        DropDestroyed();
        std::deque<engine::Ref<T>> kept;
        for (auto& item : allocated) {
            if (item && item->Owner().Parent() == &liveParent)
                Clear(item);
            else
                kept.push_back(item);
        }
        allocated = std::move(kept);
    }

    std::size_t InUse() const { return allocated.size(); }
    std::size_t Idle() const { return available.size(); }
    const std::deque<engine::Ref<T>>& Allocated() const { return allocated; }

private:
    void Clear(const engine::Ref<T>& item) {
        T* live = item.Get();
        if (!live) return;
        live->Cleanup();
        if (auto* home = parent.Get()) live->Owner().SetParent(home, false);
        live->Owner().SetActive(false);
        available.push_back(item);
    }
    void DropDestroyed() {
        std::erase_if(allocated, [](const engine::Ref<T>& item) { return !item; });
        std::erase_if(available, [](const engine::Ref<T>& item) { return !item; });
    }

    Factory factoryFunc;
    engine::Ref<engine::Node> parent;
    int maxSize = 0;
    std::deque<engine::Ref<T>> available;
    std::deque<engine::Ref<T>> allocated;
};

}  // namespace corvel
