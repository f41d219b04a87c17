#include "game/liveevents/seasonal/hud.h"

#include "framework/localization/localization.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"

namespace karvex::liveevents::seasonal {

void SetWaveAlertTitle(halloween::HordeAlertView& view, std::string_view keyTitle) {
    view.SetTitle(localization::Localization::Get(keyTitle));
}

void ShowWaveAlert(halloween::HordeAlertView& view, float waitTimeForStartFadeOut, float fadeDuration) {
    view.Show(waitTimeForStartFadeOut, fadeDuration);
}

}  // namespace karvex::liveevents::seasonal
