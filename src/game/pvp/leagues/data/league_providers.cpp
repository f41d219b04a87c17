#include "game/pvp/leagues/data/league_providers.h"

#include <algorithm>
#include <cmath>

#include "base/guard.h"
#include "game/app/app.h"
#include "game/menus/widgets/patent_util.h"
#include "game/profile/profile.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/leagues/league_utils.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::pvp {

void PlayerRankDataFetcher::Fetch() {
    AbstractMultiplayerClient* client = _multiplayerClient ? _multiplayerClient() : nullptr;
    if (!client) {
        FetchFailed();
        return;
    }
    client->GetGlobalMember(Guard(this, [this](const leaderboards::IGetPlayerMemberResponse& answer) {
        // A successful answer without the player's own row has no record to keep, so it fails as well.
        if (!answer.Success() || !answer.CurrentPlayer()) {
            FetchFailed();
            return;
        }
        _hasFetched = true;
        SetRankedPlayer(*answer.CurrentPlayer());
        // A fetcher run with no game around it (its tests) has no profile to write to.
        if (App::IsValid()) App::User().CurrentLeague = _rankedPlayer->currentLeague;
        FetchSucceeded();
    }));
}

void PlayerRankDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

PlayerLeague PlayerLeagueProvider::GetPlayerLeague() const {
    const auto& ranked = _rank.RankedPlayer();
    return LeagueUtils::GetPlayerLeague(static_cast<PvpLeague>(ranked ? ranked->currentLeague : 0));
}

PvpLeague LegacyPlayerLeagueProvider::GetPlayerLeague() const {
    const auto& ranked = _rank.RankedPlayer();
    const int ladder = ranked ? ranked->currentLeague : 0;
    // The number comes from the server: one outside the ladder would be no step at all.
    return static_cast<PvpLeague>(std::clamp(ladder, 0, static_cast<int>(PvpLeague::GrandMaster)));
}

int PlayerRankingProvider::GetPlayerGlobalRankingPosition() const {
    const auto& ranked = _rank.RankedPlayer();
    return ranked ? ranked->rank : 0;
}

const LeagueProgress* LeagueProgressProvider::GetProgress() const {
    const auto& progress = _fetcher.LeagueProgress();
    return progress ? &*progress : nullptr;
}

Patent PlayerPatentProvider::GetPlayerPatent() const {
    return _userProfile.Patent();
}

Ref<Texture> PatentTextureProvider::GetPatentTexture(Patent patent) const {
    return menus::PatentUtil::GetPatentTexture(patent);
}

int MultipliedDamage(const weapons::Params& params) {
    const float product = params.Damage() * params.DamageMultiplier();
    return static_cast<int>(std::floor(product));
}

WeaponStatus PlayerWeaponProvider::GetEquippedWeapon() const {
    const Ref<weapons::WeaponData> weapon = _userProfile.SelectedWeapon();
    // Without a selected rifle there is no damage to show.
    if (!weapon) return {};
    return {MultipliedDamage(weapon->UpgradedParams())};
}

}  // namespace karvex::pvp
