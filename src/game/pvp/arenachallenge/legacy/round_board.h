#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/ref.h"
#include "base/signal.h"
#include "engine/math/vector.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "game/metagame/records/arena_challenge.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
class ScrollView;
class Slider;
class TweenAlpha;
}  // namespace karvex

namespace karvex::pvp {

/// One round of the board: its number, its three prize tiers by place, its energy, and the place the player took.
class ArenaChallengeRoundView : public Component {
public:
    KARVEX_ENUM(RewardType, Coin, PvpToken, Weapon);

    Signal<bool> OnSetCompletedRound;
    Signal<int> OnClicked;

    void Describe(Fields& fields) override;
    void UpdateRoundMetadata(const metagame::ArenaChallengeRoundData& round);
    void SetAllPlayersAdvance(bool all);
    void SetRoundWinner(bool isWinner, int position);
    void SetCompletedChallenge(bool completed);
    void SetHighlighted(bool highlighted);
    void ResetLayout();
    void SetRound(int round);
    void SetIcon(int index, const std::string& sprite);
    void SetReward(int index, std::int64_t amount);
    void SetEnergy(int energy);
    void SetWeaponReward(int index);
    void SetCompletedRound(bool completed) { OnSetCompletedRound(completed); }

    /// "1st", "2nd", "11th".
    static std::string Ordinal(int number);
    /// 0 for places 1-2, 1 for 3-4, else 2.
    static int RewardIndex(int position);

    bool IsBonusRound() const { return _isBonusRound; }
    int Round() const { return _round; }
    std::int64_t WinnedRewardValue() const { return _winnedRewardValue; }
    const std::string& WinnedIconSpriteName() const { return _winnedIconSpriteName; }
    RewardType WinnedRewardType() const { return _winnedRewardType; }
    Image* WinnedRewardIconWidget() const { return _winnedRewardIconWidget.Get(); }
    /// The tiers' place ranges, icons and rewards, in tier order; a bonus round swaps the first of each for its look.
    std::vector<Ref<Label>>& PositionRanges() { return _positionRanges; }
    std::vector<Ref<Image>>& Icons() { return _icons; }
    std::vector<Ref<Label>>& Rewards() { return _rewards; }

private:
    void OnEnable() override;
    void OnClick() { OnClicked(_round - 1); }

    bool _isBonusRound = false;
    /// The round's first tier is a weapon: the template's look until the server's round says otherwise.
    bool _offersWeapon = true;
    Ref<Label> _roundLabel;
    Ref<Label> _energyLabel;
    Ref<Label> _playerPositionLabel;
    Ref<SceneObject> _allPlayersAdvance;
    Ref<Label> _topPlayersAdvance;
    Ref<SceneObject> _roundWinner;
    Ref<SceneObject> _roundNotWinner;
    /// The tiers' labels and icons as the round's layout lists them, three each. The lists are authored, not checked
    /// when the layout loads: every use reads within them, so that a layout listing fewer leaves those tiers out.
    std::vector<Ref<Label>> _positionRanges;
    std::vector<Ref<Image>> _icons;
    std::vector<Ref<Label>> _rewards;
    std::vector<Ref<SceneObject>> _highlightedObjects;
    std::vector<Ref<SceneObject>> _noHighlightedObjects;
    std::vector<Ref<SceneObject>> _beforeChallengeCompletionObjects;
    std::vector<Ref<SceneObject>> _afterChallengeCompletionObjects;
    int _round = 0;
    std::int64_t _winnedRewardValue = 0;
    std::string _winnedIconSpriteName;
    RewardType _winnedRewardType = RewardType::Coin;
    Ref<Image> _winnedRewardIconWidget;
};

/// A bonus round's two looks: its weapon while the server offers one, else tokens or coins.
class ArenaChallengeBonusRoundView : public Component {
public:
    void Describe(Fields& fields) override;
    void Initialize();

private:
    void OnDestroy() override;
    void OnCompletedRound(bool noWeapon);

    Ref<ArenaChallengeRoundView> _roundView;
    Ref<SceneObject> _beforeObjects;
    Ref<Label> _beforePositionRange;
    Ref<Label> _beforeReward;
    Ref<Image> _beforeIcon;
    Ref<SceneObject> _afterObjects;
    Ref<Label> _afterPositionRange;
    Ref<Label> _afterReward;
    Ref<Image> _afterIcon;
};

/// The last round: the tier-25 rifle as its jackpot, and the diamonds back.
class ArenaChallengeFinalRoundView : public Component {
public:
    void Describe(Fields& fields) override;
    void SetWeaponTier(int tier);
    void SetDiamondsBack(std::int64_t value);

private:
    void OnEnable() override;

    Ref<Label> _diamondsLabel;
    Ref<Label> _weaponTierLabel;
    Ref<Label> _weaponNameLabel;
    Ref<Label> _topPlayersReceivePrizesLabel;
    Ref<Label> _jackpotRewardDescriptionLabel;
};

/// The final round's header: it stays put until round 49 scrolls under it, then travels with it.
class ArenaChallengeHeaderView : public Component {
public:
    void Describe(Fields& fields) override;
    Ref<Transform> FollowTransform;

private:
    void OnStart() override;
    void OnLateUpdate() override;

    Ref<RectTransform> _uiWidget;
    Vector3 _originalPosition;
    float _originalPositionX = 0;
};

/// The horizontal list of the 50 rounds, centred on the current one.
class ArenaChallengeRoundsScrollView : public Component {
public:
    static constexpr int RoundCount = 50;

    Signal<int> OnChangeRound;

    void Describe(Fields& fields) override;
    const std::vector<Ref<ArenaChallengeRoundView>>& RoundViews();
    void UpdateMetadata(const ArenaChallengeDataHolder& holder);
    void OnRoundViewClicked(int index);
    void SetRoundView(int roundNumber);
    void SetCurrentRound(int roundNumber);
    void SetDiamondsBack(std::int64_t value);
    void SetWeaponTier(int tier);

private:
    void OnEnable() override;
    void OnDestroy() override;
    void RestartCurrentRound();
    Routine CurrentRoundRoutine();
    void CenterOn(int index);
    ArenaChallengeFinalRoundView* FinalView();

    Ref<SceneObject> _roundViewPrefab;
    Ref<SceneObject> _bonusRoundViewPrefab;
    Ref<SceneObject> _finalRoundViewPrefab;
    /// The list's scroll view, which also centres it on a child: the engine's scroll view does its own centring, so
    /// the list has no separate centring component to hold.
    Ref<ScrollView> _scroll;
    Ref<ArenaChallengeHeaderView> _headerView;
    Ref<SceneObject> _table;
    Ref<ArenaChallengeRoundView> _currentRoundView;
    std::vector<Ref<ArenaChallengeRoundView>> _roundViews;
    int _selectedRoundNumber = 0;
    RoutineHandle _currentRoundRoutine;
};

/// A round of the compact strip: still ahead, current, or played.
class ArenaChallengeRoundsMiniScrollRoundView : public Component {
public:
    KARVEX_ENUM(State, BeforePlayed, CurrentPlay, AfterPlayed);

    void Describe(Fields& fields) override;
    void SetState(State state);
    void SetRoundNumber(int number);
    bool IsBonusRound() const { return _isBonusRound; }
    State CurrentState() const { return _state; }

private:
    Ref<SceneObject> _beforePlayed;
    Ref<SceneObject> _currentPlay;
    Ref<SceneObject> _afterPlayed;
    std::vector<Ref<Label>> _uiRoundLabels;
    bool _isBonusRound = false;
    State _state = State::BeforePlayed;
};

/// The compact strip of the 50 rounds with its slider, which moves the big list.
class ArenaChallengeRoundsMiniScrollView : public Component {
public:
    void Describe(Fields& fields) override;
    const std::vector<Ref<ArenaChallengeRoundsMiniScrollRoundView>>& ScrollRoundViews();
    void SetCurrentRound(int current);
    void MoveSliderValueToRound(int round);
    void UpdateMetadata(const ArenaChallengeDataHolder& holder);
    /// The round under a slider value, as a drag of the player picks it.
    int RoundAtSliderValue(float value) const;

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnRectChanged() override;
    void Position();
    void OnSliderMoved(float value);

    Ref<Slider> _uiSlider;
    Ref<RectTransform> _scrollAreaWidget;
    Ref<SceneObject> _scrollRoundViewsParent;
    Ref<Label> _completedRoundsLabel;
    Ref<ArenaChallengeRoundsScrollView> _roundsScrollView;
    Ref<SceneObject> _scrollRoundViewPrefab;
    Ref<SceneObject> _scrollBonusRoundViewPrefab;
    Ref<SceneObject> _scrollFinalRoundViewPrefab;
    std::vector<Ref<ArenaChallengeRoundsMiniScrollRoundView>> _scrollRoundViews;
    float _padding = 0;
    float _scrollRoundViewWidth = 0;
    float _scrollBonusRoundViewWidth = 0;
    bool _moving = false;
};

/// The rounds left to the next bonus round.
class ArenaChallengeBonusRoundCounter : public Component {
public:
    Signal<int> OnClick;

    void Describe(Fields& fields) override;
    void SetCurrentRound(int roundNumber);
    void UpdateMetadata(const ArenaChallengeDataHolder& holder);
    bool CanShowUi() const { return _currentRoundNumber < 46; }
    int NextBonusRound() const { return _currentRoundNumber / 5 * 5 + 5; }
    int RoundsToBonus() const { return 5 - _currentRoundNumber % 5; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Clicked() { OnClick(NextBonusRound()); }

    Ref<Label> _counterLabel;
    Ref<Button> _button;
    int _currentRoundNumber = 0;
};

/// The rounds left to the final round, and the diamonds back.
class ArenaChallengeFinalRoundCounter : public Component {
public:
    Signal<int> OnClick;

    void Describe(Fields& fields) override;
    void SetCurrentRound(int roundNumber);
    void UpdateMedata(const ArenaChallengeDataHolder& holder);
    void SetDiamondsBack(std::int64_t value);
    void SetCompletedChallenge(bool completed);
    void SetPlayerAlreadyLost(bool lost);
    void PlayShowDiamondsBackAnimation();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Clicked() { OnClick(ArenaChallengeRoundsScrollView::RoundCount); }

    Ref<Label> _counterLabel;
    Ref<Label> _diamondsBackLabel;
    Ref<SceneObject> _diamondsBackContainer;
    Ref<TweenAlpha> _diamondsBackTweenAlpha;
    Ref<Button> _button;
    std::vector<Ref<SceneObject>> _beforeChallengeCompletionObjects;
    std::vector<Ref<SceneObject>> _afterChallengeCompletionObjects;
};

}  // namespace karvex::pvp
