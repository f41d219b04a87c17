/*
 * Switches the patents' scroll and the coming-soon object by whether the PvP arena is enabled.
 */
#include "game/profilehub/nest/patents_coming_soon.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/scroll_view.h"
#include "game/app/app.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::profilehub {

KARVEX_COMPONENT(PatentsComingSoon);
KARVEX_COMPONENT(ProfileWeaponInfo);

void PatentsComingSoon::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_scroll", _scroll);
    fields.Required("_comingSoon", _comingSoon);
}

void PatentsComingSoon::OnEnable() {
    // Asked anew at each enabling; a change while this stays enabled shows only after the next
    // one.
    const bool arena = App::PvpManager().IsPvpArenaEnabled();
    _scroll->SetEnabled(arena);
    _comingSoon->SetActive(!arena);
}

}  // namespace karvex::profilehub
