#include "game/graphics/tools/test_scene.h"

#include <cmath>

#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/time.h"

namespace karvex::graphics {

KARVEX_COMPONENT(Generator);
KARVEX_COMPONENT_ALIAS(Generator, "generator");
KARVEX_COMPONENT(ObjMover);
KARVEX_COMPONENT(ChildRenamer);

void Generator::Describe(Fields& fields) {
    fields.Required("m_material", _materials);
    fields("m_w", _columns);
    fields("m_h", _rows);
    fields("m_sameMaterial", _sameMaterial);
    fields("m_castShadows", _castShadows);
    fields("m_receiveShadows", _receiveShadows);
}

void Generator::OnStart() {
    for (int index = 0; _columns > 0 && index < _columns * _rows; ++index) _shapes.emplace_back(&CreateShape(index));
}

void Generator::OnUpdate() {
    _clock += Time::FixedDeltaTime();
    for (int index = 0; index < std::ssize(_shapes); ++index) {
        const auto row = static_cast<float>(index / _columns);
        const auto column = static_cast<float>(index % _columns);
        const float height = std::sin(2 * _clock + 0.25F * row + 0.373F * column);
        _shapes[index]->SetPosition(
            {column - static_cast<float>(_columns) / 2, height, row - static_cast<float>(_rows) / 2});
    }
}

Transform& Generator::CreateShape(int index) const {
    constexpr Shape Shapes[] = {Shape::Sphere, Shape::Capsule, Shape::Cylinder, Shape::Box};
    const int picked = Random::Range(0, static_cast<int>(_materials.size()));
    MeshRenderer& renderer = MeshRenderer::Create(Shapes[Random::Range(0, static_cast<int>(std::size(Shapes)))]);
    renderer.castShadows = _castShadows;
    renderer.receiveShadows = _receiveShadows;
    renderer.SetSharedMaterial(_materials.at(_sameMaterial ? 0 : picked));
    if (!_sameMaterial) {
        const Color color =
            Color::FromHsv(Repeat(10 * static_cast<float>(index) / static_cast<float>(_columns * _rows), 1), 0.7F, 1);
        renderer.OwnMaterial().SetMainColor(color);
        renderer.OwnMaterial().SetColor("_BaseColor", color);
    }
    return renderer.GetTransform();
}

void ObjMover::Describe(Fields& fields) {
    fields.Required("m_obj", _object);
    fields("m_radius", _radius);
    fields("m_speed", _speed);
    fields("m_phase0", _angle);
}

void ObjMover::OnStart() {
    _origin = _object->Position();
}

void ObjMover::OnUpdate() {
    _object->SetPosition(_origin + Vector3{std::cos(_angle), 0, std::sin(_angle)} * _radius);
    _angle += Time::FixedDeltaTime() * _speed;
}

void ChildRenamer::Describe(Fields& fields) {
    fields("_nameFormat", _nameFormat);
    fields("_numberFormat", _numberFormat);
    fields("_startOnZero", _startOnZero);
}

}  // namespace karvex::graphics
