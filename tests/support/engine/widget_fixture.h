#pragma once

#include <string>
#include <string_view>

#include "engine/math/geometry.h"
#include "support/engine/engine_test.h"

namespace karvex {

/// Plays the widgets of a test's engine by touch. Names are an object's name or the end of its path.
class WidgetDriver {
public:
    explicit WidgetDriver(TestEngine& engine) : _engine(engine) {}

    /// Spawns a canvas with these children (the inside of a "children" object) and runs a frame.
    SceneObject& ShowWidgets(const std::string& children);

    template <class T>
    static T& Part(std::string_view name) {
        return *SceneObject::Find(name)->GetComponent<T>();
    }
    /// In screen pixels.
    static Rect RectOf(std::string_view name);
    /// Whether a visible label contains the text.
    static bool ShowsText(std::string_view text);

    void Tap(std::string_view name);
    void TapAt(Vector2 screenPoint);
    /// Moves a finger evenly, rests it for `restFrames`, and lifts it.
    void Drag(Vector2 from, Vector2 by, int restFrames = 20);

private:
    TestEngine& _engine;
};

/// An engine whose widgets are played by touch.
class WidgetTest : public EngineTest, public WidgetDriver {
public:
    WidgetTest() : WidgetDriver(static_cast<TestEngine&>(*this)) {}
};

}  // namespace karvex
