#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/math/color.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "framework/core/pools/scene_object_pool.h"
#include "game/pvp/leagues/league_interactor.h"

namespace karvex {
class Button;
class Image;
class Label;
class ScrollView;
}  // namespace karvex

namespace karvex::ui {
class UIDistribute;
}

namespace karvex::pvp {

/// A row of the older league list: place and its change since the snapshot, name, patent, emblems, and either the
/// wins and trophies or the matches of a running promotion series.
class RankingLeagueListItem : public Component, public core::SceneObjectPool::IPoolable {
public:
    void Describe(Fields& fields) override;

    void SetPlayerInfo(int position, int deltaPos, const std::string& name, Patent playerRank, LeagueEmblems emblem,
                       int wins = -1, int trophies = -1);
    void SetBestOfWinsView(int bestOf, const std::vector<StreakBattleResults>& wins);
    void SetNormalRankingView() { SetPositionUI(true); }
    void SetPositionUI(bool normalRankingView);
    void SetMedalsView(LeagueEmblems medalEnum);

    void SetPool(core::SceneObjectPool& pool) override { _pool = &pool; }
    void PoolReset(SceneObject& original) override;

private:
    void OnUpdate() override;

    Ref<Label> _labelPlayerName;
    Ref<Image> _texturePlayerRank;
    Ref<Label> _labelWins;
    Ref<Label> _labelTrophies;
    Ref<ui::UIDistribute> _uiDistributeMedals;
    std::vector<Ref<SceneObject>> _medalObjects;
    Ref<SceneObject> _playerLeagueScoreInfoParent;
    Ref<SceneObject> _gridResults;
    Ref<Label> _labelPosition;
    Ref<Label> _labelPositionVariation;
    Ref<Image> _posArrow;
    Color _colorDemoted = Color::Red;
    Color _colorPromoted = Color::Green;
    Ref<SceneObject> _positionObjsParent;
    Ref<SceneObject> _smallEmptyPosition;
    Ref<SceneObject> _bigEmptyPosition;
    bool _isDirty = false;
    core::SceneObjectPool* _pool = nullptr;
};

/// The older arena's league tab: the player's league header, the players of his step in a promotion series, then the
/// others, with the player's own row pinned at the foot until it scrolls into view.
class MultiplayerLeagueView : public Component {
public:
    static constexpr int PooledRows = 150;

    void Describe(Fields& fields) override;

    void SetLocalPlayerLeagueInfo(const std::string& leagueName, const std::string& division, const Sprite& leagueTex,
                                  const Sprite& divisionTex, Color divisionTint);
    void SetLeagueInfo(PvpLeague league, const std::string& leagueName, const std::string& division);
    void SetLeagueInfoButtonEnabled(bool enabled);
    /// Built once for the view's life; later calls only reset the scroll and the series header.
    Routine PopulateLeagueRanking(std::vector<LeaguePlayerInfo> bestOfList,
                                  std::vector<LeaguePlayerInfo> challengersList, std::string bestOfText);
    void ResetScroll();
    Ref<RankingLeagueListItem> CreateListItem(const LeaguePlayerInfo& info, bool inBestOf);
    core::SceneObjectPool& PoolRankItens();
    bool IsInitialized() const { return _initialized; }
    Signal<> LeagueButtonClicked;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void UpdateScrollView();
    void FillRow(RankingLeagueListItem& row, const LeaguePlayerInfo& info, bool inBestOf);
    void OnLeagueButton() { LeagueButtonClicked(); }

    Ref<Image> _leagueBadge;
    Ref<Label> _leagueName;
    Ref<Label> _divisionLabel;
    Ref<Image> _divisionTexture;
    Ref<SceneObject> _tableRanking;
    Ref<SceneObject> _titleBestOfRanking;
    Ref<SceneObject> _titleChallengersRanking;
    Ref<RankingLeagueListItem> _playerRankItemIstance;
    Ref<RankingLeagueListItem> _othersRankInstanceItem;
    Ref<ScrollView> _scrollView;
    /// A second league picture of the layout, which the view does not fill.
    Ref<Image> _leagueTexture;
    Ref<Label> _labelLeagueName;
    Ref<Label> _labelDivisionName;
    Ref<Label> _labelBestOf;
    Ref<Button> _leagueButton;
    Ref<SceneObject> _rankingTitleListItem;
    Ref<SceneObject> _playerListItemWidget;
    /// Made on first use, so none until the list is first built: each use outside that making checks it.
    std::unique_ptr<core::SceneObjectPool> _poolRankItens;
    Ref<SceneObject> _poolParent;
    int _framesSinceEnabled = 0;
    bool _initialized = false;
};

}  // namespace karvex::pvp
