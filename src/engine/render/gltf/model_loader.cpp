/*
 * Loads a .glb or .gltf file into a template: a tree of scene objects with renderers, meshes,
 * materials and textures, plus animation clips for the registered importers. LoadModel hands the
 * work to ModelBuilder, which first creates the nodes, then the renderers, then the clips. The
 * order matters, because skins look up their bones and clips their paths in the node map that the
 * first step fills. Assets are made on first use and shared through maps for the length of one
 * load. A FormatError from any of these steps ends the build and puts a placeholder box on the
 * root.
 */
#include <fmt/core.h>

#include <algorithm>
#include <map>

#include "base/log.h"
#include "engine/content/loader.h"
#include "engine/render/gltf/mesh_reader.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/scene/scene_object.h"

namespace karvex::gltf {
namespace {

using ClipImporter = void (*)(LoadContext&, SceneObject&, const std::vector<ModelClip>&);

// Bounds the recursion of AddNode. The scene's top nodes have depth 0, so depth 256 is still
// accepted and 257 is not.
constexpr int DeepestNode = 256;

// The list is created at the first call, so a registration during static initialisation finds it
// ready, whichever source file is initialised first.
std::vector<ClipImporter>& ClipImporters() {
    static std::vector<ClipImporter> importers;
    return importers;
}

// An unnamed item gets its kind and index, so node 3 becomes "Node3".
std::string NameOr(const std::string& name, std::string_view kind, int index) {
    return name.empty() ? fmt::format("{}{}", kind, index) : name;
}

// The fallback stands unless the count fits exactly. This covers properties that the file leaves
// out, whose vectors are empty, and lists of a wrong length.
template <std::size_t Count>
std::array<float, Count> Numbers(const std::vector<double>& given, std::array<float, Count> fallback) {
    if (given.size() == Count)
        std::ranges::transform(given, fallback.begin(), [](double number) { return static_cast<float>(number); });
    return fallback;
}

// Sets a node's local pose in mirrored space. Mirroring along x negates the x of a position but
// the y and z of a rotation, so a node at (2, 0, 0) lands at (-2, 0, 0). These signs must match
// Mirrored and ConvertValues, or animated and resting poses would disagree.
void Place(Transform& transform, const tinygltf::Node& node) {
    const auto [x, y, z] = Numbers<3>(node.translation, {});
    const auto turn = Numbers<4>(node.rotation, {0, 0, 0, 1});
    const auto size = Numbers<3>(node.scale, {1, 1, 1});
    Vector3 position{-x, y, z};
    Quaternion rotation{turn[0], -turn[1], -turn[2], turn[3]};
    Vector3 scale{size[0], size[1], size[2]};
    // A full matrix takes the place of the separate translation, rotation and scale.
    if (node.matrix.size() == 16) {
        Matrix4 matrix;
        std::ranges::copy(Numbers<16>(node.matrix, {}), matrix.values);
        Mirrored(matrix).Decompose(position, rotation, scale);
    }
    transform.SetLocalPose(position, rotation.Normalized(), scale);
}

/// Mirrors positions and rotations, and brings weights to 0..100.
void ConvertValues(ModelTrack& track) {
    for (std::size_t index = 0; index < track.values.size(); ++index) {
        // Relies on `width` being set already. Cubic tracks store a tangent, a value and a tangent
        // for each key, all equally wide, so the remainder still names the component: with width
        // 3, index 12 is an x. Tangents change sign along with their values.
        const std::size_t component = index % track.width;
        if (track.property == ModelTrack::Property::Position && component == 0) track.values[index] *= -1;
        if (track.property == ModelTrack::Property::Rotation && (component == 1 || component == 2))
            track.values[index] *= -1;
        // The same scale that AddRenderer uses for resting weights.
        if (track.property == ModelTrack::Property::Weights) track.values[index] *= 100;
    }
}

/// Builds the template and the assets of one file.
class ModelBuilder {
public:
    // Parsing happens here, so the constructor can throw FormatError as well as Build.
    ModelBuilder(LoadContext& context, SceneObject& root) : _context(context), _document(context), _root(root) {}

    void Build() {
        if (!_document.scenes.empty()) {
            // A file without a default scene has -1 there, which becomes the first scene. Nodes
            // outside the chosen scene are not created.
            for (const int node : At(_document.scenes, std::max(_document.defaultScene, 0)).nodes)
                AddNode(node, _root, "", 0);
        }
        for (const auto& [index, node] : _nodes) AddRenderer(_document.nodes[index], *node.object);
        std::vector<ModelClip> clips;
        // The number of clips read so far is this animation's index, which names it if it has no
        // name.
        for (const tinygltf::Animation& animation : _document.animations)
            clips.push_back(ReadClip(animation, static_cast<int>(clips.size())));
        // The clips live only until Build returns, so an importer must copy what it wants to keep.
        for (const ClipImporter import : ClipImporters()) import(_context, _root, clips);
    }

private:
    struct Node {
        SceneObject* object;
        std::string path;
    };

    void AddNode(int index, SceneObject& parent, const std::string& parentPath, int depth) {
        const tinygltf::Node& node = At(_document.nodes, index);
        // A node that is met twice has two parents or is its own ancestor. It is recorded below
        // before its children are visited, so a cycle is caught at its first repeat.
        if (_nodes.contains(index) || depth > DeepestNode) throw FormatError("The model's nodes do not form a tree");
        SceneObject& object = SceneObject::Create(NameOr(node.name, "Node", index), parent.GetTransform());
        // Paths start below the root, as in "Hips/Spine", and are built from the name the object
        // really has. Clips find their targets by them.
        const std::string path = parentPath.empty() ? object.Name() : parentPath + "/" + object.Name();
        _nodes[index] = {&object, path};
        Place(object.GetTransform(), node);
        for (const int child : node.children) AddNode(child, object, path, depth + 1);
    }

    void AddRenderer(const tinygltf::Node& node, SceneObject& object) {
        if (node.mesh < 0) return;
        const tinygltf::Mesh& source = At(_document.meshes, node.mesh);
        Mesh& mesh = MeshFor(node);
        std::vector<Ref<Material>> materials;
        // One entry for each primitive, even one without a material, because ReadMesh makes one
        // part for each primitive and the two lists are matched by position.
        for (const tinygltf::Primitive& primitive : source.primitives)
            materials.push_back(MaterialFor(primitive.material));
        // Blend shapes need the skinned renderer even without a skin. They are known only once
        // MeshFor has read the mesh.
        if (node.skin < 0 && mesh.blendShapes.empty()) {
            auto& renderer = object.AddComponent<MeshRenderer>();
            renderer.SetMesh(&mesh);
            return renderer.SetSharedMaterials(std::move(materials));
        }
        auto& renderer = object.AddComponent<SkinnedMeshRenderer>();
        renderer.SetMesh(&mesh);
        renderer.SetSharedMaterials(std::move(materials));
        if (node.skin >= 0) renderer.SetBones(BonesOf(At(_document.skins, node.skin)));
        // A node's own weights replace those of its mesh. The file counts to 1 and the renderer to
        // 100, so 0.5 becomes 50.
        const std::vector<double>& weights = node.weights.empty() ? source.weights : node.weights;
        for (int index = 0; index < std::ssize(weights); ++index)
            renderer.SetBlendShapeWeight(index, static_cast<float>(weights[index] * 100));
    }

    std::vector<Ref<Transform>> BonesOf(const tinygltf::Skin& skin) const {
        std::vector<Ref<Transform>> bones;
        for (const int joint : skin.joints)
            bones.emplace_back(_nodes.contains(joint) ? &_nodes.at(joint).object->GetTransform() : nullptr);
        return bones;
    }

    Mesh& MeshFor(const tinygltf::Node& node) {
        // Bind poses are stored in the mesh, so one source mesh used with two skins becomes two
        // meshes. Nodes that agree in both share one. A new key starts as null, which marks a mesh
        // still to be made.
        Mesh*& mesh = _meshes[{node.mesh, node.skin}];
        if (mesh) return *mesh;
        const tinygltf::Mesh& source = At(_document.meshes, node.mesh);
        mesh = &_context.Create<Mesh>(NameOr(source.name, "Mesh", node.mesh));
        ReadMesh(_document, source, *mesh);
        if (node.skin >= 0) ReadBindPoses(_document, At(_document.skins, node.skin), *mesh);
        return *mesh;
    }

    Material* MaterialFor(int index) {
        // A primitive without a material has a negative index.
        if (index < 0) return nullptr;
        Material*& material = _materials[index];
        if (material) return material;
        const tinygltf::Material& source = At(_document.materials, index);
        material = &_context.Create<Material>(NameOr(source.name, "Material", index));
        if (source.extensions.contains("KHR_materials_unlit")) material->SetShader(&Shader::Find("Unlit"));
        const auto [red, green, blue, alpha] = Numbers<4>(source.pbrMetallicRoughness.baseColorFactor, {1, 1, 1, 1});
        // Factors in the file are linear light, while the material takes screen colours.
        material->SetMainColor(ToScreenColor({red, green, blue, alpha}));
        if (const int texture = source.pbrMetallicRoughness.baseColorTexture.index; texture >= 0)
            material->SetMainTexture(TextureFor(texture));
        // The glow is set only if it is not black and no emissive texture would have to shape it.
        if (const auto glow = Numbers<3>(source.emissiveFactor, {});
            glow != std::array<float, 3>{} && source.emissiveTexture.index < 0) {
            material->SetColor("_Emission", ToScreenColor({glow[0], glow[1], glow[2]}));
        }
        // Gloss is the reverse of roughness, so 0.25 becomes 0.75. A roughness of 1, which is also
        // the default, leaves the shader's own value in place.
        if (const double roughness = source.pbrMetallicRoughness.roughnessFactor; roughness < 1) {
            material->SetFloat("_Gloss", static_cast<float>(1 - roughness));
        }
        if (source.doubleSided) material->state.cull = CullMode::Off;
        if (source.alphaMode == "BLEND") material->state.blend = BlendMode::Alpha;
        if (source.alphaMode == "MASK") {
            material->EnableKeyword("ALPHA_TEST");
            material->SetFloat("_Cutoff", static_cast<float>(source.alphaCutoff));
        }
        return material;
    }

    Texture* TextureFor(int index) {
        // Kept by texture and not by image, because two textures may show one image with different
        // samplers.
        Texture*& texture = _textures[index];
        if (texture) return texture;
        const tinygltf::Texture& source = At(_document.textures, index);
        const tinygltf::Image& image = At(_document.images, source.source);
        texture = &_context.Create<Texture>(NameOr(image.name, "Texture", index));
        // The bytes are still encoded as in the file. If they cannot be decoded, the model goes on
        // with a magenta texture, whereas a texture that names no image throws in At and fails the
        // whole model.
        if (!texture->LoadImage({reinterpret_cast<const char*>(image.image.data()), image.image.size()})) {
            Log::Error("{} has an image that cannot be read", _context.Path());
            texture->SetPixel(0, 0, Color::Magenta);
        }
        // Without a sampler, the defaults of tinygltf lead to trilinear filtering and repetition.
        const tinygltf::Sampler sampler =
            source.sampler < 0 ? tinygltf::Sampler() : At(_document.samplers, source.sampler);
        texture->filter =
            sampler.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST ? TextureFilter::Point : TextureFilter::Trilinear;
        texture->wrap = sampler.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE ? TextureWrap::Clamp : TextureWrap::Repeat;
        return texture;
    }

    ModelClip ReadClip(const tinygltf::Animation& animation, int index) const {
        static const std::map<std::string, ModelTrack::Property> properties{
            {"translation", ModelTrack::Property::Position},
            {"rotation", ModelTrack::Property::Rotation},
            {"scale", ModelTrack::Property::Scale},
            {"weights", ModelTrack::Property::Weights}};
        ModelClip clip{.name = NameOr(animation.name, "Clip", index), .extras = animation.extras_json_string};
        for (const tinygltf::AnimationChannel& channel : animation.channels) {
            // Channels for nodes outside the scene, or for properties not in the table, are passed
            // over without an error.
            if (!_nodes.contains(channel.target_node) || !properties.contains(channel.target_path)) continue;
            ModelTrack& track = clip.tracks.emplace_back();
            track.path = _nodes.at(channel.target_node).path;
            track.property = properties.at(channel.target_path);
            ReadKeys(At(animation.samplers, channel.sampler), track);
        }
        return clip;
    }

    void ReadKeys(const tinygltf::AnimationSampler& sampler, ModelTrack& track) const {
        const bool isWeights = track.property == ModelTrack::Property::Weights;
        if (sampler.interpolation == "STEP") track.interpolation = ModelTrack::Interpolation::Step;
        if (sampler.interpolation == "CUBICSPLINE") track.interpolation = ModelTrack::Interpolation::Cubic;
        track.width = track.property == ModelTrack::Property::Rotation ? 4 : 3;
        track.times = _document.ReadFloats(sampler.input, 1);
        // The number of blend shapes is not stated in the sampler, so weights are read one by one
        // and their width is worked out below.
        track.values = _document.ReadFloats(sampler.output, isWeights ? 1 : track.width);
        const std::size_t valueCount =
            track.times.size() * (track.interpolation == ModelTrack::Interpolation::Cubic ? 3 : 1);
        // Four cubic keys have 12 entries, so 24 weights mean a width of 2. With 25 the division
        // still gives 2, but the check below sees that 24 is not 25 and throws.
        if (isWeights && valueCount > 0) track.width = static_cast<int>(track.values.size() / valueCount);
        if (track.values.empty() || track.values.size() != valueCount * track.width ||
            !std::ranges::is_sorted(track.times)) {
            throw FormatError("A clip's times and values do not match");
        }
        ConvertValues(track);
    }

    LoadContext& _context;
    Document _document;
    SceneObject& _root;
    // Holds only nodes of the chosen scene, by their index in the file. Must be complete before
    // bones or clips are read.
    std::map<int, Node> _nodes;
    /// By mesh and skin.
    std::map<std::pair<int, int>, Mesh*> _meshes;
    std::map<int, Material*> _materials;
    std::map<int, Texture*> _textures;
};

void LoadModel(LoadContext& context) {
    // Created outside the try block, so that the handler has a root for the placeholder.
    SceneObject& root = context.CreateTemplate();
    try {
        ModelBuilder(context, root).Build();
    } catch (const FormatError& error) {
        Log::Error("{}: {}", context.Path(), error.what());
        auto& placeholder = root.AddComponent<MeshRenderer>();
        placeholder.SetMesh(&Mesh::Of(Shape::Box));
        placeholder.SetSharedMaterial(&context.Create<Material>("Broken", Shader::Error()));
    }
}

}  // namespace

KARVEX_LOADER(".glb", LoadModel);
KARVEX_LOADER(".gltf", LoadModel);

}  // namespace karvex::gltf

// Importers run in the order they were added, and only for models loaded afterwards. The result
// lets a static variable's initialiser make the call.
bool karvex::detail::RegisterClipImporter(gltf::ClipImporter import) {
    gltf::ClipImporters().push_back(import);
    return true;
}
