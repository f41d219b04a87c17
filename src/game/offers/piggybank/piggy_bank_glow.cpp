/*
 * Shows or hides the glow image and tints it by whether the bank is full.
 */
#include "game/offers/piggybank/piggy_bank_glow.h"

#include "base/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"

namespace karvex::offers {

KARVEX_COMPONENT(PiggyBankGlow);

void PiggyBankGlow::Describe(Fields& fields) {
    fields.Required("glow", _glow);
    fields("normalColor", _normalColor);
    fields("fullColor", _fullColor);
}

void PiggyBankGlow::OnCreate() {
    // Starts shown in the normal colour until a caller reports the real state.
    UpdateGlow(true, false);
}

void PiggyBankGlow::UpdateGlow(bool show, bool full) {
    _glow->GetSceneObject().SetActive(show);
    // Hiding leaves the last colour in place.
    if (show) _glow->SetColor(full ? _fullColor : _normalColor);
}

}  // namespace karvex::offers
