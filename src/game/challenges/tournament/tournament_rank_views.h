#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/math/color.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "game/challenges/tournament/tournament_types.h"
#include "game/profilehub/ranking/ranking_list.h"

namespace karvex {
class Image;
class Label;
class ScrollView;
}  // namespace karvex
namespace karvex::weapons {
class WeaponData;
}

namespace karvex::challenges {

class TournamentController;
class TournamentReward;
class TournamentScoreReward;

/// Shows a tier as a row of stars: the better the tier (1 is the best), the more stars and the redder the first ones.
void SetTierSprites(const std::vector<Ref<Image>>& sprites, int tier);

/// A player or squad of the tournament's ranking: place, name, points, the tier of its points as stars, the squad's
/// badge, and its country's flag.
class TournamentRankListItem : public profilehub::RankListItem {
public:
    void Describe(Fields& fields) override;

    /// Both formats take the number as "{0}"; a place of 0 or below leaves the place blank.
    void SetRankData(const profilehub::IRankingInfo& data, const std::string& rankFormat,
                     const std::string& scoreFormat, int tierLevel, bool showScore);
    void SetTier(int tier);
    /// The badge only.
    void SetClanEmblem(clans::ClanEmblem emblem);

private:
    Ref<Label> _labelRanking;
    Ref<Label> _labelScore;
    Ref<Image> _countryTexture;
    std::vector<Ref<Image>> _spritesTierLevel;
    Ref<Image> _textureClan;
};

class TournamentRankView;

/// A prize band of the tournament's ranking: the places it covers, its coins and diamonds, and its rifle, which opens
/// the arsenal.
class TournamentRewardPerRankListItem : public profilehub::RankingRewardListItem {
public:
    void Describe(Fields& fields) override;

    using RankingRewardListItem::SetRewardData;
    void SetRewardData(const profilehub::RankingReward& reward, bool isCurrentTier, bool isNextTier, int pointsToNext);
    /// The arsenal on the band's rifle, among the prize rifles; nothing without a rifle.
    void OpenArsenal();
    void SetView(TournamentRankView& view) { _view = &view; }

private:
    Ref<TournamentRankView> _view;
};

/// The ranking tab's list, for the players and for the squads: each prize band, and under it the ranked entries that
/// earn it, with a gap row where the ranking skips places. The player's row is pinned to an edge while out of view.
class TournamentRankView : public profilehub::MultiplayerRankingBehavior {
public:
    void Describe(Fields& fields) override;

    /// The scores of the first three bands show only while the player is within the first twelve places. A
    /// `nextRewardTier` of -2 names the last band. Runs over several frames; the caller starts it.
    Routine PopulateRewardList(std::vector<Ref<TournamentReward>> rewards,
                               std::vector<std::optional<TournamentRankData>> rankData,
                               TournamentRankData playerRankData, int currentRewardTier, int nextRewardTier);
    void AddRankItem(const profilehub::IRankingInfo& rankData, bool isPlayer, int tierLevel, bool showScore);
    bool IsFilled() const { return !_listItems.empty(); }
    /// Also forgets the prize rows.
    void ClearList() override;
    /// A prize rifle, shown in the arsenal among the other prize rifles.
    void OpenArsenal(const Ref<weapons::WeaponData>& weaponFocus);
    const std::vector<Ref<TournamentRewardPerRankListItem>>& ListItems() const { return _listItems; }

protected:
    /// The list's own depth, so that the pinned row is drawn over the rows wherever the window is stacked.
    int NextDepth() const override;
    void OnCreate() override;

private:
    Ref<TournamentController> _tournamentController;
    Ref<ScrollView> _centerOnChild;
    std::vector<Ref<TournamentRewardPerRankListItem>> _listItems;
};

/// A ranking list with the shared list's behaviour only.
class TournamentRewardPerRankView : public profilehub::MultiplayerRankingBehavior {};

/// A score milestone of the week: its tier as number and stars, the points it needs and what it gives.
class TournamentRewardPerTierListItem : public Component {
public:
    void Describe(Fields& fields) override;

    /// Also writes the tier's number, "3.".
    void SetTier(int tier);
    void SetSoftCurrentyReward(const std::string& text);
    void SetHardCurrencyReward(const std::string& text);
    void SetEnergyReward(const std::string& text);
    void HideEnergyReward();
    void SetScoreNeeded(const std::string& text);
    void SetPlayerItem(bool isPlayer);
    bool IsPlayerTier() const { return _isPlayerTier; }
    void SetIsPlayerTier(bool isPlayerTier);

private:
    Ref<Label> _labelRankingValue;
    Ref<Label> _labelScoreNeededValue;
    Ref<Label> _labelRewardSoftCurrencyValue;
    Ref<Label> _labelRewardHardCurrencyValue;
    Ref<Label> _labelRewardEnergyValue;
    std::vector<Ref<Image>> _spritesTierLevel;
    Ref<Image> _spriteItemBackground;
    std::string _playerBackgroundSpriteName;
    std::string _normalBackgroundSprite;
    Ref<SceneObject> _playerIndicator;
    Ref<SceneObject> _energyIcon;
    Color _selectedColor = Color::White;
    bool _isPlayerTier = false;
};

/// The score milestones' tab: the highest first, sliding in once filled.
class TournamentRewardPerTierView : public Component {
public:
    void Describe(Fields& fields) override;

    /// The milestones in ascending order. Runs over two frames; the caller starts it.
    Routine PopulateRewardsList(std::vector<TournamentScoreReward> rewards);
    bool IsFilled() const { return !_listItems.empty(); }
    void SetTimeLeft(const std::string& text);
    const std::vector<Ref<TournamentRewardPerTierListItem>>& ListItems() const { return _listItems; }

private:
    void OnCreate() override;

    Ref<SceneObject> _listItemInstance;
    Ref<SceneObject> _grid;
    std::string _hardCurrencyKey;
    std::string _energyKey;
    Ref<Label> _labelTimeleft;
    std::vector<Ref<TournamentRewardPerTierListItem>> _listItems;
};

}  // namespace karvex::challenges
