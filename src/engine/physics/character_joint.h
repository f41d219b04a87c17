#pragma once

#include <memory>
#include <optional>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex {

class Rigidbody;

namespace simulation {
class Link;
}

/// Pins its object's body to another at one point, and limits how far it turns from the pose it was created in.
class CharacterJoint : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    void Describe(Fields& fields) override;

    const Ref<Rigidbody>& ConnectedBody() const { return _connectedBody; }
    /// In this object's space.
    Vector3 Anchor() const { return _anchor; }
    /// In the connected body's space. Unless it is set, it is where the anchor lies when the joint is created.
    void SetConnectedAnchor(Vector3 anchor);

private:
    friend class simulation::Link;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<Rigidbody> _connectedBody;
    Vector3 _anchor;
    /// Degrees about the object's own axes; those about Y must stay within 90.
    Vector3 _minAngles{-30, -30, -30};
    Vector3 _maxAngles{30, 30, 30};

    std::optional<Vector3> _connectedAnchor;
    Quaternion _restRotation;
    std::unique_ptr<simulation::Link> _link;
};

}  // namespace karvex
