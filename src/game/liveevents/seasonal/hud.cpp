/*
 * Does the view and localization work for the seasonal HUD outside its templates, so that hud.h
 * needs only forward declarations of the component and alert view types whose methods are called
 * here.
 */
#include "game/liveevents/seasonal/hud.h"

#include "base/format.h"
#include "base/strings.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"

namespace karvex::liveevents::seasonal {

std::string ScoreLineText(std::int64_t score) {
    // Only the word is upper-cased. With an English culture and the text "Score", 12500 gives
    // "SCORE: 12,500".
    return Format(App::GetCurrentCulture(), "{0}: {1:N0}", ToUpper(localization::Localization::Get("PvpScore")), score);
}

void ShowHUDViews(Component& hudView, Component* widgetView) {
    hudView.GetSceneObject().SetActive(true);
    if (widgetView) widgetView->GetSceneObject().SetActive(true);
}

void HideHUDViews(Component* hudView, Component* widgetView) {
    // Each view is checked separately, so losing one does not keep the other visible.
    if (hudView) hudView->GetSceneObject().SetActive(false);
    if (widgetView) widgetView->GetSceneObject().SetActive(false);
}

void SetWaveAlertTitle(halloween::HordeAlertView& view, std::string_view keyTitle) {
    view.SetTitle(localization::Localization::Get(keyTitle));
}

void ShowWaveAlert(halloween::HordeAlertView& view, float waitTimeForStartFadeOut, float fadeDuration) {
    view.Show(waitTimeForStartFadeOut, fadeDuration);
}

}  // namespace karvex::liveevents::seasonal
