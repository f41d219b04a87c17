/*
 * Bakes a yard of two boxes with a wall between them, then lets the game use the bake. The first
 * test reads the baked cells directly. The second wraps the same result in a template, spawns it
 * and moves a camera from one side of the wall to the other, reading which renderers stay enabled.
 * Both rest on the cells holding indices into the list of renderers.
 */
#include "content/occlusion_bake.h"

#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/graphics/rendering/occlusion.h"
#include "support/engine/engine_test.h"

namespace karvex::content {
namespace {

using testing::ElementsAre;

/// A wall between two boxes, across the whole grid.
constexpr const char* Yard = R"({"children": {
    "Near": {"position": [0, 1, 0], "scale": [2, 2, 2], "MeshRenderer": {"mesh": "Meshes/Box"}, "BoxCollider": {}},
    "Wall": {"position": [10, 5, 0], "scale": [1, 10, 40], "MeshRenderer": {"mesh": "Meshes/Box"}, "BoxCollider": {}},
    "Far": {"position": [20, 1, 0], "scale": [2, 2, 2], "MeshRenderer": {"mesh": "Meshes/Box"}, "BoxCollider": {}}
}})";

class OcclusionBaking : public EngineTest {
protected:
    OcclusionBakeJob job{.templateName = "Yard", .cellSize = 10};
};

TEST_F(OcclusionBaking, AWallHidesWhatIsBehindItFromTheCellsOnItsOtherSide) {
    AddResource("Yard", Yard);
    const OcclusionBakeResult result = BakeOcclusion(job);
    EXPECT_THAT(result.renderers, ElementsAre("Near", "Wall", "Far"));
    ASSERT_EQ(result.width, 4);
    ASSERT_EQ(result.length, 5);
    ASSERT_EQ(result.height, 2);
    // Leaving out the height gives the lowest layer. With a width of 4, cell(3, 2) is entry 3 + 4
    // * 2 = 11.
    const auto cell = [&result](int x, int z) { return result.cells[x + result.width * z]; };
    // On the ground, in the middle of the wall's length.
    EXPECT_THAT(cell(0, 2), ElementsAre(0, 1));
    // Indices follow the order of the renderers: 1 is Wall and 2 is Far, so Near is hidden here.
    EXPECT_THAT(cell(3, 2), ElementsAre(1, 2));
}

TEST_F(OcclusionBaking, TheGameShowsOnlyWhatTheBakedCellOfItsCameraLists) {
    AddResource("Yard", Yard);
    AddResource("YardOcclusion", OcclusionTemplate(job, BakeOcclusion(job)));
    SceneObject& yard = Spawn(R"({"base": "YardOcclusion"})");
    const auto& occ = *yard.GetComponentInChildren<graphics::Occ>();
    // A row's later cells are stored as their differences from the cell before.
    EXPECT_TRUE(occ.Cells()[1].HasRef);
    EXPECT_LT(occ.EstimateSize(), 2 * 3 * occ.CellGrid().CellCount());

    const auto shown = [&yard] {
        std::vector<std::string> names;
        for (const Ref<Renderer>& renderer : yard.GetComponentsInChildren<Renderer>()) {
            if (renderer->Enabled()) names.push_back(renderer->GetSceneObject().Name());
        }
        return names;
    };
    SceneObject& eye = Spawn(R"({"tag": "MainCamera", "position": [-1, 1.5, 0], "Camera": {}})");
    // The renderers are switched as a frame runs, so a step must follow the spawning of the camera
    // and its later move.
    Step();
    EXPECT_THAT(shown(), ElementsAre("Near", "Wall"));
    eye.GetTransform().SetPosition({29, 1.5F, 0});
    Step();
    EXPECT_THAT(shown(), ElementsAre("Wall", "Far"));
}

TEST_F(OcclusionBaking, RefusesWhatItCannotNumber) {
    AddResource("Bare", R"({"children": {"Post": {"BoxCollider": {}}}})");
    AddResource("Twins",
                R"({"children": {"A": {"MeshRenderer": {}}, "B": {"children": {"A": {"MeshRenderer": {}}}}}})");
    // Bare has a collider but no renderer, Twins has two renderers named A at different depths,
    // and Nowhere was not added as a resource.
    for (const char* name : {"Bare", "Twins", "Nowhere"}) {
        job.templateName = name;
        EXPECT_ANY_THROW(BakeOcclusion(job)) << name;
    }
}

}  // namespace
}  // namespace karvex::content
