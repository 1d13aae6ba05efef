#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/text/Text.h"
#include "ui/templates/Spawners.h"

namespace corvel {

/// The template of the standard window frame: the framed panel with its title plate. Its title label
/// follows OnSetTitle; screens place their content in its "Content" placeholder.
class WindowFrameTemplate final : public UIEventsBehaviour {
public:
    void Describe(engine::Fields& fields) override;

    void SetTitle(const std::string& title) { OnSetTitle.Raise(title); }
    engine::Event<const std::string&> OnSetTitle;
    /// The plate that carries the title above the frame's top edge, or none.
    engine::Node* TitlePlate() const { return titlePlate.Get(); }

protected:
    void Awake() override;

private:
    void ShowTitle(const std::string& title);

    engine::Ref<engine::Text> titleLabel;
    engine::Ref<engine::Node> titlePlate;
};

/// Where a screen wants the standard window frame, with its title.
class WindowFrameSpawner final : public SpawnerBehaviour<WindowFrameTemplate> {
public:
    void Describe(engine::Fields& fields) override;

    const std::optional<std::string>& Title() const { return title; }
    /// Stores the title and builds the frame again with it.
    void SetTitle(std::optional<std::string> value);

protected:
    void InstanceSetup(WindowFrameTemplate& instance) override;

private:
    std::optional<std::string> title;
};

/// Keeps a window's content rectangle at a fixed aspect ratio, as large as fits inside the parent less a
/// margin, centred.
class WindowFrameInset final : public UIEventsBehaviour {
public:
    static constexpr glm::vec2 STANDARD_INSET{50, 75};

    void Describe(engine::Fields& fields) override;

    bool UseCustomInset() const { return useCustomInset; }
    void SetUseCustomInset(bool value);
    glm::vec2 Inset() const { return useCustomInset ? inset : STANDARD_INSET; }
    void SetInset(glm::vec2 value);
    float AspectRatio() const { return aspectRatio; }
    void SetAspectRatio(float value);
    void Fit();

protected:
    void OnEnable() override;
    void OnRectSizeChanged() override;
    void OnParentChanged() override;

private:
    bool useCustomInset = false;
    glm::vec2 inset = STANDARD_INSET;
    float aspectRatio = 1;
};

}  // namespace corvel
