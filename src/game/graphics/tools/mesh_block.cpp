/*
 * Fills a mesh with a box whose faces are cut into grids of flat quads. Creation calls UpdateMesh
 * only when the renderer has no mesh yet; UpdateMesh turns the saved size and divisions into cell
 * sizes and walks the faces that are switched on. Each cell goes to GenerateQuad, which appends to
 * the mesh's own lists, so the mesh is emptied before the first face and applied after the last.
 */
#include "game/graphics/tools/mesh_block.h"

#include "engine/render/mesh_renderer.h"

namespace karvex::graphics {
namespace {

constexpr float SmallestSize = 0.001F;

// Calls `action` for each cell of one face, the inner index changing fastest. A hidden face, or a
// count of zero or less, gives no calls.
template <class Action>
void ForEachCell(bool shown, int outerCount, int innerCount, Action action) {
    for (int outer = 0; shown && outer < outerCount; ++outer) {
        for (int inner = 0; inner < innerCount; ++inner) action(static_cast<float>(outer), static_cast<float>(inner));
    }
}

}  // namespace

KARVEX_COMPONENT(MeshBlock);

void MeshBlock::Division::Describe(Fields& fields) {
    fields("X", X);
    fields("Y", Y);
    fields("Z", Z);
}

void MeshBlock::Describe(Fields& fields) {
    fields("_left", _left);
    fields("_leftUV", _leftUV);
    fields("_right", _right);
    fields("_rightUV", _rightUV);
    fields("_top", _top);
    fields("_topUV", _topUV);
    fields("_botton", _botton);
    fields("_bottonUV", _bottonUV);
    fields("_front", _front);
    fields("_frontUV", _frontUV);
    fields("_back", _back);
    fields("_backUV", _backUV);
    fields("_divisions", _divisions);
    fields("_size", _size);
    fields("_sizeScale", _sizeScale);
}

void MeshBlock::UpdateMesh() {
    // Size and scale are raised separately, in the fields themselves: a width of 0 with a scale of
    // 2 ends as 0.002.
    for (float* length : {&_size.x, &_size.y, &_size.z, &_sizeScale}) {
        if (*length <= 0) *length = SmallestSize;
    }
    // The block always fills a mesh of its own: a mesh it was given may be an asset that other objects draw, and
    // clearing it would rebuild them as this box.
    Mesh& mesh = GetOrAddComponent<MeshRenderer>().OwnMesh();
    mesh.SetName(Name() + "Model");
    mesh.Clear();

    const Vector3 size = _size * _sizeScale;
    const auto [countX, countY, countZ] = _divisions;
    // A count of zero makes its step infinite, but the faces that use that step then have no
    // cells.
    const float dx = size.x / static_cast<float>(countX);
    const float dy = size.y / static_cast<float>(countY);
    const float dz = size.z / static_cast<float>(countZ);
    ForEachCell(_top, countX, countZ, [&](float x, float z) {
        // Forward crossed with Up points to negative x, so the quad starts at the cell's far edge:
        // with cells 1 wide, cell 0 runs from x = 1 to 0. The right and back faces add 1 for the
        // same reason.
        GenerateQuad(mesh, {dx, dz}, {dx * (x + 1), size.y, dz * z}, Vector3::Forward, Vector3::Up, _topUV);
    });
    ForEachCell(_botton, countX, countZ, [&](float x, float z) {
        GenerateQuad(mesh, {dx, dz}, {dx * x, 0, dz * z}, Vector3::Forward, Vector3::Down, _bottonUV);
    });
    ForEachCell(_right, countY, countZ, [&](float y, float z) {
        GenerateQuad(mesh, {dz, dy}, {size.x, dy * y, dz * (z + 1)}, Vector3::Up, Vector3::Right, _rightUV);
    });
    ForEachCell(_left, countY, countZ, [&](float y, float z) {
        GenerateQuad(mesh, {dz, dy}, {0, dy * y, dz * z}, Vector3::Up, Vector3::Left, _leftUV);
    });
    ForEachCell(_front, countX, countY, [&](float x, float y) {
        GenerateQuad(mesh, {dx, dy}, {dx * x, dy * y, size.z}, Vector3::Up, Vector3::Forward, _frontUV);
    });
    ForEachCell(_back, countX, countY, [&](float x, float y) {
        GenerateQuad(mesh, {dx, dy}, {dx * (x + 1), dy * y, 0}, Vector3::Up, Vector3::Back, _backUV);
    });
    mesh.Apply();
}

void MeshBlock::GenerateQuad(Mesh& mesh, Vector2 size, Vector3 offset, Vector3 forward, Vector3 normal,
                             const Rect& uvRect) {
    const Vector3 across = Vector3::Cross(forward, normal) * size.x;
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    // Each quad has four vertices of its own and the whole of `uvRect`, so the picture repeats in
    // each cell.
    for (const Vector2 corner : {Vector2::Zero, Vector2::Up, Vector2::Right, Vector2::One}) {
        mesh.vertices.push_back(
            {offset + across * corner.x + forward * (size.y * corner.y), normal, uvRect.PointAt(corner)});
    }
    // The triangles share the edge between corners 1 and 2 and wind the same way, so both face one
    // side.
    mesh.indices.insert(mesh.indices.end(), {first, first + 2, first + 1, first + 1, first + 2, first + 3});
}

void MeshBlock::OnCreate() {
    // Our content is written by hand, with no editor to build the mesh and keep it in the scene, so a block that
    // arrives without one builds it here, once.
    if (!GetOrAddComponent<MeshRenderer>().GetMesh()) UpdateMesh();
    Destroy(*this);
}

}  // namespace karvex::graphics
