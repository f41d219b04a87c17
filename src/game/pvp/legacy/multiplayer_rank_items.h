#pragma once

#include <string>

#include "base/ref.h"
#include "game/profilehub/ranking/ranking_list.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::pvp {

/// A ranked row of the arena's rankings: place, name, score, squad badge and flag.
class MultiplayerRankListItem : public profilehub::RankListItem {
public:
    void Describe(Fields& fields) override;

    /// `scoreFormat` empty hides the score; both formats take the number as "{0}".
    void SetRankData(const profilehub::IRankingInfo& info, const std::string& scoreFormat,
                     const std::string& rankingFormat);

private:
    Ref<Label> _labelRank;
    Ref<Label> _labelScore;
    Ref<Image> _clanEmblem;
    /// The arena's rank row has no flag, so its use checks.
    Ref<Image> _countryFlag;
};

/// A prize tier of the arena's rankings: the places it covers, its prizes, and the marks of the tier the player is in
/// and of the next one.
class MultiplayerRewardListItem : public profilehub::RankingRewardListItem {
public:
    void Describe(Fields& fields) override;

    using RankingRewardListItem::SetRewardData;
    void SetRewardData(const profilehub::RankingReward& reward, bool isCurrentTier, bool isNextTier, int pointsToNext);
    /// The tier's rifle, shown in the arsenal among the arena's prize rifles.
    void OnWeaponTap();

private:
    Ref<Label> _labelNextRank;
};

}  // namespace karvex::pvp
