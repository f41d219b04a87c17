/*
 * Moves objects for test scenes by working out each position afresh from a stored rest point, so
 * errors do not add up. The grid fills its lists of shapes and rest places together, so one index
 * serves both. Both movers advance by the fixed time step once per update. The renamer only
 * describes its saved fields.
 */
#include "game/graphics/tools/test_scene.h"

#include <cmath>

#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/time.h"

namespace karvex::graphics {

KARVEX_COMPONENT(generator);
KARVEX_COMPONENT(ObjMover);
KARVEX_COMPONENT(ChildRenamer);

void generator::Describe(Fields& fields) {
    fields.Required("m_material", _material);
    fields("m_w", _w);
    fields("m_h", _h);
    fields("m_sameMaterial", _sameMaterial);
    fields("m_castShadows", _castShadows);
    fields("m_receiveShadows", _receiveShadows);
}

// Cells are made row by row, one unit apart: with `_w` at 4 the columns rest at x = -2, -1, 0 and
// 1. The shapes are moved there, with the wave added, only by OnUpdate.
void generator::OnStart() {
    for (int row = 0; row < _h; ++row) {
        for (int column = 0; column < _w; ++column) {
            _objs.emplace_back(&CreateShape(row * _w + column));
            _pos.push_back({static_cast<float>(column) - static_cast<float>(_w) * 0.5F, 0,
                            static_cast<float>(row) - static_cast<float>(_h) * 0.5F});
        }
    }
}

void generator::OnUpdate() {
    _clock += Time::FixedDeltaTime();
    for (int index = 0; index < std::ssize(_objs); ++index) {
        // Undoes the numbering of OnStart: with `_w` at 4, index 6 is row 1, column 2. A zero `_w`
        // leaves no shapes, so the division is not reached.
        const auto row = static_cast<float>(index / _w);
        const auto column = static_cast<float>(index % _w);
        _objs[index]->SetPosition(_pos[index] + Vector3::Up * std::sin(2 * _clock + 0.25F * row + 0.373F * column));
    }
}

// Our primitives are made without colliders, and our renderers use no light or reflection probes, so there is no
// collider to remove and no probe to switch off.
Transform& generator::CreateShape(int index) const {
    constexpr Shape Shapes[] = {Shape::Sphere, Shape::Capsule, Shape::Cylinder, Shape::Box};
    const int picked = Random::Range(0, static_cast<int>(_material.size()));
    MeshRenderer& renderer = MeshRenderer::Create(Shapes[Random::Range(0, static_cast<int>(std::size(Shapes)))]);
    renderer.castShadows = _castShadows;
    renderer.receiveShadows = _receiveShadows;
    // `at` throws on an empty list, so even a shared material needs one entry.
    renderer.SetSharedMaterial(_material.at(_sameMaterial ? 0 : picked));
    if (!_sameMaterial) {
        // The hue goes round ten times over the grid: of 20 cells, index 3 gives 1.5, which wraps
        // to 0.5.
        const Color color =
            Color::FromHsv(Repeat(10 * static_cast<float>(index) / static_cast<float>(_w * _h), 1), 0.7F, 1);
        renderer.OwnMaterial().SetMainColor(color);
        renderer.OwnMaterial().SetColor("_BaseColor", color);
    }
    return renderer.GetTransform();
}

void ObjMover::Describe(Fields& fields) {
    fields.Required("m_obj", _obj);
    fields("m_radius", _radius);
    fields("m_speed", _speed);
    fields("m_phase0", _phase0);
}

void ObjMover::OnStart() {
    // The starting place becomes the circle's centre, so the first update moves the object out by
    // `_radius`.
    _origin = _obj->Position();
    _angle = _phase0;
}

void ObjMover::OnUpdate() {
    // Placed before the angle advances, so the first update shows `_phase0` itself.
    _obj->SetPosition(_origin + Vector3{std::cos(_angle), 0, std::sin(_angle)} * _radius);
    _angle += Time::FixedDeltaTime() * _speed;
}

void ChildRenamer::Describe(Fields& fields) {
    fields("_nameFormat", _nameFormat);
    fields("_numberFormat", _numberFormat);
    fields("_startOnZero", _startOnZero);
    fields("_lastFormat", _lastFormat);
    fields("_lastNumberFormat", _lastNumberFormat);
    fields("_lastStartOnZero", _lastStartOnZero);
    fields("_childCount", _childCount);
}

}  // namespace karvex::graphics
