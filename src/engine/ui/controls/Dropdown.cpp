/*
 * Shows the chosen option in a caption and builds its list of choices afresh whenever it opens.
 * Show puts two nodes under the root canvas, a blocker that closes the list when pressed and a
 * copy of the template with an entry per option; Hide destroys both. An entry's toggle calls
 * SelectItem, which turns the entry's place among its siblings into an option index and closes the
 * list. Changes to the options or the value run RefreshShownValue, so the caption follows them.
 */
#include "engine/ui/controls/Dropdown.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Cloner.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutInterfaces.h"
#include "engine/ui/text/Text.h"

namespace corvel::engine {

void OptionData::Describe(Fields& fields) {
    fields.Optional("text", text);
    fields.Optional("image", image);
}

void DropdownItem::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Optional("text", text);
    fields.Optional("image", image);
    fields.Optional("toggle", toggle);
}

void Dropdown::Describe(Fields& fields) {
    Selectable::Describe(fields);
    fields.Optional("template", templateRect);
    fields.Optional("captionText", captionText);
    fields.Optional("captionImage", captionImage);
    fields.Optional("options", options);
    fields.Optional("value", value);
}

// The parameter hides the member of the same name: value is the new list here, and the selected
// index stays as it was.
void Dropdown::SetOptions(std::vector<std::shared_ptr<OptionData>> value) {
    options = std::move(value);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& text : texts) options.push_back(std::make_shared<OptionData>(text));
    RefreshShownValue();
}

void Dropdown::AddOptions(std::vector<std::shared_ptr<OptionData>> more) {
    for (auto& option : more) options.push_back(std::move(option));
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    // The value stays: a list refilled in its own change handler keeps its choice.
    options.clear();
    RefreshShownValue();
}

void Dropdown::Set(int index, bool notify) {
    if (options.empty() || index == value) return;
    // With three options and value 2, an index of 7 clamps to 2 and nothing is raised, while -1
    // clamps to 0 and does change the value. With no options the call has already returned, since
    // the upper bound would be -1.
    const int clamped = std::clamp(index, 0, int(options.size()) - 1);
    if (clamped == value) return;
    value = clamped;
    RefreshShownValue();
    if (notify) OnValueChanged.Raise(value);
}

void Dropdown::RefreshShownValue() {
    // The index can lie outside the list after the options were cleared or replaced by fewer; the
    // caption is then emptied and its picture switched off.
    const OptionData* shown = value >= 0 && value < int(options.size()) ? options[value].get() : nullptr;
    if (auto* caption = captionText.Get()) caption->SetText(shown ? shown->text : std::string());
    if (auto* picture = captionImage.Get()) {
        auto sprite = shown ? shown->image.Lock() : nullptr;
        picture->SetSprite(sprite);
        picture->SetEnabled(sprite != nullptr);
    }
}

void Dropdown::OnPointerClick(PointerEventData&) {
    Show();
}

void Dropdown::Update() {
    if (!Application::HasCurrent()) return;
    auto& input = EventSystem::Of(Application::Current()).GetInput();
    // An open list is the topmost thing on the screen: Escape closes it and nothing else.
    if (IsExpanded()) {
        if (input.TakeKey(Key::Escape)) Hide();
        return;
    }
    if (IsSelected() && input.KeyDown(Key::Return)) Show();
}

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Show() {
    // These checks come before the first node is created, so a refused Show leaves nothing behind
    // on the canvas.
    if (!IsActiveAndEnabled() || !IsInteractable() || IsExpanded()) return;
    RectTransform* shape = templateRect.Get();
    if (!shape) return;
    Canvas* canvas = Canvas::Of(Owner());
    if (!canvas) return;
    Node& root = canvas->RootCanvas().Owner();

    // A blocker over the whole canvas closes the list when anything else is pressed.
    auto cover = Node::Create("Blocker");
    cover->SetParent(&root, false);
    auto& coverRect = cover->AddComponent<RectTransform>();
    coverRect.SetAnchors({0, 0}, {1, 1});
    coverRect.SetSizeDelta({0, 0});
    // Raycasts only find nodes that carry a graphic, so the button needs this image to be pressed,
    // though its colour is fully transparent.
    cover->AddComponent<Image>().SetColor({0, 0, 0, 0});
    auto& closer = cover->AddComponent<Button>();
    closer.SetTransition(SelectableTransition::None);
    closer.OnClick.Add(std::static_pointer_cast<Object>(shared_from_this()), [this] { Hide(); });
    blocker = Ref<Node>(cover);

    auto made = Instantiate(shape->Owner(), shape->Owner().Parent(), false);
    made->SetName("Dropdown List");
    RectTransform* listRect = made->Rect();
    glm::vec2 size{0};
    if (listRect) {
        // The size is resolved while the copy still hangs under the template's parent. A list
        // stretched across a 160 unit dropdown measures 160 here; under a 1280 unit canvas the
        // same anchors would make it 1280.
        listRect->Apply();
        size = listRect->Size();
    }
    made->SetParent(&root, true);  // Above everything else on the canvas, where the template was.
    if (listRect) {
        // Anchors that stretched it along the dropdown would now stretch it along the whole canvas.
        const glm::vec3 place = made->LocalPosition();
        listRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        listRect->SetSizeDelta(size);
        made->SetLocalPosition(place);
        listRect->AdoptLocalPosition();
    }
    made->SetActive(true);
    list = Ref<Node>(made);

    Toggle* item = made->GetComponentInChildren<Toggle>(Search::IncludeInactive);
    if (!item) return;
    Node& itemNode = item->Owner();
    itemNode.SetActive(false);
    // Without a layout group of their own the entries stack down from the template entry's place.
    Node* entries = itemNode.Parent();
    const bool placed = entries && entries->GetComponent<ILayoutGroup>();
    RectTransform* itemRect = itemNode.Rect();
    const float itemHeight = itemRect ? itemRect->Size().y : 0;
    for (int i = 0; i < int(options.size()); ++i) {
        auto entry = Instantiate(itemNode, entries, false);
        entry->SetName(fmt::format("Item {}: {}", i, options[i]->text));
        if (!placed && itemRect && entry->Rect())
            entry->Rect()->SetAnchoredPosition(itemRect->AnchoredPosition() -
                                               glm::vec2(0, float(i) * itemHeight));
        // The entry is a copy of the node switched off above. It is activated before its parts are
        // fetched because the search for a Text below does not ask for inactive nodes.
        entry->SetActive(true);
        Toggle* toggle = entry->GetComponent<Toggle>();
        Text* text = nullptr;
        Image* image = nullptr;
        if (auto* parts = entry->GetComponent<DropdownItem>()) {
            text = parts->ItemText();
            image = parts->ItemImage();
            if (parts->ItemToggle()) toggle = parts->ItemToggle();
        } else {
            text = entry->GetComponentInChildren<Text>();
        }
        if (text) text->SetText(options[i]->text);
        if (image) {
            auto sprite = options[i]->image.Lock();
            image->SetSprite(sprite);
            image->SetEnabled(sprite != nullptr);
        }
        if (!toggle) continue;
        // Set before the listener is added and without notifying, so marking the current choice
        // does not select it and close the list while it is being built.
        toggle->SetIsOnWithoutNotify(i == value);
        // The listener ignores the new state: pressing the chosen entry switches it off, and
        // SelectItem switches it back on and closes the list.
        toggle->OnValueChanged.Add(std::static_pointer_cast<Object>(shared_from_this()),
                                   [this, chosen = Ref<Toggle>(toggle)](bool) {
                                       if (auto* picked = chosen.Get()) SelectItem(*picked);
                                   });
        OnItemCreated(*toggle, *options[i], i);
    }
    if (!placed && entries && entries->Rect()) {
        auto& content = *entries->Rect();
        // The content only grows: five entries of 20 need 100, so a height of 80 becomes 100 and
        // one of 120 stays.
        const float needed = float(options.size()) * itemHeight;
        if (content.Size().y < needed) content.SetSizeWithCurrentAnchors(RectAxis::Vertical, needed);
    }
}

void Dropdown::SelectItem(Toggle& item) {
    if (!item.IsOn()) item.SetIsOnWithoutNotify(true);
    // The first child of the entries' parent is the inactive template.
    SetValue(item.Owner().SiblingIndex() - 1);
    Hide();
}

void Dropdown::Hide() {
    if (!Application::HasCurrent()) return;
    auto& app = Application::Current();
    if (Node* shown = list.Get()) app.Destroy(*shown);
    if (Node* cover = blocker.Get()) app.Destroy(*cover);
    // Dropping both references at once makes a repeated Hide, as from OnDisable after a selection,
    // find nothing to destroy.
    list.Reset();
    blocker.Reset();
}

}  // namespace corvel::engine
