/*
 * Turns glTF primitives into one engine mesh, negating x on the way from the files' space to the
 * engine's. ReadMesh runs one PrimitiveReader after another on the same Mesh, and each appends its
 * vertices and triangles behind those already there. What needs the whole mesh, such as padding
 * lists, recalculating normals and naming blend shapes, waits until the last primitive is in, and
 * Apply comes after that. Vectors, matrices and triangle corners must all be mirrored alike, or
 * skinning and facing would no longer fit the positions.
 */
#include "engine/render/gltf/mesh_reader.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>

#include "engine/math/scalar.h"
#include "engine/render/mesh_renderer.h"

namespace karvex::gltf {
namespace {

using Attributes = std::map<std::string, int>;

/// Reads one primitive onto the end of a mesh.
class PrimitiveReader {
public:
    // Takes the mesh's present vertex count as its starting point, so a reader must be made after
    // the primitive before it has been read.
    PrimitiveReader(const Document& document, const tinygltf::Primitive& primitive, Mesh& mesh)
        : _document(document), _primitive(primitive), _mesh(mesh), _first(mesh.vertices.size()) {}

    // POSITION sets the vertex count that the other lists are checked against, so it is read
    // first. A primitive without it still adds an empty part, which keeps parts and primitives,
    // and so materials, in step.
    void Read() {
        const auto firstIndex = static_cast<std::uint32_t>(_mesh.indices.size());
        if (const auto positions = _primitive.attributes.find("POSITION"); positions != _primitive.attributes.end()) {
            _count = _document.ReadFloats(positions->second, 3).size() / 3;
            ReadVertices();
            ReadWeights();
            ReadBlendShapes();
            ReadTriangles();
        }
        _mesh.subMeshes.push_back({firstIndex, static_cast<std::uint32_t>(_mesh.indices.size()) - firstIndex});
    }

private:
    /// Calls `take(vertex index in the mesh, its numbers)` for each vertex, if the attribute is there.
    template <class Take>
    void ForEach(const Attributes& attributes, const std::string& name, int width, Take take) {
        const auto found = attributes.find(name);
        if (found == attributes.end()) return;
        const std::vector<float> values = _document.ReadFloats(found->second, width);
        // For 24 vertices and a width of 3 there must be exactly 72 numbers. With 100 vertices
        // already in the mesh, `take` then gets the indices 100 to 123.
        if (values.size() != _count * width) throw FormatError("The lists of a mesh differ in length");
        for (std::size_t index = 0; index < _count; ++index) take(_first + index, &values[index * width]);
    }

    static Vector3 MirroredVector(const float* xyz) { return {-xyz[0], xyz[1], xyz[2]}; }

    void ReadVertices() {
        const Attributes& attributes = _primitive.attributes;
        std::vector<Vertex>& vertices = _mesh.vertices;
        vertices.resize(_first + _count);
        ForEach(attributes, "POSITION", 3,
                [&](std::size_t index, const float* xyz) { vertices[index].position = MirroredVector(xyz); });
        ForEach(attributes, "NORMAL", 3,
                [&](std::size_t index, const float* xyz) { vertices[index].normal = MirroredVector(xyz); });
        // The texture's vertical axis is turned over: a v of 0.25 becomes 0.75.
        ForEach(attributes, "TEXCOORD_0", 2,
                [&](std::size_t index, const float* uv) { vertices[index].uv = {uv[0], 1 - uv[1]}; });
        ForEach(attributes, "TEXCOORD_1", 2, [&](std::size_t index, const float* uv) {
            // The list comes into being only when a primitive has a second set of coordinates.
            // Vertices of earlier primitives get default entries.
            _mesh.extras.resize(vertices.size());
            _mesh.extras[index].uv2 = {uv[0], 1 - uv[1]};
        });
        // ReadFloats insists on an exact width and colours may have three or four components, so
        // the width is asked for first. Without alpha the colour is opaque.
        const bool hasAlpha = attributes.contains("COLOR_0") && _document.WidthOf(attributes.at("COLOR_0")) == 4;
        ForEach(attributes, "COLOR_0", hasAlpha ? 4 : 3, [&](std::size_t index, const float* rgb) {
            vertices[index].color = Color32::From(ToScreenColor({rgb[0], rgb[1], rgb[2], hasAlpha ? rgb[3] : 1}));
        });
    }

    void ReadWeights() {
        if (!_primitive.attributes.contains("JOINTS_0")) return;
        // Weights are read only after this resize, so a primitive with weights but no joints never
        // indexes an empty list.
        _mesh.boneWeights.resize(_mesh.vertices.size());
        ForEach(_primitive.attributes, "JOINTS_0", 4, [&](std::size_t index, const float* bones) {
            for (int slot = 0; slot < 4; ++slot) {
                // The number must be in range before it is narrowed to a byte, or a large one
                // would end up as another bone.
                if (bones[slot] < 0 || bones[slot] >= SkinnedMeshRenderer::MaxBones)
                    throw FormatError("The model has too many bones");
                _mesh.boneWeights[index].bones[slot] = static_cast<std::uint8_t>(bones[slot]);
            }
        });
        ForEach(_primitive.attributes, "WEIGHTS_0", 4, [&](std::size_t index, const float* shares) {
            // Shares are scaled to a sum of 1: four times 0.5 becomes four times 0.25. A sum of 0
            // cannot be divided by, so such a vertex keeps its default weights.
            const float total = shares[0] + shares[1] + shares[2] + shares[3];
            if (total > 0)
                _mesh.boneWeights[index].weights = Vector4{shares[0], shares[1], shares[2], shares[3]} / total;
        });
    }

    void ReadBlendShapes() {
        // The list only grows, so a primitive with fewer targets does not drop the shapes of an
        // earlier one.
        _mesh.blendShapes.resize(std::max(_mesh.blendShapes.size(), _primitive.targets.size()));
        for (std::size_t target = 0; target < _primitive.targets.size(); ++target) {
            BlendShape& shape = _mesh.blendShapes[target];
            for (const auto& [name, offsets] :
                 {std::pair("POSITION", &shape.positions), std::pair("NORMAL", &shape.normals)}) {
                ForEach(_primitive.targets[target], name, 3, [&](std::size_t index, const float* xyz) {
                    offsets->resize(_mesh.vertices.size());
                    (*offsets)[index] = MirroredVector(xyz);
                });
            }
        }
    }

    void ReadTriangles() {
        std::vector<float> corners(_count);
        std::iota(corners.begin(), corners.end(), 0.0F);
        if (_primitive.indices >= 0) corners = _document.ReadFloats(_primitive.indices, 1);
        // Each corner from the third on may finish a triangle. Starting at 2 also means that fewer
        // than three corners give none.
        for (std::size_t last = 2; last < corners.size(); ++last) {
            // Every second triangle of a strip swaps its first two corners to face the same way:
            // corners 0 to 3 give (0, 1, 2) and (2, 1, 3).
            if (_primitive.mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
                AddTriangle(corners[last - 2 + last % 2], corners[last - 1 - last % 2], corners[last]);
            } else if (_primitive.mode == TINYGLTF_MODE_TRIANGLE_FAN) {
                AddTriangle(corners[0], corners[last - 1], corners[last]);
            } else if (_primitive.mode == TINYGLTF_MODE_TRIANGLES && last % 3 == 2) {
                AddTriangle(corners[last - 2], corners[last - 1], corners[last]);
            }
        }
    }

    void AddTriangle(float a, float b, float c) {
        // Mirroring turns a triangle over, so two corners change places.
        for (const float corner : {a, c, b}) {
            // Corners count from the primitive's own first vertex, so they are checked against its
            // count and then shifted: corner 5 behind 100 older vertices is stored as 105.
            if (corner < 0 || corner >= static_cast<float>(_count))
                throw FormatError("A triangle has a corner that its mesh lacks");
            _mesh.indices.push_back(static_cast<std::uint32_t>(_first + static_cast<std::size_t>(corner)));
        }
    }

    const Document& _document;
    const tinygltf::Primitive& _primitive;
    Mesh& _mesh;
    std::size_t _first;
    std::size_t _count = 0;
};

}  // namespace

// Applies the sRGB curve to red, green and blue, so 0.5 becomes about 0.735. Alpha is no light and
// passes unchanged.
Color ToScreenColor(Color linear) {
    const auto encode = [](float light) {
        return light <= 0.0031308F ? light * 12.92F : Clamp01(1.055F * std::pow(light, 1 / 2.4F) - 0.055F);
    };
    return {encode(linear.r), encode(linear.g), encode(linear.b), linear.a};
}

// The mirror is its own inverse, so putting it on both sides keeps products intact: mirroring A *
// B equals mirroring A and B and then multiplying. A translation has its x negated.
Matrix4 Mirrored(Matrix4 matrix) {
    const Matrix4 mirror = Matrix4::Scaling({-1, 1, 1});
    return mirror * matrix * mirror;
}

void ReadMesh(const Document& document, const tinygltf::Mesh& source, Mesh& mesh) {
    for (const tinygltf::Primitive& primitive : source.primitives) PrimitiveReader(document, primitive, mesh).Read();
    // Primitives after the last one with this attribute have added vertices without growing the
    // list, so it is brought to full length here.
    if (!mesh.extras.empty()) mesh.extras.resize(mesh.vertices.size());
    if (!mesh.boneWeights.empty()) mesh.boneWeights.resize(mesh.vertices.size());
    // One primitive without normals is enough to have them recalculated for the mesh. This needs
    // the triangles of all primitives.
    if (std::ranges::any_of(source.primitives,
                            [](const auto& primitive) { return !primitive.attributes.contains("NORMAL"); }))
        mesh.RecalculateNormals();

    // Extras that are missing or do not parse leave no names, and a shape without a name is called
    // by its index, such as "2".
    const JsonValue names = JsonValue::TryParse(source.extras_json_string).value_or(JsonValue())["targetNames"];
    for (std::size_t index = 0; index < mesh.blendShapes.size(); ++index)
        mesh.blendShapes[index].name = names.At(index).AsString(std::to_string(index));
    mesh.Apply();
}

void ReadBindPoses(const Document& document, const tinygltf::Skin& skin, Mesh& mesh) {
    mesh.bindPoses.resize(skin.joints.size());
    if (skin.inverseBindMatrices < 0) return;
    const std::vector<float> values = document.ReadFloats(skin.inverseBindMatrices, 16);
    // The file may hold more or fewer matrices than joints. With five joints and three matrices,
    // the last two poses keep their default.
    for (std::size_t bone = 0; bone < std::min(mesh.bindPoses.size(), values.size() / 16); ++bone) {
        std::copy_n(&values[bone * 16], 16, mesh.bindPoses[bone].values);
        mesh.bindPoses[bone] = Mirrored(mesh.bindPoses[bone]);
    }
}

}  // namespace karvex::gltf
