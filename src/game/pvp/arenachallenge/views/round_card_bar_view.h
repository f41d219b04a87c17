#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/tween/tween.h"
#include "framework/ui/views/component_view.h"

namespace karvex {
class Image;
class Label;
class RectTransform;
class ScrollView;
}  // namespace karvex

namespace karvex::pvp {

/// One prize tier of a round card, as it is shown.
class CardPrizeViewComponent : public Component {
public:
    struct RoundPrizeViewInfo {
        std::string PriorPlacement;
        std::string LastPlacement;
        bool HasWeaponPrize = false;
        bool HasCoinPrize = false;
        bool HasTokenPrize = false;
        bool HasEnergyPrize = false;
        std::string CoinPrizeAmount;
        std::string TokenPrizeAmount;
        std::string EnergyPrizeAmount;
    };

    void Describe(Fields& fields) override;
    void SetupPrize(const RoundPrizeViewInfo& info);

private:
    Ref<Label> _priorPlacement;
    Ref<Label> _lastPlacement;
    Ref<SceneObject> _weapon;
    Ref<SceneObject> _coinIcon;
    Ref<Label> _coinQuantity;
    Ref<SceneObject> _tokenIcon;
    Ref<Label> _tokenQuantity;
    Ref<SceneObject> _energyIcon;
    Ref<Label> _energyQuantity;
    Ref<SceneObject> _firstPlus;
    Ref<SceneObject> _secondPlus;
    Ref<SceneObject> _thirdPlus;
};

/// What every round card shows on top: its corner text, its number and what advancing to it takes.
class RoundCardHeadView : public Component {
protected:
    /// The corner is optional where only the bonus card has one.
    void DescribeHead(Fields& fields, bool cornerRequired);
    void SetupHead(const std::string& corner, const std::string& roundNumber, const std::string& advance);

    Ref<Label> _corner;
    Ref<Label> _roundNumber;
    Ref<Label> _advance;
};

/// A round not yet won: its number, who advances, and its three prize tiers, faded unless it is the current round.
class NormalRoundCardView : public RoundCardHeadView {
public:
    struct ViewInfo {
        bool ShouldFadeCard = false;
        std::string RoundNumber;
        std::string AdvanceRoundMessage;
        CardPrizeViewComponent::RoundPrizeViewInfo FirstPrizeViewInfo;
        CardPrizeViewComponent::RoundPrizeViewInfo SecondPrizeViewInfo;
        CardPrizeViewComponent::RoundPrizeViewInfo ThirdPrizeViewInfo;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);

protected:
    void DescribeBody(Fields& fields);
    void SetupBody(bool shouldFadeCard, const CardPrizeViewComponent::RoundPrizeViewInfo& first,
                   const CardPrizeViewComponent::RoundPrizeViewInfo& second,
                   const CardPrizeViewComponent::RoundPrizeViewInfo& third);

private:
    Ref<SceneObject> _fader;
    Ref<CardPrizeViewComponent> _first;
    Ref<CardPrizeViewComponent> _second;
    Ref<CardPrizeViewComponent> _third;
};

/// A bonus round not yet won: the normal card's contents under the bonus round's corner text. It shares the normal
/// card's template parts, so it derives from it.
class SpecialRoundCardView : public NormalRoundCardView {
public:
    struct ViewInfo {
        bool ShouldFadeCard = false;
        std::string SpecialRound;
        std::string RoundNumber;
        std::string AdvanceRoundMessage;
        CardPrizeViewComponent::RoundPrizeViewInfo FirstPrizeViewInfo;
        CardPrizeViewComponent::RoundPrizeViewInfo SecondPrizeViewInfo;
        CardPrizeViewComponent::RoundPrizeViewInfo ThirdPrizeViewInfo;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);
};

/// A round already won: its number, who advanced, and the completed text.
class CompletedNormalRoundCardView : public RoundCardHeadView {
public:
    struct ViewInfo {
        std::string RoundNumber;
        std::string AdvanceRoundMessage;
        std::string CompletedMessage;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);

protected:
    void DescribeCompleted(Fields& fields);
    void SetupCompleted(const std::string& completedMessage);

private:
    Ref<Label> _completed;
};

/// A bonus round already won: the completed card under the bonus round's corner text.
class CompletedSpecialRoundCardView : public CompletedNormalRoundCardView {
public:
    struct ViewInfo {
        std::string SpecialRound;
        std::string RoundNumber;
        std::string AdvanceRoundMessage;
        std::string CompletedMessage;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);
};

/// The last round while the player has never completed a run: the jackpot weapon, the diamonds back, and the
/// onboarding animation.
class JackpotRoundCardView : public RoundCardHeadView {
public:
    struct ViewInfo {
        std::string JackpotCornerMessage;
        std::string RoundNumber;
        std::string AdvanceRound;
        std::string MsrDezive;
        std::string MsrDeziveTier;
        std::string DiamondsBack;
        std::string DiamondsBackQuantity;
        std::string AccumulatedPrizes;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);
    void PlayOnboardingAnimation(std::function<void()> onComplete);

private:
    void OnDisable() override;
    void OnEnable() override;
    Sequence BuildSequence();

    Ref<Label> _weaponName;
    Ref<Label> _weaponTier;
    Ref<Label> _diamondsBack;
    Ref<Label> _diamondsBackQuantity;
    Ref<Label> _accumulatedPrizes;
    Ref<SceneObject> _weaponImage;
    /// The ray images stand under this one object, which fades and grows in as one: the rays all come in together.
    Ref<SceneObject> _rays;
    Sequence _sequence;
    /// Each animated element's pose from 0, before it comes in, to 1, as it stands.
    std::vector<std::function<void(float)>> _entrances;
    std::function<void()> _onComplete;
    bool _built = false;
};

/// The last round once the player has completed a run.
class CompletedJackpotRoundCardView : public RoundCardHeadView {
public:
    struct ViewInfo {
        std::string JackpotCornerMessage;
        std::string RoundNumber;
        std::string AdvanceRound;
        std::string TokensQuantity;
        std::string TokensLabel;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);

private:
    Ref<Label> _tokensQuantity;
    Ref<Label> _tokensLabel;
};

class IRoundCardBarView {
public:
    struct RoundPrizesViewInfo {
        CardPrizeViewComponent::RoundPrizeViewInfo FirstPrizeViewInfo;
        CardPrizeViewComponent::RoundPrizeViewInfo SecondPrizeViewInfo;
        CardPrizeViewComponent::RoundPrizeViewInfo ThirdPrizeViewInfo;
    };

    struct ViewInfo {
        bool HasAlreadyBeatenTheChallenge = false;
        int CurrentRoundIndex = 0;
        int NumberOfRounds = 0;
        std::vector<int> SpecialRoundIndexes;
        int JackpotRoundIndex = 49;
        std::string NormalRoundAdvanceMessage;
        std::string SpecialRoundAdvanceMessage;
        std::string SpecialRoundCornerMessage;
        std::string CompletedMessage;
        std::vector<RoundPrizesViewInfo> RoundPrizeViewInfos;
        JackpotRoundCardView::ViewInfo JackpotCardViewInfo;
        CompletedJackpotRoundCardView::ViewInfo CompleteJackpotRoundCardViewInfo;
    };

    virtual ~IRoundCardBarView() = default;
    virtual void SetCardOFocus(int roundIndex) = 0;
    virtual void ShowCardsFromTo(int initialRoundIndex, int finalRoundIndex) = 0;
    virtual void Setup(const ViewInfo& info) = 0;
    /// Without a jackpot card nothing plays and the callback is not called.
    virtual void AnimateJackpotCardForOnboarding(std::function<void()> onComplete) = 0;
};

/// The strip of round cards: one card per round, all made anew at each set-up, and a slide to any card.
class RoundCardBarView : public ui::ComponentView, public IRoundCardBarView {
public:
    static constexpr float FocusSeconds = 1;
    static constexpr float ShowFromToDelay = 5;
    static constexpr float ShowFromToSeconds = 3;

    void Describe(Fields& fields) override;
    void SetCardOFocus(int roundIndex) override;
    void ShowCardsFromTo(int initialRoundIndex, int finalRoundIndex) override;
    void Setup(const ViewInfo& info) override;
    void AnimateJackpotCardForOnboarding(std::function<void()> onComplete) override;

private:
    enum class CardKind { Normal, Bonus, Jackpot, CompletedNormal, CompletedBonus, CompletedJackpot };

    /// The scroll position that puts the card in the middle; 0 before the bar is built.
    float CardPosition(int roundIndex) const;

    void StopSliding();
    const Ref<SceneObject>& TemplateOf(CardKind kind) const;

    Ref<SceneObject> _normalTemplate;
    Ref<SceneObject> _bonusTemplate;
    Ref<SceneObject> _jackpotTemplate;
    Ref<SceneObject> _completedNormalTemplate;
    Ref<SceneObject> _completedBonusTemplate;
    Ref<SceneObject> _completedJackpotTemplate;
    Ref<ScrollView> _scroll;
    Ref<SceneObject> _container;
    /// None before the first set-up, and for a strip without its jackpot card.
    Ref<JackpotRoundCardView> _jackpotCard;
    bool _isBuilt = false;
    std::vector<float> _cardPositions;
    std::vector<Ref<SceneObject>> _cards;
    Tween _slide;
};

}  // namespace karvex::pvp
