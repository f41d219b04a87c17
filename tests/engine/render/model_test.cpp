/*
 * Builds two small glTF files as text, with their vertex data packed into base64 buffers, and
 * checks what the engine makes of them. The tests register a file under a name, spawn it or load a
 * part of it as `File#Part`, and compare the result with the file's own numbers. The engine's
 * space is the file's with X negated, so expected positions and moves are the file's values with
 * the sign of x flipped. Two damaged forms of the first file check how bad input is refused.
 */
#include <fmt/core.h>

#include "base/bytes.h"
#include "engine/animation/animation_clip.h"
#include "engine/render/mesh_renderer.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

/// One triangle that faces +Z, under a moved and turned node, with a blend shape that doubles it.
std::string TriangleFile(std::string_view count = "3", std::string_view children = "[]") {
    // The corners run anticlockwise seen from +Z, and the file carries no normals, so the normal a
    // test expects has to come from this order.
    const float corners[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The single `{}` are filled in the order children, count, buffer; doubled braces come out as
    // single ones. The blend target reads the same accessor as the positions, so each corner's
    // offset equals the corner itself.
    return fmt::format(R"({{"asset": {{"version": "2.0"}}, "scenes": [{{"nodes": [0]}}],
        "nodes": [{{"name": "Arm", "translation": [1, 2, 3], "rotation": [0, 0.7071068, 0, 0.7071068], "children": [1]}},
                  {{"name": "Hand", "mesh": 0, "children": {}}}],
        "meshes": [{{"name": "Palm", "extras": {{"targetNames": ["Open"]}},
                     "primitives": [{{"attributes": {{"POSITION": 0}}, "targets": [{{"POSITION": 0}}], "material": 0}}]}}],
        "materials": [{{"pbrMetallicRoughness": {{"baseColorFactor": [1, 0.2158, 0, 1]}}}}],
        "accessors": [{{"bufferView": 0, "componentType": 5126, "count": {}, "type": "VEC3"}}],
        "bufferViews": [{{"buffer": 0, "byteLength": 36}}],
        "buffers": [{{"byteLength": 36, "uri": "data:application/octet-stream;base64,{}"}}]}})",
                       children, count, ToBase64({reinterpret_cast<const char*>(corners), sizeof(corners)}));
}

/// A triangle skinned to one bone, which a clip moves from one metre to two along +X.
std::string RigFile() {
    std::string data;
    // The array must be taken by reference: passed by value it would decay to a pointer, and
    // `sizeof` would give the pointer's size instead of the whole array's.
    const auto add = [&data](const auto& values) {
        data.append(reinterpret_cast<const char*>(values), sizeof(values));
    };
    const float corners[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::uint8_t joints[12] = {};
    const float weights[] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    // Stored column by column, so the last four numbers are the translation: -1 along X, the
    // inverse of the bone's place at 1.
    const float inverseBind[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1};
    const float times[] = {0, 1};
    const float moves[] = {1, 0, 0, 2, 0, 0};
    // The order must match the buffer views below: 36, 12, 48, 64, 8 and 24 bytes start at 0, 36,
    // 48, 96, 160 and 168, 192 bytes in all. The comma operator runs the calls from left to right.
    add(corners), add(joints), add(weights), add(inverseBind), add(times), add(moves);
    return fmt::format(R"({{"asset": {{"version": "2.0"}}, "scenes": [{{"nodes": [0]}}],
        "nodes": [{{"name": "Hips", "children": [1, 2]}}, {{"name": "Bone", "translation": [1, 0, 0]}},
                  {{"name": "Body", "mesh": 0, "skin": 0}}],
        "meshes": [{{"primitives": [{{"attributes": {{"POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2}}}}]}}],
        "skins": [{{"joints": [1], "inverseBindMatrices": 3}}],
        "animations": [{{"name": "Stride", "samplers": [{{"input": 4, "output": 5}}],
                         "channels": [{{"sampler": 0, "target": {{"node": 1, "path": "translation"}}}}]}}],
        "accessors": [{{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}},
                      {{"bufferView": 1, "componentType": 5121, "count": 3, "type": "VEC4"}},
                      {{"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC4"}},
                      {{"bufferView": 3, "componentType": 5126, "count": 1, "type": "MAT4"}},
                      {{"bufferView": 4, "componentType": 5126, "count": 2, "type": "SCALAR"}},
                      {{"bufferView": 5, "componentType": 5126, "count": 2, "type": "VEC3"}}],
        "bufferViews": [{{"buffer": 0, "byteLength": 36}}, {{"buffer": 0, "byteOffset": 36, "byteLength": 12}},
                        {{"buffer": 0, "byteOffset": 48, "byteLength": 48}},
                        {{"buffer": 0, "byteOffset": 96, "byteLength": 64}},
                        {{"buffer": 0, "byteOffset": 160, "byteLength": 8}},
                        {{"buffer": 0, "byteOffset": 168, "byteLength": 24}}],
        "buffers": [{{"byteLength": {}, "uri": "data:application/octet-stream;base64,{}"}}]}})",
                       data.size(), ToBase64(data));
}

using ModelFile = EngineTest;

TEST_F(ModelFile, LoadsMirroredIntoOurSpace) {
    AddResource("Triangle.gltf", TriangleFile());
    auto& hand = Spawn<SkinnedMeshRenderer>(R"({"base": "Triangle"})");
    // The mesh's node has no translation or rotation of its own, so its world pose is its
    // parent's.
    EXPECT_EQ(hand.GetTransform().Position(), (Vector3{-1, 2, 3}));
    // A quarter turn about Y takes +Z to +X in the file, which is -X once mirrored.
    EXPECT_LT(Vector3::Angle(hand.GetTransform().Forward(), Vector3::Left), 0.01);
    const Mesh& mesh = *hand.GetMesh();
    EXPECT_EQ(&mesh, Resources::Load<Mesh>("Triangle#Palm").Get());
    EXPECT_EQ(mesh.vertices[1].position, Vector3::Left);
    // Negating X leaves the facing along Z as it was. With the corners kept in file order, though,
    // the cross product of the mirrored edges would point to -Z, so the winding has to be reversed
    // as well.
    EXPECT_EQ(mesh.vertices[1].normal, Vector3::Forward);
    EXPECT_EQ(mesh.blendShapes.at(mesh.BlendShapeIndex("Open")).positions[1], Vector3::Left);
    // glTF gives colour factors in linear light: 0.2158 is about 0.502 in sRGB, which is 128 of
    // 255, or 80 in hex.
    EXPECT_EQ(hand.SharedMaterial()->MainColor().ToHex(), "FF8000");
}

TEST_F(ModelFile, SkinsAndClipsAreMirroredLikeTheirNodes) {
    AddResource("Rig.gltf", RigFile());
    SceneObject& rig = Spawn(R"({"base": "Rig"})");
    auto& body = *rig.GetComponentInChildren<SkinnedMeshRenderer>(true);
    const Ref<Transform> bone = rig.GetTransform().Find("Hips/Bone");
    ASSERT_TRUE(bone);
    ASSERT_EQ(body.Bones().size(), 1U);
    EXPECT_EQ(body.Bones()[0].Get(), bone.Get());
    EXPECT_EQ(bone->Position(), (Vector3{-1, 0, 0}));
    // The bind pose undoes where the bone stood, on our side of the mirror.
    const Mesh& mesh = *body.GetMesh();
    ASSERT_EQ(mesh.bindPoses.size(), 1U);
    // The mirrored inverse bind matrix moves by +1, so the bone's x of -1 lands on 0.
    EXPECT_EQ(mesh.bindPoses[0].TransformPoint(bone->Position()), Vector3::Zero);
    ASSERT_EQ(mesh.boneWeights.size(), 3U);
    EXPECT_EQ(mesh.boneWeights[2].weights, (Vector4{1, 0, 0, 0}));

    const Ref<AnimationClip> stride = Resources::Load<AnimationClip>("Rig#Stride");
    ASSERT_TRUE(stride);
    EXPECT_FLOAT_EQ(stride->length, 1);
    ASSERT_EQ(stride->tracks.size(), 1U);
    EXPECT_EQ(stride->tracks[0].path, "Hips/Bone");
    // The last key, at one second, holds x = 2 in the file.
    EXPECT_EQ(stride->tracks[0].Sample(1), (Vector4{-2, 0, 0, 0}));
}

TEST_F(ModelFile, RefusesListsPastTheBufferAndLoopsOfNodes) {
    // Four corners of 12 bytes need 48, but the view holds 36. In the other file the second node
    // names the first, its own parent, as its child.
    AddResource("Long.gltf", TriangleFile("4"));
    AddResource("Loop.gltf", TriangleFile("3", "[0]"));
    for (const std::string name : {"Long", "Loop"}) {
        // A refused file still yields something that loads, with exactly one logged message naming
        // it.
        EXPECT_TRUE(Resources::Load<MeshRenderer>(name));
        EXPECT_EQ(TakeLogged(name + ".gltf"), 1);
    }
}

}  // namespace
}  // namespace karvex
