#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace corvel::engine {

class RectTransform;
class ScrollRect;

/// Rows made from one template, one for each model and in the models' order. A rebuild fills the rows it
/// already has, makes those it lacks and hides the rest, so a list that is shown again costs no copies.
/// The row's parts are the described fields of the template's component, so a renamed part fails the scene
/// file's load rather than the list.
///
/// With `virtualize`, inside a scroll view, only the rows in view (and `margin` more on each side) exist: the
/// rows then stand one under another at the template's height plus `spacing`, and the content is sized to
/// hold them all. With `immediately` set, only that many rows are made at once and `perFrame` more each
/// frame after, in order; a rebuild starts that over.
///
/// The `empty` node shows while the list has no rows, with `emptyText` in its text when one is given; the
/// `waiting` node shows in place of both while the list waits for its models (SetWaiting).
class RowList final : public Component {
public:
    using Fill = std::function<void(Node& row, std::size_t index)>;
    static constexpr std::size_t NONE = std::numeric_limits<std::size_t>::max();

    void Describe(Fields& fields) override;

    /// Shows one row per model; fill sets a row's Row component from its model.
    template <class Row, class Model, class Setup>
    void Show(std::vector<Model> models, Setup fill) {
        const std::size_t count = models.size();
        ShowRows(count, [models = std::move(models), fill = std::move(fill)](Node& row, std::size_t index) {
            fill(ComponentOf<Row>(row), models[index]);
        });
    }
    /// The row's Row component, for an index-based fill; a row without one is an error that names it.
    template <class Row>
    static Row& ComponentOf(Node& row) {
        auto* component = row.GetComponent<Row>();
        if (!component)
            throw NullReferenceError(row.Path() + ": the row has no " + std::string(typeid(Row).name()));
        return *component;
    }
    /// Shows count rows, each filled by its index.
    void ShowRows(std::size_t count, Fill fill);
    /// Hides every row.
    void Clear() { ShowRows(0, {}); }
    /// Shows the waiting state in place of the rows until the next Show; false shows the rows again.
    void SetWaiting(bool value);
    bool IsWaiting() const { return waitingNow; }
    /// The index of the model whose row holds the node, or NONE when no row of this list does.
    std::size_t IndexOfRowHolding(const Node& node) const;

    std::size_t Count() const { return count; }
    /// The row that shows the model at the index, or none while it is not made (out of view, or not yet).
    Node* RowAt(std::size_t index) const;
    template <class Row>
    Row* RowAt(std::size_t index) const {
        Node* row = RowAt(index);
        return row ? row->GetComponent<Row>() : nullptr;
    }
    /// The rows that exist now, shown or hidden: what a virtualised list keeps alive.
    std::size_t MadeRows() const { return rows.size(); }

    Node* Template() const { return rowTemplate.Get(); }
    /// For lists made in code; a scene file sets these as attributes.
    void SetTemplate(Node& row) { rowTemplate = Ref<Node>(&row); }
    void SetVirtualize(bool value) { virtualize = value; }

protected:
    void Update() override;
    void LateUpdate() override;

private:
    struct Slot {
        Ref<Node> node;
        std::size_t index = NONE;
    };

    Node& ContentNode() const;
    Node& MakeRow();
    void ShowInOrder();
    void ShowInView();
    float RowExtent() const;
    /// How far the content has scrolled from its top, and the height of the view, in content units.
    std::pair<float, float> ScrolledAndViewHeight();

    void ShowStates();

    Ref<Node> rowTemplate;
    Ref<RectTransform> content;
    Ref<Node> empty, waiting;
    std::string emptyText;
    bool waitingNow = false;
    bool hideTemplate = true;
    bool virtualize = false;
    float spacing = 0;
    int margin = 2;
    int immediately = -1;
    int perFrame = 1;

    std::vector<Slot> rows;
    std::size_t count = 0;
    std::size_t made = 0;  // Rows shown so far while they come a few a frame.
    Fill fill;
    Ref<ScrollRect> scroll;
    std::pair<float, float> shownView{-1, -1};
};

}  // namespace corvel::engine
