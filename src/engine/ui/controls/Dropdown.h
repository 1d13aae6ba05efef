#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/controls/Selectable.h"

namespace corvel::engine {

class Image;
class RectTransform;
class Sprite;
class Text;
class Toggle;

/// One choice of a dropdown: a text and an optional picture. Games may derive from it to carry what the
/// choice stands for.
struct OptionData {
    OptionData() = default;
    explicit OptionData(std::string text, Ref<Sprite> image = {}) : text(std::move(text)), image(image) {}
    virtual ~OptionData() = default;
    void Describe(Fields& fields);

    std::string text;
    Ref<Sprite> image;
};

/// Marks the entry of a dropdown's list template and names its parts, so that each clone's parts are found.
class DropdownItem final : public Component {
public:
    void Describe(Fields& fields) override;
    Text* ItemText() const { return text.Get(); }
    Image* ItemImage() const { return image.Get(); }
    Toggle* ItemToggle() const { return toggle.Get(); }

private:
    Ref<Text> text;
    Ref<Image> image;
    Ref<Toggle> toggle;
};

/// A button that shows the chosen option and, when pressed, opens a list of all of them over a blocker
/// that closes it. The list is a clone of the inactive template; inside it the entry (a toggle) stays as
/// its first, inactive child and one clone of it is made per option, so an entry's sibling index less one
/// is its option's index. Refilling the options keeps the value and raises nothing.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    Event<int> OnValueChanged;

    void Describe(Fields& fields) override;

    const std::vector<std::shared_ptr<OptionData>>& Options() const { return options; }
    void SetOptions(std::vector<std::shared_ptr<OptionData>> value);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(std::vector<std::shared_ptr<OptionData>> more);
    void ClearOptions();

    int Value() const { return value; }
    /// Raises OnValueChanged when the value changes.
    void SetValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }
    /// Shows the chosen option's text and picture in the caption.
    void RefreshShownValue();

    RectTransform* Template() const { return templateRect.Get(); }
    void SetTemplate(RectTransform* value) { templateRect = Ref<RectTransform>(value); }
    Text* CaptionText() const { return captionText.Get(); }
    void SetCaptionText(Text* value) { captionText = Ref<Text>(value); }

    bool IsExpanded() const { return list.Get() != nullptr; }
    void Show();
    void Hide();

    void OnPointerClick(PointerEventData& event) override;

protected:
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;
    void Update() override;
    /// Called for each entry as the list opens; an entry can be made unselectable here.
    virtual void OnItemCreated(Toggle& item, const OptionData& option, int index) {}

private:
    void Set(int index, bool notify);
    void SelectItem(Toggle& item);

    Ref<RectTransform> templateRect;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    std::vector<std::shared_ptr<OptionData>> options;
    int value = 0;
    Ref<Node> list;
    Ref<Node> blocker;
};

}  // namespace corvel::engine
