/*
 * Shows a paid headshot on the HUD as a flash and a flying coin. Enabling the feedback object does
 * the work: OnEnable reads the amount from the equipped mod, restarts the flash, creates a coin
 * beside itself, hands it the text and both ends of its path, and switches itself off. From then
 * on the coin runs alone: Launch keeps it hidden for a moment, then OnUpdate moves it until it
 * destroys itself.
 */
#include "game/mods/effects/gold_headshot_feedback.h"

#include <algorithm>

#include "base/errors.h"
#include "engine/device/screen.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/scene_utils.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/level/controller/level_controller.h"
#include "game/mods/effects/level_mods.h"
#include "game/mods/model/mod_manager.h"

namespace karvex::mods {

KARVEX_COMPONENT(GoldCoin);
KARVEX_COMPONENT(GoldHeadshotModFeedback);

void GoldCoin::Describe(Fields& fields) {
    fields("_moveDur", _moveDur);
    fields.Required("_coinText", _coinText);
    fields.Required("_coinModel", _coinModel);
    fields("_moveCurve", _moveCurve);
}

std::string GoldCoin::CoinText() const {
    return _coinText->Text();
}

void GoldCoin::SetCoinText(const std::string& value) {
    _coinText->SetText("+" + value);
}

void GoldCoin::OnStart() {
    StartRoutine(Launch());
}

Routine GoldCoin::Launch() {
    // OnUpdate does nothing while this is false, so the coin cannot move before its start and end
    // are known.
    _canMove = false;
    _coinText->GetSceneObject().SetActive(false);
    _coinModel->SetActive(false);
    co_await Seconds(0.2F);
    // Paid as the kill cam began: no coin crosses it.
    if (level::LevelController::IsInState(level::LevelController::LevelState::KillCam)) Destroy(GetSceneObject());
    _coinText->GetSceneObject().SetActive(true);
    _coinModel->SetActive(true);
    _elapsedTime = 0;
    // Read after the wait, so it picks up the position that OnEnable sets once the coin has been
    // created.
    _startPos = GetTransform().Position();
    // An end of exactly zero counts as not set: the coin then rises by 0.3 of the screen height,
    // 324 on a screen 1080 high.
    if (_endPos == Vector3{}) _endPos = _startPos + Vector3{0, 0.3F * static_cast<float>(Screen::Height()), 0};
    _canMove = true;
}

void GoldCoin::OnUpdate() {
    if (!_canMove) return;
    // Tested before the division below, so a duration of zero ends the coin instead of dividing by
    // zero.
    if (_elapsedTime >= _moveDur) {
        Destroy(GetSceneObject());
        return;
    }
    const float t = std::clamp(_elapsedTime / _moveDur, 0.0F, 1.0F);
    // A curve that overshoots is held within 0 to 1, so the coin stays between its two ends.
    const float s = std::clamp(_moveCurve.Evaluate(t), 0.0F, 1.0F);
    GetTransform().SetPosition(_startPos + (_endPos - _startPos) * s);
    _elapsedTime += Time::DeltaTime();
}

void GoldHeadshotModFeedback::Describe(Fields& fields) {
    fields.Required("_goldCoinTemplate", _goldCoinTemplate);
    fields.Required("_coinOrigin", _coinOrigin);
    fields.Required("_coinEndPos", _coinEndPos);
    fields.Required("_flash", _flash);
}

void GoldHeadshotModFeedback::OnEnable() {
    GoldHeadshotMod* mod = nullptr;
    if (!app::App::ModManager().CheckEquippedMod(&mod) || !mod) {
        throw InvalidOperationError("GoldHeadshotModFeedback: Error! Enabled feedback without the mod equipped!");
    }
    _flash->SetActive(false);
    _flash->SetActive(true);
    // Beside the feedback rather than in it, so that the coin keeps flying once this object is off again.
    const Ref<SceneObject> coin = Instantiate(_goldCoinTemplate, GetTransform().Parent());
    core::KarvexUtils::ResetLocal(coin->GetTransform());
    const Ref<GoldCoin> flying = coin->GetComponent<GoldCoin>();
    // Grouped as the game writes every amount: the payment doubles with each city further on.
    flying->SetCoinText(localization::Number(mod->SoftCurAmount()));
    flying->SetEndPos(_coinEndPos->Position());
    coin->GetTransform().SetPosition(_coinOrigin->Position());
    GetSceneObject().SetActive(false);
}

}  // namespace karvex::mods
