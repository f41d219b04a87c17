#pragma once

#include <string>

#include "base/signal.h"
#include "engine/scene/component.h"

namespace karvex {
class Button;
class Label;
class RectTransform;
class TweenAlpha;
}  // namespace karvex
namespace karvex::ui {
class WindowManager;
}

namespace karvex::menus {

/// A map pin that the map's onboarding can point the player to.
class MapPinOnboarding : public Component {
public:
    void Describe(Fields& fields) override;

    const std::string& HeaderMessageKey() const { return _headerMessageKey; }
    /// The pin's visible widget, whose alpha the highlighter changes.
    const Ref<RectTransform>& Widget() const { return _widget; }
    void SetWidgetAlpha(float alpha);
    /// The alpha `SetWidgetAlpha` gave; the tests read it to see which of the pin and its copy shows.
    float WidgetAlpha() const;

    /// Called on the highlighted pin with its fresh copy; a pin of a feature adjusts its copy here.
    virtual void SetupClone(MapPinOnboarding& clonePin) {}
    void CloneWillAppear() { SetWidgetAlpha(0); }
    void CloneWillDisappear() { SetWidgetAlpha(1); }

private:
    std::string _headerMessageKey = "PvpPinOnboardingTitle";
    Ref<RectTransform> _widget;
};

/// Copies a map pin onto an onboarding panel above the map, with a header above or below it and the rest of the
/// screen faded behind; a touch on the copy raises `PinClick`.
class MapPinOnboardingHighlighter : public Component {
public:
    /// The copy was touched.
    Signal<> PinClick;

    void Describe(Fields& fields) override;
    /// Nothing when that pin is the one highlighted last.
    void HighlightWidget(MapPinOnboarding& mapPin, float delay);
    /// Gives the pin its look back and takes the copy away.
    void Dismiss();
    /// The copy on the panel, or none; the tests look at it.
    const Ref<MapPinOnboarding>& ClonePin() const { return _clonePin; }
    /// Whether the copy has come up.
    bool IsShown() const { return _shown; }

private:
    void OnStart() override;
    Routine Highlight(float delay);

    /// Optional: the panel's template names none, and then the highlight waits only for the menus' popup stack.
    Ref<ui::WindowManager> _popupWindowManager;
    Ref<RectTransform> _panel;
    Ref<RectTransform> _pinHolder;
    Ref<Button> _pinButton;
    Ref<Label> _headerMessageLabelAbove;
    Ref<Label> _headerMessageLabelBelow;
    Ref<SceneObject> _headerMessageArrowAbove;
    Ref<SceneObject> _headerMessageArrowBelow;
    Ref<TweenAlpha> _alphaFadeInTween;
    Ref<TweenAlpha> _textAlphaFadeInTween;

    Ref<MapPinOnboarding> _highlightedPin;
    Ref<MapPinOnboarding> _clonePin;
    RoutineHandle _highlighting;
    bool _shown = false;
};

}  // namespace karvex::menus
