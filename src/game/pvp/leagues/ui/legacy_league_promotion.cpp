/*
 * Compares the player's current league step with the one stored in the player preferences at the
 * last check and, when they differ, calls one of two hooks: promotion for a higher enum value,
 * demotion for a lower one. Two presenters turn a step into a popup, and both look up the league's
 * data first and show nothing without it. The promotion popup puts an instantiated animation in
 * place of its still emblem when it is handed one. The stored step is overwritten before a hook
 * runs, so a change is announced at most once.
 */
#include "game/pvp/leagues/ui/legacy_league_promotion.h"

#include "base/enum.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/services/player_prefs.h"
#include "framework/localization/localization.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/leagues/data/league_providers.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/leagues/ui/league_info_popup.h"
#include "game/pvp/legacy/league_emblems.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(LeagueChangedAnimatedPopup);

void LegacyLeaguePromotion::CheckForLeaguePromotion() {
    const PvpLeague current = _playerLeagueProvider.GetPlayerLeague();
    if (!HasOldLeagueSaved()) {
        SaveCurrentLeague(current);
        return;
    }
    // Read before the save below, which overwrites the same key: the other way round the old step
    // would equal the current one and no change would be seen.
    const std::optional<PvpLeague> old = LoadSavedLeague();
    SaveCurrentLeague(current);
    // A stored name that does not read back is no step to compare with: as on a first check.
    if (!old || *old == current) return;
    // The order of the enumerators is the ladder: a stored 3 against a current 5 is a promotion, 5
    // against 3 a demotion.
    if (static_cast<int>(*old) < static_cast<int>(current)) {
        if (ShowLeaguePromotion) ShowLeaguePromotion(current);
    } else if (ShowLeagueDemotion) {
        ShowLeagueDemotion(current);
    }
}

bool LegacyLeaguePromotion::HasOldLeagueSaved() const {
    return _playerPrefs.HasKey(cachedLeagueKey);
}

void LegacyLeaguePromotion::SaveCurrentLeague(PvpLeague league) {
    // Stored by enumerator name, not number: values can be renumbered, but renaming one makes a
    // stored step unreadable.
    _playerPrefs.SetString(cachedLeagueKey, std::string(EnumName(league)));
}

std::optional<PvpLeague> LegacyLeaguePromotion::LoadSavedLeague() const {
    return TryParseEnum<PvpLeague>(_playerPrefs.GetString(cachedLeagueKey));
}

void LeagueChangedAnimatedPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("emblem", _emblem);
    fields.Required("division", _division);
    fields.Required("leagueName", _leagueName);
    fields.Required("animationRoot", _animationRoot);
}

void LeagueChangedAnimatedPopup::Show(PvpLeague league, const Ref<SceneObject>& leagueObject,
                                      const LeagueData& leagueData, bool animated) {
    const Sprite division = LeagueUtils::GetPvpLeagueDivisionSymbol(league);
    _division->SetSprite(division);
    _division->SetEnabled(static_cast<bool>(division));
    _division->SetColor(leagueData.leagueColor);
    _leagueName->SetText(
        ToUpper(LeagueUtils::GetLocalizedLeagueNameWithDivision(leagueData.baseName, league), Culture::Current()));
    _leagueName->SetColor(leagueData.leagueColor);
    // The badge of an earlier show goes first, or it would stay under the root beside the new one.
    if (_animation) Destroy(*_animation);
    _animation = {};
    const bool plays = animated && leagueObject;
    if (plays) _animation = Instantiate(leagueObject, _animationRoot);
    // Set both ways at each show, so that an emblem hidden by an animated show comes back for a
    // still one.
    _emblem->GetSceneObject().SetActive(!plays);
    _emblem->SetSprite(leagueData.emblem);
    Show();
}

void LegacyLeaguePromotionPresenter::Present(PvpLeague newLeague) {
    const Ref<LeagueData> data = LeagueDataFactory::GetLeagueData(newLeague);
    // A step without its description asset has no emblem or name to show, and a popup gone with its scene no place.
    if (!data || !_leagueChangedAnimatedPopup) return;
    Ref<SceneObject> animation;
    if (_multiplayerManager.IsCached()) animation = _leagueInteractor.GetLeagueAnimationObject(*data);
    _leagueChangedAnimatedPopup->Show(newLeague, animation, *data, static_cast<bool>(animation));
}

void LegacyLeagueDemotionPresenter::Present(PvpLeague newLeague) {
    const Ref<LeagueData> data = LeagueDataFactory::GetLeagueData(newLeague);
    // As for the promotion.
    if (!data || !_leagueUpdatePopup) return;
    _leagueUpdatePopup->SetLeagueInfoKey(std::string(leagueMovedKey));
    _leagueUpdatePopup->Show(data->emblem, LeagueUtils::GetPvpLeagueDivisionSymbol(newLeague), data->leagueColor,
                             LeagueUtils::GetLocalizedLeagueNameWithDivision(data->baseName, newLeague));
}

}  // namespace karvex::pvp
