/*
 * Moves two kinds of creature by keyboard. The shark performs one action a frame, moving its
 * transform directly and cross-fading to the matching clip. The walker picks a gait from its
 * battle state, lets key presses override the animation, and then moves through its character
 * controller. That order matters: the gait sets both the "moving" value that a gesture replaces
 * and the run speed that the walk multiplies by.
 */
#include "game/world/props/creatures.h"

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace karvex::world {
namespace {

constexpr float SharkFadeSeconds = 0.2F;
constexpr float SharkTurnRadius = 2;

// Opposite keys held together cancel to 0, and a key held with its twin counts once.
float Axis(Key negative, Key otherNegative, Key positive, Key otherPositive) {
    const auto held = [](Key key, Key other) { return Input::KeyHeld(key) || Input::KeyHeld(other) ? 1.0F : 0.0F; };
    return held(positive, otherPositive) - held(negative, otherNegative);
}

}  // namespace

KARVEX_COMPONENT(SharkMovement);
KARVEX_COMPONENT(THC1_ctrl);

void SharkMovement::Describe(Fields& fields) {
    fields("m_moveSpeed", m_moveSpeed);
    fields("n_moveSpeed", n_moveSpeed);
    fields("moveSpeed", moveSpeed);
}

void SharkMovement::OnUpdate() {
    if (Input::KeyHeld(Key::I)) return moveFast();
    if (Input::KeyHeld(Key::J)) return moveLeft();
    if (Input::KeyHeld(Key::L)) return moveRight();
    if (Input::KeyHeld(Key::O)) return moveUp();
    if (Input::KeyHeld(Key::P)) return moveDown();
    if (Input::KeyHeld(Key::K)) return moveAttack1();
    if (Input::KeyHeld(Key::M)) return moveAttack2();
    if (Input::KeyHeld(Key::N)) return moveAttack3();
    moveSlow();
}

void SharkMovement::Swim(float speed, std::string_view clip) {
    GetTransform().Translate(Vector3::Forward * speed * Time::DeltaTime());
    CrossFade(clip);
}

// The pivot lies two units to the turning side and the axis flips with it, so a positive angle
// carries the shark forwards round either circle. At 30 degrees a second that is about 1.05 units
// a second.
void SharkMovement::Turn(float side, std::string_view clip) {
    Transform& shark = GetTransform();
    shark.RotateAround(shark.Position() + shark.Right() * side * SharkTurnRadius, Vector3::Up * side,
                       n_moveSpeed * Time::DeltaTime());
    CrossFade(clip);
}

void SharkMovement::Pitch(float downwards, std::string_view clip) {
    GetTransform().Rotate(Vector3::Right, downwards * m_moveSpeed * Time::DeltaTime());
    CrossFade(clip);
}

void SharkMovement::CrossFade(std::string_view clip) {
    // A shark model without its clips still swims.
    if (const Ref<ClipPlayer> clips = GetComponent<ClipPlayer>()) clips->CrossFade(clip, SharkFadeSeconds);
}

void THC1_ctrl::Describe(Fields& fields) {
    fields("battle_state", battle_state);
    fields("speed", speed);
    fields("runSpeed", runSpeed);
    fields("turnSpeed", turnSpeed);
    fields("gravity", gravity);
}

void THC1_ctrl::OnCreate() {
    anim = GetComponent<Animator>();
    controller = GetComponent<CharacterController>();
    // Copied before ChooseGait first overwrites runSpeed; battle state 1 would otherwise reuse the
    // pace chosen last.
    r_sp = runSpeed;
}

void THC1_ctrl::OnUpdate() {
    // A creature without its animator or controller has nothing to drive.
    if (!anim || !controller) return;
    ChooseGait();
    ChooseGesture();
    Walk();
}

void THC1_ctrl::ChooseGait() {
    for (const Key key : {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4}) {
        if (!Input::KeyHeld(key)) continue;
        // Relies on the digit keys having consecutive values: Digit3 gives state 2. With several
        // held, the highest is written last and wins.
        battle_state = static_cast<int>(key) - static_cast<int>(Key::Digit1);
        anim->SetInteger("battle", battle_state);
    }
    if (!Input::KeyHeld(Key::Up)) return anim->SetInteger("moving", 0);

    const float paces[] = {1, r_sp, 0.66F, 0};
    // Designers may set a battle state of their own, which walks as the nearest of the four.
    runSpeed = paces[Clamp(battle_state, 0, 3)];
    if (battle_state < 3) anim->SetInteger("moving", battle_state + 1);
}

// Later checks override earlier ones in the same frame. While Up is not held, the next ChooseGait
// puts "moving" back to 0.
void THC1_ctrl::ChooseGesture() {
    const auto playIf = [this](bool condition, int gesture) {
        if (condition) anim->SetInteger("moving", gesture);
    };
    // The engine reads touches, not mouse buttons: a touch stands for the left button, and the right and middle ones
    // (5 and 6) have nothing to stand for them.
    playIf(!Input::Touches().empty() && Input::Touches().front().phase == TouchPhase::Began, 4);
    playIf(Input::KeyDown(Key::I), 13);
    playIf(Input::KeyDown(Key::O), 12);
    if (Input::KeyDown(Key::U)) anim->SetInteger("moving", Random::Range(10, 12));
    playIf(Input::KeyDown(Key::P), 14);
    playIf(Input::KeyUp(Key::P), 15);
    playIf(Input::KeyDown(Key::Z), 17);
    playIf(Input::KeyUp(Key::Z), 0);
    playIf(Input::KeyDown(Key::X), 7);
    playIf(Input::KeyDown(Key::C), 8);
    playIf(Input::KeyDown(Key::Space), 16);
    playIf(Input::KeyDown(Key::V), 18);
}

// The "Vertical" and "Horizontal" axes are read from the arrow keys and their letter-key twins.
void THC1_ctrl::Walk() {
    const float seconds = Time::DeltaTime();
    if (controller->IsGrounded()) {
        // On the ground the velocity is rebuilt, which drops the fall speed gathered so far; in
        // the air the old velocity carries on and the creature cannot turn.
        moveDirection = GetTransform().Forward() * Axis(Key::Down, Key::S, Key::Up, Key::W) * speed * runSpeed;
        GetTransform().Rotate(Vector3::Up, Axis(Key::Left, Key::A, Key::Right, Key::D) * turnSpeed * seconds);
    }
    // Time enters twice, as gravity is an acceleration: at 20 and a 0.02 second frame, y falls by
    // 0.4 and the step by 0.008.
    moveDirection.y -= gravity * seconds;
    controller->Move(moveDirection * seconds);
}

}  // namespace karvex::world
