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

    // The fields are saved under their names with "m_" in front ("m_material", "m_w" ...), as the scenes spell them;
    // the state made at the start (`_pos`, `_objs`, `_clock`) is never saved. The same goes for `ObjMover`.
    std::vector<Ref<Material>> _material;
    /// Columns and rows.
    int _w = 0;
    int _h = 0;
    bool _sameMaterial = false;
    bool _castShadows = true;
    bool _receiveShadows = true;
    /// Where each shape rests, and the shapes.
    std::vector<Vector3> _pos;
    std::vector<Ref<Transform>> _objs;
    float _clock = 0;
};

/// For test scenes: moves an object round a level circle, by one fixed step in each frame.
class ObjMover : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;

    Ref<Transform> _obj;
    float _radius = 0;
    /// These are in radians.
    float _speed = 0;
    float _phase0 = 0;
    Vector3 _origin;
    float _angle = 0;
};

/// Carries the pattern that an authoring tool names the object's children by, and what the tool last did with it. The
/// game does nothing with them.
class ChildRenamer : public Component {
public:
    void Describe(Fields& fields) override;

private:
    std::string _nameFormat = "Name{0}";
    std::string _numberFormat;
    bool _startOnZero = false;
    std::string _lastFormat;
    std::string _lastNumberFormat;
    bool _lastStartOnZero = false;
    int _childCount = 0;
};

}  // namespace karvex::graphics
