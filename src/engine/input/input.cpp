#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <utility>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/scene/global.h"

namespace karvex {
namespace {

using KeySet = std::bitset<static_cast<std::size_t>(Key::Count)>;

struct TouchReport {
    int id;
    TouchPhase phase;
    Vector2 position;
};

/// Everything but the touches, which need more than the latest state.
struct Readings {
    KeySet held, pressed, released;
    std::string text;
    float scroll = 0;
    Vector3 tilt{0, 0, -1};
    Vector3 rotationRate;
};

struct InputState {
    std::vector<Touch> touches;
    std::vector<TouchReport> reports;
    Readings current, next;
    Vector2 cursor;
    /// The device's keyboard takes the physical one.
    bool captured = false;
    /// Keys pressed while it did, kept from the game until they are released.
    KeySet taken;
    /// The keys and text that it took in this frame.
    Readings keyboard;
};

Global<InputState> state;

std::size_t IndexOf(Key key) {
    return static_cast<std::size_t>(key);
}

Touch* TouchWithId(int id) {
    const auto found = std::ranges::find(state->touches, id, &Touch::id);
    return found == state->touches.end() ? nullptr : &*found;
}

/// Answers false when the report must wait: a finger does not begin, move and lift within one frame.
bool TryApply(const TouchReport& report) {
    Touch* touch = TouchWithId(report.id);
    if (!touch) {
        if (report.phase == TouchPhase::Began) state->touches.push_back({report.id, report.phase, report.position});
        return true;
    }
    if (touch->phase == TouchPhase::Began || touch->IsLifted()) return false;

    const bool lifts = report.phase == TouchPhase::Ended || report.phase == TouchPhase::Canceled;
    if (report.phase != TouchPhase::Canceled && report.position != touch->position) {
        touch->delta += report.position - touch->position;
        touch->position = report.position;
        touch->phase = TouchPhase::Moved;
    }
    if (lifts) touch->phase = report.phase;
    return true;
}

void AdvanceTouches() {
    std::erase_if(state->touches, [](const Touch& touch) { return touch.IsLifted(); });
    for (Touch& touch : state->touches) {
        touch.phase = TouchPhase::Stationary;
        touch.delta = {};
    }
    // Once one report of a finger waits, so do its later ones: the touch stays in the phase that held it up.
    std::erase_if(state->reports, TryApply);
}

/// Moves what the device's keyboard takes out of this frame's readings.
void SplitOffTakenKeys() {
    Readings& game = state->current;
    Readings& keyboard = state->keyboard;
    keyboard.text.clear();
    if (state->captured) {
        keyboard.text = std::exchange(game.text, {});
        state->taken |= game.pressed;
    }
    const KeySet& taken = state->taken;
    keyboard.held = game.held & taken;
    keyboard.pressed = game.pressed & taken;
    keyboard.released = game.released & taken;
    game.held &= ~taken;
    game.pressed &= ~taken;
    game.released &= ~taken;
    state->taken = keyboard.held;
}

void BeginFrame() {
    AdvanceTouches();
    Readings& next = state->next;
    state->current = next;
    SplitOffTakenKeys();
    next.pressed.reset();
    next.released.reset();
    next.text.clear();
    next.scroll = 0;
}

// Ahead of whatever reads input in this phase, and behind a window that reports it at -200 or lower.
KARVEX_FRAME_HOOK(phase::Input, BeginFrame, -100);

}  // namespace

std::optional<Key> KeyNamed(std::string_view name) {
    static constexpr std::array<std::string_view, static_cast<std::size_t>(Key::A)> Names = {
        "escape", "enter", "space", "tab",  "backspace", "delete", "left",
        "right",  "up",    "down",  "home", "end",       "shift",  "control"};

    std::string lower(name);
    for (char& letter : lower) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const auto after = [](Key first, std::ptrdiff_t steps) {
        return static_cast<Key>(static_cast<int>(first) + steps);
    };

    if (lower == "back") return Key::Escape;
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z') return after(Key::A, lower[0] - 'a');
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9') return after(Key::Digit0, lower[0] - '0');
    const auto found = std::ranges::find(Names, lower);
    if (found == Names.end()) return std::nullopt;
    return after(Key::Escape, found - Names.begin());
}

std::span<const Touch> Input::Touches() {
    return state->touches;
}
const Touch* Input::FindTouch(int id) {
    return TouchWithId(id);
}
Vector3 Input::Tilt() {
    return state->current.tilt;
}
Vector3 Input::RotationRate() {
    return state->current.rotationRate;
}
bool Input::KeyHeld(Key key) {
    return state->current.held[IndexOf(key)];
}
bool Input::KeyDown(Key key) {
    return state->current.pressed[IndexOf(key)];
}
bool Input::KeyUp(Key key) {
    return state->current.released[IndexOf(key)];
}
const std::string& Input::Text() {
    return state->current.text;
}
Vector2 Input::Cursor() {
    return state->cursor;
}

float Input::Scroll() {
    return state->current.scroll;
}

void KeyboardCapture::SetTaken(bool taken) {
    state->captured = taken;
}
bool KeyboardCapture::IsTaken() {
    return state->captured;
}
const std::string& KeyboardCapture::Text() {
    return state->keyboard.text;
}
bool KeyboardCapture::KeyHeld(Key key) {
    return state->keyboard.held[IndexOf(key)];
}
bool KeyboardCapture::KeyDown(Key key) {
    return state->keyboard.pressed[IndexOf(key)];
}

void InputFeed::TouchDown(int id, Vector2 position) {
    state->reports.push_back({id, TouchPhase::Began, position});
}
void InputFeed::TouchMove(int id, Vector2 position) {
    state->cursor = position;
    state->reports.push_back({id, TouchPhase::Moved, position});
}
void InputFeed::TouchUp(int id, Vector2 position) {
    state->reports.push_back({id, TouchPhase::Ended, position});
}

void InputFeed::KeyPress(Key key) {
    state->next.held.set(IndexOf(key));
    state->next.pressed.set(IndexOf(key));
}

void InputFeed::KeyRelease(Key key) {
    if (state->next.held[IndexOf(key)]) state->next.released.set(IndexOf(key));
    state->next.held.reset(IndexOf(key));
}

void InputFeed::Type(std::string_view text) {
    state->next.text += text;
}
void InputFeed::Scroll(float notches) {
    state->next.scroll += notches;
}
void InputFeed::SetTilt(Vector3 gravity) {
    state->next.tilt = gravity;
}
void InputFeed::SetRotationRate(Vector3 radiansPerSecond) {
    state->next.rotationRate = radiansPerSecond;
}

void InputFeed::CancelAll() {
    state->reports.clear();
    for (const Touch& touch : state->touches) state->reports.push_back({touch.id, TouchPhase::Canceled, {}});
    state->next.released |= std::exchange(state->next.held, {});
}

}  // namespace karvex
