/*
 * Joins the shooting range's scene to the challenge's client, event bus and flows. The game UI
 * view waits for the level controller and its screens, builds the bus, client, collaborators and
 * flows, and hands the shared ones to the controller. When the controller has them all it runs the
 * actions queued on it, among them the gameplay view's Prepare, which builds the flows for
 * targets, scope and automatic fire. Flows hear the bus and act through small setters and showers,
 * many of which copy a widget's record, edit it and set it back. On teardown the flows are
 * finished before their collaborators are freed.
 */
#include "game/challenges/shootingrange/level.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_text.h"
#include "engine/routines/waits.h"
#include "engine/scene/time.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/animated_numbers.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/challenges/shootingrange/config.h"
#include "game/challenges/shootingrange/menus_view.h"
#include "game/graphics/effects/sinking_particles_animator.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/briefing.h"
#include "game/level/screens/game_ui_control.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/camera/sight_control.h"
#include "game/shooting/player/character_shooter.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::shootingrange {

using core::SetActive;
using level::LevelController;
using LevelState = level::LevelController::LevelState;
using localization::Localization;

KARVEX_COMPONENT(ShootingRangeChallengeLevelController);
KARVEX_COMPONENT(ShootingRangeChallengeTarget);
KARVEX_COMPONENT(ShootingRangeChallengeGameplayView);
KARVEX_COMPONENT(ShootingRangeChallengeAccumulatedPrizes);
KARVEX_COMPONENT(ShootingRangeChallengeJackpotAlert);
KARVEX_COMPONENT(ShootingRangeChallengeAutoTargetShotButton);
KARVEX_COMPONENT(ShootingRangeChallengeAccumulatedContinueGems);
KARVEX_COMPONENT(ShootingRangeChallengeGameUiView);
KARVEX_COMPONENT(LightAnimationParameters);

void LightAnimationParameters::Describe(Fields& fields) {
    fields("_animationCurve", _animationCurve);
}

namespace {

/// Writes an object's active state only when it differs from the wanted one.
void SetActiveIfDifferent(const Ref<SceneObject>& object, bool active) {
    // A null object is passed over. The comparison matters because records are applied again and
    // again with mostly unchanged values, and each would otherwise switch the object anew.
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}

}  // namespace

// The level controller.

void ShootingRangeChallengeLevelController::Describe(Fields& fields) {
    LevelController::Describe(fields);
    // The light is not marked as required, yet IsPrepared asks for it: in a scene without one the
    // controller never becomes prepared and its queued actions stay where they are.
    fields("_directionalLight", _directionalLight);
}

// Like the five setters after it, stores its object and then tries the queue. The setters may
// therefore come in any order: whichever fills the last gap runs the waiting actions, inside its
// own call.
void ShootingRangeChallengeLevelController::SetClientFlow(shootingrange::ClientFlow* flow) {
    _clientFlow = flow;
    CallActionsIfIsPrepared();
}

void ShootingRangeChallengeLevelController::SetPopupFactory(Ref<ui::PopupFactory> factory) {
    _popupFactory = std::move(factory);
    CallActionsIfIsPrepared();
}

void ShootingRangeChallengeLevelController::SetBroadcastMain(shootingrange::BroadcastMain* bus) {
    _broadcastMain = bus;
    CallActionsIfIsPrepared();
}

void ShootingRangeChallengeLevelController::SetNotifyMissionStart(INotifyMissionStart* notify) {
    _notifyMissionStart = notify;
    CallActionsIfIsPrepared();
}

void ShootingRangeChallengeLevelController::SetAutoTargetIconChanger(IAutoTargetIconChanger* changer) {
    _autoTargetIconChanger = changer;
    CallActionsIfIsPrepared();
}

void ShootingRangeChallengeLevelController::SetNotifyAutoTargetShotPressed(INotifyAutoTargetShotPressed* notify) {
    _notifyAutoTargetShotPressed = notify;
    CallActionsIfIsPrepared();
}

// Six of the seven objects come through the setters and the light from the scene. The plain
// pointers are borrowed: the game UI view's Root owns what they point to, so they are good only
// while that Root lives.
bool ShootingRangeChallengeLevelController::IsPrepared() const {
    return _clientFlow && _notifyMissionStart && _broadcastMain && _autoTargetIconChanger &&
           _notifyAutoTargetShotPressed && _popupFactory && _directionalLight;
}

// Runs the action before returning when the controller is already prepared, and queues it
// otherwise. A caller must be ready for both.
void ShootingRangeChallengeLevelController::ExecuteWhenPrepared(PreparedAction action) {
    if (IsPrepared()) {
        // An empty action would throw when called; it is skipped, as an empty entry of the queue is.
        if (action) action(*this);
        return;
    }
    _preparedActionsQueue.push_back(std::move(action));
}

// Each action is moved out and popped before it is called, so an action that comes back into the
// queue, by calling a setter for instance, finds it consistent and does not run itself again. The
// state is checked anew on each turn.
void ShootingRangeChallengeLevelController::CallActionsIfIsPrepared() {
    while (IsPrepared() && !_preparedActionsQueue.empty()) {
        PreparedAction action = std::move(_preparedActionsQueue.front());
        _preparedActionsQueue.pop_front();
        if (action) action(*this);
    }
}

// Pausing is allowed only while a round is running. The first test also protects the second, since
// the bus pointer is null until it has been handed over.
bool ShootingRangeChallengeLevelController::CanPause() const {
    return IsPrepared() && _broadcastMain->IsOnRoundStarted();
}

void ShootingRangeChallengeLevelController::OnStartMission() {
    LevelController::OnStartMission();
    if (const Ref<shooting::CharacterShooter>& shooter = Player()) {
        // The rifle fires only through its scope unless hip shots are allowed, and the range hides the zoom: without
        // this neither the player's shots nor the automatic ones would leave the rifle.
        shooter->SetHipShotsAllowed(true);
        // The shooter tells of the shot before it takes the round off: the count stays where it was.
        shooter->ShotHit.Subscribe(this, [this](const std::vector<shooting::HitInfo>&) { RefillAmmo(); });
        shooter->ShotMiss.Subscribe(this, [this](Vector3) { RefillAmmo(); });
    }
}

// Adds the round that the shot is about to take: with 5 loaded the count goes to 6 here, and back
// to 5 when the shooter takes its own off.
void ShootingRangeChallengeLevelController::RefillAmmo() {
    if (const Ref<shooting::CharacterShooter>& shooter = Player()) shooter->SetCurrentAmmo(shooter->CurrentAmmo() + 1);
}

// A pause asked for outside a running round is dropped and Paused is not raised.
// GamePausedStateChanger relies on that to tell a pause that happened from one merely asked for.
void ShootingRangeChallengeLevelController::OnPause() {
    if (!CanPause()) return;
    LevelController::OnPause();
    Paused();
}

void ShootingRangeChallengeLevelController::OnResume() {
    LevelController::OnResume();
    Resumed();
}

// Reacts to the app going into the background, not to its return: the player resumes by hand. It
// applies only while sniping and outside arena levels, and OnPause still checks that a round is
// running.
void ShootingRangeChallengeLevelController::HandleAppPause(bool paused) {
    if (!paused || State() != LevelState::Sniping) return;
    if (Data() && Data()->IsArena()) return;
    OnPause();
}

// Takes a controller that exists already, or waits for the next one to be created. Either way
// OnLevelController runs, so users of this class need not care which came first.
NotifyLevelControllerPrepared::NotifyLevelControllerPrepared() {
    if (const Ref<LevelController> controller = LevelController::Instance()) {
        OnLevelController(*controller);
    } else {
        LevelController::LevelControllerInstantiated().Subscribe(this,
                                                                 &NotifyLevelControllerPrepared::OnLevelController);
    }
}

NotifyLevelControllerPrepared::~NotifyLevelControllerPrepared() {
    LevelController::LevelControllerInstantiated().UnsubscribeAll(this);
}

void NotifyLevelControllerPrepared::OnLevelController(LevelController& controller) {
    // One controller is enough, so listening ends with the first, even if it belongs to another
    // kind of level. In that case the cast gives null and the queued actions keep waiting.
    LevelController::LevelControllerInstantiated().UnsubscribeAll(this);
    _levelController = dynamic_cast<ShootingRangeChallengeLevelController*>(&controller);
    if (_levelController)
        _levelController->ExecuteWhenPrepared(Guard(this, &NotifyLevelControllerPrepared::OnPrepared));
}

void NotifyLevelControllerPrepared::OnPrepared(ShootingRangeChallengeLevelController& controller) {
    // Set before the queue is worked off: an action that calls ExecuteWhenPrepared from inside
    // this loop then runs its request at once, ahead of those still waiting.
    _isPrepared = true;
    while (!_preparedActionsQueue.empty()) {
        PreparedAction action = std::move(_preparedActionsQueue.front());
        _preparedActionsQueue.pop_front();
        if (action) action(controller);
    }
}

void NotifyLevelControllerPrepared::ExecuteWhenPrepared(PreparedAction action) {
    // An empty action would throw when its turn came; it is dropped here rather than queued.
    if (!action) return;
    // Both tests are needed: the flag tells that preparation has happened, and the reference that
    // the controller is still there to be passed on.
    if (_isPrepared && _levelController) {
        action(*_levelController);
        return;
    }
    _preparedActionsQueue.push_back(std::move(action));
}

// A target.

void ShootingRangeChallengeTarget::Describe(Fields& fields) {
    fields.Required("_targetNormalMaterial", _targetNormalMaterial);
    fields.Required("_targetSilverMaterial", _targetSilverMaterial);
    fields.Required("_targetGoldMaterial", _targetGoldMaterial);
    fields.Required("_targetBackNormalMaterial", _targetBackNormalMaterial);
    fields.Required("_targetBackSilverMaterial", _targetBackSilverMaterial);
    fields.Required("_targetBackGoldMaterial", _targetBackGoldMaterial);
    fields.Required("_animator", _animator);
    fields.Required("_modelCenter", _modelCenter);
    fields.Required("_amountPrizeTextMesh", _amountPrizeTextMesh);
    fields.Required("_goldPrizeIconObject", _goldPrizeIconObject);
    fields.Required("_gemsPrizeIconObject", _gemsPrizeIconObject);
    fields.Required("_pvpTokenPrizeIconObject", _pvpTokenPrizeIconObject);
    fields.Required("_weaponPrizeIconObject", _weaponPrizeIconObject);
    fields.Required("_skinPrizeIconObject", _skinPrizeIconObject);
    fields.Required("_bombPrizeIconObject", _bombPrizeIconObject);
    fields.Required("_targetMeshRenderer", _targetMeshRenderer);
    fields.Required("_targetBackMeshRenderer", _targetBackMeshRenderer);
    fields.Required("_glowGoldParticleSystem", _glowGoldParticleSystem);
    // Each method is published under a text name of its own, so renaming the C++ method does not
    // change the name that callers use.
    fields.Method("OnReceiveShot", &ShootingRangeChallengeTarget::OnReceiveShot);
    fields.Method("OnHeadHit", &ShootingRangeChallengeTarget::OnHeadHit);
    fields.Method("OnBodyHitHigh", &ShootingRangeChallengeTarget::OnBodyHitHigh);
    fields.Method("OnBodyHitLow", &ShootingRangeChallengeTarget::OnBodyHitLow);
}

// Passes itself along, because the listener has one handler for the whole row and finds the index
// by comparing addresses.
void ShootingRangeChallengeTarget::OnReceiveShot() {
    _data.NotifyReceiveShot(*this);
}

// Applies a new record by comparing it with the old one. Animation and materials react to a
// change; text, icons and glow are brought in line with the record on each call. The old type and
// state must be read before the record is overwritten, or no change would ever be seen.
void ShootingRangeChallengeTarget::SetInfo(const Data& data) {
    const Type previousType = _data.CurrentType;
    const State previousState = _data.CurrentState;
    _data = data;
    // Any new record clears the automatic shot's mark. AutoTargetShooter therefore sets the mark
    // right before it fires, and OnHit reads it before the row is changed again.
    _wasAutoShot = false;
    // A trigger fires only when the state differs. Records are also rewritten for other reasons,
    // such as SetCanReceiveShot or a new prize, and would otherwise start the current animation
    // over.
    if (previousState != data.CurrentState) {
        switch (data.CurrentState) {
            case State::None: break;
            case State::In: _animator->SetTrigger(AnimationHash::In); break;
            case State::Spinning: _animator->SetTrigger(AnimationHash::Spinning); break;
            case State::TurnIn: _animator->SetTrigger(AnimationHash::TurnIn); break;
            case State::FallDown: _animator->SetTrigger(AnimationHash::FallDown); break;
        }
    }
    // While the face is hidden, all icons and the amount are off whatever the record says. With it
    // shown, one icon at most matches, and a bomb shows its icon without an amount.
    const bool faceShown = PrizeIsActive();
    SetActiveIfDifferent(&_amountPrizeTextMesh->GetSceneObject(),
                         faceShown && data.CurrentPrizeIcon != PrizeIcon::Bomb);
    _amountPrizeTextMesh->SetText(data.AmountPrize);
    SetActiveIfDifferent(_goldPrizeIconObject, faceShown && data.CurrentPrizeIcon == PrizeIcon::Gold);
    SetActiveIfDifferent(_gemsPrizeIconObject, faceShown && data.CurrentPrizeIcon == PrizeIcon::Gems);
    SetActiveIfDifferent(_pvpTokenPrizeIconObject, faceShown && data.CurrentPrizeIcon == PrizeIcon::PvpToken);
    SetActiveIfDifferent(_weaponPrizeIconObject, faceShown && data.CurrentPrizeIcon == PrizeIcon::Weapon);
    SetActiveIfDifferent(_skinPrizeIconObject, faceShown && data.CurrentPrizeIcon == PrizeIcon::Skin);
    SetActiveIfDifferent(_bombPrizeIconObject, faceShown && data.CurrentPrizeIcon == PrizeIcon::Bomb);
    // Front and back change together, and any type other than Gold or Silver takes the normal
    // pair. A first record whose type equals the initial one leaves the materials that the scene
    // set.
    if (previousType != data.CurrentType) {
        const Ref<Material>& front = data.CurrentType == Type::Gold     ? _targetGoldMaterial
                                     : data.CurrentType == Type::Silver ? _targetSilverMaterial
                                                                        : _targetNormalMaterial;
        const Ref<Material>& back = data.CurrentType == Type::Gold     ? _targetBackGoldMaterial
                                    : data.CurrentType == Type::Silver ? _targetBackSilverMaterial
                                                                       : _targetBackNormalMaterial;
        _targetMeshRenderer->SetSharedMaterial(front);
        _targetBackMeshRenderer->SetSharedMaterial(back);
    }
    SetActiveIfDifferent(_glowGoldParticleSystem, data.CurrentType == Type::Gold);
}

// The targets' side of the level.

namespace {

/// Moves the row of targets as the round cycle asks.
/// Targets that the scene has destroyed (the level being left) are skipped wherever the row is walked.
class TargetStateSetter final : public ITargetStateSetter, public Tracked {
public:
    // The count is read from the member list, not from the parameter, which has been moved from by
    // then. This holds because _targets is declared before _numberOfTargets and so is filled
    // first.
    TargetStateSetter(Component& host, std::vector<Ref<ShootingRangeChallengeTarget>> targets)
        : _host(&host), _targets(std::move(targets)), _numberOfTargets(static_cast<int>(_targets.size())) {
        for (const auto& target : _targets) {
            if (!target) continue;
            // The listener goes on a copy of the record, and SetTargetData puts that copy back.
            // The rest of the class edits targets the same way: read, change, set.
            auto data = target->TargetData();
            data.ReceiveShot.Subscribe(this, [this](ShootingRangeChallengeTarget& hit) { OnHit(hit); });
            target->SetTargetData(data);
        }
    }

    ~TargetStateSetter() override {
        // The walk ends at the first target already destroyed (the scene is being left). The records of those after
        // it keep nothing of this setter: a signal drops the handlers of an owner that has gone.
        for (const auto& target : _targets) {
            if (!target) break;
            auto data = target->TargetData();
            data.ReceiveShot.UnsubscribeAll(this);
            target->SetTargetData(data);
        }
    }

    int NumberOfTargets() const override { return _numberOfTargets; }

    // Jackpot is tested first, so a round flagged as both jackpot and bonus stands up in gold.
    // Targets hidden by SetNumberOfTargets get the record as well.
    void StandUp(const Round& round) override {
        for (const auto& target : _targets) {
            if (!target) continue;
            auto data = target->TargetData();
            data.CurrentType = round.IsJackpot ? ShootingRangeChallengeTarget::Type::Gold
                               : round.IsBonus ? ShootingRangeChallengeTarget::Type::Silver
                                               : ShootingRangeChallengeTarget::Type::Normal;
            data.CurrentState = ShootingRangeChallengeTarget::State::In;
            target->SetTargetData(data);
        }
    }

    void SetCanReceiveShot(bool canRaceiveShot) override {
        Change([&](auto& data, int) { data.CanReceiveShot = canRaceiveShot; });
    }

    // With 5 targets in the scene, a request for 3 leaves positions 0 to 2 active and hides 3 and
    // 4; a request for 7 is cut to 5 and a negative one to 0. NumberOfTargets then gives the cut
    // value.
    void SetNumberOfTargets(int numberOfTargets) override {
        // A count beyond the scene's row names targets that do not exist.
        _numberOfTargets = std::clamp(numberOfTargets, 0, static_cast<int>(_targets.size()));
        for (int p = 0; p < static_cast<int>(_targets.size()); ++p) {
            if (_targets[static_cast<std::size_t>(p)])
                SetActive(&_targets[static_cast<std::size_t>(p)]->GetSceneObject(), p < _numberOfTargets);
        }
    }

    void SpinTarget(int index) override {
        ChangeOne(index, [](auto& data) { data.CurrentState = ShootingRangeChallengeTarget::State::Spinning; });
    }

    // Turns the server's prize into what the target's face shows. Only the displayed number is
    // scaled by the currency multipliers, so the Target itself keeps the amount the server sent.
    void SetTargetPrize(int index, const Target& target) override {
        using Icon = ShootingRangeChallengeTarget::PrizeIcon;
        std::int64_t amount = target.Amount;
        if (target.Type == TargetType::Gem) amount = App::UiHardCurrencyMultiplier().GetDisplayValue(target.Amount);
        if (target.Type == TargetType::Gold) {
            // The cast drops the fraction: a multiplier of 1.25 on 150 gold gives 187.5 and shows
            // 187. AccumulatedPrizesSetter scales its gold with the same expression, so target and
            // panel follow one rule.
            amount = static_cast<std::int64_t>(App::IapSoftCurrencyMultiplier().GetMultiplier() *
                                               static_cast<float>(target.Amount));
        }
        // Every type gets a formatted number first; a weapon then replaces it with its tier. A
        // loss keeps its number in the record, and the target hides it behind the bomb.
        std::string text = core::FormattedString(amount);
        if (target.Type == TargetType::Weapon) {
            const WeaponPrize* prize = target.WeaponPrize();
            // A weapon target whose answer carried no prize record shows the lowest tier rather than nothing.
            text = Localization::Format("WeaponTier", prize ? prize->Tier : 0);
        }
        Icon icon = Icon::Gold;
        switch (target.Type) {
            case TargetType::Loss: icon = Icon::Bomb; break;
            case TargetType::Gold: icon = Icon::Gold; break;
            case TargetType::Gem: icon = Icon::Gems; break;
            case TargetType::Tokens: icon = Icon::PvpToken; break;
            case TargetType::Weapon: icon = Icon::Weapon; break;
            case TargetType::Skin: icon = Icon::Skin; break;
        }
        // Only the face changes here. The state stays, so no animation starts, and the prize
        // appears when the target's own rules show its face.
        ChangeOne(index, [&](auto& data) {
            data.AmountPrize = text;
            data.CurrentPrizeIcon = icon;
        });
    }

    // Takes the icon away and leaves the amount text in the record until the next prize overwrites
    // it.
    void ClearTargetPrize(int index) override {
        ChangeOne(index, [](auto& data) { data.CurrentPrizeIcon = ShootingRangeChallengeTarget::PrizeIcon::None; });
    }

    // The timer starts even when the index names no target, so WonPrizeShowed is still raised and
    // a listener waiting for it is not left hanging.
    void ShowWonPrize(int index, float time) override {
        ChangeOne(index, [](auto& data) { data.CurrentState = ShootingRangeChallengeTarget::State::TurnIn; });
        After(time, [this] { WonPrizeShowed(); });
    }

    // Turns each target except the won one, which ShowWonPrize turns. An index outside the row
    // excludes nobody, and then the whole row turns.
    void ShowNotWonPrizes(int index, float time) override {
        Change([&](auto& data, int p) {
            if (p != index) data.CurrentState = ShootingRangeChallengeTarget::State::TurnIn;
        });
        After(time, [this] { NotWonPrizesShowed(); });
    }

    // Lets the whole row fall and reports TargetsHidden after the given time. That time is the
    // caller's and is not read from the animation, so it should be long enough for the fall to be
    // seen.
    void HideTargets(float time) override {
        Change([](auto& data, int) { data.CurrentState = ShootingRangeChallengeTarget::State::FallDown; });
        After(time, [this] { TargetsHidden(); });
    }

private:
    // Finds the position by identity. The handler is put only on this row's targets, so the search
    // meets the one that was hit; the initial 0 is just the starting value.
    void OnHit(ShootingRangeChallengeTarget& hit) {
        int index = 0;
        for (int p = 0; p < static_cast<int>(_targets.size()); ++p) {
            if (_targets[static_cast<std::size_t>(p)] == &hit) {
                index = p;
                break;
            }
        }
        TargetReceivedShot(TargetInfo{index, hit.WasAutoShot()});
    }

    // Walks the whole row, hidden targets included, and gives the edit the position too, so that
    // callers can leave one target out.
    template <class Edit>
    void Change(Edit edit) {
        for (int p = 0; p < static_cast<int>(_targets.size()); ++p) {
            const auto& target = _targets[static_cast<std::size_t>(p)];
            if (!target) continue;
            auto data = target->TargetData();
            edit(data, p);
            target->SetTargetData(data);
        }
    }

    // Edits a single target through the same copy and write-back as Change. A bad index or a
    // destroyed target makes the call do nothing.
    template <class Edit>
    void ChangeOne(int index, Edit edit) {
        // An index outside the row (a server list longer than the scene's) names no target to change.
        if (index < 0 || index >= static_cast<int>(_targets.size()) || !_targets[static_cast<std::size_t>(index)])
            return;
        const auto& target = _targets[static_cast<std::size_t>(index)];
        auto data = target->TargetData();
        edit(data);
        target->SetTargetData(data);
    }

    void After(float seconds, std::function<void()> action) {
        // With its host gone the level is being left, and the timed step would have nothing to tell.
        if (_host)
            _host->StartRoutine(core::KarvexUtils::WaitAndExecuteAction(seconds, Guard(this, std::move(action))));
    }

    Ref<Component> _host;
    std::vector<Ref<ShootingRangeChallengeTarget>> _targets;
    int _numberOfTargets = 0;
};

/// Turns the camera to a target and fires, for the automatic mode.
class AutoTargetShooter final : public IAutoTargetShooter, public Tracked {
public:
    // The pause before either camera move, towards a target or back to the centre.
    static constexpr float waitTimeToMoveCamera = 0.25F;

    AutoTargetShooter(Component& host, Ref<shooting::CameraMovement> cameraMovement, LevelController& levelController,
                      Ref<shooting::CharacterShooter> characterShooter, Ref<SceneObject> cameraLookToCenterTransform,
                      std::vector<Ref<ShootingRangeChallengeTarget>> uiTargets)
        : _routineHost(&host),
          _cameraMovement(std::move(cameraMovement)),
          _levelController(&levelController),
          _characterShooter(std::move(characterShooter)),
          _cameraLookToCenterTransform(std::move(cameraLookToCenterTransform)),
          _uiTargets(std::move(uiTargets)) {
        // Moves the centre marker straight in front of the camera: it takes the camera's x and y
        // and keeps its own z. With the camera at (1, 2, 0) and the marker at (4, 5, 10), the
        // marker goes to (1, 2, 10), so that looking at it turns the view neither sideways nor up.
        const Vector3 camera = _cameraMovement->GetTransform().Position();
        Vector3 position = _cameraLookToCenterTransform->GetTransform().Position();
        position.x = camera.x;
        position.y = camera.y;
        _cameraLookToCenterTransform->GetTransform().SetPosition(position);
    }

    bool IsShooting() const override { return _isShooting; }

    // Starts one automatic shot: the zoom is reset, the player's fire blocked, and after 0.25
    // seconds the camera turns to the target and ShootUp fires on arrival. IsShooting stays true
    // until Stop or Wait, which keeps the flow from asking for a second shot in the same round.
    void Shoot(int targetIndex) override {
        _isShooting = true;
        _moveCameraToTargetRoutine.Stop();
        _cameraMovement->ResetZoom();
        _levelController->BlockShoot(true);
        _moveCameraToTargetRoutine = _routineHost->StartRoutine(core::KarvexUtils::WaitAndExecuteAction(
            waitTimeToMoveCamera, Guard(this, [this, targetIndex] {
                // The index must lie within the row, since at() throws for one beyond it. The list
                // is read when the delay has passed, not when the shot was asked for.
                const auto& target = _uiTargets.at(static_cast<std::size_t>(targetIndex));
                // A target destroyed with the scene has nothing to aim at.
                if (!target) return;
                _cameraMovement->LookTo(target->ModelCenter(), Vector3::Zero,
                                        Guard(this, [this, targetIndex] { ShootUp(targetIndex); }));
            })));
    }

    void ShootUp(int targetIndex) override {
        // The camera may still have been turning when Stop or Wait was called. Its arrival then
        // lands here with the flag already off, and no shot leaves the rifle.
        if (!_isShooting) return;
        // A target destroyed with the scene keeps no mark; the shot still goes.
        if (const auto& target = _uiTargets.at(static_cast<std::size_t>(targetIndex))) target->SetWasAutoShot(true);
        // The mark has to be on the target before the shot, because the hit is reported with
        // WasAutoShot. Setting it afterwards would count the shot as the player's.
        _characterShooter->ShootUp();
        _moveCameraToTargetRoutine.Stop();
    }

    // Ends the automatic mode and gives the camera back. The waiting moves are stopped first, so
    // neither can turn the camera again after it has been reset, and the player's fire is
    // unblocked as the last step.
    void Stop() override {
        _isShooting = false;
        _moveCameraToTargetRoutine.Stop();
        _moveCameraToCenterRoutine.Stop();
        _cameraMovement->ResetAim();
        _cameraMovement->ResetZoom();
        _cameraMovement->ResetLookTo();
        _cameraMovement->CalibrateAndReset();
        _cameraMovement->SetAngleToForward();
        _levelController->BlockShoot(false);
    }

    // Pauses between rounds without leaving the mode: the camera goes back to the centre after
    // 0.25 seconds, while a block on the player's fire set by Shoot stays. Clearing the flag is
    // what lets the next round's shot start.
    void Wait() override {
        _isShooting = false;
        _moveCameraToTargetRoutine.Stop();
        _moveCameraToCenterRoutine.Stop();
        _moveCameraToCenterRoutine = _routineHost->StartRoutine(core::KarvexUtils::WaitAndExecuteAction(
            waitTimeToMoveCamera, Guard(this, [this] {
                // The empty callback means that nothing follows the arrival; this move only faces
                // the camera forward again.
                _cameraMovement->LookTo(_cameraLookToCenterTransform, Vector3::Zero, std::function<void()>());
            })));
    }

private:
    Ref<Component> _routineHost;
    Ref<shooting::CameraMovement> _cameraMovement;
    Ref<LevelController> _levelController;
    Ref<shooting::CharacterShooter> _characterShooter;
    Ref<SceneObject> _cameraLookToCenterTransform;
    std::vector<Ref<ShootingRangeChallengeTarget>> _uiTargets;
    RoutineHandle _moveCameraToTargetRoutine;
    RoutineHandle _moveCameraToCenterRoutine;
    bool _isShooting = false;
};

// The automatic fire mode, switched by its button. While it is on, each started round gets one
// shot at a random target; a lost round or a continue after a loss switches it off. The shooter
// does the moving and firing, and this flow only decides when.
class FlowAutoTargetShoot final : public Flow {
public:
    FlowAutoTargetShoot(ClientFlow& clientFlow, BroadcastMain& broadcastMain, IAutoTargetShooter& autoTargetShooter,
                        IAutoTargetIconChanger& autoTargetIconChanger,
                        INotifyAutoTargetShotPressed& notifyAutoTargetShotPressed)
        : _clientFlow(clientFlow),
          _broadcastMain(broadcastMain),
          _autoTargetShooter(autoTargetShooter),
          _autoTargetIconChanger(autoTargetIconChanger),
          _notifyAutoTargetShotPressed(notifyAutoTargetShotPressed) {}

private:
    void OnRun() override {
        On(_broadcastMain.RoundLosed, [this](const ChallengePtr&) { Disable(); });
        On(_broadcastMain.ContinueChallengeAfterLosed, [this](const ChallengePtr&, const CostData&) { Disable(); });
        On(_broadcastMain.RoundStarted, [this](const ChallengePtr&) { Shoot(); });
        // A won prize keeps the mode on: Wait turns the camera back and clears the shooting flag,
        // so the next RoundStarted can fire again.
        On(_broadcastMain.RoundWonPrizeReceived, [this](const ChallengePtr&) {
            if (_autoShotStateEnabled) _autoTargetShooter.Wait();
        });
        // The same button switches the mode on and off, whatever stage the round is in.
        On(_notifyAutoTargetShotPressed.Pressed, [this] { _autoShotStateEnabled ? Disable() : Enable(); });
    }

    // Switched on in the middle of a round, it shoots at once. Between rounds it only centres the
    // camera, and the next RoundStarted brings the first shot.
    void Enable() {
        if (_autoShotStateEnabled) return;
        _autoShotStateEnabled = true;
        if (_broadcastMain.IsOnRoundStarted()) {
            Shoot();
        } else {
            _autoTargetShooter.Wait();
        }
        _autoTargetIconChanger.ChangeButtonIconToStop();
    }

    // Called from several events, so it does nothing when the mode is already off; without that
    // test a lost round would reset the camera of a player who aims by hand. The flag goes off
    // before Stop, and a target count still on its way is then ignored.
    void Disable() {
        if (!_autoShotStateEnabled) return;
        _autoShotStateEnabled = false;
        _autoTargetShooter.Stop();
        _autoTargetIconChanger.ChangeButtonIconToPlay();
    }

    // The number of targets is asked for on each shot, since rounds may differ in it. The test for
    // IsShooting leaves out a second request while a shot is under way.
    void Shoot() {
        if (!_autoShotStateEnabled || _autoTargetShooter.IsShooting()) return;
        _clientFlow.GetNumberOfTargetsOnCurrentRound(
            true, Guard(this, [this](const NumberOfTargetsData& data) {
                // The mode may have been switched off while the count was asked: a shot then would take the
                // camera and block the fire button after the player took them back. A round without targets has
                // nothing to aim at.
                if (!_autoShotStateEnabled || data.NumberOfTargets < 1) return;
                _autoTargetShooter.Shoot(Random::Range(0, data.NumberOfTargets));
            }));
    }

    ClientFlow& _clientFlow;
    BroadcastMain& _broadcastMain;
    IAutoTargetShooter& _autoTargetShooter;
    IAutoTargetIconChanger& _autoTargetIconChanger;
    INotifyAutoTargetShotPressed& _notifyAutoTargetShotPressed;
    bool _autoShotStateEnabled = false;
};

/// Brings the scope up to the rifle's settings.
class SetupShootAim final : public ISetupShootAim {
public:
    explicit SetupShootAim(Ref<shooting::SightControl> sightControl) : _sightControl(std::move(sightControl)) {}
    void Initialize() override {
        _sightControl->UpdateSight();
        _sightControl->UpdateGradElements();
    }

private:
    Ref<shooting::SightControl> _sightControl;
};

/// The scope's look at the mission's start.
class FlowSetupShootAim final : public Flow {
public:
    FlowSetupShootAim(ISetupShootAim& setupShootAim, INotifyMissionStart& notifyMissionStart)
        : _setupShootAim(setupShootAim), _notifyMissionStart(notifyMissionStart) {}

private:
    // The action runs at once if the mission has already begun, so it makes no difference whether
    // the view was prepared before or after the start.
    void OnRun() override {
        _notifyMissionStart.ExecuteWhenMissionStart(Guard(this, [this] { _setupShootAim.Initialize(); }));
    }

    ISetupShootAim& _setupShootAim;
    INotifyMissionStart& _notifyMissionStart;
};

}  // namespace

/// What the view keeps from the prepared controller, and the objects it makes and owns, in the order it makes them.
struct ShootingRangeChallengeGameplayView::Parts {
    // Members end in reverse order, so the flows at the bottom go before the setter, the shooter
    // and the analytics to which they hold references. The plain pointers belong to the game UI
    // view and are not freed here. A new collaborator belongs above the flows that use it.
    Ref<ShootingRangeChallengeLevelController> levelController;
    ClientFlow* clientFlow = nullptr;
    BroadcastMain* broadcastMain = nullptr;
    std::unique_ptr<ShootingRangeChallengeAnalytics> analytics;
    std::unique_ptr<SetupShootAim> setupShootAim;
    std::unique_ptr<TargetStateSetter> targetStateSetter;
    std::unique_ptr<AutoTargetShooter> autoTargetShooter;
    INotifyMissionStart* notifyMissionStart = nullptr;
    IAutoTargetIconChanger* autoTargetIconChanger = nullptr;
    INotifyAutoTargetShotPressed* notifyAutoTargetShotPressed = nullptr;
    std::unique_ptr<FlowSetupTargets> flowSetupTargets;
    std::unique_ptr<FlowSetupShootAim> flowSetupShootAim;
    std::unique_ptr<FlowAutoTargetShoot> flowAutoTargetShoot;
};

void ShootingRangeChallengeGameplayView::Describe(Fields& fields) {
    fields.Required("_sightControl", _sightControl);
    fields.Required("_cameraMovement", _cameraMovement);
    fields.Required("_characterShooter", _characterShooter);
    fields.Required("_cameraLookToCenterTransform", _cameraLookToCenterTransform);
    fields.Required("_targets", _targets);
}

// The order in which the scene's components start is left open: the controller may exist already
// or be created later, and both ways lead to OnController.
void ShootingRangeChallengeGameplayView::OnStart() {
    if (const Ref<LevelController> controller = LevelController::Instance()) {
        OnController(*controller);
    } else {
        LevelController::LevelControllerInstantiated().Subscribe(this,
                                                                 &ShootingRangeChallengeGameplayView::OnController);
    }
}

void ShootingRangeChallengeGameplayView::OnController(LevelController& controller) {
    // One controller is this scene's; the view stops hearing once it has it, so that a controller made later (another
    // level opened over this one) is not prepared for twice.
    LevelController::LevelControllerInstantiated().UnsubscribeAll(this);
    // In a level of another kind the cast gives null, and the view stays idle without any parts.
    auto* challenge = dynamic_cast<ShootingRangeChallengeLevelController*>(&controller);
    if (!challenge) return;
    challenge->ExecuteWhenPrepared(Guard(this, &ShootingRangeChallengeGameplayView::Prepare));
}

void ShootingRangeChallengeGameplayView::Prepare(ShootingRangeChallengeLevelController& controller) {
    // The flows are built once; a second preparation would run two sets on the same targets.
    if (_parts) return;
    _parts = std::make_unique<Parts>();
    Parts& parts = *_parts;
    parts.levelController = &controller;
    parts.clientFlow = controller.ClientFlow();
    parts.broadcastMain = controller.BroadcastMain();
    parts.notifyMissionStart = controller.NotifyMissionStart();
    parts.autoTargetIconChanger = controller.AutoTargetIconChanger();
    parts.notifyAutoTargetShotPressed = controller.NotifyAutoTargetShotPressed();
    // The pointers can be dereferenced without a test because the controller runs this method only
    // once IsPrepared holds.
    ClientFlow& clientFlow = *parts.clientFlow;
    BroadcastMain& broadcastMain = *parts.broadcastMain;
    parts.analytics = std::make_unique<ShootingRangeChallengeAnalytics>();
    parts.setupShootAim = std::make_unique<SetupShootAim>(_sightControl);
    parts.targetStateSetter = std::make_unique<TargetStateSetter>(*this, _targets);
    parts.autoTargetShooter = std::make_unique<AutoTargetShooter>(*this, _cameraMovement, controller, _characterShooter,
                                                                  _cameraLookToCenterTransform, _targets);
    parts.flowSetupTargets =
        std::make_unique<FlowSetupTargets>(clientFlow, broadcastMain, *parts.analytics, *parts.targetStateSetter);
    parts.flowSetupShootAim = std::make_unique<FlowSetupShootAim>(*parts.setupShootAim, *parts.notifyMissionStart);
    parts.flowAutoTargetShoot =
        std::make_unique<FlowAutoTargetShoot>(clientFlow, broadcastMain, *parts.autoTargetShooter,
                                              *parts.autoTargetIconChanger, *parts.notifyAutoTargetShotPressed);
    // The flows run only after every part exists, since a flow may act on its collaborators as
    // soon as it runs: the scope's flow does so at once if the mission has already started.
    parts.flowSetupTargets->Run();
    parts.flowSetupShootAim->Run();
    parts.flowAutoTargetShoot->Run();
}

// A view that was never prepared has no parts to finish. The parts are not freed here but stay
// until the view itself ends, so a late callback still finds them.
void ShootingRangeChallengeGameplayView::OnDestroy() {
    if (!_parts) return;
    _parts->flowSetupTargets->Finish();
    _parts->flowSetupShootAim->Finish();
    _parts->flowAutoTargetShoot->Finish();
}

// The HUD's widgets.

void ShootingRangeChallengeAccumulatedPrizes::Describe(Fields& fields) {
    fields.Required("_quitButton", _quitButton);
    fields.Required("_goldParticles", _goldParticles);
    fields.Required("_gemsParticles", _gemsParticles);
    fields.Required("_pvpTokenParticles", _pvpTokenParticles);
    fields.Required("_weaponParticles", _weaponParticles);
    fields.Required("_redQuitButtonLayoutObject", _redQuitButtonLayoutObject);
    fields.Required("_regularQuitButtonLayoutObject", _regularQuitButtonLayoutObject);
    fields.Required("_prizeItems", _prizeItems);
}

void ShootingRangeChallengeAccumulatedPrizes::OnCreate() {
    // The press goes to whichever record is current at that moment, so the button is hooked up
    // once although the record is replaced many times.
    _quitButton->Clicked.Subscribe(this, [this] { _data.NotifyQuit(); });
}

// Fills the record from the scene's items on the first read and returns the stored one afterwards.
// The exchange sets the flag and tests its old value in one step. Setters copy this record, change
// their part and hand it back, which keeps the quit listener and the button's look.
const ShootingRangeChallengeAccumulatedPrizes::Data& ShootingRangeChallengeAccumulatedPrizes::AccumulatedPrizesData() {
    if (!std::exchange(_initialized, true)) {
        _data.CurrentQuitButtonLayout = QuitButtonLayout::Regular;
        _data.PrizeItemDatas.clear();
        for (const auto& item : _prizeItems) {
            _data.PrizeItemDatas.push_back(item->CurrentData());
        }
    }
    return _data;
}

void ShootingRangeChallengeAccumulatedPrizes::SetInfo(const Data& data) {
    // A record applied before the first read counts as the panel's: that read sets the record up only while none was
    // applied, where it would otherwise replace the applied record, its quit listener with it.
    _initialized = true;
    _data = data;
    // Items and entries are matched by position. With four items and two entries, items 0 and 1
    // take the entries, while 2 and 3 have their own current data applied again.
    for (std::size_t i = 0; i < _prizeItems.size(); ++i) {
        const Ref<ShootingRangeChallengeAccumulatedPrizeItem>& item = _prizeItems[i];
        item->SetInfo(i < data.PrizeItemDatas.size() ? data.PrizeItemDatas[i] : item->CurrentData());
    }
    // A kind that grew past the panel's items has no icon to fly to, and so no sink point: no burst.
    const auto play = [](const Ref<graphics::SinkingParticlesAnimator>& particles, bool flag,
                         const Ref<Transform>& sinkPoint) {
        if (flag && sinkPoint) particles->Play(sinkPoint, {});
    };
    play(_goldParticles, data.PlayParticlesGold, data.ParticleGoldSinkPoint);
    play(_gemsParticles, data.PlayParticlesGems, data.ParticleGemsSinkPoint);
    play(_pvpTokenParticles, data.PlayParticlesPvpToken, data.ParticlePvpTokenSinkPoint);
    play(_weaponParticles, data.PlayParticlesWeapon, data.ParticleWeaponSinkPoint);
    // Exactly one of the two layouts is left active. The second comparison is reversed on purpose:
    // the regular object is wrong precisely when its state equals `red`.
    const bool red = data.CurrentQuitButtonLayout == QuitButtonLayout::Red;
    if (_redQuitButtonLayoutObject->ActiveSelf() != red) _redQuitButtonLayoutObject->SetActive(red);
    if (_regularQuitButtonLayoutObject->ActiveSelf() == red) _regularQuitButtonLayoutObject->SetActive(!red);
}

// The points stand in the order of the panel's items, which is also the order of PrizeItemDatas,
// so one position serves for both. AccumulatedPrizesSetter relies on that match to aim its
// particles.
std::vector<Ref<Transform>> ShootingRangeChallengeAccumulatedPrizes::ParticleSinkPoints() const {
    // An item's point is its icon, where the particles of its kind land.
    std::vector<Ref<Transform>> points;
    for (const auto& item : _prizeItems) points.push_back(item->SpriteTransform());
    return points;
}

void ShootingRangeChallengeJackpotAlert::Describe(Fields& fields) {
    fields.Required("_nextJackpotTitleLabel", _nextJackpotTitleLabel);
    fields.Required("_nextJackpotValueLabel", _nextJackpotValueLabel);
    fields.Required("_numberOfReceivedPrizesLabel", _numberOfReceivedPrizesLabel);
    fields.Required("_nextJackpotContainer", _nextJackpotContainer);
    fields.Required("_currentJackpotContainer", _currentJackpotContainer);
}

// The title depends on whether the next jackpot is also the ladder's last round. With 30 rounds
// and the next jackpot at 30 the "last" title is used, and the colon is added here for that one
// alone. On a jackpot round the other container covers all this, though the labels are still
// written.
void ShootingRangeChallengeJackpotAlert::SetInfo(const Data& data) {
    _data = data;
    _nextJackpotTitleLabel->SetText(data.NextJackpotRoundNumber == data.LastRound
                                        ? Localization::Get(alertTitleLastSuperJackpot) + ":"
                                        : Localization::Get(alertTitleNextSuperJackpot));
    _nextJackpotValueLabel->SetText(Format(App::GetCurrentCulture(), "{0:N0}", data.NextJackpotRoundNumber));
    _numberOfReceivedPrizesLabel->SetText(Localization::Get(keyGuaranteedPrizes));
    SetActive(_nextJackpotContainer, !data.IsOnJackpot);
    SetActive(_currentJackpotContainer, data.IsOnJackpot);
}

void ShootingRangeChallengeAutoTargetShotButton::Describe(Fields& fields) {
    fields.Required("_uiButton", _uiButton);
    fields.Required("_arrowIconObject", _arrowIconObject);
    fields.Required("_pauseIconObject", _pauseIconObject);
}

void ShootingRangeChallengeAutoTargetShotButton::OnCreate() {
    _uiButton->Clicked.Subscribe(this, &ShootingRangeChallengeAutoTargetShotButton::NotifyPressed);
}

void ShootingRangeChallengeAutoTargetShotButton::SetInfo(const Data& data) {
    _data = data;
    SetActiveIfDifferent(_arrowIconObject, data.CurrentIcon == Icon::Arrow);
    SetActiveIfDifferent(_pauseIconObject, data.CurrentIcon == Icon::Pause);
}

void ShootingRangeChallengeAccumulatedContinueGems::Describe(Fields& fields) {
    fields.Required("_roundNumberLabel", _roundNumberLabel);
    fields.Required("_explanationLabel", _explanationLabel);
    fields.Required("_gemsLabel", _gemsLabel);
    fields.Required("_gemsParticles", _gemsParticles);
    fields.Required("_button", _button);
    fields.Required("_explanationTweenAlpha", _explanationTweenAlpha);
}

// The button in this panel only replays the explanation; it raises nothing for the flows.
void ShootingRangeChallengeAccumulatedContinueGems::OnCreate() {
    _button->Clicked.Subscribe(this, &ShootingRangeChallengeAccumulatedContinueGems::ReplayExplanation);
}

void ShootingRangeChallengeAccumulatedContinueGems::SetInfo(const Data& data) {
    _data = data;
    _roundNumberLabel->SetText(Format(App::GetCurrentCulture(), "{0:N0}", data.RoundNumber));
    // The ordinal goes into the sentence first and the whole is put in capitals afterwards, so its
    // ending is capitalised with the rest.
    _explanationLabel->SetText(ToUpper(Localization::Format(keyExplanationText, ui::ToOrdinal(data.RoundNumber))));
    // The animated path counts to the new value over AnimationTime and adds a burst of particles;
    // the other sets the number outright.
    if (data.ChangeValueWithAnimation) {
        _gemsLabel->SetValue(data.Gems, data.AnimationTime);
    } else {
        _gemsLabel->SetNonAnimatedValue(data.Gems);
    }
    if (data.ChangeValueWithAnimation) _gemsParticles->Play({}, true);
}

// Enables the fade, rewinds it and plays it from the start, so a press in the middle of a fade
// begins it again.
void ShootingRangeChallengeAccumulatedContinueGems::ReplayExplanation() {
    _explanationTweenAlpha->SetEnabled(true);
    _explanationTweenAlpha->ResetToBeginning();
    _explanationTweenAlpha->Replay();
}

// The level's root.

namespace {

/// The level's pause as the flows see it: `IsPaused` tells whether the level has paused since the last `Pause` asked.
class GamePausedStateChanger final : public IGamePausedStateChanger, public Tracked {
public:
    explicit GamePausedStateChanger(ShootingRangeChallengeLevelController& level) : _levelController(&level) {
        // The flag is set before the signal goes out, so a listener that asks IsPaused while
        // handling Paused already gets true. Pauses that the app or the player caused pass through
        // here as well.
        level.Paused.Subscribe(this, [this] {
            _isPaused = true;
            Paused();
        });
        // Resuming leaves the flag alone. It is cleared by the next Pause request, so code that
        // looks after a resume can still tell that the pause took place.
        level.Resumed.Subscribe(this, [this] { Resumed(); });
    }
    ~GamePausedStateChanger() override {
        if (!_levelController) return;
        _levelController->Paused.UnsubscribeAll(this);
        _levelController->Resumed.UnsubscribeAll(this);
    }

    bool IsPaused() const override { return _isPaused; }
    // A controller destroyed with the scene (the level being left) has nothing to pause or resume.
    void Pause() override {
        // Cleared before the request, since the level may refuse it outside a running round. If
        // the flag is still false afterwards, no pause followed.
        _isPaused = false;
        if (_levelController) _levelController->Pause();
    }
    void Resume() override {
        if (_levelController) _levelController->Resume();
    }

private:
    Ref<ShootingRangeChallengeLevelController> _levelController;
    bool _isPaused = false;
};

/// The light of normal, bonus and jackpot rounds; in the last two it pulses along the scene's curve. The light is the
/// scene's and may go before the level view while the scene is unloaded, so each use checks it.
class GamePlaySceneChanger final : public IGamePlaySceneChanger, public Tracked {
public:
    static constexpr Color bonusRoundColor{55 / 255.0F, 170 / 255.0F, 175 / 255.0F, 1};
    static constexpr float bonusRoundIntensity = 1.75F;
    static constexpr Color jackpotRoundColor{216 / 255.0F, 142 / 255.0F, 33 / 255.0F, 1};
    static constexpr float jackpotRoundIntensity = 3.0F;

    GamePlaySceneChanger(Ref<Light> light, Ref<LightAnimationParameters> lightAnimationParameters, Component& host)
        : _light(std::move(light)),
          _routineHost(&host),
          _lightAnimationParameters(std::move(lightAnimationParameters)) {
        // The scene's own colour and strength are taken before any round has touched the light,
        // because SetupToNormalRound has no other source for them.
        if (_light) {
            _normalRoundColor = _light->color;
            _normalRoundIntensity = _light->intensity;
        }
    }

    // Puts the scene's values back and ends the pulse. Were the routine left running, it would
    // write the intensity again on the next frame.
    void SetupToNormalRound() override {
        if (_light) {
            _light->color = _normalRoundColor;
            _light->intensity = _currentLightIntensity = _normalRoundIntensity;
        }
        StopAnimateLightIntensityRoutine();
    }
    void SetupToBonusRound() override { SetupToSpecialRound(bonusRoundColor, bonusRoundIntensity); }
    void SetupToJackpotRound() override { SetupToSpecialRound(jackpotRoundColor, jackpotRoundIntensity); }

private:
    // The base strength is stored apart from the light, because the pulse overwrites the light's
    // own intensity on each frame. Stopping and then starting leaves a single routine even when
    // two special rounds follow each other.
    void SetupToSpecialRound(Color color, float intensity) {
        if (!_light) return;
        _light->color = color;
        _light->intensity = _currentLightIntensity = intensity;
        StopAnimateLightIntensityRoutine();
        StartAnimateLightIntensityRoutine();
    }

    void StartAnimateLightIntensityRoutine() {
        if (!_animateLightIntensityRoutine.IsRunning())
            _animateLightIntensityRoutine = _routineHost->StartRoutine(AnimateLightIntensity());
    }
    void StopAnimateLightIntensityRoutine() { _animateLightIntensityRoutine.Stop(); }

    Routine AnimateLightIntensity() {
        // The loop ends by itself when the light is destroyed with the scene.
        while (_light) {
            // Multiplies the stored base, not the light's last value, so the factors do not pile
            // up from frame to frame. On a jackpot round with a base of 3.0, a curve value of 0.5
            // gives 1.5.
            _light->intensity =
                _currentLightIntensity * _lightAnimationParameters->AnimationCurve().Evaluate(Time::Now());
            co_await NextFrame();
        }
    }

    Ref<Light> _light;
    Ref<Component> _routineHost;
    Ref<LightAnimationParameters> _lightAnimationParameters;
    Color _normalRoundColor = Color::White;
    float _normalRoundIntensity = 1;
    float _currentLightIntensity = 1;
    RoutineHandle _animateLightIntensityRoutine;
};

// Holds actions back until the briefing reports the mission's start, then runs them in the order
// they came. Flows use it because the HUD and the scope are not to be touched while the briefing
// is still up.
class NotifyMissionStart final : public INotifyMissionStart, public Tracked {
public:
    NotifyMissionStart(Ref<level::Briefing> briefing, Component& routineHost)
        : _briefing(std::move(briefing)), _routineHost(&routineHost) {
        // A level whose screens have no briefing never starts a mission, and its queue waits for good.
        if (_briefing)
            _briefing->StartMission.Subscribe(this, [this] { _routineHost->StartRoutine(OnStartMission()); });
    }
    ~NotifyMissionStart() override {
        if (_briefing) _briefing->StartMission.UnsubscribeAll(this);
    }

    void ExecuteWhenMissionStart(std::function<void()> action) override {
        // An empty action would throw when its turn came.
        if (!action) return;
        // After the start an action runs inside this call, without the wait for the end of the
        // frame.
        if (_isMissionStarted) return action();
        _actionQueue.push_back(std::move(action));
    }

private:
    Routine OnStartMission() {
        // Waits out the frame in which the briefing raised the signal, so its other listeners have
        // finished before the queue runs.
        co_await EndOfFrame();
        // Set before the loop, so an action that registers a further one gets it run at once. A
        // second start signal would find the queue empty and do nothing.
        _isMissionStarted = true;
        while (!_actionQueue.empty()) {
            auto action = std::move(_actionQueue.front());
            _actionQueue.pop_front();
            action();
        }
    }

    bool _isMissionStarted = false;
    Ref<level::Briefing> _briefing;
    Ref<Component> _routineHost;
    std::deque<std::function<void()>> _actionQueue;
};

/// Hides the zoom button at once; the objects that are gone are skipped, and so is the zoom button of a level whose
/// screens have no HUD (its screens come with the level's own data).
class NotUsedHudShower final : public INotUsedHudShower {
public:
    NotUsedHudShower(Ref<level::HUD> hud, std::vector<Ref<SceneObject>> notUsedHudObjects)
        : _notUsedHudObjects(std::move(notUsedHudObjects)) {
        if (hud) hud->SetShowZoomButton(false);
    }
    void Show() override { Set(true); }
    void Hide() override { Set(false); }

private:
    // Switches the whole list together; the list holds just the parts that the view found in this
    // level's HUD.
    void Set(bool shown) {
        for (const auto& object : _notUsedHudObjects) SetActive(object, shown);
    }
    std::vector<Ref<SceneObject>> _notUsedHudObjects;
};

class ChallengeHudShower final : public IChallengeHudShower {
public:
    explicit ChallengeHudShower(Ref<SceneObject> shootingRangeChallengeHud)
        : _shootingRangeChallengeHud(std::move(shootingRangeChallengeHud)) {}
    void Show() override { SetActive(_shootingRangeChallengeHud, true); }
    void Hide() override { SetActive(_shootingRangeChallengeHud, false); }

private:
    Ref<SceneObject> _shootingRangeChallengeHud;
};

// Decides which HUD parts are on screen. A pause hides both groups, while the mission's start and
// each resume hide the unused parts and show the challenge's own.
class FlowHudSetup final : public Flow {
public:
    FlowHudSetup(INotUsedHudShower& notUsedHudShower, IChallengeHudShower& challengeHudShower,
                 INotifyMissionStart& notifyMissionStart, IGamePausedStateChanger& gamePausedStateChanger)
        : _notUsedHudShower(notUsedHudShower),
          _challengeHudShower(challengeHudShower),
          _notifyMissionStart(notifyMissionStart),
          _gamePausedStateChanger(gamePausedStateChanger) {}

private:
    void OnRun() override {
        On(_gamePausedStateChanger.Paused, [this] {
            _notUsedHudShower.Hide();
            _challengeHudShower.Hide();
        });
        On(_gamePausedStateChanger.Resumed, [this] { WhenMissionStart(); });
        _notifyMissionStart.ExecuteWhenMissionStart(Guard(this, [this] { WhenMissionStart(); }));
    }
    /// At the mission's start and on every resume.
    void WhenMissionStart() {
        // Hidden again on each resume and not just once, so that parts switched on in the meantime
        // go off before the challenge HUD appears.
        _notUsedHudShower.Hide();
        _challengeHudShower.Show();
    }

    INotUsedHudShower& _notUsedHudShower;
    IChallengeHudShower& _challengeHudShower;
    INotifyMissionStart& _notifyMissionStart;
    IGamePausedStateChanger& _gamePausedStateChanger;
};

// Writes the run's winnings into the prizes panel and works out which of them grew since the last
// call. Growth drives the counting numbers and the flying particles, and PrizesUpdated tells the
// flow that it may go on.
class AccumulatedPrizesSetter final : public IAccumulatedPrizesSetter, public Tracked {
public:
    static constexpr const char* spriteNameGold = "CoinIcon";
    static constexpr const char* spriteNameGems = "DiamondIcon";
    static constexpr const char* spriteNameWeapon = "IconWeapon";
    static constexpr const char* spriteNamePvpTokens = "pvpCurrency";
    static constexpr float animationTime = 2.15F;
    // Shorter than the 2.15 seconds given to the numbers, so the flow continues while they are
    // still counting up.
    static constexpr float waitTimeToNotifyPrizesUpdated = 0.75F;

    AccumulatedPrizesSetter(Component& host, Ref<ShootingRangeChallengeAccumulatedPrizes> uiAccumulatedPrizes)
        : _host(&host), _uiAccumulatedPrizes(std::move(uiAccumulatedPrizes)) {}

    void Set(const AccumulatedPrizes& prizes, bool animate) override {
        // The values compared and shown are display values, already scaled by the multipliers; the
        // last values are kept in the same scale. Comparing raw with scaled amounts would report
        // growth where there is none.
        const auto gold = static_cast<std::int64_t>(App::IapSoftCurrencyMultiplier().GetMultiplier() *
                                                    static_cast<float>(prizes.Gold));
        const auto gems = static_cast<std::int32_t>(App::UiHardCurrencyMultiplier().GetDisplayValue(prizes.Gems));
        const std::int32_t tokens = prizes.PvpTokens;
        // Weapons count only as far as NewWeaponPrizes lists them, not by the length of the whole
        // prize list.
        const auto weapons = static_cast<std::int32_t>(prizes.NewWeaponPrizes().size());
        struct Kind {
            std::int64_t value;
            std::int64_t last;
            const char* sprite;
            bool grew = false;
            Ref<Transform> sinkPoint;
        };
        // The order gold, gems, tokens, weapons is shared with the array of sink points and with
        // the indexes 0 to 3 below. A new or moved kind has to be changed in all three places and
        // in the loop's bound.
        Kind kinds[] = {{gold, _lastGold, spriteNameGold},
                        {gems, _lastGems, spriteNameGems},
                        {tokens, _lastPvpTokens, spriteNamePvpTokens},
                        {weapons, _lastWeapons, spriteNameWeapon}};
        {
            // Working on a copy of the panel's current record keeps the quit listener and the
            // button's look, which this setter does not own.
            ShootingRangeChallengeAccumulatedPrizes::Data data = _uiAccumulatedPrizes->AccumulatedPrizesData();
            Ref<Transform>* targets[] = {&data.ParticleGoldSinkPoint, &data.ParticleGemsSinkPoint,
                                         &data.ParticlePvpTokenSinkPoint, &data.ParticleWeaponSinkPoint};
            const std::vector<Ref<Transform>> sinkPoints = _uiAccumulatedPrizes->ParticleSinkPoints();
            data.PrizeItemDatas.clear();
            for (std::size_t k = 0; k < 4; ++k) {
                Kind& kind = kinds[k];
                // Only growth animates: 100 to 150 does, while an equal or smaller value is set
                // directly. The last values start at 0, so the first animated call counts
                // everything won as new.
                kind.grew = animate && kind.value > kind.last;
                // A kind with nothing won takes no item, and the later kinds move up. With gold 0,
                // gems 5, tokens 0 and weapons 2, gems take item 0 and weapons item 1, so the
                // weapon particles must fly to point 1, not 3.
                if (kind.value <= 0) continue;
                const std::size_t at = data.PrizeItemDatas.size();
                data.PrizeItemDatas.push_back({.Value = kind.value,
                                               .SpriteName = kind.sprite,
                                               .AnimationTime = animationTime,
                                               .ChangeValuesWithAnimation = kind.grew});
                *targets[k] = kind.grew && at < sinkPoints.size() ? sinkPoints[at] : Ref<Transform>();
            }
            data.PlayParticlesGold = kinds[0].grew;
            data.PlayParticlesGems = kinds[1].grew;
            data.PlayParticlesPvpToken = kinds[2].grew;
            data.PlayParticlesWeapon = kinds[3].grew;
            _uiAccumulatedPrizes->SetAccumulatedPrizesData(data);
        }
        // Remembered on silent calls too, so a prize set without animation is not celebrated by
        // the next animated one.
        _lastGold = gold;
        _lastGems = gems;
        _lastPvpTokens = tokens;
        _lastWeapons = weapons;
        // Without animation the signal is raised before Set returns; with it, 0.75 seconds later.
        // A listener must therefore be in place before the call.
        if (!animate) return PrizesUpdated();
        _host->StartRoutine(core::KarvexUtils::WaitAndExecuteAction(waitTimeToNotifyPrizesUpdated,
                                                                    Guard(this, [this] { PrizesUpdated(); })));
    }

private:
    Ref<Component> _host;
    Ref<ShootingRangeChallengeAccumulatedPrizes> _uiAccumulatedPrizes;
    std::int64_t _lastGold = 0;
    std::int32_t _lastGems = 0;
    std::int32_t _lastPvpTokens = 0;
    std::int32_t _lastWeapons = 0;
};

/// Sets the prizes panel's quit button to one of its looks, leaving the rest of its record.
void SetQuitButtonLayout(const Ref<ShootingRangeChallengeAccumulatedPrizes>& panel,
                         ShootingRangeChallengeAccumulatedPrizes::QuitButtonLayout layout) {
    ShootingRangeChallengeAccumulatedPrizes::Data data = panel->AccumulatedPrizesData();
    data.CurrentQuitButtonLayout = layout;
    panel->SetAccumulatedPrizesData(data);
}

/// The quit button in its regular look.
class RegularAccumulatedPrizesLayoutSetup final : public IAccumulatedPrizesLayoutSetup {
public:
    explicit RegularAccumulatedPrizesLayoutSetup(Ref<ShootingRangeChallengeAccumulatedPrizes> panel)
        : _uiAccumulatedPrizes(std::move(panel)) {}
    void Setup() override {
        SetQuitButtonLayout(_uiAccumulatedPrizes, ShootingRangeChallengeAccumulatedPrizes::QuitButtonLayout::Regular);
    }

private:
    Ref<ShootingRangeChallengeAccumulatedPrizes> _uiAccumulatedPrizes;
};

/// The quit button in red, where leaving should be easy.
class UseEaseExitFlowAccumulatedPrizesLayoutSetup final : public IAccumulatedPrizesLayoutSetup {
public:
    explicit UseEaseExitFlowAccumulatedPrizesLayoutSetup(Ref<ShootingRangeChallengeAccumulatedPrizes> panel)
        : _uiAccumulatedPrizes(std::move(panel)) {}
    void Setup() override {
        SetQuitButtonLayout(_uiAccumulatedPrizes, ShootingRangeChallengeAccumulatedPrizes::QuitButtonLayout::Red);
    }

private:
    Ref<ShootingRangeChallengeAccumulatedPrizes> _uiAccumulatedPrizes;
};

/// "You already own this weapon", for two seconds.
class AlreadyWonWeaponAlertShower final : public IAlreadyWonWeaponAlertShower, public Tracked {
public:
    static constexpr float alertTime = 2.0F;
    static constexpr const char* keyAlertMessaage = "ShootingRangeChallengeAlreadyOwnWeapon";

    explicit AlreadyWonWeaponAlertShower(Ref<ShootingRangeChallengeAlertMessage> alertMessage)
        : _alertMessage(std::move(alertMessage)) {}

    // Edits the alert's current record, so listeners that others put on it remain. The handler is
    // added again for each show, because NotifyDismissed takes it off when the alert has gone.
    void Show() override {
        ShootingRangeChallengeAlertMessage::Data data = _alertMessage->AlertMessageData();
        data.ShowDuration = alertTime;
        data.TriggerShow = true;
        data.Message = Localization::Get(keyAlertMessaage);
        // A relay left by an alert that never faded is dropped first: one fade, one `Dismissed`.
        data.Dismissed.UnsubscribeAll(this);
        data.Dismissed.Subscribe(this, &AlreadyWonWeaponAlertShower::NotifyDismissed);
        _alertMessage->SetAlertMessageData(data);
    }

    // The listener is taken off and the record written back before Dismissed is raised, so a
    // handler that shows the alert again at once does not have its new listener removed.
    void NotifyDismissed() {
        ShootingRangeChallengeAlertMessage::Data data = _alertMessage->AlertMessageData();
        data.Dismissed.UnsubscribeAll(this);
        _alertMessage->SetAlertMessageData(data);
        Dismissed();
    }

private:
    Ref<ShootingRangeChallengeAlertMessage> _alertMessage;
};

/// The card of a weapon just won, for three seconds.
class ReceivedWeaponShower final : public IReceivedWeaponShower, public Tracked {
public:
    static constexpr float showDuration = 3.0F;

    explicit ReceivedWeaponShower(Ref<ShootingRangeChallengeReceivedWeaponNotification> receivedWeaponNotification)
        : _receivedWeaponNotification(std::move(receivedWeaponNotification)) {}

    // An item found under the id that is not a weapon gives null just as a missing one does, and
    // Show handles both alike.
    static Ref<weapons::WeaponData> GetWeaponById(const std::string& id) {
        return dynamic_cast<weapons::WeaponData*>(App::User().Inventory().FindUniqueId(id).Get());
    }

    void Show(const WeaponPrize& weaponPrize, std::function<void()> onFinish) override {
        // One callback is held at a time: a new Show replaces one that has not run yet.
        _onFinish = std::move(onFinish);
        ShootingRangeChallengeReceivedWeaponNotification::Data data = _receivedWeaponNotification->CurrentData();
        data.ShowDuration = showDuration;
        data.TriggerShow = true;
        // As for the alert: one notice, one finish.
        data.Dismissed.UnsubscribeAll(this);
        // The current record is read again when the card goes, as it may have changed since the
        // show. The finish comes last, because it may show the next weapon.
        data.Dismissed.Subscribe(this, [this] {
            ShootingRangeChallengeReceivedWeaponNotification::Data shown = _receivedWeaponNotification->CurrentData();
            shown.Dismissed.UnsubscribeAll(this);
            _receivedWeaponNotification->SetCurrentData(shown);
            NotifyOnFinish();
        });
        const Ref<weapons::WeaponData> weapon = GetWeaponById(weaponPrize.WeaponId);
        // A weapon id from the server that the inventory does not hold has no card to show: the notice is skipped,
        // the copied record with it, and the prize goes on.
        if (!weapon) return NotifyOnFinish();
        data.WeaponPrizeCardData = {.Name = weapon->Title(),
                                    .Information = Localization::Format("WeaponTier", weapon->Tier()),
                                    .WeaponData = weapon};
        _receivedWeaponNotification->SetCurrentData(data);
    }

    void NotifyOnFinish() {
        // The callback is taken out before it runs. It therefore runs once, and may itself call
        // Show, whose new callback would otherwise be overwritten on return.
        if (auto onFinish = std::exchange(_onFinish, nullptr)) onFinish();
    }

private:
    Ref<ShootingRangeChallengeReceivedWeaponNotification> _receivedWeaponNotification;
    std::function<void()> _onFinish;
};

// Works out the jackpot banner from the challenge's current round and the list of rounds. Outside
// a running challenge it leaves the banner as it was.
class JackpotAlertSetter final : public IJackpotAlertSetter {
public:
    explicit JackpotAlertSetter(Ref<ShootingRangeChallengeJackpotAlert> jackpotAlert)
        : _jackpotAlert(std::move(jackpotAlert)) {}

    void Update(const ShootingRangeChallenge& challenge, const RoundList& roundList) override {
        if (!challenge.IsOnChallenge) return;
        // A current round number that the server's list does not hold has no banner to show.
        const Round* round = roundList.At(challenge.CurrentRoundNumber);
        if (!round) return;
        ShootingRangeChallengeJackpotAlert::Data data;
        data.IsOnJackpot = round->IsJackpot;
        // The list's length stands in for the last round's number, which is right as long as the
        // rounds are numbered from 1 without gaps.
        data.LastRound = static_cast<int>(roundList.Rounds.size());
        data.NextJackpotRoundNumber = GetNextJackpotRoundNumber(roundList.Rounds, round->Number);
        _jackpotAlert->SetJackpotAlertData(data);
    }

    /// The number of the first jackpot round at list position `currentRoundNumber` or later; 0 when there is none.
    static int GetNextJackpotRoundNumber(const std::vector<Round>& rounds, int currentRoundNumber) {
        // A negative number from the server starts the search at the ladder's foot rather than before it.
        for (std::size_t i = static_cast<std::size_t>(std::max(0, currentRoundNumber)); i < rounds.size(); ++i) {
            if (rounds[i].IsJackpot) return rounds[i].Number;
        }
        return 0;
    }

private:
    Ref<ShootingRangeChallengeJackpotAlert> _jackpotAlert;
};

class AutoTargetIconChanger final : public IAutoTargetIconChanger {
public:
    using Icon = ShootingRangeChallengeAutoTargetShotButton::Icon;

    explicit AutoTargetIconChanger(Ref<ShootingRangeChallengeAutoTargetShotButton> button)
        : _autoTargetShotButton(std::move(button)) {}
    void ChangeButtonIconToPlay() override { Change(Icon::Arrow); }
    void ChangeButtonIconToStop() override { Change(Icon::Pause); }

private:
    // Changes the icon in a copy of the current record, which leaves the press listener on it
    // untouched.
    void Change(Icon icon) {
        ShootingRangeChallengeAutoTargetShotButton::Data data = _autoTargetShotButton->AutoTargetShotButtonData();
        data.CurrentIcon = icon;
        _autoTargetShotButton->SetAutoTargetShotButtonData(data);
    }

    Ref<ShootingRangeChallengeAutoTargetShotButton> _autoTargetShotButton;
};

/// Hears the button's presses for as long as both live.
class NotifyAutoTargetShotPressed final : public INotifyAutoTargetShotPressed, public Tracked {
public:
    explicit NotifyAutoTargetShotPressed(ShootingRangeChallengeAutoTargetShotButton& button)
        : _uiAutoTargetShotButton(&button) {
        // The press signal is part of the button's record, so listening means editing a copy and
        // setting it back, as the destructor does to stop listening. The button may go with the
        // scene first, and then there is nothing to undo.
        ShootingRangeChallengeAutoTargetShotButton::Data data = button.AutoTargetShotButtonData();
        data.Pressed.Subscribe(this, [this] { Pressed(); });
        button.SetAutoTargetShotButtonData(data);
    }
    ~NotifyAutoTargetShotPressed() override {
        if (!_uiAutoTargetShotButton) return;
        ShootingRangeChallengeAutoTargetShotButton::Data data = _uiAutoTargetShotButton->AutoTargetShotButtonData();
        data.Pressed.UnsubscribeAll(this);
        _uiAutoTargetShotButton->SetAutoTargetShotButtonData(data);
    }

private:
    Ref<ShootingRangeChallengeAutoTargetShotButton> _uiAutoTargetShotButton;
};

// Relays the prizes panel's quit button to the give-up flow, which thus needs to know nothing of
// the panel. It listens from its construction until its end, as long as the panel exists.
class GiveUpButtonPressedNotifier final : public IGiveUpButtonPressedNotifier, public Tracked {
public:
    explicit GiveUpButtonPressedNotifier(ShootingRangeChallengeAccumulatedPrizes& panel)
        : _uiAccumulatedPrizes(&panel) {
        ShootingRangeChallengeAccumulatedPrizes::Data data = Listening(panel);
        data.QuitPressed.Subscribe(this, [this] { GiveUpButtonPressed(); });
        panel.SetAccumulatedPrizesData(data);
    }
    ~GiveUpButtonPressedNotifier() override {
        if (!_uiAccumulatedPrizes) return;
        ShootingRangeChallengeAccumulatedPrizes::Data data = Listening(*_uiAccumulatedPrizes);
        data.QuitPressed.UnsubscribeAll(this);
        _uiAccumulatedPrizes->SetAccumulatedPrizesData(data);
    }

private:
    /// The panel's record as it stands, without replaying the bursts it last played. The notifier writes the record
    /// back only to add or drop its quit listener, when the run's HUD starts and when the level closes: replaying the
    /// record's bursts then would fly the last prizes' particles again with nothing won.
    static ShootingRangeChallengeAccumulatedPrizes::Data Listening(ShootingRangeChallengeAccumulatedPrizes& panel) {
        ShootingRangeChallengeAccumulatedPrizes::Data data = panel.AccumulatedPrizesData();
        data.PlayParticlesGold = data.PlayParticlesGems = data.PlayParticlesPvpToken = data.PlayParticlesWeapon = false;
        return data;
    }

    Ref<ShootingRangeChallengeAccumulatedPrizes> _uiAccumulatedPrizes;
};

/// The red flash of a lost round.
class LosePrizesFeedbackShower final : public ILosePrizesFeedbackShower, public Tracked {
public:
    static constexpr float waitTimeToNotifyFinish = 0.5F;

    LosePrizesFeedbackShower(Ref<TweenAlpha> tweenAlpha, Component& routineHost)
        : _tweenAlpha(std::move(tweenAlpha)), _routineHost(&routineHost), _onFadeEnded([this] { OnFadeEnded(); }) {}

    /// From the start of the fade until `Finished` has been raised, so that every lost round shows it once.
    bool IsShowing() const override { return _showing; }
    // Switches the object on before the fade is rewound and played. The end handler is put on anew
    // each time because OnFadeEnded takes it off; the flash then ends by itself, with no call to
    // hide it.
    void Show() override {
        _showing = true;
        _tweenAlpha->GetSceneObject().SetActive(true);
        _tweenAlpha->SetEnabled(true);
        _tweenAlpha->ResetToBeginning();
        _tweenAlpha->PlayForward();
        _tweenAlpha->SetOnFinished(this, _onFadeEnded);
    }

private:
    // Hides the flash and waits another half second before reporting. The flag goes down before
    // Finished is raised, so a listener reacting to it sees the flash as over and may show it
    // again.
    void OnFadeEnded() {
        _tweenAlpha->Finished.UnsubscribeAll(this);
        _tweenAlpha->GetSceneObject().SetActive(false);
        _routineHost->StartRoutine(core::KarvexUtils::WaitAndExecuteAction(waitTimeToNotifyFinish, Guard(this, [this] {
                                                                               _showing = false;
                                                                               Finished();
                                                                           })));
    }

    Ref<TweenAlpha> _tweenAlpha;
    Ref<Component> _routineHost;
    /// Put on the fade at each show and taken off when it ends.
    std::function<void()> _onFadeEnded;
    bool _showing = false;
};

class AccumulatedContinueGemsSetter final : public IAccumulatedContinueGemsSetter {
public:
    static constexpr float animationTime = 2.0F;

    explicit AccumulatedContinueGemsSetter(Ref<ShootingRangeChallengeAccumulatedContinueGems> panel)
        : _uiAccumulatedContinueGems(std::move(panel)) {}
    // Compares before switching, so repeated updates do not toggle a panel that is already in the
    // wanted state.
    void SetVisible(bool visible) override {
        SceneObject& panel = _uiAccumulatedContinueGems->GetSceneObject();
        if (panel.ActiveSelf() != visible) panel.SetActive(visible);
    }
    // The number counts up whenever there are gems to give back, even if the amount is the same as
    // last time; at zero it is set without animation. The round shown is the ladder's last, not
    // the current one.
    void Set(const ShootingRangeChallenge& challenge, int lastRoundNumber) override {
        const int cashBack = challenge.AccumulatedPrizes.CashBackGems;
        _uiAccumulatedContinueGems->SetAccumulatedContinueGemsData(
            {.Gems = static_cast<int>(App::UiHardCurrencyMultiplier().GetDisplayValue(cashBack)),
             .RoundNumber = lastRoundNumber,
             .AnimationTime = animationTime,
             .ChangeValueWithAnimation = cashBack > 0});
    }

private:
    Ref<ShootingRangeChallengeAccumulatedContinueGems> _uiAccumulatedContinueGems;
};

// Keeps the panel of gems to be given back up to date. It refreshes at the mission's start and
// after each paid or free continue, and hides the panel when the challenge grants no cash back.
class FlowSetupAccumulatedContinueGems final : public Flow {
public:
    FlowSetupAccumulatedContinueGems(ClientFlow& clientFlow, BroadcastMain& broadcastMain,
                                     INotifyMissionStart& notifyMissionStart,
                                     IAccumulatedContinueGemsSetter& accumulatedContinueGemsSetter)
        : _clientFlow(clientFlow),
          _broadcastMain(broadcastMain),
          _notifyMissionStart(notifyMissionStart),
          _accumulatedContinueGemsSetter(accumulatedContinueGemsSetter) {}

private:
    void OnRun() override {
        On(_broadcastMain.ContinueChallengeAfterLosed,
           [this](const ChallengePtr& challenge, const CostData&) { OnContinueChallengeAfterLosed(challenge); });
        _notifyMissionStart.ExecuteWhenMissionStart(Guard(this, [this] { OnMissionStart(); }));
    }
    void OnMissionStart() {
        // At the start both the challenge and the ladder's length come from this one answer.
        _clientFlow.GetRounds(true, Guard(this, [this](const ChallengePtr& challenge, const RoundListPtr& list) {
                                  Update(*challenge, static_cast<int>(list->Rounds.size()));
                              }));
    }
    void OnContinueChallengeAfterLosed(const ChallengePtr& challenge) {
        // Here the rounds serve only for their number; the state shown is the one the continue
        // brought. Capturing the pointer by value keeps that challenge alive until the answer
        // arrives.
        _clientFlow.GetRounds(true, Guard(this, [this, challenge](const ChallengePtr&, const RoundListPtr& list) {
                                  Update(*challenge, static_cast<int>(list->Rounds.size()));
                              }));
    }
    // The panel is made visible before its values are set, so the counting and the particles play
    // on an active object. A hidden panel is not filled at all.
    void Update(const ShootingRangeChallenge& challenge, int numberOfRounds) {
        _accumulatedContinueGemsSetter.SetVisible(challenge.CanReceiveCashBackGems);
        if (challenge.CanReceiveCashBackGems) _accumulatedContinueGemsSetter.Set(challenge, numberOfRounds);
    }

    ClientFlow& _clientFlow;
    BroadcastMain& _broadcastMain;
    INotifyMissionStart& _notifyMissionStart;
    IAccumulatedContinueGemsSetter& _accumulatedContinueGemsSetter;
};

}  // namespace

/// The level's collaborators, over the challenge HUD that they show, made in the order they are declared. Each is held
/// by its class, the showers of the popups in the container that makes them, and the flows take it through its
/// interface; so the three objects the level controller receives by interface are always of the exact classes it asks
/// for.
struct ShootingRangeChallengeGameUiView::Interfaces {
    // Initialisation follows the declarations below, not this list, so the two are kept in the
    // same order. The popups container comes first because several later members are made by it,
    // and the briefing is looked up at once, which is why the level's screens must exist by now.
    Interfaces(ShootingRangeChallengeGameUiView& view, ShootingRangeChallengeLevelController& level,
               ui::PopupFactory& popupFactory, std::vector<Ref<SceneObject>> notUsed)
        : popups(view, popupFactory, true),
          notifyMissionStart(level.ScreenManager()->GetScreen<level::Briefing>(), view),
          notifyAutoTargetShotPressed(*view._autoTargetShotButton),
          giveUpPopupShower(popups.CreateGiveUpPopupShower()),
          gamePausedStateChanger(level),
          giveUpButtonPressedNotifier(*view._accumulatedPrizes),
          notUsedHudShower(level.HUD(), std::move(notUsed)),
          challengeHudShower(view._shootingRangeChallengeHud),
          costApplyer(view, TopBarReference(), true),
          losePrizesPopupShower(popups.CreateLosePrizesPopupShower()),
          rewardsPopupShower(popups.CreateRewardsPopupShower()),
          wonChallengePopupShower(popups.CreateWonChallengePopupShower()),
          roundScrollSetter(view, view._roundScrollManager),
          jackpotAlertSetter(view._jackpotAlert),
          notEnoughCurrencyPopupShower(popups.CreateNotEnoughCurrencyPopupShower()),
          noServerConnectionPopupShower(popups.CreateNoServerConnectionPopupShower()),
          accumulatedPrizesSetter(view, view._accumulatedPrizes),
          accumulatedContinueGemsSetter(view._accumulatedContinueGems),
          autoTargetIconChanger(view._autoTargetShotButton),
          losePrizesFeedbackShower(view._losePrizesFeedbackTweenAlfa, view),
          alreadyWonWeaponAlertShower(view._alertMessage),
          receivedWeaponShower(view._receivedWeaponNotification),
          roundScrollPositionSetter(view._uiRoundScrollPositionSetter),
          gamePlaySceneChanger(level.DirectionalLight(), view._lightAnimationParameters, view),
          accumulatedPrizesLayoutSetup(
              ShootingRangeChallengeConfig::Get().UseEaseExitFlow
                  ? std::unique_ptr<IAccumulatedPrizesLayoutSetup>(
                        std::make_unique<UseEaseExitFlowAccumulatedPrizesLayoutSetup>(view._accumulatedPrizes))
                  : std::make_unique<RegularAccumulatedPrizesLayoutSetup>(view._accumulatedPrizes)) {}

    /// Makes nothing as it is made: each shower comes when its place below asks for it.
    ChallengePopups popups;
    ShootingRangeChallengeAnalytics analytics;
    NotifyMissionStart notifyMissionStart;
    NotifyAutoTargetShotPressed notifyAutoTargetShotPressed;
    // The popup showers are references to objects that the popups container owns. The container is
    // declared first and so is destroyed last, after each member that might still refer to them.
    IGiveUpPopupShower& giveUpPopupShower;
    GamePausedStateChanger gamePausedStateChanger;
    GiveUpButtonPressedNotifier giveUpButtonPressedNotifier;
    NotUsedHudShower notUsedHudShower;
    ChallengeHudShower challengeHudShower;
    CostApplyer costApplyer;
    ILosePrizesPopupShower& losePrizesPopupShower;
    RewardCreator rewardCreator;
    RewardApplyer rewardApplyer;
    IRewardsPopupShower& rewardsPopupShower;
    IWonChallengePopupShower& wonChallengePopupShower;
    RoundScrollSetter roundScrollSetter;
    JackpotAlertSetter jackpotAlertSetter;
    INotEnoughCurrencyPopupShower& notEnoughCurrencyPopupShower;
    INoServerConnectionPopupShower& noServerConnectionPopupShower;
    AccumulatedPrizesSetter accumulatedPrizesSetter;
    AccumulatedContinueGemsSetter accumulatedContinueGemsSetter;
    AutoTargetIconChanger autoTargetIconChanger;
    LosePrizesFeedbackShower losePrizesFeedbackShower;
    AlreadyWonWeaponAlertShower alreadyWonWeaponAlertShower;
    ReceivedWeaponShower receivedWeaponShower;
    RoundScrollPositionSetter roundScrollPositionSetter;
    GamePlaySceneChanger gamePlaySceneChanger;
    // Held by pointer, unlike its neighbours, since its class is chosen by UseEaseExitFlow. The
    // choice is made once, when the view starts, so a later change of the setting has no effect on
    // this run.
    std::unique_ptr<IAccumulatedPrizesLayoutSetup> accumulatedPrizesLayoutSetup;
};

/// The level's fourteen flows, created, run and finished in the order of `InOrder`.
struct ShootingRangeChallengeGameUiView::Flows {
    // Each flow keeps references to its collaborators, the bus and mostly the client flow too, so
    // all of these must outlive this record. Nothing starts here; RunFlows does that separately.
    Flows(ClientFlow& clientFlow, BroadcastMain& bus, Interfaces& i)
        : flowGiveUp(clientFlow, bus, i.giveUpPopupShower, i.gamePausedStateChanger, i.giveUpButtonPressedNotifier),
          flowHudSetup(i.notUsedHudShower, i.challengeHudShower, i.notifyMissionStart, i.gamePausedStateChanger),
          flowCostApply(bus, i.costApplyer, i.roundScrollPositionSetter),
          flowLosePrizes(clientFlow, bus, i.analytics, i.gamePausedStateChanger, i.losePrizesPopupShower,
                         i.losePrizesFeedbackShower),
          flowStartMission(clientFlow, bus, i.notifyMissionStart),
          flowCollectPrizes(clientFlow, bus, i.analytics, i.rewardCreator, i.rewardApplyer, i.rewardsPopupShower,
                            i.wonChallengePopupShower),
          flowSetupRoundScroll(clientFlow, bus, i.roundScrollSetter),
          flowSetupJackpotAlert(clientFlow, bus, i.jackpotAlertSetter),
          flowNotEnoughCurrency(bus, i.notEnoughCurrencyPopupShower),
          flowNoServerConnection(bus, i.noServerConnectionPopupShower),
          flowCheckChallengeWon(bus),
          flowSetupAccumulatedPrizes(bus, i.receivedWeaponShower, i.accumulatedPrizesSetter,
                                     i.alreadyWonWeaponAlertShower, *i.accumulatedPrizesLayoutSetup),
          flowChangeSceneOnJackpotRounds(clientFlow, bus, i.gamePlaySceneChanger),
          flowSetupAccumulatedContinueGems(clientFlow, bus, i.notifyMissionStart, i.accumulatedContinueGemsSetter) {}

    // Running and finishing both walk this list. A flow added as a member but left out of it would
    // be built and then neither run nor finished.
    std::vector<Flow*> InOrder() {
        return {&flowGiveUp,
                &flowHudSetup,
                &flowCostApply,
                &flowLosePrizes,
                &flowStartMission,
                &flowCollectPrizes,
                &flowSetupRoundScroll,
                &flowSetupJackpotAlert,
                &flowNotEnoughCurrency,
                &flowNoServerConnection,
                &flowCheckChallengeWon,
                &flowSetupAccumulatedPrizes,
                &flowChangeSceneOnJackpotRounds,
                &flowSetupAccumulatedContinueGems};
    }

    FlowGiveUp flowGiveUp;
    FlowHudSetup flowHudSetup;
    FlowCostApply flowCostApply;
    FlowLosePrizes flowLosePrizes;
    FlowStartMission flowStartMission;
    FlowCollectPrizes flowCollectPrizes;
    FlowSetupRoundScroll flowSetupRoundScroll;
    FlowSetupJackpotAlert flowSetupJackpotAlert;
    FlowNotEnoughCurrency flowNotEnoughCurrency;
    FlowNoServerConnection flowNoServerConnection;
    FlowCheckChallengeWon flowCheckChallengeWon;
    FlowSetupAccumulatedPrizes flowSetupAccumulatedPrizes;
    FlowChangeSceneOnJackpotRounds flowChangeSceneOnJackpotRounds;
    FlowSetupAccumulatedContinueGems flowSetupAccumulatedContinueGems;
};

/// What one run of the view builds. Its members go in the reverse of the order in which they must end, as the language
/// ends a record's members last to first: the flows first, as they hold the collaborators and the client flow, then
/// the collaborators, the client flow, the client and the bus, and last the connection gate that the client flow holds.
struct ShootingRangeChallengeGameUiView::Root {
    explicit Root(ShootingRangeChallengeLevelController& level)
        : metagameExecuteOnConnect(App::MetagameStatus()), levelController(&level) {}

    MetagameExecuteOnConnect metagameExecuteOnConnect;
    std::unique_ptr<BroadcastMain> broadcastMain;
    std::unique_ptr<ShootingRangeChallengeClient> client;
    std::unique_ptr<ClientFlow> clientFlow;
    // A reference and not a plain pointer, so FinishGameUiView can tell whether the level has
    // already been destroyed.
    Ref<ShootingRangeChallengeLevelController> levelController;
    std::unique_ptr<Interfaces> interfaces;
    std::unique_ptr<Flows> flows;
};

void ShootingRangeChallengeGameUiView::Describe(Fields& fields) {
    fields.Required("_losePrizesFeedbackTweenAlfa", _losePrizesFeedbackTweenAlfa);
    fields.Required("_alertMessage", _alertMessage);
    fields.Required("_jackpotAlert", _jackpotAlert);
    fields.Required("_accumulatedPrizes", _accumulatedPrizes);
    fields.Required("_roundScrollManager", _roundScrollManager);
    fields.Required("_autoTargetShotButton", _autoTargetShotButton);
    fields.Required("_accumulatedContinueGems", _accumulatedContinueGems);
    fields.Required("_uiRoundScrollPositionSetter", _uiRoundScrollPositionSetter);
    fields.Required("_receivedWeaponNotification", _receivedWeaponNotification);
    fields.Required("_shootingRangeChallengeHud", _shootingRangeChallengeHud);
    fields.Required("_notUsedHudObjects", _notUsedHudObjects);
    fields.Required("_lightAnimationParameters", _lightAnimationParameters);
}

ShootingRangeChallengeGameUiView::ShootingRangeChallengeGameUiView() = default;
ShootingRangeChallengeGameUiView::~ShootingRangeChallengeGameUiView() = default;

void ShootingRangeChallengeGameUiView::OnStart() {
    // With the challenge switched off nothing is built. The controller then never gets its
    // objects, and the gameplay view's Prepare stays in its queue.
    if (!ShootingRangeChallengeConfig::Get().Enabled) return;
    WaitLevelController();
}

void ShootingRangeChallengeGameUiView::WaitLevelController() {
    if (const Ref<LevelController> controller = LevelController::Instance()) {
        OnLevelControllerInstantiated(*controller);
    } else {
        LevelController::LevelControllerInstantiated().Subscribe(
            this, &ShootingRangeChallengeGameUiView::OnLevelControllerInstantiated);
    }
}

void ShootingRangeChallengeGameUiView::OnLevelControllerInstantiated(LevelController& controller) {
    // The view belongs to one level, so it stops listening whatever kind of controller arrived
    // first.
    LevelController::LevelControllerInstantiated().UnsubscribeAll(this);
    auto* challenge = dynamic_cast<ShootingRangeChallengeLevelController*>(&controller);
    if (!challenge) return;
    // The level's screens, which the challenge HUD goes among, come with its loading.
    StartRoutine(
        [](ShootingRangeChallengeGameUiView* view, Ref<ShootingRangeChallengeLevelController> level) -> Routine {
            while (level && !level->ScreenManager()) co_await NextFrame();
            // View and level are passed as parameters, not captured: a coroutine keeps its
            // parameters in its own frame, while captures would be lost with the temporary lambda
            // after the first wait. The level is tested again because it may have been destroyed
            // during the wait.
            if (level) view->RunGameUiView(*level);
        }(this, challenge));
}

// Builds one run from the bottom up, each step using what the previous ones made: gate, bus,
// client, client flow, collaborators, flows. The flag keeps a second call from replacing a Root
// whose objects are in use.
void ShootingRangeChallengeGameUiView::RunGameUiView(ShootingRangeChallengeLevelController& level) {
    if (_running) return;
    _running = true;
    _root = std::make_unique<Root>(level);
    _root->metagameExecuteOnConnect.SetEnabled(true);
    _root->broadcastMain = std::make_unique<BroadcastMain>();
    _root->client = ClientCreator::CreateShootingRangeChallengeClient();
    _root->clientFlow =
        std::make_unique<ClientFlow>(*_root->client, *_root->broadcastMain, _root->metagameExecuteOnConnect);
    _root->clientFlow->SetEnabled(true);
    // The client's saved state is loaded before any flow runs; FinishGameUiView writes it back at
    // the end.
    _root->client->LoadCache();
    AddBroadcastListeners();
    CreateInterfaces(level);
    CreateFlows();
    // Handing over the last object makes the controller prepared, and its queue runs inside this
    // call. A gameplay view already waiting there thus builds and runs its flows before the HUD's
    // flows start.
    SendObjectsToLevelController(level);
    RunFlows();
    // Asked for last, so when the connection is there, even immediately, all flows are already
    // listening.
    _root->clientFlow->ExecuteOnConnect(Guard(this, &ShootingRangeChallengeGameUiView::OnClientFlowConnect));
}

// Three events end the level: a lost challenge, collected prizes and the closed alert about the
// missing connection. The first two carry a challenge, which the way back to the menus does not
// use.
void ShootingRangeChallengeGameUiView::AddBroadcastListeners() {
    BroadcastMain& bus = *_root->broadcastMain;
    const auto back = Guard(this, [this](const ChallengePtr& challenge) { GoToMenusUiScene(challenge); });
    bus.LoseChallenge.Subscribe(this, back);
    bus.PrizesCollected.Subscribe(this, back);
    bus.ShowedAlertNoServerConnection.Subscribe(this, [this] { GoToMenusUiScene(); });
}

void ShootingRangeChallengeGameUiView::CreateInterfaces(ShootingRangeChallengeLevelController& level) {
    Transform& uiRoot = level.ScreenManager()->GetTransform();
    // The challenge HUD goes above the level's windows, the HUD among them, and below its popups. The level's screens
    // come with the level's own data: where a layout lacks the window layer or a listed HUD part, the challenge HUD
    // goes to the root and only the parts found are hidden.
    const Ref<Transform> windows = uiRoot.Find("SafeArea/Windows");
    // The parent is needed, not the window layer itself, because the HUD becomes a sibling of that
    // layer.
    const Ref<Transform> layer = windows && windows->Parent() ? windows->Parent() : Ref<Transform>(&uiRoot);
    Transform& hud = _shootingRangeChallengeHud->GetTransform();
    hud.SetParent(*layer, false);
    // With the windows at index 2 the HUD goes to 3, and the layers that stood from 3 on move one
    // up and stay above it.
    if (windows) hud.SetSiblingIndex(windows->SiblingIndex() + 1);
    // Kept hidden until FlowHudSetup shows it at the mission's start.
    _shootingRangeChallengeHud->SetActive(false);
    std::vector<Ref<SceneObject>> notUsed;
    if (const Ref<level::HUD> levelHud = level.HUD()) {
        for (const std::string& path : _notUsedHudObjects) {
            if (const Ref<Transform> found = levelHud->GetTransform().Find(path))
                notUsed.push_back(&found->GetSceneObject());
        }
    }
    _root->interfaces =
        std::make_unique<Interfaces>(*this, level, level.ScreenManager()->GetPopupFactory(), std::move(notUsed));
}

void ShootingRangeChallengeGameUiView::CreateFlows() {
    _root->flows = std::make_unique<Flows>(*_root->clientFlow, *_root->broadcastMain, *_root->interfaces);
}

// The controller receives borrowed pointers into the Root, which stays allocated after the run has
// finished. The notifier of the automatic button goes last, so the waiting actions see the
// complete set.
void ShootingRangeChallengeGameUiView::SendObjectsToLevelController(ShootingRangeChallengeLevelController& level) {
    Interfaces& interfaces = *_root->interfaces;
    level.SetPopupFactory(&level.ScreenManager()->GetPopupFactory());
    level.SetClientFlow(_root->clientFlow.get());
    level.SetBroadcastMain(_root->broadcastMain.get());
    level.SetNotifyMissionStart(&interfaces.notifyMissionStart);
    level.SetAutoTargetIconChanger(&interfaces.autoTargetIconChanger);
    level.SetNotifyAutoTargetShotPressed(&interfaces.notifyAutoTargetShotPressed);
}

void ShootingRangeChallengeGameUiView::RunFlows() {
    for (Flow* flow : _root->flows->InOrder()) flow->Run();
}

void ShootingRangeChallengeGameUiView::OnClientFlowConnect() {
    // A connection that comes after the view has finished has no flows left to hand the rounds to.
    if (!_running) return;
    // The first state is fetched from the client directly. A failure is only written to the log;
    // the flows then simply get no starting state from here.
    _root->client->GetRounds(
        Guard(this,
              [this](const ChallengePtr& challenge, const RoundListPtr& rounds) {
                  if (_running) AfterRunFlows(challenge, rounds);
              }),
        [](const ErrorData& error) { Log::Info("[SRC] GameUI View Error: {} :: {}", error.Code, error.Message); });
}

void ShootingRangeChallengeGameUiView::AfterRunFlows(const ChallengePtr& challenge, const RoundListPtr& roundList) {
    // The server leaves the ladder's length out; the lose popup of this level names its last round from it.
    challenge->RoundCount = static_cast<int>(roundList->Rounds.size());
    // These three flows draw something that needs the first state: prizes still to be collected,
    // the round scroll and the prizes panel. The others wait for the bus or the mission's start.
    Flows& flows = *_root->flows;
    flows.flowCollectPrizes.AfterRun(challenge);
    flows.flowSetupRoundScroll.AfterRun(challenge, roundList);
    flows.flowSetupAccumulatedPrizes.AfterRun(challenge);
}

// Ends the run once, however often it is called. The flag falls first, so a call that comes back
// in while flows are finishing returns at once. The Root is not freed here, because this may be
// running inside a signal of the bus that the Root owns.
void ShootingRangeChallengeGameUiView::FinishGameUiView() {
    if (!_running) return;
    _running = false;
    _root->clientFlow->SetEnabled(false);
    _root->metagameExecuteOnConnect.SetEnabled(false);
    // With the level already destroyed the flows are not finished one by one, as finishing them
    // could reach into its objects.
    if (_root->levelController) FinishFlows();
    RemoveBroadcastListeners();
    _root->client->SaveCache();
}

void ShootingRangeChallengeGameUiView::FinishFlows() {
    for (Flow* flow : _root->flows->InOrder()) flow->Finish();
}

void ShootingRangeChallengeGameUiView::RemoveBroadcastListeners() {
    BroadcastMain& bus = *_root->broadcastMain;
    bus.LoseChallenge.UnsubscribeAll(this);
    bus.PrizesCollected.UnsubscribeAll(this);
    bus.ShowedAlertNoServerConnection.UnsubscribeAll(this);
}

// Finishes before the scene changes, so flows are closed and the cache is saved while the level
// still exists. The OnDestroy that follows then finds nothing left to do.
void ShootingRangeChallengeGameUiView::GoToMenusUiScene() {
    FinishGameUiView();
    App::GotoMenus(menus::MenusScreen::Missions);
}

void ShootingRangeChallengeGameUiView::GoToMenusUiScene(const ChallengePtr&) {
    GoToMenusUiScene();
}

void ShootingRangeChallengeGameUiView::OnDestroy() {
    // Whatever ran is finished, even when the remote switch has been turned off since: the flows let go of the
    // level and the client's cache is still saved. A view that never ran has nothing to finish.
    FinishGameUiView();
}

}  // namespace karvex::shootingrange
