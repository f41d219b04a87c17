#pragma once

#include "engine/render/gltf/document.h"
#include "engine/render/mesh.h"

namespace karvex::gltf {

/// The files' colours are linear light; ours are what the screen shows.
Color ToScreenColor(Color linear);
/// From the files' right-handed space to ours.
Matrix4 Mirrored(Matrix4 matrix);

/// Fills a mesh, one part for each primitive. Primitives that are not triangles give empty parts.
void ReadMesh(const Document& document, const tinygltf::Mesh& source, Mesh& mesh);
void ReadBindPoses(const Document& document, const tinygltf::Skin& skin, Mesh& mesh);

}  // namespace karvex::gltf
