#pragma once

#include <functional>

#include "base/ref.h"
#include "engine/routines/routine.h"

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::store {

/// Asks whether to give up a weapon offer ("DialogWeaponOfferQuit"). Given up, `hide` runs first when given, then the
/// refusal is counted, the offer's own discount leaves the weapon and `endOffer` runs; `asking` hears when the question
/// opens and when it closes.
Routine AskBeforeLeavingWeaponOffer(ui::PopupFactory& popups, Ref<weapons::WeaponData> weapon,
                                    std::function<void(bool asking)> asking, std::function<void()> endOffer,
                                    std::function<void()> hide = {});

}  // namespace karvex::store
