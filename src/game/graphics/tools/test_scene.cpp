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
    fields.Required("m_material", m_material);
    fields("m_w", m_w);
    fields("m_h", m_h);
    fields("m_sameMaterial", m_sameMaterial);
    fields("m_castShadows", m_castShadows);
    fields("m_receiveShadows", m_receiveShadows);
}

void generator::OnStart() {
    for (int row = 0; row < m_h; ++row) {
        for (int column = 0; column < m_w; ++column) {
            m_objs.emplace_back(&CreateShape(row * m_w + column));
            m_pos.push_back({static_cast<float>(column) - static_cast<float>(m_w) * 0.5F, 0,
                             static_cast<float>(row) - static_cast<float>(m_h) * 0.5F});
        }
    }
}

void generator::OnUpdate() {
    m_clock += Time::FixedDeltaTime();
    for (int index = 0; index < std::ssize(m_objs); ++index) {
        const auto row = static_cast<float>(index / m_w);
        const auto column = static_cast<float>(index % m_w);
        m_objs[index]->SetPosition(m_pos[index] + Vector3::Up * std::sin(2 * m_clock + 0.25F * row + 0.373F * column));
    }
}

// Our primitives are made without colliders, and our renderers use no light or reflection probes, so there is no
// collider to remove and no probe to switch off.
Transform& generator::CreateShape(int index) const {
    constexpr Shape Shapes[] = {Shape::Sphere, Shape::Capsule, Shape::Cylinder, Shape::Box};
    const int picked = Random::Range(0, static_cast<int>(m_material.size()));
    MeshRenderer& renderer = MeshRenderer::Create(Shapes[Random::Range(0, static_cast<int>(std::size(Shapes)))]);
    renderer.castShadows = m_castShadows;
    renderer.receiveShadows = m_receiveShadows;
    renderer.SetSharedMaterial(m_material.at(m_sameMaterial ? 0 : picked));
    if (!m_sameMaterial) {
        const Color color =
            Color::FromHsv(Repeat(10 * static_cast<float>(index) / static_cast<float>(m_w * m_h), 1), 0.7F, 1);
        renderer.OwnMaterial().SetMainColor(color);
        renderer.OwnMaterial().SetColor("_BaseColor", color);
    }
    return renderer.GetTransform();
}

void ObjMover::Describe(Fields& fields) {
    fields.Required("m_obj", m_obj);
    fields("m_radius", m_radius);
    fields("m_speed", m_speed);
    fields("m_phase0", m_phase0);
}

void ObjMover::OnStart() {
    m_origin = m_obj->Position();
    m_angle = m_phase0;
}

void ObjMover::OnUpdate() {
    m_obj->SetPosition(m_origin + Vector3{std::cos(m_angle), 0, std::sin(m_angle)} * m_radius);
    m_angle += Time::FixedDeltaTime() * m_speed;
}

void ChildRenamer::Describe(Fields& fields) {
    fields("_nameFormat", _nameFormat);
    fields("_numberFormat", _numberFormat);
    fields("_startOnZero", _startOnZero);
}

}  // namespace karvex::graphics
