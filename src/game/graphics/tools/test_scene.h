#pragma once

#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/transform.h"

namespace karvex::graphics {

/// For test scenes: a grid of random shapes that waves up and down.
class generator : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    Transform& CreateShape(int index) const;

    std::vector<Ref<Material>> m_material;
    /// Columns and rows.
    int m_w = 0;
    int m_h = 0;
    bool m_sameMaterial = false;
    bool m_castShadows = true;
    bool m_receiveShadows = true;
    /// Where each shape rests, and the shapes.
    std::vector<Vector3> m_pos;
    std::vector<Ref<Transform>> m_objs;
    float m_clock = 0;
};

/// For test scenes: moves an object round a level circle, by one fixed step in each frame.
class ObjMover : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;

    Ref<Transform> m_obj;
    float m_radius = 0;
    /// These are in radians.
    float m_speed = 0;
    float m_phase0 = 0;
    Vector3 m_origin;
    float m_angle = 0;
};

/// Carries the pattern that an authoring tool names the object's children by. The tool's memory of its last run and
/// the child count have no use while the game runs, so they are not kept.
class ChildRenamer : public Component {
public:
    void Describe(Fields& fields) override;

private:
    std::string _nameFormat = "Name{0}";
    std::string _numberFormat;
    bool _startOnZero = false;
};

}  // namespace karvex::graphics
