#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "game/challenges/shootingrange/flows.h"
#include "game/challenges/shootingrange/prize_views.h"
#include "game/challenges/shootingrange/round_ladder.h"
#include "game/level/controller/level_controller.h"

namespace karvex {
class Animator;
class Button;
class Label;
class Light;
class TweenAlpha;
class Material;
class MeshRenderer;
class WorldText;
}  // namespace karvex
namespace karvex::ui {
class AnimatedNumericalText;
class PopupFactory;
}  // namespace karvex::ui
namespace karvex::graphics {
class SinkingParticlesAnimator;
}
namespace karvex::shooting {
class CameraMovement;
class CharacterShooter;
class SightControl;
}  // namespace karvex::shooting

namespace karvex::shootingrange {

class ShootingRangeChallengeTarget;

class IAutoTargetIconChanger {
public:
    virtual ~IAutoTargetIconChanger() = default;
    virtual void ChangeButtonIconToPlay() = 0;
    virtual void ChangeButtonIconToStop() = 0;
};

class INotifyAutoTargetShotPressed {
public:
    virtual ~INotifyAutoTargetShotPressed() = default;
    Signal<> Pressed;
};

class ISetupShootAim {
public:
    virtual ~ISetupShootAim() = default;
    virtual void Initialize() = 0;
};

class IAutoTargetShooter {
public:
    virtual ~IAutoTargetShooter() = default;
    virtual bool IsShooting() const = 0;
    virtual void Shoot(int targetIndex) = 0;
    virtual void Stop() = 0;
    virtual void Wait() = 0;
    /// The firing step, once the camera has reached the target.
    virtual void ShootUp(int targetIndex) = 0;
};

/// The challenge level's controller: it never wins or fails, refills the rifle after every shot, lets the game pause
/// only during a round, and holds what the challenge's interface side hands it until it has all of it ("prepared").
class ShootingRangeChallengeLevelController : public level::LevelController {
public:
    using PreparedAction = std::function<void(ShootingRangeChallengeLevelController&)>;

    Signal<> Paused;
    Signal<> Resumed;

    void Describe(Fields& fields) override;
    /// The rifle fires from the hip view and refills after every shot.
    bool OffersZoomAndReload() const override { return false; }

    // The readers are named as the types they return, so inside this class those types are written in full.
    shootingrange::ClientFlow* ClientFlow() const { return _clientFlow; }
    const Ref<ui::PopupFactory>& PopupFactory() const { return _popupFactory; }
    shootingrange::BroadcastMain* BroadcastMain() const { return _broadcastMain; }
    INotifyMissionStart* NotifyMissionStart() const { return _notifyMissionStart; }
    IAutoTargetIconChanger* AutoTargetIconChanger() const { return _autoTargetIconChanger; }
    INotifyAutoTargetShotPressed* NotifyAutoTargetShotPressed() const { return _notifyAutoTargetShotPressed; }
    const Ref<Light>& DirectionalLight() const { return _directionalLight; }

    void SetClientFlow(shootingrange::ClientFlow* flow);
    void SetPopupFactory(Ref<ui::PopupFactory> factory);
    void SetBroadcastMain(shootingrange::BroadcastMain* bus);
    void SetNotifyMissionStart(INotifyMissionStart* notify);
    void SetAutoTargetIconChanger(IAutoTargetIconChanger* changer);
    void SetNotifyAutoTargetShotPressed(INotifyAutoTargetShotPressed* notify);

    bool IsPrepared() const;
    void ExecuteWhenPrepared(PreparedAction action);
    bool CanPause() const;
    void Pause() { OnPause(); }
    void Resume() { OnResume(); }

    // The four steps it takes over, in the base's order: the application's pause, the pause, the resume and the
    // mission's start.
protected:
    /// The application-pause step: the base's `OnApplicationPause` hands the flag here.
    void HandleAppPause(bool paused) override;

public:
    void OnPause() override;
    void OnResume() override;
    void OnStartMission() override;

protected:
    /// The give-up popup stands in for the pause screen.
    bool ShowsPauseScreen() const override { return false; }

private:
    void CallActionsIfIsPrepared();
    void RefillAmmo();

    Ref<Light> _directionalLight;
    shootingrange::ClientFlow* _clientFlow = nullptr;
    Ref<ui::PopupFactory> _popupFactory;
    shootingrange::BroadcastMain* _broadcastMain = nullptr;
    INotifyMissionStart* _notifyMissionStart = nullptr;
    IAutoTargetIconChanger* _autoTargetIconChanger = nullptr;
    INotifyAutoTargetShotPressed* _notifyAutoTargetShotPressed = nullptr;
    std::deque<PreparedAction> _preparedActionsQueue;
};

/// A wait of its own for the challenge level's controller to be prepared, for work that has no view to hang on: it
/// takes the level's controller, now or once one is created, and runs what it is handed once that controller holds
/// everything. A level of another kind never prepares it. Nothing of the range makes one today: the gameplay view
/// waits on the controller itself. It is kept for such work, and the range's tests exercise it.
class NotifyLevelControllerPrepared final : public Tracked {
public:
    using PreparedAction = ShootingRangeChallengeLevelController::PreparedAction;

    NotifyLevelControllerPrepared();
    ~NotifyLevelControllerPrepared();

    bool IsPrepared() const { return _isPrepared; }
    /// Runs the action with the controller at once when prepared; otherwise when it becomes so, after those before.
    void ExecuteWhenPrepared(PreparedAction action);

private:
    void OnLevelController(level::LevelController& controller);
    void OnPrepared(ShootingRangeChallengeLevelController& controller);

    bool _isPrepared = false;
    Ref<ShootingRangeChallengeLevelController> _levelController;
    std::deque<PreparedAction> _preparedActionsQueue;
};

/// One prize target: its colour class, its animation state and the prize on its back, and the hits it reports.
class ShootingRangeChallengeTarget : public Component {
public:
    struct Data {
        enum class Type { Normal, Silver, Gold };
        enum class State { None, In, Spinning, TurnIn, FallDown };
        enum class PrizeIcon { Gold, Gems, PvpToken, Weapon, Skin, Bomb, None };

        Type CurrentType = Type::Normal;
        bool CanReceiveShot = false;
        State CurrentState = State::None;
        std::string AmountPrize;
        PrizeIcon CurrentPrizeIcon = PrizeIcon::None;
        /// Raised with the target when a hit reaches it while it may take one.
        Signal<ShootingRangeChallengeTarget&> ReceiveShot;

        void NotifyReceiveShot(ShootingRangeChallengeTarget& target) const {
            if (CanReceiveShot) ReceiveShot(target);
        }
    };
    /// The record's enumerations, named from the target as well for the code that moves targets.
    using Type = Data::Type;
    using State = Data::State;
    using PrizeIcon = Data::PrizeIcon;

    /// The animator's triggers of the states. Our animator looks triggers up by name, so the names themselves are
    /// the identifiers and there is nothing to compute from them.
    struct AnimationHash {
        static constexpr const char* In = "In";
        static constexpr const char* Spinning = "StartSpinning";
        static constexpr const char* TurnIn = "Turn";
        static constexpr const char* FallDown = "Dismiss";
    };

    void Describe(Fields& fields) override;
    const Data& TargetData() const { return _data; }
    void SetTargetData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);
    bool PrizeIsActive() const { return _data.CurrentState == State::TurnIn || _data.CurrentState == State::FallDown; }
    const Ref<SceneObject>& ModelCenter() const { return _modelCenter; }
    bool WasAutoShot() const { return _wasAutoShot; }
    void SetWasAutoShot(bool autoShot) { _wasAutoShot = autoShot; }

    void OnReceiveShot();
    void OnHeadHit() { OnReceiveShot(); }
    void OnBodyHitHigh() { OnReceiveShot(); }
    void OnBodyHitLow() { OnReceiveShot(); }

private:
    Ref<Material> _targetNormalMaterial;
    Ref<Material> _targetSilverMaterial;
    Ref<Material> _targetGoldMaterial;
    Ref<Material> _targetBackNormalMaterial;
    Ref<Material> _targetBackSilverMaterial;
    Ref<Material> _targetBackGoldMaterial;
    Ref<Animator> _animator;
    Ref<SceneObject> _modelCenter;
    Ref<WorldText> _amountPrizeTextMesh;
    Ref<SceneObject> _goldPrizeIconObject;
    Ref<SceneObject> _gemsPrizeIconObject;
    Ref<SceneObject> _pvpTokenPrizeIconObject;
    Ref<SceneObject> _weaponPrizeIconObject;
    Ref<SceneObject> _skinPrizeIconObject;
    Ref<SceneObject> _bombPrizeIconObject;
    Ref<MeshRenderer> _targetMeshRenderer;
    Ref<MeshRenderer> _targetBackMeshRenderer;
    Ref<SceneObject> _glowGoldParticleSystem;

    bool _wasAutoShot = false;
    Data _data;
};

/// Builds and runs the targets' flows once the level controller is prepared.
class ShootingRangeChallengeGameplayView : public Component {
public:
    void Describe(Fields& fields) override;
    /// The row, for the range's tests.
    const std::vector<Ref<ShootingRangeChallengeTarget>>& Targets() const { return _targets; }

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnController(level::LevelController& controller);
    void Prepare(ShootingRangeChallengeLevelController& controller);

    Ref<shooting::SightControl> _sightControl;
    Ref<shooting::CameraMovement> _cameraMovement;
    Ref<shooting::CharacterShooter> _characterShooter;
    Ref<SceneObject> _cameraLookToCenterTransform;
    std::vector<Ref<ShootingRangeChallengeTarget>> _targets;

    struct Parts;
    std::unique_ptr<Parts> _parts;
};

/// The challenge HUD's prize counters, whose currencies fly in as particles when they grow, and its quit button.
class ShootingRangeChallengeAccumulatedPrizes : public Component {
public:
    enum class QuitButtonLayout { Regular, Red };

    struct Data {
        /// One a counter, in the counters' order.
        std::vector<ShootingRangeChallengeAccumulatedPrizeItem::Data> PrizeItemDatas;
        bool PlayParticlesGold = false;
        bool PlayParticlesGems = false;
        bool PlayParticlesPvpToken = false;
        bool PlayParticlesWeapon = false;
        Ref<Transform> ParticleGoldSinkPoint;
        Ref<Transform> ParticleGemsSinkPoint;
        Ref<Transform> ParticlePvpTokenSinkPoint;
        Ref<Transform> ParticleWeaponSinkPoint;
        QuitButtonLayout CurrentQuitButtonLayout = QuitButtonLayout::Regular;
        Signal<> QuitPressed;

        void NotifyQuit() const { QuitPressed(); }
    };

    void Describe(Fields& fields) override;
    /// Empty counters with their authored icons the first time.
    const Data& AccumulatedPrizesData();
    void SetAccumulatedPrizesData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);
    /// Where the particles may fly: the counters' icons, in order.
    std::vector<Ref<Transform>> ParticleSinkPoints() const;

private:
    void OnCreate() override;

    Ref<Button> _quitButton;
    Ref<graphics::SinkingParticlesAnimator> _goldParticles;
    Ref<graphics::SinkingParticlesAnimator> _gemsParticles;
    Ref<graphics::SinkingParticlesAnimator> _pvpTokenParticles;
    Ref<graphics::SinkingParticlesAnimator> _weaponParticles;
    Ref<SceneObject> _redQuitButtonLayoutObject;
    Ref<SceneObject> _regularQuitButtonLayoutObject;
    std::vector<Ref<ShootingRangeChallengeAccumulatedPrizeItem>> _prizeItems;
    Data _data;
    bool _initialized = false;
};

/// The banner of the next super-jackpot round.
class ShootingRangeChallengeJackpotAlert : public Component {
public:
    static constexpr const char* keyGuaranteedPrizes = "ShootingRangeChallengeGuaranteedPrizes";
    static constexpr const char* alertTitleNextSuperJackpot = "ShootingRangeChallengeNextSuperJackpotRound";
    static constexpr const char* alertTitleLastSuperJackpot = "ShootingRangeChallengeSuperJackpotRound";

    struct Data {
        bool IsOnJackpot = false;
        int NextJackpotRoundNumber = 0;
        int LastRound = 0;
    };

    void Describe(Fields& fields) override;
    void SetInfo(const Data& data);
    const Data& JackpotAlertData() const { return _data; }
    void SetJackpotAlertData(const Data& data) { SetInfo(data); }

private:
    Ref<Label> _nextJackpotTitleLabel;
    Ref<Label> _nextJackpotValueLabel;
    Ref<Label> _numberOfReceivedPrizesLabel;
    Ref<SceneObject> _nextJackpotContainer;
    Ref<SceneObject> _currentJackpotContainer;
    Data _data;
};

/// The toggle that lets the game aim and shoot: an arrow while the game leaves the rifle to the player, a pause sign
/// while it shoots.
class ShootingRangeChallengeAutoTargetShotButton : public Component {
public:
    enum class Icon { Arrow, Pause };

    struct Data {
        Icon CurrentIcon = Icon::Arrow;
        /// Each press of the button.
        Signal<> Pressed;

        void NotifyPressed() const { Pressed(); }
    };

    void Describe(Fields& fields) override;
    const Data& AutoTargetShotButtonData() const { return _data; }
    void SetAutoTargetShotButtonData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);
    void NotifyPressed() { _data.NotifyPressed(); }

private:
    void OnCreate() override;

    Ref<Button> _uiButton;
    Ref<SceneObject> _arrowIconObject;
    Ref<SceneObject> _pauseIconObject;
    Data _data;
};

/// The gems that winning the whole ladder pays back: they count up and fly in as they grow, and a tap on the panel
/// shows again what they are.
class ShootingRangeChallengeAccumulatedContinueGems : public Component {
public:
    static constexpr const char* keyExplanationText =
        "ShootingRangeChallengeBeatAllRoundsToGetAllContinueDiamondsInDouble";

    struct Data {
        int Gems = 0;
        int RoundNumber = 0;
        /// Seconds.
        float AnimationTime = 0;
        bool ChangeValueWithAnimation = false;
    };

    void Describe(Fields& fields) override;
    const Data& AccumulatedContinueGemsData() const { return _data; }
    void SetAccumulatedContinueGemsData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);
    /// Plays the explanation's fade from its beginning.
    void ReplayExplanation();

private:
    void OnCreate() override;

    Ref<Label> _roundNumberLabel;
    Ref<Label> _explanationLabel;
    Ref<ui::AnimatedNumericalText> _gemsLabel;
    Ref<graphics::SinkingParticlesAnimator> _gemsParticles;
    Ref<Button> _button;
    Ref<TweenAlpha> _explanationTweenAlpha;
    Data _data;
};

/// How the light pulses in bonus and jackpot rounds: a factor of its intensity over the seconds since the start.
class LightAnimationParameters : public Component {
public:
    void Describe(Fields& fields) override;
    const Curve& AnimationCurve() const { return _animationCurve; }

private:
    Curve _animationCurve = Curve::Constant(1);
};

/// The challenge inside its level: the composition root of the level's side, and the way back to the menus.
class ShootingRangeChallengeGameUiView : public Component {
public:
    ShootingRangeChallengeGameUiView();
    ~ShootingRangeChallengeGameUiView() override;

    void Describe(Fields& fields) override;

private:
    struct Interfaces;
    struct Flows;
    struct Root;

    void OnStart() override;
    void OnDestroy() override;
    void WaitLevelController();
    void OnLevelControllerInstantiated(level::LevelController& controller);
    void RunGameUiView(ShootingRangeChallengeLevelController& level);
    void AddBroadcastListeners();
    void CreateInterfaces(ShootingRangeChallengeLevelController& level);
    void CreateFlows();
    void SendObjectsToLevelController(ShootingRangeChallengeLevelController& level);
    void RunFlows();
    void OnClientFlowConnect();
    void AfterRunFlows(const ChallengePtr& challenge, const RoundListPtr& roundList);
    void FinishGameUiView();
    void FinishFlows();
    void RemoveBroadcastListeners();
    void GoToMenusUiScene();
    /// The form that the events carrying the challenge lead to.
    void GoToMenusUiScene(const ChallengePtr& challenge);

    // The level's HUD, briefing, confirmation popup, window factory, popup factory and reward presentation are not
    // fields here: they are made with the level's screens, after this scene is loaded, so the view takes them from
    // the level controller's screen manager once it is there.

    // The challenge HUD's widgets, then the HUD itself, which the view moves among the level's windows.
    Ref<TweenAlpha> _losePrizesFeedbackTweenAlfa;
    Ref<ShootingRangeChallengeAlertMessage> _alertMessage;
    Ref<ShootingRangeChallengeJackpotAlert> _jackpotAlert;
    Ref<ShootingRangeChallengeAccumulatedPrizes> _accumulatedPrizes;
    Ref<ShootingRangeChallengeRoundScrollManager> _roundScrollManager;
    Ref<ShootingRangeChallengeAutoTargetShotButton> _autoTargetShotButton;
    Ref<ShootingRangeChallengeAccumulatedContinueGems> _accumulatedContinueGems;
    Ref<ShootingRangeChallengeRoundScrollPositionSetter> _uiRoundScrollPositionSetter;
    Ref<ShootingRangeChallengeReceivedWeaponNotification> _receivedWeaponNotification;
    Ref<SceneObject> _shootingRangeChallengeHud;
    /// Objects of the ordinary HUD, by path under it, that the challenge hides.
    std::vector<std::string> _notUsedHudObjects;
    Ref<LightAnimationParameters> _lightAnimationParameters;

    /// What one run builds (the connection gate, the bus, the client and its flow, the collaborators and the flows),
    /// held together rather than as fields of their own because a run makes them all at its start and drops them all
    /// at its end, the flows first; each collaborator is handed to the flows through its interface.
    std::unique_ptr<Root> _root;
    bool _running = false;
};

}  // namespace karvex::shootingrange
