/*
 * Drives a life bar through two widgets: the image's fill carries the life ratio and the canvas
 * group's alpha carries visibility. Both getters read the widgets themselves, so during a fade
 * Alpha gives the value reached so far.
 */
#include "game/pvp/screens/opponent_life_bar_view.h"

#include <algorithm>

#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"

namespace karvex::pvp {

KARVEX_COMPONENT(OpponentLifeBarView);

void OpponentLifeBarView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("lifeSlider", _lifeSlider);
    fields.Required("canvasGroup", _canvasGroup);
}

void OpponentLifeBarView::UpdateValue(float ratio) {
    // Out-of-range ratios are pinned: 1.2 fills the bar as 1 does, and -0.1 empties it.
    _lifeSlider->SetFillAmount(std::clamp(ratio, 0.0F, 1.0F));
}

float OpponentLifeBarView::Value() const {
    return _lifeSlider->FillAmount();
}

float OpponentLifeBarView::Alpha() const {
    return _canvasGroup->Alpha();
}

void OpponentLifeBarView::UpdateAlpha(float alpha, bool immediate) {
    // Stopped first in both cases, or a running fade would go on overwriting the alpha set here.
    _fade.Kill();
    if (immediate) {
        _canvasGroup->SetAlpha(alpha);
        return;
    }
    // The fade ends with this view, and its group is a part of the view's template.
    _fade = tween::To(
                this, [this] { return _canvasGroup->Alpha(); }, [this](float value) { _canvasGroup->SetAlpha(value); },
                alpha, FadeSeconds)
                .SetEase(Ease::InOutCubic);
}

}  // namespace karvex::pvp
