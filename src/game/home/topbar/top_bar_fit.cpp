/*
 * Scales the two sides of the top bar by one common factor, worked out afresh at each late update.
 */
#include "game/home/topbar/top_bar_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::home {

KARVEX_COMPONENT(TopBarSidesFit);

void TopBarSidesFit::Describe(Fields& fields) {
    fields.Required("left", _left);
    fields.Required("right", _right);
    fields("gap", _gap);
}

void TopBarSidesFit::OnLateUpdate() {
    // Each side keeps its outer edge, which its pivot holds when it is scaled.
    const float natural = _left->Width() + _right->Width();
    const float room = _right->RectInParent().Right() - _left->RectInParent().Left() - _gap;
    // Sides of 600 each with 984 of room get 0.82; widths that add up to nothing, or no room at
    // all, give 1, so nothing is divided by zero.
    const float scale = natural > 0 && room > 0 ? std::min(1.0F, room / natural) : 1.0F;
    if (std::abs(scale - _scale) < 0.001F) return;
    _scale = scale;
    for (RectTransform* side : {&*_left, &*_right}) side->GetTransform().SetLocalScale({scale, scale, 1});
}

}  // namespace karvex::home
