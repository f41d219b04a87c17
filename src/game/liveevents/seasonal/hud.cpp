#include "game/liveevents/seasonal/hud.h"

#include "framework/localization/localization.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"

namespace karvex::liveevents::seasonal {

void WaveAlertPresenter::UpdateHordeAlertViewTitle() {
    _hordeAlertView->SetTitle(localization::Localization::Get(_keyTitle));
}

void WaveAlertPresenter::UpdateHordeAlertView() {
    _hordeAlertView->Show(waitTimeForStartFadeOut, fadeDuration);
}

// The composer makes this presenter only over its canvas view; a scene that places no widget view gives none, and
// disposing hides each view that is still there.
void MatchHUDPresenter::Show(bool shown) {
    if (_hudView) _hudView->GetSceneObject().SetActive(shown);
    if (_hudWidgetView) _hudWidgetView->GetSceneObject().SetActive(shown);
}

}  // namespace karvex::liveevents::seasonal
