#pragma once

#include "engine/scene/scene_object.h"

namespace karvex {
class Material;
}

namespace karvex::world {

/// Marks the root of a mission's city.
class City : public Component {};

/// Scenery that the lower graphics qualities do without.
class CityFiller : public Component {
    void OnCreate() override;
};

/// Replaces one material throughout the city, as soon as there is a city, and then removes itself.
class CityMaterial : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    Ref<Material> _original;
    Ref<Material> _newMaterial;
    /// Looked for in each frame until there is one; the material changes in the frame after it is found.
    Ref<City> city;
};

/// A graffiti that paints itself, through its material's "_Width".
class GraffitiImage : public Component {
public:
    void Describe(Fields& fields) override;
    void StartPainting(bool state) { _paint = state; }

private:
    void OnCreate() override;
    void OnUpdate() override;

    Ref<Material> _material;
    float _time = 0;
    float _timer = 0;
    bool _paint = false;
};

/// Tells the extent of the ground mesh on its object. There is no scene editor to mark the point under the mouse in.
class TerrainScript : public Component {
public:
    /// Under the name the terrain tools call it by.
    Vector2 getSizeOfMesh() const;
};

/// Makes a copy of a template at a given place, for action lists to call.
class InstantiateAtPosition : public Component {
public:
    void Describe(Fields& fields) override;
    void PerformInstantiate() { Instantiate(_template, _position->Position(), _position->Rotation()); }

private:
    Ref<Transform> _position;
    Ref<SceneObject> _template;
};

}  // namespace karvex::world
