#include "game/liveevents/seasonal/hud.h"

#include "framework/localization/localization.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"

namespace karvex::liveevents::seasonal {

void WaveAlertPresenter::UpdateHordeAlertViewTitle() {
    if (_hordeAlertView) _hordeAlertView->SetTitle(localization::Localization::Get(_keyTitle));
}

void WaveAlertPresenter::UpdateHordeAlertView() {
    if (_hordeAlertView) _hordeAlertView->Show(waitTimeForStartFadeOut, fadeDuration);
}

void MatchHUDPresenter::Show(bool shown) {
    if (_hudView) _hudView->GetSceneObject().SetActive(shown);
    if (_hudWidgetView) _hudWidgetView->GetSceneObject().SetActive(shown);
}

}  // namespace karvex::liveevents::seasonal
