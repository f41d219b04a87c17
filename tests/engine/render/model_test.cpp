#include <fmt/core.h>

#include "base/bytes.h"
#include "engine/render/mesh_renderer.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

/// One triangle that faces +Z, under a moved and turned node, with a blend shape that doubles it.
std::string TriangleFile(std::string_view count = "3", std::string_view children = "[]") {
    const float corners[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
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

using ModelFile = EngineTest;

TEST_F(ModelFile, LoadsMirroredIntoOurSpace) {
    AddResource("Triangle.gltf", TriangleFile());
    auto& hand = Spawn<SkinnedMeshRenderer>(R"({"base": "Triangle"})");
    EXPECT_EQ(hand.GetTransform().Position(), (Vector3{-1, 2, 3}));
    EXPECT_LT(Vector3::Angle(hand.GetTransform().Forward(), Vector3::Left), 0.01);
    const Mesh& mesh = *hand.GetMesh();
    EXPECT_EQ(&mesh, Resources::Load<Mesh>("Triangle#Palm").Get());
    EXPECT_EQ(mesh.vertices[1].position, Vector3::Left);
    EXPECT_EQ(mesh.vertices[1].normal, Vector3::Forward);
    EXPECT_EQ(mesh.blendShapes.at(mesh.BlendShapeIndex("Open")).positions[1], Vector3::Left);
    EXPECT_EQ(hand.SharedMaterial()->MainColor().ToHex(), "FF8000");
}

TEST_F(ModelFile, RefusesListsPastTheBufferAndLoopsOfNodes) {
    AddResource("Long.gltf", TriangleFile("4"));
    AddResource("Loop.gltf", TriangleFile("3", "[0]"));
    for (const std::string name : {"Long", "Loop"}) {
        EXPECT_TRUE(Resources::Load<MeshRenderer>(name));
        EXPECT_EQ(TakeLogged(name + ".gltf"), 1);
    }
}

}  // namespace
}  // namespace karvex
