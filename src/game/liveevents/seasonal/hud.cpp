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

// The composer makes this presenter only over its canvas view; a scene that places no widget view gives none, and
// disposing hides each view that is still there.
void MatchHUDPresenter::Show(bool shown) {
    if (_hudView) _hudView->GetSceneObject().SetActive(shown);
    if (_hudWidgetView) _hudWidgetView->GetSceneObject().SetActive(shown);
}

}  // namespace karvex::liveevents::seasonal
