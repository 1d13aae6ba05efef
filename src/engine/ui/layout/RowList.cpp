/*
 * Fills a list with copies of one template row, reusing the copies it has before it makes more.
 * ShowRows stores the count and the fill function, then goes one of two ways. In order, slot i
 * holds model i, and Update brings in what the first batch left out. Virtualised, ShowInView hands
 * slots to the models near the view, and LateUpdate calls it again when the scroll position or the
 * view's height changes.
 */
#include "engine/ui/layout/RowList.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Cloner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/text/Text.h"

namespace corvel::engine {

void RowList::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("rowTemplate", rowTemplate);
    fields.Optional("content", content);
    fields.Optional("empty", empty);
    fields.Optional("emptyText", emptyText);
    fields.Optional("waiting", waiting);
    fields.Optional("hideTemplate", hideTemplate);
    fields.Optional("virtualize", virtualize);
    fields.Optional("spacing", spacing);
    fields.Optional("margin", margin);
    fields.Optional("immediately", immediately);
    fields.Optional("perFrame", perFrame);
}

// Without a content the template must be set, which ShowRows checks before it gets here.
Node& RowList::ContentNode() const {
    if (auto* rect = content.Get()) return rect->Owner();
    Node& row = *rowTemplate;
    return row.Parent() ? *row.Parent() : Owner();
}

Node& RowList::MakeRow() {
    Node& parent = ContentNode();
    auto made = Instantiate(*rowTemplate, &parent);
    // A template at index 2 with three rows already made puts the new one at 2 + 1 + 3 = 6.
    // Virtualised rows are placed by position in ShowInView instead.
    if (rowTemplate->Parent() == &parent && !virtualize) {
        // Rows follow the template among its siblings, in the models' order.
        made->SetSiblingIndex(rowTemplate->SiblingIndex() + 1 + static_cast<int>(rows.size()));
    }
    rows.push_back({Ref<Node>(made.get()), NONE});
    return *made;
}

void RowList::ShowRows(std::size_t newCount, Fill newFill) {
    if (!rowTemplate) throw NullReferenceError(Owner().Path() + ": the list names no row template");
    count = newFill ? newCount : 0;
    // Kept after this call, since later frames fill rows through it: whatever it captures has to
    // live as long.
    fill = std::move(newFill);
    waitingNow = false;
    ShowStates();
    if (hideTemplate) rowTemplate->SetActive(false);
    std::erase_if(rows, [](const Slot& slot) { return !slot.node; });
    // Forgetting the models makes ShowInView refill rows that stay in view; with their old index
    // they would count as shown and keep the old contents.
    for (auto& slot : rows) slot.index = NONE;
    if (virtualize) {
        // Ten rows 40 high with a spacing of 5 need 10 * 45 - 5 = 445. The height is set before
        // ShowInView, which takes it as the view's height when there is no scroll view.
        if (auto* rect = ContentNode().Rect())
            rect->SetSizeWithCurrentAnchors(
                RectAxis::Vertical, count == 0 ? 0 : static_cast<float>(count) * RowExtent() - spacing);
        shownView = {-1, -1};
        ShowInView();
        return;
    }
    // With 50 models, immediately 10 and perFrame 5, this call shows 10 and the next eight Updates
    // bring the rest.
    made = immediately < 0 ? count : std::min<std::size_t>(count, static_cast<std::size_t>(immediately));
    ShowInOrder();
}

void RowList::SetWaiting(bool value) {
    waitingNow = value;
    if (value && rowTemplate) ShowRows(0, {});
    // ShowRows has cleared the flag, so it is set again before the states are shown.
    waitingNow = value;
    ShowStates();
}

void RowList::ShowStates() {
    if (waiting) waiting->SetActive(waitingNow);
    if (!empty) return;
    empty->SetActive(!waitingNow && count == 0);
    if (emptyText.empty()) return;
    if (auto* text = empty->GetComponentInChildren<Text>(Search::IncludeInactive)) text->SetText(emptyText);
}

std::size_t RowList::IndexOfRowHolding(const Node& node) const {
    for (const Node* at = &node; at; at = at->Parent())
        for (const auto& slot : rows)
            if (slot.node.Get() == at) return slot.index;
    return NONE;
}

void RowList::ShowInOrder() {
    for (std::size_t i = 0; i < made; ++i) {
        Node& row = i < rows.size() ? *rows[i].node : MakeRow();
        rows[i].index = i;
        row.SetActive(true);
        fill(row, i);
    }
    for (std::size_t i = made; i < rows.size(); ++i) rows[i].node->SetActive(false);
}

void RowList::Update() {
    if (virtualize || made >= count || !fill) return;
    const std::size_t first = made;
    // At least one row comes in per frame, so a perFrame of 0 or less still finishes.
    made = std::min(count, made + static_cast<std::size_t>(std::max(1, perFrame)));
    for (std::size_t i = first; i < made; ++i) {
        Node& row = i < rows.size() ? *rows[i].node : MakeRow();
        rows[i].index = i;
        row.SetActive(true);
        fill(row, i);
    }
}

void RowList::LateUpdate() {
    if (!virtualize || !fill) return;
    if (ScrolledAndViewHeight() != shownView) ShowInView();
}

float RowList::RowExtent() const {
    const auto* rect = rowTemplate->Rect();
    return (rect ? rect->Size().y : 0) + spacing;
}

std::pair<float, float> RowList::ScrolledAndViewHeight() {
    if (!scroll) scroll = Ref<ScrollRect>(ContentNode().GetComponentInParent<ScrollRect>());
    const auto* rect = ContentNode().Rect();
    const float scrolled = rect ? rect->AnchoredPosition().y : 0;
    const float view = scroll ? scroll->ViewRect().Size().y : (rect ? rect->Size().y : 0);
    return {scrolled, view};
}

void RowList::ShowInView() {
    shownView = ScrolledAndViewHeight();
    const auto [scrolled, view] = shownView;
    // The lower bound of 1 keeps the divisions below from dividing by zero.
    const float extent = std::max(1.0f, RowExtent());
    const auto clamp = [this](double index) {
        return static_cast<std::size_t>(std::clamp<double>(index, 0, static_cast<double>(count)));
    };
    // Scrolled 230 in a view 200 high, with an extent of 50 and a margin of 2: floor(4.6) - 2 = 2
    // and ceil(8.6) + 2 = 11, so models 2 to 10 get rows.
    const std::size_t first = clamp(std::floor(scrolled / extent) - margin);
    const std::size_t last = clamp(std::ceil((scrolled + view) / extent) + margin);

    // Rows still in view keep their model; the others take the models that came into view.
    std::vector<bool> shown(last - first, false);
    std::vector<Slot*> free;
    for (auto& slot : rows) {
        if (slot.index != NONE && slot.index >= first && slot.index < last)
            shown[slot.index - first] = true;
        else
            free.push_back(&slot);
    }
    std::size_t nextFree = 0;
    for (std::size_t index = first; index < last; ++index) {
        if (shown[index - first]) continue;
        Slot* slot = nextFree < free.size() ? free[nextFree++] : nullptr;
        if (!slot) {
            MakeRow();
            slot = &rows.back();
            // Growing the list moved the slots: find the free ones again.
            free.clear();
            nextFree = 0;
            for (auto& other : rows)
                if (other.index == NONE || other.index < first || other.index >= last) free.push_back(&other);
            // The new slot still has the index NONE, so the search above found it too; left in, it
            // could be given a second model.
            std::erase(free, slot);
        }
        slot->index = index;
        Node& row = *slot->node;
        if (auto* rect = row.Rect()) {
            // Anchored and pivoted at the top, model 3 with an extent of 45 sits at -135.
            rect->SetAnchorMin({rect->AnchorMin().x, 1});
            rect->SetAnchorMax({rect->AnchorMax().x, 1});
            rect->SetPivot({rect->Pivot().x, 1});
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, -static_cast<float>(index) * extent});
        }
        row.SetActive(true);
        fill(row, index);
    }
    // Slots left over are hidden, not destroyed, and lose their index so that RowAt no longer
    // finds them by their old model.
    for (std::size_t i = nextFree; i < free.size(); ++i) {
        free[i]->index = NONE;
        free[i]->node->SetActive(false);
    }
}

Node* RowList::RowAt(std::size_t index) const {
    for (const auto& slot : rows)
        if (slot.index == index && slot.node) return slot.node.Get();
    return nullptr;
}

}  // namespace corvel::engine
