#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/math/vector.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class AudioSource;
class CanvasGroup;
class Image;
class Label;
class Panel;
class RectTransform;
}  // namespace karvex

namespace karvex::menus {

/// One object lifted above the tooltip's background: its panel, made for the occasion when it had none.
class TutorialTooltipHighlightObject {
public:
    explicit TutorialTooltipHighlightObject(SceneObject& sceneObject);

    void Highlight(int sortingOrder);
    /// Gives the object its own depth back, or takes the panel away that the highlight added.
    void Dehighlight();
    int OldDepth() const { return _oldDepth; }

private:
    /// The object's own panel, or one added for the highlight and taken away again by `Dehighlight`: none after that,
    /// or once the object is gone.
    Ref<Panel> _canvas;
    bool _dynamicCanvas = false;
    int _oldDepth = 0;
};

struct TooltipInfo {
    std::vector<TutorialTooltipHighlightObject> toHighlight;
    std::optional<std::vector<TutorialTooltipHighlightObject>> excludeFromHighlight;

    void Highlight(int sortingOrder);
    void Dehighlight();
};

/// The onboarding's overlay: it darkens the screen, lifts some views above the dark so that they stay visible and
/// touchable, and shows a text in a box with an arrow next to them.
class TutorialTooltipView : public ui::WindowView {
public:
    static constexpr float BackgroundAlpha = 0.45F;
    /// Seconds per unit of alpha.
    static constexpr float BackgroundFadeDuration = 0.3F;
    static constexpr float TooltipFadeDuration = 0.6F;

    void Describe(Fields& fields) override;

    void ShowBackground(std::function<void()> callback = {});
    /// No onboarding of ours fades the background out by itself: each closes the whole view, which clears it at once.
    void HideBackground(std::function<void()> callback = {});
    void HideBackgroundNow();
    void Highlight(const std::vector<Ref<SceneObject>>& toHighlight,
                   const std::optional<std::vector<Ref<SceneObject>>>& excludeFromHighlight = std::nullopt);
    void ShowTooltip(const std::string& message, const RectTransform& arrowReference,
                     const RectTransform& tooltipReference);
    void HideTooltip(std::function<void()> callback = {});
    void SetCloseOnBackgroundTouch(bool close) { _closeOnBackgroundTouch = close; }
    void SetBackgroundTouchCallback(std::function<void()> callback) { BackgroundCallback = std::move(callback); }
    void ClearBackgroundTouchCallback() { BackgroundCallback = nullptr; }
    void OnBackgroundClick();
    void Dismiss(bool instant = false) override;

    // For the tests, which read what the view shows: the two alphas, whether the tooltip box is up, and what is
    // highlighted. Nothing in the game asks.
    float BackgroundAlphaNow() const;
    float TooltipAlpha() const;
    bool IsTooltipShown() const;
    const TooltipInfo& Info() const { return _tooltipInfo; }

    /// Where the arrow meets the box, as the box's pivot: 0 or 1 beyond its sides, the fraction between them.
    static Vector2 PivotFromArrow(const Rect& box, Vector2 arrow);

private:
    void OnWillShow() override;
    void OnWillDismiss() override;
    void StartBackgroundFade(float target, std::function<void()> callback);
    void StartTooltipFade(float target, std::function<void()> callback);
    Routine FadeTooltip(float target, std::function<void()> end);
    Routine FadeBackground(float target, std::function<void()> end);
    void SetBackgroundAlpha(float alpha);
    static void Place(RectTransform& rect, const RectTransform& reference);
    int OwnDepth() const;

    Ref<RectTransform> _tooltipRect;
    Ref<RectTransform> _arrowRect;
    Ref<Label> _text;
    Ref<CanvasGroup> _tooltipGroup;
    Ref<Image> _background;
    /// Played as each tooltip appears.
    Ref<AudioSource> _audioSource;

public:
    /// Runs when the background is touched.
    std::function<void()> BackgroundCallback;

private:
    TooltipInfo _tooltipInfo;
    bool _closeOnBackgroundTouch = true;
    RoutineHandle _tooltipFade;
    RoutineHandle _backgroundFade;
};

}  // namespace karvex::menus
