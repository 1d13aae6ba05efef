#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/EventSystem.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace corvel::engine {

/// An application on a virtual clock with a 1280 x 720 screen and a main orthographic camera at z -10 that
/// shows 100 pixels a unit, the world's origin at the screen's centre.
class WorldFixture : public ::testing::Test {
protected:
    WorldFixture() : app(Application::Options{{}, 1, true}) {
        EventSystem::Of(app).GetInput().SetScreenSize({1280, 720});
        WorldRenderer::Of(app);
        Node& node = app.CreateNode("Main Camera");
        node.SetTag(std::string(CameraComponent::MAIN_CAMERA_TAG));
        node.SetLocalPosition({0, 0, -10});
        camera = &node.AddComponent<CameraComponent>();
        camera->SetOrthographicSize(3.6f);
    }

    /// A node at the position with a sprite renderer showing a one-unit square of one colour.
    SpriteRenderer& Square(std::string name, glm::vec3 position, int order = 0, Node* parent = nullptr) {
        Node& node = parent ? Child(*parent, std::move(name)) : app.CreateNode(std::move(name));
        node.SetLocalPosition(position);
        auto& renderer = node.AddComponent<SpriteRenderer>();
        renderer.SetSprite(Sprite::Whole(texture));
        renderer.SetSortingOrder(order);
        return renderer;
    }

    static Node& Child(Node& parent, std::string name) {
        auto made = Node::Create(std::move(name));
        made->SetParent(&parent, false);
        return *made;
    }

    Node& Load(std::string_view xml) {
        auto roots = SceneLoader(app.Resources()).LoadSceneText(xml, "test.xml");
        for (auto& root : roots) app.ActiveScene().AddRoot(root);
        return *roots.front();
    }

    void Frame() { app.Step(1.0 / 60); }
    const DrawList& Picture() { return FrameRenderer::Of(app).Frame(); }

    /// The screen centres of the drawn quads, in the order drawn (two triangles a quad).
    std::vector<glm::vec2> QuadCentres() {
        std::vector<glm::vec2> centres;
        const auto& vertices = Picture().SortedVertices();
        for (std::size_t i = 0; i + 5 < vertices.size(); i += 6)
            centres.push_back((vertices[i].position + vertices[i + 2].position) * 0.5f);
        return centres;
    }

    Application app;
    CameraComponent* camera;
    std::shared_ptr<Texture> texture = Texture::Solid(100, 100, {1, 1, 1, 1}, "white");
};

}  // namespace corvel::engine
