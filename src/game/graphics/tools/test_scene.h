#pragma once

#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/transform.h"

namespace karvex::graphics {

/// For test scenes: a grid of random shapes that waves up and down. Content calls it "generator" too.
class Generator : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    Transform& CreateShape(int index) const;

    std::vector<Ref<Material>> _materials;
    int _columns = 0;
    int _rows = 0;
    bool _sameMaterial = false;
    bool _castShadows = true;
    bool _receiveShadows = true;
    std::vector<Ref<Transform>> _shapes;
    float _clock = 0;
};

/// For test scenes: moves an object round a level circle, by one fixed step in each frame.
class ObjMover : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;

    Ref<Transform> _object;
    float _radius = 0;
    /// These are in radians.
    float _speed = 0;
    float _angle = 0;
    Vector3 _origin;
};

/// Carries the pattern that an authoring tool names the object's children by.
class ChildRenamer : public Component {
public:
    void Describe(Fields& fields) override;

private:
    std::string _nameFormat = "Name{0}";
    std::string _numberFormat;
    bool _startOnZero = false;
};

}  // namespace karvex::graphics
