#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/Widget.h"
#include "engine/ui/layout/RowList.h"
#include "ui/assets/UIAssetRoot.h"

namespace corvel {

namespace rows {

/// How one described field reads in a row's text.
using Describe = std::function<void(engine::Fields& fields)>;

/// Writes the record's fields into the row's texts, where the template's text names them: "{title}", or
/// "{dateAdded:date}" for a date as the player reads it. Text from a record is never read as mark-up.
void Bind(engine::Node& row, const engine::Node& rowTemplate, const Describe& record);
/// What is wrong with the template's texts for a record of that name and fields: a name that is no field,
/// or a format that does not exist; empty when nothing is.
std::string Check(const engine::Node& rowTemplate, const std::string& recordName, const Describe& record);

template <class Model>
auto& RecordOf(const Model& model) {
    if constexpr (requires { *model; })
        return *model;
    else
        return model;
}

}  // namespace rows

/// A list whose rows show records with no class of their own: the row template's texts name the record's
/// described fields ("{title}"), and a button of the row names an action that the window offers with
/// OnRow, which runs with the row's record. A part of the window, named once:
///
///     Rows<Notice> notices{this, "Rows", GET_NOTICES};                      // loads at each set-up
///     fields.Action("Read", notices.OnRow(&NoticeBoard::Read));             // in Describe
///
/// (`notices.Load(GET_NOTICES, townID)` in OnSetup, for a command with parameters.)
///
/// A record, or a shared_ptr to one, is a model. The template's texts are checked against the record's
/// fields when the scene loads. A row with behaviour of its own keeps its class and a Widget<RowList>.
template <class Model>
class Rows final : public engine::Widget<engine::RowList> {
public:
    using Record = std::remove_cvref_t<decltype(rows::RecordOf(std::declval<const Model&>()))>;

    Rows(engine::Component* owner, std::string_view path)
        : Widget(owner, path, false, &CheckTemplate), owner(owner) {}
    /// A list that loads its rows with the command at each set-up of its window (Load).
    Rows(UIAssetRoot<>* window, std::string_view path, const Command<std::vector<Model>>& command)
        : Rows(window, path) {
        window->AddToSetup([this, command] { Load(command); });
    }

    /// One row per model, in order; the list keeps the models for the rows' actions.
    void Show(std::vector<Model> shown) {
        models = std::make_shared<std::vector<Model>>(std::move(shown));
        auto& list = **this;
        list.ShowRows(models->size(), [held = models, &list](engine::Node& row, std::size_t index) {
            auto& record = const_cast<Record&>(rows::RecordOf((*held)[index]));
            rows::Bind(row, *list.Template(), [&record](engine::Fields& fields) { record.Describe(fields); });
        });
    }
    const std::vector<Model>& Models() const {
        static const std::vector<Model> none;
        return models ? *models : none;
    }

    /// Asks the server for the list and shows its answer; the list shows its waiting state meanwhile, and a
    /// refusal the standard error box and the empty list.
    template <class... Params>
    void Load(const Command<std::vector<Model>, Params...>& command, std::type_identity_t<Params>... params) {
        auto request = command.Request(std::move(params)...);
        request->OnAnswer.Add(owner, [this](const std::vector<Model>& answer) { Show(answer); });
        (*this)->SetWaiting(true);
        SendFromWindow(request, false, [list = engine::Ref<engine::RowList>(*this)] {
            if (list) list->SetWaiting(false);
        });
    }

    /// An action for the row's buttons: runs the function, or the owner's method, with the record of the row
    /// whose button ran it.
    std::function<void()> OnRow(std::function<void(const Model&)> run) {
        return [this, run = std::move(run)] {
            const auto* origin = engine::ActionOrigin();
            const auto index = origin && *this ? (*this)->IndexOfRowHolding(*origin) : engine::RowList::NONE;
            if (models && index < models->size()) run((*models)[index]);
        };
    }
    template <class Owner>
    std::function<void()> OnRow(void (Owner::*method)(const Model&)) {
        return OnRow(
            [self = static_cast<Owner*>(owner), method](const Model& model) { (self->*method)(model); });
    }

private:
    static std::string CheckTemplate(const engine::WidgetBase& part) {
        const auto& self = static_cast<const Rows&>(part);
        const auto* rowTemplate = self ? self->Template() : nullptr;
        if (!rowTemplate) return "the list names no row template";
        Record blank{};
        return rows::Check(*rowTemplate, engine::TypeRegistry::Demangle(typeid(Record).name()),
                           [&blank](engine::Fields& fields) { blank.Describe(fields); });
    }

    engine::Component* owner;
    std::shared_ptr<std::vector<Model>> models;
};

}  // namespace corvel
