#pragma once

#include <string>
#include <vector>

#include "engine/scene/registration.h"

namespace karvex {

class LoadContext;
class SceneObject;

// A glTF file (.glb or .gltf) loads as a template whose children are its nodes, with renderers for their meshes. Its
// meshes and materials are parts of the file ("Soldier#Body"). Right-handed data is mirrored in X.

/// The keys of one property of one node.
struct ModelTrack {
    /// `Weights` are those of all the node's blend shapes, 0 to 100.
    enum class Property { Position, Rotation, Scale, Weights };
    enum class Interpolation { Linear, Step, Cubic };

    /// Names from below the template's root down to the node, joined by "/".
    std::string path;
    Property property = Property::Position;
    Interpolation interpolation = Interpolation::Linear;
    /// Numbers in one value: 3, 4 (x, y, z, w), 3, or the number of blend shapes.
    int width = 3;
    std::vector<float> times;
    /// One value for each time; for `Cubic` three: in slope, value, out slope.
    std::vector<float> values;
};

struct ModelClip {
    std::string name;
    std::vector<ModelTrack> tracks;
    /// The file's "extras" of this animation as JSON text; empty without any.
    std::string extras;
};

namespace detail {
bool RegisterClipImporter(void (*import)(LoadContext& context, SceneObject& root, const std::vector<ModelClip>& clips));
}

}  // namespace karvex

/// In a source file: the function that turns the clips of each loaded model into assets.
#define KARVEX_CLIP_IMPORTER(import) KARVEX_REGISTER(::karvex::detail::RegisterClipImporter(import))
