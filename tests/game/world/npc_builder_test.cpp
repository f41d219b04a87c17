/*
 * Checks how a person's figure is put together from data: offsets are added to copies of meshes,
 * skinned meshes are bound to the figure's own bones, clothes are worn on top, and the result is
 * listed by level in a LodGroup. The small helpers at the top write blendshape JSON and measure
 * finished meshes. The fixture registers a tiny skeleton and its clothes first; a test then adds
 * the shapes it needs and calls Build, which registers a description, loads it and spawns the
 * model. The last tests place whole people in the street and check that their meshes, colliders
 * and triangle counts agree.
 */
#include <fmt/core.h>

#include <set>
#include <string>

#include "engine/content/resources.h"
#include "engine/physics/physics.h"
#include "engine/render/lod_group.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/layers.h"
#include "game/world/people/person_model.h"
#include "game/world/people/visuals/character_utils.h"
#include "game/world/people/visuals/npc_visual_description.h"
#include "street.h"

namespace karvex::world {
namespace {

using NpcBuilding = Street;

/// Offsets of `count` vertices, each `offset`.
std::string Offsets(int count, Vector3 offset) {
    // Offsets(2, {0, 2, 0}) gives "[[0, 2, 0], [0, 2, 0]]"; a count of 0 gives an empty list.
    std::string text;
    for (int index = 0; index < count; ++index)
        text += fmt::format("{}[{}, {}, {}]", index ? ", " : "", offset.x, offset.y, offset.z);
    return "[" + text + "]";
}

// Writes one frame for each count, in order, so a count's place in the list is the level it is
// meant for. A count that differs from the mesh's vertex count is how the tests make a frame that
// does not fit.
std::string Frames(std::initializer_list<int> counts, Vector3 offset, std::string_view name = "") {
    std::string text;
    for (const int count : counts) {
        // The doubled braces come out as single ones. The separator is chosen before the frame is
        // appended, so the first frame gets none.
        text += fmt::format(R"({}{{"blendshapeFrame": {{"name": "{}", "deltaVertices": {}}}}})",
                            text.empty() ? "" : ", ", name, Offsets(count, offset));
    }
    return R"({"type": "BlendshapeData", "meshLod": [)" + text + "]}";
}

// The cast is dereferenced unchecked, so the renderer handed in must be a skinned one.
const SkinnedMeshRenderer& Skin(const Ref<Renderer>& renderer) {
    return *renderer.As<SkinnedMeshRenderer>();
}

// Compares only the first vertex with the shared shape's. That is enough because Offsets gives
// every vertex the same offset.
float Lift(const SkinnedMeshRenderer& skin, Shape shape) {
    return skin.GetMesh()->vertices.front().position.y - Mesh::Of(shape).vertices.front().position.y;
}

// Three indices make one triangle.
int Triangles(const Ref<Renderer>& renderer) {
    return static_cast<int>(Skin(renderer).GetMesh()->indices.size() / 3);
}

TEST_F(NpcBuilding, MeshDataAddsWeightedOffsetsOnlyWhenThereIsOneForEveryVertex) {
    MeshData data(Mesh::Of(Shape::Quad));
    // The offset lists of four and three below fit and miss only because the quad has four
    // vertices.
    ASSERT_EQ(data.vertices.size(), 4U);
    // Taken by value, since the calls below change the vertices in place.
    const Vector3 first = data.vertices.front();
    const std::vector<BlendshapeFrame> frames{{"Up", std::vector<Vector3>(4, {0, 2, 0})},
                                              {"Short", std::vector<Vector3>(3, {5, 0, 0})},
                                              {"Side", std::vector<Vector3>(4, {1, 0, 0})}};
    // At weight 0.5, "Up" adds 0.5 * 2 = 1 to y and "Side" adds 0.5 * 1 = 0.5 to x. "Short" has
    // three offsets for four vertices and is skipped whole; it does not move the first three, and
    // the frame after it still counts.
    data.ApplyBlendshapeDataToMeshData(frames, 0.5F);
    EXPECT_EQ(data.vertices.front(), first + Vector3(0.5F, 1, 0));
    // The overload for a single frame must make the same check: applied, "Short" would move x by
    // 5.
    data.ApplyBlendshapeDataToMeshData(frames[1], 1);
    EXPECT_EQ(data.vertices.front(), first + Vector3(0.5F, 1, 0));
    // The normals are copied as they were, not worked out again.
    EXPECT_EQ(data.normals.front(), Mesh::Of(Shape::Quad).vertices.front().normal);
}

TEST_F(NpcBuilding, BlendshapeDataMakesEachLevelsOffsetsFromItsTwoMeshes) {
    Mesh plain;
    plain.OnCloned(Mesh::Of(Shape::Quad));
    Mesh raised;
    // Cloned from the plain copy, so the two meshes match vertex for vertex and differ only by the
    // 0.25 added below.
    raised.OnCloned(plain);
    for (Vertex& vertex : raised.vertices) vertex.position.y += 0.25F;
    BlendshapeData data;
    // An entry from before the calculation. Two entries are expected afterwards, not three, so the
    // old one must not add to the result.
    data.meshLod.push_back({});
    // The first pair has four vertices on both sides. The second sets a quad against a box of 24,
    // which cannot be matched vertex by vertex.
    data.meshLodSetup = {{LODLevel::LOD0, &plain, &raised}, {LODLevel::LOD1, &plain, &Mesh::Of(Shape::Box)}};
    data.CalculateBlendShapeData();
    ASSERT_EQ(data.meshLod.size(), 2U);
    // Exact comparison works here because -0.5, 0.25 and their sum are all exact in binary
    // floating point.
    EXPECT_EQ(data.meshLod[0].blendshapeFrame.deltaVertices, std::vector<Vector3>(4, {0, 0.25F, 0}));
    EXPECT_EQ(data.meshLod[1].lodLevel, LODLevel::LOD1);
    // The level that cannot be matched keeps its entry, with no offsets in it, so the entries stay
    // in step with the setup.
    EXPECT_TRUE(data.meshLod[1].blendshapeFrame.deltaVertices.empty());
}

// Registers its resources in the constructor, before a test body runs, so tests can refer to
// "Skeleton" and "Jacket" by name. The skeleton's meshes are quads and the clothes' are boxes,
// which lets a test tell them apart by vertex count.
class NpcBuilder : public NpcBuilding {
protected:
    /// A skeleton of one bone named like the figure's hips, with a quad at each level, and its clothes.
    NpcBuilder() {
        // The near mesh is bound to two bones and the others to one, and none names a root bone.
        // The hand attachments are paths from the skeleton's top object.
        AddResource("Skeleton", R"({"NpcLodGroupData": {"lod0": "Near", "lod1": "Middle", "lod2": "Far",
                "rightHandAttachment": "Hips/RightGrip", "leftHandAttachment": "Hips/LeftGrip"},
            "children": {"Hips": {"children": {"Spine": {}, "RightGrip": {}, "LeftGrip": {}}},
                "Near": {"SkinnedMeshRenderer": {"mesh": "Meshes/Quad", "bones": ["Hips", "Hips/Spine"]}},
                "Middle": {"SkinnedMeshRenderer": {"mesh": "Meshes/Quad", "bones": ["Hips"]}},
                "Far": {"SkinnedMeshRenderer": {"mesh": "Meshes/Quad", "bones": ["Hips"]}}}})");
        // The near mesh names a root bone that is not among its bones, so the two bindings can be
        // checked apart. The far mesh is inactive, yet the clothes are still expected at the third
        // level.
        AddResource("Clothes", R"({"NpcLodGroupData": {"lod0": "Near", "lod1": "Middle", "lod2": "Far"},
            "children": {"Hips": {"children": {"Spine": {}}},
                "Near": {"SkinnedMeshRenderer": {"mesh": "Meshes/Box", "bones": ["Hips/Spine"], "rootBone": "Hips"}},
                "Middle": {"SkinnedMeshRenderer": {"mesh": "Meshes/Box", "bones": ["Hips"]}},
                "Far": {"active": false, "SkinnedMeshRenderer": {"mesh": "Meshes/Box", "bones": ["Hips"]}}}})");
        AddResource("Jacket", R"({"type": "NpcOutfit", "template": "Clothes"})");
    }

    /// A figure built from a description of the skeleton with these members.
    PersonModel& Build(std::string_view members) {
        // The counter gives each description in a test a name of its own, so a second Build does
        // not register over the first.
        const std::string name = "Described" + std::to_string(++_described);
        AddResource(name, fmt::format(R"({{"type": "NpcVisualDescription", "npcBase": "people/npc/ManNpcBase",
            "template": "Skeleton", "npcLodDescription": {{"lod0Factor": 0.5, "lod1Factor": 0.2, "lod2Factor": 0.01}}{}}})",
                                      members));
        const Ref<PersonModel> model = Resources::Load<NpcVisualDescription>(name)->Spawn({});
        EXPECT_TRUE(model);
        return *model;
    }

    // The list belongs to the LodGroup, so the reference is good only while the figure exists.
    // There must be a LodGroup below the figure, as the result of the search is not checked.
    static const std::vector<LodLevel>& Levels(const Component& figure) {
        return figure.GetComponentInChildren<LodGroup>()->Levels();
    }

private:
    int _described = 0;
};

TEST_F(NpcBuilder, ReshapesEachLevelByTheWeightedShapesAndLeavesALevelWithOtherCountsAlone) {
    // Level 1's offsets are for a mesh of three vertices; the quad has four.
    AddResource("Up", Frames({4, 3, 4}, {0, 2, 0}));
    // Fits the quad at all three levels, unlike "Up", so a level that rejects one shape can be
    // seen to take the other.
    AddResource("Forward", Frames({4, 4, 4}, {0, 0, 1}));
    // In y, the two positive weights of "Up" add to 0.75 * 2 = 1.5; the weight of -1 must add
    // nothing, or it would pull the mesh down by 2. In z, only the ethnicity's 0.5 * 1 counts, as
    // the body's "Forward" has weight 0.
    const PersonModel& person = Build(R"(, "body": [{"weight": 0.5, "blendshapeData": "Up"},
        {"weight": 0.25, "blendshapeData": "Up"}, {"weight": 0, "blendshapeData": "Forward"}],
        "ethnicity": [{"weight": 0.5, "blendshapeData": "Forward"}, {"weight": -1, "blendshapeData": "Up"}])");
    const std::vector<LodLevel>& levels = Levels(person);
    ASSERT_EQ(levels.size(), 3U);
    // The middle level stays at 0 because its frame of three offsets does not fit, while its z
    // still moves by 0.5 below.
    const float expected[] = {1.5F, 0, 1.5F};
    for (std::size_t level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        const SkinnedMeshRenderer& skin = Skin(levels[level].renderers.front());
        EXPECT_FLOAT_EQ(Lift(skin, Shape::Quad), expected[level]);
        EXPECT_FLOAT_EQ(skin.GetMesh()->vertices.front().position.z - Mesh::Of(Shape::Quad).vertices.front().position.z,
                        0.5F);
        // Once for each list of shapes, body and ethnicity.
        EXPECT_EQ(levels[level].renderers.size(), 2U);
        // The same renderer is listed twice; there is no second mesh.
        EXPECT_EQ(levels[level].renderers[1], levels[level].renderers[0]);
    }
    // This is the description's lod1Factor, carried over as the level's screen height.
    EXPECT_EQ(levels[1].screenHeight, 0.2F);
    // Each figure has a copy of its own: the shared quad is as it was.
    EXPECT_EQ(Mesh::Of(Shape::Quad).vertices.front().position.y, -0.5F);
}

TEST_F(NpcBuilder, PutsExpressionsOnTheMostDetailedMeshOnlyAndOnlyTheEntriesThatFitIt) {
    // The first and third frames have four offsets and the second 24, while the meshes at all
    // three levels are quads of four vertices.
    AddResource("Smile", Frames({4, 24, 4}, {0, 0.1F, 0}, "Smile"));
    AddResource("Frown", Frames({24, 24, 24}, {0, -0.1F, 0}, "Frown"));
    const PersonModel& person = Build(R"(, "expressions": [{"weight": 60, "blendshapeData": "Smile"},
        {"weight": 100, "blendshapeData": "Frown"}])");
    const std::vector<LodLevel>& levels = Levels(person);
    const SkinnedMeshRenderer& near = Skin(levels[0].renderers.front());
    // Both shapes come from "Smile": its first and third frames each fit the near mesh, whatever
    // level they were listed for. None of the "Frown" frames fits, so its weight of 100 is not
    // used.
    ASSERT_EQ(near.GetMesh()->blendShapes.size(), 2U);
    EXPECT_EQ(near.GetMesh()->blendShapes[1].name, "Smile");
    // An expression's weight is passed on unscaled, and both shapes made from one entry get it.
    EXPECT_EQ(near.BlendShapeWeight(0), 60);
    EXPECT_EQ(near.BlendShapeWeight(1), 60);
    // The third "Smile" frame would fit the far mesh by its count, so the empty lists show that
    // the level decides here, not the count.
    for (const std::size_t level : {1U, 2U})
        EXPECT_TRUE(Skin(levels[level].renderers.front()).GetMesh()->blendShapes.empty());
}

TEST_F(NpcBuilder, BindsItsMeshesAndHandsToTheFiguresAnimatedBones) {
    const PersonModel& model = Build("");
    const SkinnedMeshRenderer& near = Skin(Levels(model)[0].renderers.front());
    // The hips are reached upwards from the body part, two parents up; the name check that follows
    // stops the test if the hierarchy differs.
    const Ref<Transform> hips = model.Body()->Parent()->Parent();
    ASSERT_EQ(hips->Name(), "Hips");
    // The bones must be the figure's own transforms, in the order the skeleton's mesh lists them,
    // since a skinned mesh refers to its bones by index.
    EXPECT_EQ(near.Bones(), (std::vector<Ref<Transform>>{hips, hips->Find("Spine")}));
    // The skeleton's near mesh names no root bone, and the hips are expected all the same.
    EXPECT_EQ(near.RootBone(), hips);
    EXPECT_EQ(model.RightHand()->Name(), "RightGrip");
    EXPECT_TRUE(model.RightHand()->IsChildOf(*hips));
    EXPECT_TRUE(model.HeadHitCollider()->GetTransform().IsChildOf(*hips));
    // The skeleton's own bones are gone; only the figure's are left to animate.
    Step();
    int hipsCount = 0;
    // Each comparison adds 1 or 0, so this counts the transforms named "Hips" in the whole figure.
    for (const Ref<Transform>& bone : model.GetComponentsInChildren<Transform>(true))
        hipsCount += bone->Name() == "Hips";
    EXPECT_EQ(hipsCount, 2) << "the figure's hips and the ragdoll's";
}

TEST_F(NpcBuilder, DressesEachFigureInATintOfItsOwnAndListsSkeletonAndClothesAtEachLevel) {
    // Both figures wear the same outfit resource, so a difference in tint must come from the
    // figure and not from the data.
    const PersonModel& first = Build(R"(, "outfit": "Jacket")");
    const PersonModel& second = Build(R"(, "outfit": "Jacket")");
    for (const PersonModel* person : {&first, &second}) {
        const std::vector<LodLevel>& levels = Levels(*person);
        for (std::size_t level = 0; level < 3; ++level) {
            SCOPED_TRACE(level);
            // The skeleton's mesh, listed by the body's shapes and the ethnicity's, then the clothes'.
            ASSERT_EQ(levels[level].renderers.size(), 3U);
            EXPECT_EQ(levels[level].renderers[0]->GetSceneObject().Name(), level == 0   ? "Near"
                                                                           : level == 1 ? "Middle"
                                                                                        : "Far");
            // A box has four vertices on each of six faces, against the quad's four in all.
            EXPECT_EQ(Skin(levels[level].renderers[2]).GetMesh()->vertices.size(), 24U) << "the clothes' box";
            // On the figure's layer, as the cameras and the freeze that go by layer expect of a person's meshes.
            for (const Ref<Renderer>& renderer : levels[level].renderers)
                EXPECT_EQ(renderer->GetSceneObject().Layer(), Layers::NameToLayer("People"));
        }
        const SkinnedMeshRenderer& clothes = Skin(levels[0].renderers[2]);
        const Ref<Transform> hips = person->Body()->Parent()->Parent();
        // The clothes' mesh was bound to a "Spine" in its own hierarchy; it must now use the
        // figure's bone of that name, or it would not follow the figure.
        EXPECT_EQ(clothes.Bones(), std::vector<Ref<Transform>>{hips->Find("Spine")});
        EXPECT_EQ(clothes.RootBone(), hips);
        // Worn clothes hang directly under the LodGroup's object, so they outlive the template
        // copy they came from.
        EXPECT_EQ(clothes.GetTransform().Parent(), &person->GetComponentInChildren<LodGroup>()->GetTransform());
    }
    // Reads the renderer's own properties, where each figure can hold a different value.
    const auto tint = [](const PersonModel& person) {
        return Levels(person)[0].renderers[2]->Properties().GetVector(NpcOutfit::characterOutfitTint);
    };
    EXPECT_NE(tint(first), tint(second));
    // The nearest and farthest levels share one tint, so the clothes do not change colour with
    // distance.
    EXPECT_EQ(Levels(first)[2].renderers[2]->Properties().GetVector(NpcOutfit::characterOutfitTint), tint(first));
    for (const float channel : {tint(first).x, tint(first).y, tint(first).z, tint(first).w}) {
        EXPECT_GE(channel, 0);
        EXPECT_LE(channel, 1);
    }
    // The copy need only be gone after a step, not as soon as Build returns.
    Step();
    EXPECT_FALSE(SceneObject::Find("Clothes")) << "the clothes' own copy is destroyed once its meshes are worn";
}

TEST_F(NpcBuilder, GivesNoFigureForASkeletonWithoutActiveMeshesAndLeavesNothingBehind) {
    // The only mesh is inactive, which leaves the skeleton with nothing to show.
    AddResource("Bare", R"({"NpcLodGroupData": {"lod0": "Near"}, "children": {"Hips": {},
        "Near": {"active": false, "SkinnedMeshRenderer": {"mesh": "Meshes/Quad", "bones": ["Hips"]}}}})");
    AddResource("NPCs/ManBare", R"({"type": "NpcVisualDescription", "npcBase": "people/npc/ManNpcBase",
        "template": "Bare"})");
    EXPECT_FALSE(Resources::Load<NpcVisualDescription>("NPCs/ManBare")->Spawn({}));
    // Exactly one message is expected, and its text has to match letter for letter.
    EXPECT_EQ(TakeLogged("Did not found any skin meshes."), 1);
    Step();
    EXPECT_FALSE(FindObjectOfType<PersonModel>(true)) << "nothing is left of the figure";
}

// Sockets never filled find nothing; filled, they hold the skeleton itself and all below it, match names exactly, and
// take the first of two bones of one name in the skeleton's order.
TEST_F(NpcBuilding, SocketsFindBonesByExactNameTheFirstOfANameWinning) {
    // There are two bones named "Spine", the second under the arm. The arm is inactive, and "Hand"
    // below it must still be found.
    SceneObject& skeleton = Spawn(R"({"children": {"Hips": {"children": {
        "Spine": {}, "Arm": {"active": false, "children": {"Spine": {"position": [0, 2, 0]}, "Hand": {}}}}}}})");
    CharacterSockets& sockets = skeleton.AddComponent<CharacterSockets>();
    // The bone found, checked against the answer that it was found.
    const auto find = [&sockets](std::string_view name) {
        // Starts out filled, so a failed lookup has to clear it. If the old value were left in
        // place, the comparison of the two answers would fail.
        Ref<Transform> found = &sockets.GetTransform();
        const bool isFound = sockets.TryGetTransform(name, found);
        EXPECT_EQ(isFound, static_cast<bool>(found)) << name;
        return found;
    };
    EXPECT_FALSE(find("Hips"));
    sockets.Populate(skeleton);
    const Transform& root = skeleton.GetTransform();
    // The top object counts as a bone as well.
    EXPECT_EQ(find(skeleton.Name()).Get(), &root);
    EXPECT_EQ(find("Spine").Get(), root.Find("Hips/Spine").Get());
    EXPECT_EQ(find("Hand").Get(), root.Find("Hips/Arm/Hand").Get());
    EXPECT_FALSE(find("spine"));
}

TEST_F(NpcBuilding, CrowdsAreBuiltFromTheShippedDescriptionsWithFewerTrianglesFurtherOff) {
    std::set<std::string> skeletons;
    for (int index = 0; index < 12; ++index) {
        Person& person = PlacePerson("Bystander", {2.0F * static_cast<float>(index), 0, 10});
        const Ref<LodGroup> group = person.GetComponentInChildren<LodGroup>();
        ASSERT_TRUE(group) << "a crowd person is built";
        // A set drops repeats, so its size at the end is the number of different figures among the
        // twelve.
        skeletons.insert(group->GetSceneObject().Name());
        const std::vector<LodLevel>& levels = group->Levels();
        ASSERT_EQ(levels.size(), 3U);
        EXPECT_GT(Triangles(levels[0].renderers.front()), Triangles(levels[1].renderers.front()));
        // The farthest level must save a clear share: with 1000 triangles there, the middle one
        // needs more than 1300.
        EXPECT_GT(Triangles(levels[1].renderers.front()), Triangles(levels[2].renderers.front()) * 1.3);
        // Ties the person's answer to the name of the figure that was drawn, so the two cannot
        // disagree.
        EXPECT_EQ(person.IsMan(), !group->GetSceneObject().Name().starts_with("Woman"));
    }
    EXPECT_GE(skeletons.size(), 3U) << "drawn at random from several descriptions";

    // A target keeps the look that its mission names.
    const Person& target = PlacePerson("Target", {0, 0, 20});
    EXPECT_FALSE(target.GetComponentInChildren<LodGroup>());
}

TEST_F(NpcBuilding, ABuiltPersonsHeadAndBodyTakeTheShotsThatReachThem) {
    Person& person = PlacePerson("Bystander", {0, 0, 10});
    ASSERT_TRUE(person.GetComponentInChildren<LodGroup>());
    StepSeconds(1);
    // Casts along z from in front of the person and looks only at the "PersonHit" layer. It
    // answers with a word, so a failure shows what was hit in place of the expected part.
    const auto hit = [](Vector3 from) {
        const std::optional<RaycastHit> found =
            Physics::Raycast({from, Vector3::Forward}, 50, LayerMask::GetMask({"PersonHit"}));
        if (!found) return std::string("nothing");
        return found->collider->CompareTag("Head") ? std::string("head") : found->collider->GetSceneObject().Name();
    };
    // Read after the second of simulation, so the rays aim at where the colliders are by then and
    // not at where they were placed.
    const Vector3 head = person.HeadHitCollider()->GetTransform().Position();
    const Vector3 chest = person.BodyHitCollider()->GetTransform().Position();
    EXPECT_EQ(hit({head.x, head.y, 0}), "head");
    EXPECT_EQ(hit({chest.x, chest.y, 0}), "BodyHit");
    // The mesh that is drawn follows the same bones as the colliders.
    const SkinnedMeshRenderer& near = Skin(person.GetComponentInChildren<LodGroup>()->Levels()[0].renderers.front());
    // The near mesh must list the model's own head bone, or the drawn head and the one that takes
    // hits could drift apart.
    EXPECT_NE(std::ranges::find(near.Bones(), person.Model()->Head()), near.Bones().end());
    EXPECT_TRUE(Shoot(person, 1000, true));
    EXPECT_FALSE(person.IsAlive());
}

}  // namespace
}  // namespace karvex::world
