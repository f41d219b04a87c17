/*
 * Turns taps and drags into touch events and steps the engine after each, so that a frame sees
 * every change of the finger. Named taps aim at the centre of the object's current screen
 * rectangle.
 */
#include "support/engine/widget_fixture.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_queries.h"
#include "engine/widgets/widget_system.h"

namespace karvex {

SceneObject& WidgetDriver::ShowWidgets(const std::string& children) {
    SceneObject& canvas = _engine.Spawn(R"({"Canvas": {}, "children": {)" + children + "}}");
    _engine.Step();
    return canvas;
}

Rect WidgetDriver::RectOf(std::string_view name) {
    // Updates the widgets first, so the rectangle need not wait for the next frame.
    WidgetSystem::UpdateNow();
    return Part<RectTransform>(name).ScreenRect();
}

bool WidgetDriver::ShowsText(std::string_view text) {
    return std::ranges::any_of(
        VisibleWidgets(), [&](const VisibleWidget& widget) { return widget.text.find(text) != std::string::npos; });
}

void WidgetDriver::Tap(std::string_view name) {
    TapAt(RectOf(name).Center());
}

void WidgetDriver::TapAt(Vector2 screenPoint) {
    InputFeed::TouchDown(0, screenPoint);
    _engine.Step();
    InputFeed::TouchUp(0, screenPoint);
    _engine.Step();
}

void WidgetDriver::Drag(Vector2 from, Vector2 by, int restFrames) {
    constexpr int Steps = 10;
    InputFeed::TouchDown(0, from);
    _engine.Step();
    for (int step = 1; step <= Steps; ++step) {
        // Each point is reckoned from the start, so no error adds up: a drag by 100 visits 10, 20
        // and so on to 100, one per frame.
        InputFeed::TouchMove(0, from + by * static_cast<float>(step) / Steps);
        _engine.Step();
    }
    // The finger is still down here; with 0 rest frames it lifts right after the last move.
    _engine.StepFrames(restFrames);
    InputFeed::TouchUp(0, from + by);
    _engine.Step();
}

}  // namespace karvex
