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

    // One frame's worth each, with its clip.
    void MoveFast() { Swim(_fastSpeed, "FastSwim"); }
    void MoveSlow() { Swim(_slowSpeed, "SlowSwim"); }
    void MoveLeft() { Turn(-1, "LT"); }
    void MoveRight() { Turn(1, "RT"); }
    void MoveUp() { Pitch(-1, "DiveOut"); }
    void MoveDown() { Pitch(1, "DiveIn"); }
    void MoveAttack1() { Swim(_fastSpeed, "Attack1"); }
    void MoveAttack2() { Swim(_fastSpeed, "Attack2"); }
    void MoveAttack3() { Swim(_fastSpeed, "Attack3"); }

private:
    void OnUpdate() override;

    void Swim(float speed, std::string_view clip);
    /// -1 for left, 1 for right.
    void Turn(float side, std::string_view clip);
    void Pitch(float downwards, std::string_view clip);

    Ref<ClipPlayer> _player;
    /// Also the pitch rate, in degrees a second.
    float _fastSpeed = 5;
    float _turnRate = 30;
    float _slowSpeed = 0.5F;
};

/// Walks a creature and picks its animations by keyboard. Left alone it just stands.
class THC1_ctrl : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;

    void ChooseGait();
    void ChooseGesture();
    void Walk();

    // Named as the creature's scenes name them. Its object's own, found when it first becomes active.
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
