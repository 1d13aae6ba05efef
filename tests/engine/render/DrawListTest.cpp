#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace corvel::engine {
namespace {

const Rect UNIT{{0, 0}, {1, 1}};

/// One quad per item, told apart by its red channel.
void AddMarked(DrawList& list, float mark, int order, float distance,
               std::shared_ptr<Texture> texture = nullptr, std::optional<Rect> clip = {}) {
    list.Begin({std::move(texture), order, distance, clip});
    list.AddRect({}, {{0, 0}, {10, 10}}, UNIT, {mark, 0, 0, 1});
}

std::vector<float> MarksInDrawOrder(const DrawList& list) {
    std::vector<float> marks;
    const auto& vertices = list.SortedVertices();
    for (std::size_t i = 0; i < vertices.size(); i += 6) marks.push_back(vertices[i].color.r);
    return marks;
}

TEST(DrawList, SortsBySortingOrderThenFarthestFirstKeepingAdditionOrderAmongEquals) {
    DrawList list;
    AddMarked(list, 1, 2, 0);
    AddMarked(list, 2, 0, 5);
    AddMarked(list, 3, 0, 9);
    AddMarked(list, 4, -1, 0);
    AddMarked(list, 5, 0, 5);
    AddMarked(list, 6, 2, 0);
    list.Finish();
    EXPECT_EQ(MarksInDrawOrder(list), (std::vector<float>{4, 3, 2, 5, 1, 6}));
}

TEST(DrawList, SortsAGroupAsOneItemAndItsMembersAmongThemselves) {
    const DrawGroup effect{7, 12, 0};
    DrawList list;
    auto add = [&](float mark, int order, std::optional<DrawGroup> group = {}) {
        list.Begin({nullptr, order, 0, {}, group});
        list.AddRect({}, {{0, 0}, {1, 1}}, UNIT, {mark, 0, 0, 1});
    };
    add(1, 11);          // The figure, under the effect.
    add(2, 50, effect);  // Effect pieces: their own orders only count inside the group.
    add(3, 11, effect);
    add(4, 13);  // A plate above the effect.
    add(5, 12);  // Level with the group, added after its first item: drawn after the group.
    list.Finish();
    EXPECT_EQ(MarksInDrawOrder(list), (std::vector<float>{1, 3, 2, 5, 4}));
}

TEST(DrawList, MergesNeighboursThatShareTextureAndClipIntoOneBatch) {
    auto atlas = Texture::Solid(4, 4, {});
    const Rect clip{{0, 0}, {50, 50}};
    DrawList list;
    AddMarked(list, 1, 0, 0, atlas);
    AddMarked(list, 2, 0, 0, atlas);
    AddMarked(list, 3, 0, 0, atlas, clip);
    AddMarked(list, 4, 0, 0, atlas, clip);
    AddMarked(list, 5, 0, 0, nullptr, clip);
    list.Finish();
    ASSERT_EQ(list.Batches().size(), 3u);
    EXPECT_EQ(list.Batches()[0].count, 12u);
    EXPECT_EQ(list.Batches()[1].clip, clip);
    EXPECT_EQ(list.Batches()[1].first, 12u);
    EXPECT_EQ(list.Batches()[2].texture, nullptr);
}

TEST(DrawList, CutsAWrappedQuadAtEachRepeatSoThatEveryCoordinateStaysInRange) {
    DrawList list;
    list.AddRect({}, {{0, 0}, {250, 100}}, {{0, 0}, {2.5f, 1}}, {}, true);
    list.Finish();
    const auto& vertices = list.SortedVertices();
    ASSERT_EQ(vertices.size(), 18u);  // Three pieces across, one up.
    const struct {
        float left, right, uRight;
    } pieces[] = {{0, 100, 1}, {100, 200, 1}, {200, 250, 0.5f}};
    for (int i = 0; i < 3; ++i) {
        const auto* piece = &vertices[i * 6];
        EXPECT_FLOAT_EQ(piece[0].position.x, pieces[i].left) << "piece " << i;
        EXPECT_FLOAT_EQ(piece[2].position.x, pieces[i].right) << "piece " << i;
        EXPECT_FLOAT_EQ(piece[0].uv.x, 0) << "piece " << i;
        EXPECT_FLOAT_EQ(piece[2].uv.x, pieces[i].uRight) << "piece " << i;
    }
}

TEST(DrawList, WrapsNegativeAndScrolledCoordinatesAndClampsWithoutWrap) {
    DrawList list;
    list.AddRect({}, {{0, 0}, {100, 100}}, {{-0.25f, 0.5f}, {0.75f, 1.5f}}, {}, true);
    list.Finish();
    ASSERT_EQ(list.TriangleCount(), 8u);  // Two pieces each way.
    for (const auto& vertex : list.SortedVertices()) {
        EXPECT_GE(vertex.uv.x, 0);
        EXPECT_LE(vertex.uv.x, 1);
        EXPECT_GE(vertex.uv.y, 0);
        EXPECT_LE(vertex.uv.y, 1);
    }
    EXPECT_FLOAT_EQ(list.SortedVertices()[0].uv.x, 0.75f);  // -0.25 repeats as 0.75.

    DrawList clamped;
    clamped.AddRect({}, {{0, 0}, {100, 100}}, {{-0.25f, 0}, {1.75f, 1}}, {});
    clamped.Finish();
    ASSERT_EQ(clamped.TriangleCount(), 2u);
    EXPECT_FLOAT_EQ(clamped.SortedVertices()[0].uv.x, 0);
    EXPECT_FLOAT_EQ(clamped.SortedVertices()[2].uv.x, 1);
}

TEST(DrawList, CapsTheRepeatsOfAWildlyWrappedQuad) {
    DrawList list;
    list.AddRect({}, {{0, 0}, {10, 10}}, {{0, 0}, {1e9f, 1}}, {}, true);
    list.Finish();
    EXPECT_LE(list.TriangleCount(), std::size_t(2 * DrawList::MAX_REPEATS));
}

TEST(DrawList, KeepsColoursUnclampedAndDropsPositionsThatAreNoNumber) {
    DrawList list;
    list.AddRect({}, {{0, 0}, {1, 1}}, UNIT, {1.5f, 0.5f, 2, 1.56f});
    list.AddRect({}, {{0, 0}, {std::nanf(""), 1}}, UNIT, {});
    list.Finish();
    ASSERT_EQ(list.TriangleCount(), 2u);
    EXPECT_EQ(list.SortedVertices()[0].color, (Color{1.5f, 0.5f, 2, 1.56f}));
}

TEST(DrawList, DropsTrianglesWithACornerBehindTheCamera) {
    ScreenProjection projection;
    projection.matrix[2][3] = 1;  // w = z: a perspective divide.
    projection.nearDepth = 0.5f;
    const Color white;
    const MeshVertex mesh[] = {{{0, 0, 1}, {0, 0}, white},
                               {{1, 0, 1}, {1, 0}, white},
                               {{0, 1, 1}, {0, 1}, white},
                               {{0, 0, -1}, {0, 0}, white}};
    const std::uint32_t indices[] = {0, 1, 2, 0, 1, 3, 0, 1, 9};
    DrawList list;
    list.AddMesh(projection, mesh, indices);
    list.Finish();
    EXPECT_EQ(list.TriangleCount(), 1u);
}

TEST(DrawList, EqualsTheSameListBuiltAgainAndNotOneWithAnyChange) {
    auto texture = Texture::Solid(2, 2, {});
    auto build = [&](float mark, std::optional<Rect> clip) {
        DrawList list;
        AddMarked(list, 0.5f, 0, 0, texture);
        AddMarked(list, mark, 1, 0, nullptr, clip);
        list.Finish();
        return list;
    };
    const auto first = build(1, {});
    EXPECT_EQ(first, build(1, {}));
    EXPECT_FALSE(first == build(0.9f, {}));
    EXPECT_FALSE(first == build(1, Rect{{0, 0}, {5, 5}}));
    texture->SetPixels(std::vector<std::uint8_t>(16, 7));
    EXPECT_FALSE(first == build(1, {})) << "a texture whose pixels changed must be drawn again";
}

}  // namespace
}  // namespace corvel::engine
