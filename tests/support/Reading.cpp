#include "support/Reading.h"

#include "engine/scene/Node.h"
#include "engine/ui/layout/RowList.h"
#include "engine/ui/text/Text.h"
#include "screens/world/town/TownButton.h"
#include "support/GameDriver.h"

namespace corvel::testing {

std::string TextOf(const engine::Node* node) {
    const auto* text = node ? node->GetComponentInChildren<engine::Text>() : nullptr;
    return text ? text->GetText() : std::string();
}

std::string TextOf(GameDriver& driver, std::string_view path) {
    const auto* node = driver.WaitFor(path);
    const auto* text = node ? node->GetComponentInChildren<engine::Text>() : nullptr;
    return text ? text->GetText() : "<no text at " + std::string(path) + ">";
}

engine::Node* TownPlace(GameDriver& driver, std::string_view displayName) {
    for (auto* button : driver.App().FindObjectsOfType<TownButton>())
        if (button->Data() && button->Data()->displayName == displayName &&
            button->Owner().ActiveInHierarchy())
            return &button->Owner();
    return nullptr;
}

std::vector<engine::Node*> RowsOf(GameDriver& driver, std::string_view path) {
    const auto* node = driver.Find(path);
    const auto* list = node ? node->GetComponentInChildren<engine::RowList>() : nullptr;
    std::vector<engine::Node*> rows;
    if (!list) return rows;
    for (std::size_t i = 0; i < list->Count(); ++i)
        if (auto* row = list->RowAt(i); row && row->ActiveInHierarchy()) rows.push_back(row);
    return rows;
}

}  // namespace corvel::testing
