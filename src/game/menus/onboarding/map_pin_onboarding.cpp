#include "game/menus/onboarding/map_pin_onboarding.h"

#include "base/guard.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/localization/localization.h"
#include "framework/ui/layout/widget_helpers.h"
#include "framework/ui/popups/popup_view_stack.h"
#include "framework/ui/windows/window_manager.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/pvp/hub/data/pvp_info_service.h"

namespace karvex::menus {

KARVEX_COMPONENT(MapPinOnboarding);
KARVEX_COMPONENT(MapPinOnboardingHighlighter);

namespace {

void Show(SceneObject& object, bool shown) {
    if (object.ActiveSelf() != shown) object.SetActive(shown);
}

/// Whether the PvP configuration fades the screen behind a highlighted pin.
bool BackgroundOverlayEnabled() {
    // A map shown without a running application (on its own, in a test scene) has no configuration to ask.
    if (!app::App::IsValid()) return false;
    return app::App::ServicesProvider()
        .GetPvpInfoService()
        .GetPvpConfigService()
        .IsPinOnboardingBackgroundOverlayEnabled();
}

}  // namespace

void MapPinOnboarding::Describe(Fields& fields) {
    fields("HeaderMessageKey", _headerMessageKey);
    fields.Required("Widget", _widget);
    fields.Method("CloneWillAppear", &MapPinOnboarding::CloneWillAppear);
    fields.Method("CloneWillDisappear", &MapPinOnboarding::CloneWillDisappear);
}

void MapPinOnboarding::SetWidgetAlpha(float alpha) {
    _widget->GetOrAddComponent<CanvasGroup>().SetAlpha(alpha);
}

float MapPinOnboarding::WidgetAlpha() const {
    const Ref<CanvasGroup> group = _widget->GetComponent<CanvasGroup>();
    return group ? group->Alpha() : 1;
}

void MapPinOnboardingHighlighter::Describe(Fields& fields) {
    fields("popupWindowManager", _popupWindowManager);
    fields.Required("panel", _panel);
    fields.Required("pinHolder", _pinHolder);
    fields.Required("pinButton", _pinButton);
    fields.Required("headerMessageLabelAbove", _headerMessageLabelAbove);
    fields.Required("headerMessageLabelBelow", _headerMessageLabelBelow);
    fields.Required("headerMessageArrowAbove", _headerMessageArrowAbove);
    fields.Required("headerMessageArrowBelow", _headerMessageArrowBelow);
    fields.Required("alphaFadeInTween", _alphaFadeInTween);
    fields.Required("textAlphaFadeInTween", _textAlphaFadeInTween);
}

// No corner source of the panel is kept: the visibility wait below reads the corners of the two rectangles itself.
void MapPinOnboardingHighlighter::OnStart() {
    _pinButton->Clicked.Subscribe(this, [this] { PinClick(); });
    // Idle, the frame and its touch area would stand over the map's pins.
    if (!_clonePin) _pinHolder->GetSceneObject().SetActive(false);
}

void MapPinOnboardingHighlighter::HighlightWidget(MapPinOnboarding& mapPin, float delay) {
    if (_highlightedPin.Get() == &mapPin) return;
    _highlightedPin = &mapPin;
    _highlighting.Stop();
    _highlighting = StartRoutine(Highlight(delay));
}

Routine MapPinOnboardingHighlighter::Highlight(float delay) {
    if (!_highlightedPin) co_return;
    // Another pin highlighted over the first: one copy stands on the panel at a time.
    if (_clonePin) Destroy(_clonePin->GetSceneObject());
    const Ref<SceneObject> copy =
        Instantiate(Ref<SceneObject>(&_highlightedPin->GetSceneObject()), _panel->GetTransform(), true);
    _clonePin = copy->GetComponent<MapPinOnboarding>();
    if (!_clonePin) co_return;
    _highlightedPin->SetupClone(*_clonePin);

    // The copy stands where the pin is, as large as it is.
    const Ref<RectTransform> pinWidget = _highlightedPin->Widget();
    const Ref<RectTransform> copyWidget = _clonePin->Widget();
    ui::UIRectExtensions::SetAnchorsWithPadding(*copyWidget, pinWidget->GetTransform(),
                                                ui::UIRectExtensions::AnchorPadding::Zero);
    // Anchors take effect at the next layout pass: the copy's place on screen, which chooses the header's side, is
    // known only then.
    co_await NextFrame();
    // After each wait: the map, and with it the pin or its copy, may have gone meanwhile (a screen change).
    if (!_clonePin || !_highlightedPin) co_return;

    // The header goes above a pin in the lower half of the panel, and below one in the upper half, so that it stays on
    // the panel's larger side of the pin. The panel's centre stands for half its height, measured as the copy is.
    const Rect panel = _panel->ScreenRect();
    const Rect pin = copyWidget->ScreenRect();
    const bool above = pin.Center().y < panel.Center().y;
    Show(_headerMessageLabelAbove->GetSceneObject(), above);
    Show(*_headerMessageArrowAbove, above);
    Show(_headerMessageLabelBelow->GetSceneObject(), !above);
    Show(*_headerMessageArrowBelow, !above);
    const Ref<Label>& header = above ? _headerMessageLabelAbove : _headerMessageLabelBelow;
    header->SetText(ToUpper(localization::Localization::Get(_highlightedPin->HeaderMessageKey())));

    _pinHolder->GetSceneObject().SetActive(true);
    ui::UIRectExtensions::SetAnchorsWithPadding(*_pinHolder, copyWidget->GetTransform(),
                                                ui::UIRectExtensions::AnchorPadding::Zero);
    _clonePin->SetWidgetAlpha(0);

    // The map may still be scrolling to the pin, and a popup may be up.
    co_await ui::RectVisibilityTracker::WaitForVisibility(_panel, pinWidget,
                                                          ui::RectVisibilityTracker::Visibility::Visible);
    if (_popupWindowManager) co_await _popupWindowManager->WaitForActiveWindows();
    // The menus' popups come up on their stack rather than as windows.
    while (MenusUiControl* shell = MenusUiControl::Find()) {
        if (!shell->PopupStack().IsShowingPopup()) break;
        co_await NextFrame();
    }
    co_await Seconds(delay);
    if (!_clonePin || !_highlightedPin) co_return;

    _clonePin->SetWidgetAlpha(1);
    _highlightedPin->SetWidgetAlpha(0);
    _shown = true;
    if (BackgroundOverlayEnabled()) _alphaFadeInTween->PlayForward();
    _textAlphaFadeInTween->PlayForward();
}

void MapPinOnboardingHighlighter::Dismiss() {
    if (!_highlightedPin) return;
    // A highlight still waiting would otherwise come up later over a dismissed onboarding, with no copy to show.
    _highlighting.Stop();
    _shown = false;
    for (const Ref<TweenAlpha>& tween : {_alphaFadeInTween, _textAlphaFadeInTween}) {
        tween->SetEnabled(false);
        tween->ResetToBeginning();
        tween->Sample(0, true);
    }
    _highlightedPin->SetWidgetAlpha(1);
    _pinHolder->GetSceneObject().SetActive(false);
    if (_clonePin) {
        Destroy(_clonePin->GetSceneObject());
        _clonePin = nullptr;
    }
}

}  // namespace karvex::menus
