/*
 * Fills the rows of the arena's rankings: one kind shows a ranked entry, the other a prize tier.
 * Each takes its data in a single call and writes it into the widgets bound by Describe, with
 * numbers grouped by the current culture in the ranked row. A tier row also opens its weapon in
 * the arsenal through the arena component found among its parents.
 */
#include "game/pvp/legacy/multiplayer_rank_items.h"

#include "base/format.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/text/markup.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "game/app/app.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/flag_picture.h"
#include "game/profilehub/ranking_reward.h"
#include "game/pvp/legacy/arena_interactor.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(MultiplayerRankListItem);
KARVEX_COMPONENT(MultiplayerRewardListItem);

void MultiplayerRankListItem::Describe(Fields& fields) {
    RankListItem::Describe(fields);
    fields.Required("_labelRank", _labelRank);
    fields.Required("_labelScore", _labelScore);
    fields.Required("_clanEmblem", _clanEmblem);
    fields("_countryFlag", _countryFlag);
}

void MultiplayerRankListItem::SetRankData(const profilehub::IRankingInfo& info, const std::string& scoreFormat,
                                          const std::string& rankingFormat) {
    // A rank of zero or less means no place and shows a dash. Otherwise a format of "#{0}" with
    // rank 1234 gives #1,234 in an English culture.
    _labelRank->SetText(info.Rank() > 0
                            ? ReplaceAll(rankingFormat, "{0}", Format(App::GetCurrentCulture(), "{0:N0}", info.Rank()))
                            : "-");
    _labelPlayerName->SetText(EscapeMarkup(localization::NameForDisplay(info.Name())));
    _labelScore->GetSceneObject().SetActive(!scoreFormat.empty());
    _labelScore->SetText(ReplaceAll(scoreFormat, "{0}", Format(App::GetCurrentCulture(), "{0:N0}", info.PvpScore())));
    const auto badge = clans::ClanBadgeFactory::GetFromResources(info.Emblem());
    // An entry without a badge hides the widget, so a reused row does not keep the previous one's
    // picture.
    _clanEmblem->GetSceneObject().SetActive(badge.has_value());
    if (badge) _clanEmblem->SetSprite(*badge);
    // An empty sprite replaces the flag when none is found, for the same reason.
    if (_countryFlag) _countryFlag->SetSprite(clans::FlagSprite(info.CountryFlag()).value_or(Sprite()));
}

void MultiplayerRewardListItem::Describe(Fields& fields) {
    RankingRewardListItem::Describe(fields);
    fields("_labelNextRank", _labelNextRank);
    fields.Method("OnWeaponTap", &MultiplayerRewardListItem::OnWeaponTap);
}

void MultiplayerRewardListItem::OnWeaponTap() {
    // A tier without a weapon has nothing to show in the arsenal.
    if (!_weapon) return;
    // Without an arena component above the row the tap does nothing.
    if (const Ref<MultiplayerArenaInteractor> arena = GetComponentInParent<MultiplayerArenaInteractor>(true))
        arena->ViewWeaponsDetailsOnArsenal(_weapon);
}

void MultiplayerRewardListItem::SetRewardData(const profilehub::RankingReward& reward, bool isCurrentTier,
                                              bool isNextTier, int pointsToNext) {
    using Mode = profilehub::RankingReward::RewardMode;
    // A range of one number, such as {1}, uses the single-place text; {4, 10} uses the range text
    // with its first two numbers. An empty range leaves the label as it was.
    if (reward.CurrentRewardMode() == Mode::PositionRange) {
        const std::vector<int>& range = reward.RankPositionRange();
        if (range.size() == 1) SetRankingLabel(Localization::Format(_tournamentRankValueKey, range[0]));
        if (range.size() >= 2) SetRankingLabel(Localization::Format(_tournamentRangeFormatKey, range[0], range[1]));
    } else {
        SetPercentageLabel(reward);
    }
    ShowTier(reward, isCurrentTier, isNextTier, pointsToNext, _labelNextRank);
}

}  // namespace karvex::pvp
