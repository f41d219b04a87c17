#pragma once

#include <memory>

class btTypedConstraint;

namespace karvex {
class CharacterJoint;
}

namespace karvex::simulation {

class World;

/// An enabled joint. It holds a constraint only while both of its bodies are being simulated.
class Link {
public:
    explicit Link(CharacterJoint& joint);
    Link(const Link&) = delete;
    ~Link();

    static Link& Of(btTypedConstraint& constraint);

    void AttachIfPossible();
    void Detach();

private:
    std::shared_ptr<World> _world;
    CharacterJoint& _joint;
    std::unique_ptr<btTypedConstraint> _constraint;
};

}  // namespace karvex::simulation
