#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"
#include "engine/tween/tween.h"
#include "framework/ui/views/component_view.h"

namespace karvex {
class Button;
class CanvasGroup;
class Label;
class RectTransform;
}  // namespace karvex

namespace karvex::pvp {

class ViewPresetSelectorSwitcher;

enum class RoundViewComponentState { Achieved, CurrentRound, NotReached };

/// One marker of the progress bar.
class IRoundViewComponent {
public:
    virtual ~IRoundViewComponent() = default;
    Signal<> Click;
    virtual void UpdateState(RoundViewComponentState state) = 0;
};

/// A plain round's marker; the bonus one also shows its number, in the text that the plain marker's template leaves
/// out.
class ProgressBarSimpleRoundViewComponent : public Component, public IRoundViewComponent {
public:
    void Describe(Fields& fields) override;
    void UpdateState(RoundViewComponentState state) override;
    void SetNumber(const std::string& text);

private:
    void OnCreate() override;

    Ref<Button> _button;
    Ref<SceneObject> _coloured;
    Ref<SceneObject> _faded;
    Ref<SceneObject> _border;
    Ref<SceneObject> _arrow;
    /// Only the bonus round's marker shows its number; the plain round's has none.
    Ref<Label> _number;
};

class ProgressBarSpecialRoundViewComponent : public ProgressBarSimpleRoundViewComponent {};

/// The jackpot round's marker: its number, arrow, message and splash.
class ProgressBarJackpotRoundViewComponent : public Component, public IRoundViewComponent {
public:
    void Describe(Fields& fields) override;
    void UpdateState(RoundViewComponentState state) override;
    void Setup(const std::string& number, const std::string& arrowMessage);
    /// The marker's own button, which the tooltip hanging from it clicks.
    Button& GetButton() const { return *_button; }

private:
    void OnCreate() override;

    Ref<Button> _button;
    Ref<Label> _number;
    Ref<SceneObject> _arrow;
    Ref<SceneObject> _arrowMessage;
    Ref<Label> _arrowMessageText;
    Ref<SceneObject> _splash;
};

/// Hangs from the jackpot marker and tells the diamonds the player gets back; it fades in, bobs and fades out.
class DiamondsBackTooltipView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;
    void Setup(ProgressBarJackpotRoundViewComponent& jackpotRound, const std::string& localizedDiamondsBackText);
    void UpdateView(const std::string& formattedDiamondsBackAmount);
    void BobForever();
    void AppearDisappear();
    void DisappearAfterClick();

private:
    /// Takes its rectangle and transparency group.
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<Label> _label;
    Ref<Button> _button;
    Ref<Label> _amount;
    Ref<RectTransform> _rect;
    Ref<CanvasGroup> _group;
    /// Given when the tooltip is set up (none before, and the tooltip can be disabled then); it goes with its bar.
    Ref<ProgressBarJackpotRoundViewComponent> _jackpotRound;
    Tween _bob;
    Tween _fadeIn;
    Tween _fadeOut;
    bool _fadeOutRunning = false;
    /// Game time at which the running fade-out got past its delay.
    double _fadeOutStartedAt = 0;
    /// The group's opacity at the first showing, which every fade-in rises to, as one fade-in kept from then would.
    std::optional<float> _opacity;
};

/// A tap on a round's marker.
struct RoundMiniProgressBarClickInfo {
    int RoundIndex = 0;
};

class IRoundProgressBarView {
public:
    struct BuildInfo {
        int NumberOfRounds = 0;
        std::vector<int> SpecialRoundIndexes;
        int JackpotRoundIndex = 49;
        std::string JackpotArrowMessage;
    };
    struct ViewInfo {
        int CurrentRoundIndex = 0;
        bool IsChallengeActive = false;
        /// Already in display units.
        std::int64_t DiamondsBackAmount = 0;
        bool IsJackpotRound = false;
    };

    virtual ~IRoundProgressBarView() = default;
    Signal<const RoundMiniProgressBarClickInfo&> Click;
    virtual void Build(const BuildInfo& info) = 0;
    virtual void UpdateView(const ViewInfo& info) = 0;
};

/// One small marker per round above the cards; built once, updated at every presentation.
class RoundMiniProgressBarView : public Component, public IRoundProgressBarView {
public:
    void Describe(Fields& fields) override;
    void Build(const BuildInfo& info) override;
    void UpdateView(const ViewInfo& info) override;

private:
    Ref<SceneObject> _simpleTemplate;
    Ref<SceneObject> _bonusTemplate;
    Ref<SceneObject> _jackpotTemplate;
    Ref<SceneObject> _tooltipTemplate;
    Ref<SceneObject> _container;
    std::vector<IRoundViewComponent*> _markers;
    std::vector<Ref<Component>> _markerComponents;
    Ref<DiamondsBackTooltipView> _tooltip;
    int _numberOfRounds = 0;
    bool _isBuilt = false;
};

/// What the run has won so far, the give-up button, the information button and the next bonus round.
class IAccumulatedPrizesBarView {
public:
    struct ViewInfo {
        std::string AccumulatedPrizes;
        std::string WeaponQuantity;
        std::string CoinQuantity;
        std::string TokenQuantity;
        std::string GiveUpAndCollectPrizes;
        bool HasNextBonusRound = false;
        std::string NextBonusRound;
        std::string NextBonusRoundNumber;
        bool EnableCollectButton = false;
        DateTime EndOfMatchDateTime;
    };

    virtual ~IAccumulatedPrizesBarView() = default;
    Signal<> GiveUpAndCollectPrizesClicked;
    Signal<> InfoClicked;
    Signal<> NextBonusRoundButtonClicked;
    Signal<> OnMatchStillInProgress;
    virtual void Setup(const ViewInfo& info) = 0;
};

class AccumulatedPrizesBarView : public ui::ComponentView, public IAccumulatedPrizesBarView {
public:
    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info) override;

private:
    /// Binds the give-up, next-bonus-round and information buttons.
    void OnCreate() override;
    void OnGiveUp();

    Ref<Label> _title;
    Ref<Label> _weapons;
    Ref<Label> _coins;
    Ref<Label> _tokens;
    Ref<Button> _giveUp;
    Ref<Label> _giveUpText;
    /// The line of the layout preset applied last.
    Ref<ViewPresetSelectorSwitcher> _nextBonusRoundText;
    Ref<SceneObject> _nextBonusRoundNumberContainer;
    Ref<Label> _nextBonusRoundNumber;
    Ref<Button> _nextBonusRoundButton;
    /// The information button of each layout preset; the preset shows one of them.
    Ref<Button> _infoButton;
    Ref<Button> _infoButtonCompact;
    DateTime _endOfMatch;
};

}  // namespace karvex::pvp
