#pragma once

#include <string_view>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace karvex {
class Animator;
class CharacterController;
class ClipPlayer;
}  // namespace karvex

namespace karvex::world {

/// Swims a shark slowly ahead; keys steer it and make it attack.
class SharkMovement : public Component {
public:
    void Describe(Fields& fields) override;

    // One frame's worth each, with its clip. Named as the shark's scenes know them.
    void moveFast() { Swim(m_moveSpeed, "FastSwim"); }
    void moveSlow() { Swim(moveSpeed, "SlowSwim"); }
    void moveLeft() { Turn(-1, "LT"); }
    void moveRight() { Turn(1, "RT"); }
    void moveUp() { Pitch(-1, "DiveOut"); }
    void moveDown() { Pitch(1, "DiveIn"); }
    void moveAttack1() { Swim(m_moveSpeed, "Attack1"); }
    void moveAttack2() { Swim(m_moveSpeed, "Attack2"); }
    void moveAttack3() { Swim(m_moveSpeed, "Attack3"); }

private:
    void OnUpdate() override;

    void Swim(float speed, std::string_view clip);
    /// -1 for left, 1 for right.
    void Turn(float side, std::string_view clip);
    void Pitch(float downwards, std::string_view clip);
    /// On the object's own clip player.
    void CrossFade(std::string_view clip);

    /// Also the pitch rate, in degrees a second.
    float m_moveSpeed = 5;
    /// Degrees a second.
    float n_moveSpeed = 30;
    float moveSpeed = 0.5F;
};

/// Walks a creature and picks its animations by keyboard. Left alone it just stands. No scene of ours places it: its
/// keys would fight the player's own in a mission, and a phone has none of them.
class THC1_ctrl : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnUpdate() override;

    void ChooseGait();
    void ChooseGesture();
    void Walk();

    // Its object's own, found when it first becomes active.
    Ref<Animator> anim;
    Ref<CharacterController> controller;
    int battle_state = 0;
    float speed = 6;
    float runSpeed = 3;
    float turnSpeed = 60;
    float gravity = 20;
    Vector3 moveDirection;
    /// The run speed as designed, which the second battle state runs at.
    float r_sp = 0;
};

}  // namespace karvex::world
