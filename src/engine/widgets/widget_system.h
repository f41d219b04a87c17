#pragma once

#include "base/signal.h"
#include "engine/scene/component.h"

namespace karvex {

class RectTransform;

/// How much has to be redone; each includes those before it.
enum class WidgetChange { None, Look, Layout, Structure };

/// Counts of the work done since the engine started.
struct WidgetStatistics {
    int layouts = 0;
    int meshRebuilds = 0;
    int batchRebuilds = 0;
};

/// Keeps every canvas laid out, once a frame and only after a change.
class WidgetSystem {
public:
    static void Invalidate(WidgetChange change);
    /// Lays out now, for code that must read sizes or positions in the frame in which it changed them.
    static void UpdateNow();

    static Signal<>& ScreenResized();
    static WidgetStatistics& Statistics();

    /// Changes whenever a widget component is enabled, disabled or reparented.
    static int StructureVersion();
    /// Numbers the running layout pass; 0 outside one.
    static int LayoutPass();
};

/// A component that takes part in the rectangle tree. Overrides of its callbacks call the base.
class WidgetComponent : public Component {
public:
    /// The object's rectangle, added if it has none.
    RectTransform& GetRect() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

    /// Stores a value and reports the change, if it is one.
    template <class T>
    bool Assign(T& member, const T& value, WidgetChange change) {
        if (member == value) return false;
        member = value;
        if (IsActiveAndEnabled()) WidgetSystem::Invalidate(change);
        return true;
    }

    /// The descendant of that name, which is how controls find their parts; empty when there is none.
    Ref<SceneObject> FindPart(std::string_view name) const;
    /// Switches the direct child of that name, if there is one.
    void ShowPart(std::string_view name, bool shown) const;

private:
    mutable Ref<RectTransform> _rect;
};

}  // namespace karvex
