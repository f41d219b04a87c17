#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <optional>
#include <vector>

#include <fmt/core.h>

#include "drive/driver.h"
#include "drive/object_names.h"
#include "engine/device/screen.h"
#include "engine/math/scalar.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/pointer.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_queries.h"

namespace karvex::drive {
namespace {

constexpr int MainFinger = 0;
constexpr int HoldingFinger = 1;

Vector2 ScreenPoint(Vector2 fraction) {
    return {fraction.x * static_cast<float>(Screen::Width()), fraction.y * static_cast<float>(Screen::Height())};
}

/// Where an object can be touched, or else why it cannot.
struct Reach {
    std::optional<Vector2> point;
    std::string obstacle;
};

/// Tries the centre first, then, as a player would, the corners that a cover leaves free. Unless the touch itself must
/// reach the object, a widget that takes none counts where nothing is drawn over it.
Reach ReachOf(const Ref<SceneObject>& object, bool mustTakeTheTouch = true) {
    const std::optional<Rect> area = VisibleRect(*object);
    if (!area) return {.obstacle = "it is not on the screen"};
    const Ref<SceneObject> receiver = PressReceiver(object);
    if (!IsInteractable(*object) || (receiver && !IsInteractable(*receiver))) return {.obstacle = "it is disabled"};
    if (Pointer::IsInputBlocked()) return {.obstacle = "touches are blocked"};

    for (const Vector2 place : {Vector2{0.5F, 0.5F}, {0.1F, 0.1F}, {0.9F, 0.1F}, {0.1F, 0.9F}, {0.9F, 0.9F}}) {
        const Ref<SceneObject> hit = HitTest(area->PointAt(place));
        const bool inside = hit && hit->GetTransform().IsChildOf(object->GetTransform());
        if (inside || (receiver && PressReceiver(hit) == receiver)) return {area->PointAt(place)};
        if (!mustTakeTheTouch && !receiver && !CoverAt(*object, area->PointAt(place))) return {area->PointAt(place)};
    }
    const Ref<SceneObject> cover = HitTest(area->Center());
    return {.obstacle = cover ? "it is covered by " + cover->GetTransform().Path() : "it takes no touches"};
}

/// A place to drag the view from: near the middle, and on no button.
Vector2 FreePoint() {
    for (const Vector2 place : {Vector2{0.4F, 0.5F}, {0.6F, 0.5F}, {0.5F, 0.35F}, {0.5F, 0.65F}}) {
        const Ref<SceneObject> receiver = PressReceiver(HitTest(ScreenPoint(place)));
        if (!receiver || receiver->GetComponent<DragHandler>()) return ScreenPoint(place);
    }
    return ScreenPoint({0.4F, 0.5F});
}

const Camera& MainCamera() {
    if (!Camera::Main()) throw DriveError("there is no main camera");
    return *Camera::Main();
}

/// The height of the screen in whose pixels an aim's mark is given, whatever the window's: the camera's field of view
/// is vertical, so that a mark so given stands at the same angle from the centre in a window of any size. A drag is
/// given in the canvases' units, those of their reference screen, so that it goes as far on a canvas in any window.
constexpr float ScriptScreenHeight = 720;

/// The window's pixels in one pixel of that screen. The view turns by the drag's share of the window's height, and not
/// in proportion to it, so the finger that steers it moves in these units too: an aim then takes the same strides, and
/// the same frames, in a window of any size, and a journey's shot leaves at the same moment of the match.
float ScriptPixel() {
    return static_cast<float>(Screen::Height()) / ScriptScreenHeight;
}

/// How far the main camera must turn to face the object with the mark: degrees to the right, and degrees up.
Vector2 TurnTowards(const Ref<SceneObject>& target, Vector2 mark) {
    if (!target) throw DriveError("it is gone");
    const Ref<Collider> collider = target->GetComponent<Collider>();
    const Vector3 point = collider ? collider->WorldBounds().center : target->GetTransform().Position();
    const Vector3 seen = MainCamera().ViewMatrix().TransformPoint(point);
    const float focalPixels = ScriptScreenHeight / 2 / std::tan(MainCamera().fieldOfView / 2 / RadiansToDegrees);
    const auto angles = [](Vector3 direction) {
        return Vector2{std::atan2(direction.x, direction.z), std::atan2(direction.y, direction.XZ().Length())};
    };
    return (angles(seen) - angles({mark.x, mark.y, focalPixels})) * RadiansToDegrees;
}

/// One finger steering the view. It starts over from its first place when it nears the screen's edge.
class ViewFinger {
public:
    explicit ViewFinger(Driver& driver) : _driver(driver), _start(FreePoint()) { Press(); }
    ~ViewFinger() { InputFeed::TouchUp(MainFinger, _position); }

    /// Takes one frame. The pixels are those of a screen 720 high.
    void MoveBy(Vector2 pixels) {
        if (Vector2::Distance(_position, _start) > ScreenPoint({0, 0.28F}).y) {
            InputFeed::TouchUp(MainFinger, _position);
            _driver.Frames(1);
            Press();
        }
        _position += pixels * ScriptPixel();
        InputFeed::TouchMove(MainFinger, _position);
        _driver.Frames(1);
    }

    /// Drags a little and answers the degrees that the view turned for each pixel of a screen 720 high, on each axis.
    Vector2 MeasureSensitivity() {
        constexpr Vector2 Stride{10, 5};
        constexpr int Strides = 6;
        MoveBy(Stride * 2);  // past whatever tells a drag from a tap
        _driver.Seconds(0.25);
        const Vector3 before = MainCamera().GetTransform().EulerAngles();
        for (int i = 0; i < Strides; ++i) MoveBy(Stride);
        _driver.Seconds(0.25);
        const Vector3 after = MainCamera().GetTransform().EulerAngles();
        return Vector2{DeltaAngle(before.y, after.y) / Stride.x, DeltaAngle(after.x, before.x) / Stride.y} / Strides;
    }

private:
    void Press() {
        _position = _start;
        InputFeed::TouchDown(MainFinger, _position);
        _driver.Frames(1);
    }

    Driver& _driver;
    Vector2 _start;
    Vector2 _position;
};

/// Steers by a share of the error each frame; a slowly learnt drift keeps up with a moving target. Its strides and
/// tolerance are in pixels of a screen 720 high.
bool SteerOnto(const Ref<SceneObject>& target, Vector2 mark, Driver& driver) {
    constexpr float Gain = 0.2F;
    constexpr float DriftGain = 0.01F;
    constexpr float LongestStride = 40;
    constexpr float TolerancePixels = 2;
    constexpr int SteadyFrames = 4;

    ViewFinger finger(driver);
    const Vector2 sensitivity = finger.MeasureSensitivity();
    if (std::abs(sensitivity.x) < 1e-5F || std::abs(sensitivity.y) < 1e-5F) {
        throw DriveError("dragging does not turn the view");
    }
    Vector2 drift;
    for (int frame = 0, steady = 0; frame < Driver::DefaultWaitSeconds * Driver::FramesPerSecond; ++frame) {
        const Vector2 turn = TurnTowards(target, mark);
        const float pixelsOff = turn.Length() / MainCamera().fieldOfView * ScriptScreenHeight;
        steady = pixelsOff <= TolerancePixels ? steady + 1 : 0;
        if (steady == SteadyFrames) return true;

        const Vector2 error{turn.x / sensitivity.x, turn.y / sensitivity.y};
        if (error.Length() * Gain < LongestStride / 2) drift += error * DriftGain;
        finger.MoveBy((error * Gain + drift).ClampedLength(LongestStride));
    }
    return false;
}

/// A finger's drag: where it starts and how far it goes.
struct Stroke {
    Vector2 start;
    Vector2 offset;
};

/// Distances to drag out of view on each side: beyond the right, the left, the top and the bottom, in that order.
using Sides = std::array<float, 4>;

float Total(Sides& sides) {
    float total = 0;
    for (float& side : sides) {
        side = std::max(side, 0.0F);
        total += side;
    }
    return total;
}

/// As a player drags a list to see what lies beyond its edge: towards one of the sides that hide what it has not
/// seen yet, or, once it has seen all, whatever is out of view; the more a side hides the likelier; from the trailing
/// part of the view across most of its length. `seen` is the span of the positions that it has been dragged from,
/// which grows to take in this one. None for a list that shows all it has.
std::optional<Stroke> ExploringStroke(const ScrollView& view, Rect area, Rect& seen, RandomSource& random) {
    constexpr float Far = 1e9F;
    const Vector2 position = view.Position();
    seen = Rect::FromMinMax(Vector2::Min(seen.Min(), position), Vector2::Max(seen.Max(), position));
    const Vector2 first = view.Limited(-Vector2{Far, Far});
    const Vector2 last = view.Limited(Vector2{Far, Far});
    // The finger moves with the content: by -x it brings what lies beyond the right edge into view, and so on.
    Sides hidden{seen.Min().x - first.x, last.x - seen.Max().x, seen.Min().y - first.y, last.y - seen.Max().y};
    float total = Total(hidden);
    if (total < 1) {
        hidden = {position.x - first.x, last.x - position.x, position.y - first.y, last.y - position.y};
        total = Total(hidden);
    }
    if (total < 1) return std::nullopt;

    float chosen = random.Value() * total;
    std::size_t side = 0;
    while (side + 1 < hidden.size() && chosen >= hidden[side]) chosen -= hidden[side++];
    const bool horizontal = side < 2;
    const float sign = side % 2 == 0 ? -1.0F : 1.0F;
    const float length = random.Range(0.5F, 0.9F) * (horizontal ? area.width : area.height);
    // Along the stroke it starts near the side it leaves from; across it, away from the view's edges.
    const float along = sign < 0 ? random.Range(0.75F, 0.95F) : random.Range(0.05F, 0.25F);
    const float across = random.Range(0.2F, 0.8F);
    const Vector2 start = area.PointAt(horizontal ? Vector2{along, across} : Vector2{across, along});
    return Stroke{start, horizontal ? Vector2{sign * length, 0} : Vector2{0, sign * length}};
}

}  // namespace

std::string Driver::WhyNotTouchable(std::string_view name) const {
    const std::vector<Ref<SceneObject>> objects = ObjectsNamed(name);
    if (objects.empty()) return "none is active";
    std::string why;
    for (const Ref<SceneObject>& object : objects) {
        const Reach reach = ReachOf(object, false);
        if (reach.point) return "it is fading";
        if (why.empty()) why = fmt::format("{}: {}", object->GetTransform().Path(), reach.obstacle);
    }
    return why;
}

Ref<SceneObject> Driver::FindTouchable(std::string_view name) const {
    for (const Ref<SceneObject>& object : ObjectsNamed(name)) {
        // An object of the scene rather than of a canvas has only to be active.
        if (!object->GetComponent<RectTransform>() || ReachOf(object, false).point) return object;
    }
    return nullptr;
}

Vector2 Driver::TouchPointOf(std::string_view name) {
    RequireRunning();
    const Ref<SceneObject> first = Require(name);
    for (const Ref<SceneObject>& object : ObjectsNamed(name)) {
        if (const Reach reach = ReachOf(object); reach.point) return *reach.point;
    }
    throw DriveError(fmt::format("cannot touch {}: {}", first->GetTransform().Path(), ReachOf(first).obstacle));
}

void Driver::TapAt(Vector2 point) {
    InputFeed::TouchDown(MainFinger, point);
    Frames(1);
    InputFeed::TouchUp(MainFinger, point);
    Frames(2);
}

void Driver::DragFrom(Vector2 start, Vector2 offset) {
    constexpr int Strides = 12;
    InputFeed::TouchDown(MainFinger, start);
    Frames(1);
    for (int stride = 1; stride <= Strides; ++stride) {
        InputFeed::TouchMove(MainFinger, start + offset * (static_cast<float>(stride) / Strides));
        Frames(1);
    }
    InputFeed::TouchUp(MainFinger, start + offset);
    Frames(2);
}

void Driver::Tap(std::string_view name) {
    TapAt(TouchPointOf(name));
}
void Driver::Drag(std::string_view name, Vector2 offset) {
    DragFrom(TouchPointOf(name), offset * Canvas::ScaleFactor());
}

void Driver::Hold(std::string_view name) {
    if (_heldAt) throw DriveError("something is being held already");
    _heldAt = TouchPointOf(name);
    InputFeed::TouchDown(HoldingFinger, *_heldAt);
    Frames(1);
}

void Driver::Release() {
    if (!_heldAt) throw DriveError("nothing is being held");
    InputFeed::TouchUp(HoldingFinger, *_heldAt);
    _heldAt.reset();
    Frames(2);
}

void Driver::PressKey(Key key) {
    RequireRunning();
    InputFeed::KeyPress(key);
    Frames(1);
    InputFeed::KeyRelease(key);
    Frames(2);
}

void Driver::Type(std::string_view text) {
    RequireRunning();
    InputFeed::Type(text);
    Frames(1);
}

void Driver::Aim(std::string_view name, Vector2 mark) {
    RequireRunning();
    Require(name);
    const Ref<SceneObject> target = ObjectsNamed(name).back();  // the newest: earlier ones may be lying dead
    const bool arrived = SteerOnto(target, mark, *this);
    Frames(1);
    if (arrived) return;
    const Vector2 turn = TurnTowards(target, mark);
    throw DriveError(fmt::format("the view stays {:.2f} degrees left of it and {:.2f} below", turn.x, turn.y));
}

void Driver::Monkey(int actions) {
    for (int action = 0; action < actions; ++action) {
        if (Application::QuitRequested()) Relaunch();
        if (Application::IsPaused()) Resume();
        ActAtRandom();
        Seconds(0.25);
    }
}

void Driver::TraceMonkey(const std::string& input) {
    ++_monkeyInputs;
    if (_options.traceMonkey) std::cerr << "monkey " << _monkeyInputs << ": " << input << '\n';
}

// A blind walk rarely gets past the home screen's first cards: most taps go to controls it has seen many times, drags
// in any direction wander to and fro rather than carry a list to its far end, and every Escape leaves the screen it
// found. So a tap prefers the controls of the screen that it has tapped least, a drag is given to a scroll view when
// one is in reach and goes, as a player's would, towards what it has not shown yet, and Escape is one key of four.
void Driver::ActAtRandom() {
    struct Control {
        Vector2 point;
        std::string path;
    };
    struct Scroller {
        Ref<ScrollView> view;
        Rect area;
        std::string path;
    };
    std::vector<Control> controls;
    std::vector<Scroller> scrollers;
    for (const VisibleWidget& widget : VisibleWidgets()) {
        if (!widget.isInteractable) continue;
        const Reach reach = ReachOf(widget.object);
        if (!reach.point) continue;
        std::string path = widget.object->GetTransform().Path();
        // Only one that a finger can reach, and not under a popup.
        if (const auto view = widget.object->GetComponent<ScrollView>())
            scrollers.push_back({view, widget.screenRect, path});
        controls.push_back({*reach.point, std::move(path)});
    }
    const auto pick = [this](const auto& choices) {
        return choices[_monkeyRandom.Range(0, static_cast<int>(std::size(choices)))];
    };
    const Vector2 anywhere = ScreenPoint({_monkeyRandom.Value(), _monkeyRandom.Value()});

    const float roll = _monkeyRandom.Value();
    if (roll < 0.75F) {
        if (controls.empty()) {
            TraceMonkey(fmt::format("tap at ({:.0f}, {:.0f})", anywhere.x, anywhere.y));
            TapAt(anywhere);
            return;
        }
        // Each control weighs 1 / (1 + the taps it has had), so that one never tapped is as likely as any other.
        std::vector<float> weights;
        float total = 0;
        for (const Control& control : controls) {
            const auto tapped = _monkeyTaps.find(control.path);
            weights.push_back(1.0F / static_cast<float>(1 + (tapped == _monkeyTaps.end() ? 0 : tapped->second)));
            total += weights.back();
        }
        float chosen = _monkeyRandom.Value() * total;
        std::size_t index = 0;
        while (index + 1 < controls.size() && chosen >= weights[index]) chosen -= weights[index++];
        ++_monkeyTaps[controls[index].path];
        TraceMonkey(fmt::format("tap {}", controls[index].path));
        TapAt(controls[index].point);
    } else if (roll < 0.9F) {
        if (scrollers.empty()) {
            TraceMonkey(fmt::format("drag from ({:.0f}, {:.0f})", anywhere.x, anywhere.y));
            DragFrom(anywhere, _monkeyRandom.InsideUnitCircle() * ScreenPoint({0, 0.5F}).y);
            return;
        }
        // A view that shows all it has is dragged from a point of it, any way, as far as its longer side. No drag goes
        // further than a finger can on the screen.
        const Scroller scroller = pick(scrollers);
        const Rect area = scroller.area;
        const Vector2 position = scroller.view->Position();
        Rect& seen = _monkeyScrolls.try_emplace(scroller.path, Rect::FromMinMax(position, position)).first->second;
        std::optional<Stroke> stroke = ExploringStroke(*scroller.view, area, seen, _monkeyRandom);
        if (!stroke) {
            const Vector2 start = area.PointAt({_monkeyRandom.Value(), _monkeyRandom.Value()});
            stroke = Stroke{start, _monkeyRandom.InsideUnitCircle() * std::max(area.width, area.height)};
        }
        TraceMonkey(fmt::format("drag {}", scroller.path));
        const Vector2 end = stroke->start + stroke->offset;
        const Vector2 screen = ScreenPoint({1, 1});
        DragFrom(stroke->start,
                 Vector2{std::clamp(end.x, 0.0F, screen.x - 1), std::clamp(end.y, 0.0F, screen.y - 1)} - stroke->start);
    } else {
        constexpr Key Keys[] = {Key::Escape, Key::Space, Key::Enter, Key::R};
        constexpr const char* KeyNames[] = {"escape", "space", "enter", "r"};
        const int key = _monkeyRandom.Range(0, static_cast<int>(std::size(Keys)));
        TraceMonkey(fmt::format("key {}", KeyNames[key]));
        PressKey(Keys[key]);
    }
}

}  // namespace karvex::drive
