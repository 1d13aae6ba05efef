#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/render/FrameRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/canvas/Canvas.h"

namespace corvel::engine {

/// An application on a virtual clock with a screen of a given size, scenes read from text, and a pointer
/// that presses, drags and releases at screen points.
class UIFixture : public ::testing::Test {
protected:
    explicit UIFixture(glm::ivec2 screen = {1280, 720}) : app(Application::Options{{}, 1, true}) {
        Input().SetScreenSize(screen);
        UISystem::Of(app);
    }

    engine::Input& Input() { return EventSystem::Of(app).GetInput(); }

    /// Loads the nodes of a scene file's text into the active scene; returns the first root.
    Node& Load(std::string_view xml) {
        auto roots = SceneLoader(app.Resources()).LoadSceneText(xml, "test.xml");
        for (auto& root : roots) app.ActiveScene().AddRoot(root);
        return *roots.front();
    }

    /// A root overlay canvas.
    Node& MakeCanvas() {
        Node& node = app.CreateNode("Canvas");
        node.AddComponent<RectTransform>();
        node.AddComponent<Canvas>();
        return node;
    }

    /// A child with a rectangle of this size, centred on the position (relative to the parent's centre).
    Node& Child(Node& parent, std::string name, glm::vec2 size, glm::vec2 position = {0, 0}) {
        auto made = Node::Create(std::move(name));
        made->SetParent(&parent, false);
        auto& rect = made->AddComponent<RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return *made;
    }

    void Frame() { app.Step(1.0 / 60); }

    void Click(glm::vec2 at) {
        Input().PressPointer(0, at);
        Frame();
        Input().ReleasePointer(0, at);
        Frame();
    }

    void Drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
        Input().PressPointer(0, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Input().MovePointer(0, from + (to - from) * (float(i) / float(steps)));
            Frame();
        }
        Input().ReleasePointer(0, to);
        Frame();
    }

    const DrawList& Picture() { return FrameRenderer::Of(app).Frame(); }

    Application app;
};

}  // namespace corvel::engine
