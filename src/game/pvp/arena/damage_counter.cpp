/*
 * Turns a landed shot into a number that floats up the screen. The presenter filters the shot,
 * projects its world position, chooses which counter to instantiate, places it and then starts it;
 * from there the counter runs by itself and destroys its own scene object. Placement has to come
 * before the start, because the animation takes its origin from the position it finds.
 */
#include "game/pvp/arena/damage_counter.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/pvp/arena/arena_player.h"

namespace karvex::pvp {

KARVEX_COMPONENT(DamageCounterView);
KARVEX_COMPONENT(DamageCounterPresenter);

void DamageCounterView::Describe(Fields& fields) {
    fields.Required("_label", _label);
    fields("_group", _group);
    fields("_rise", _rise);
    fields("_seconds", _seconds);
}

void DamageCounterView::Show(int damage) {
    _label->SetText(localization::Number(damage));
    StartRoutine(RiseAndFade());
}

Routine DamageCounterView::RiseAndFade() {
    const Vector3 start = GetTransform().Position();
    // With the defaults of 0.9 seconds and 70 units, 0.675 seconds give a share of 0.75: the
    // number is 52.5 up and its alpha is 0.5. A duration of zero skips the loop, so nothing is
    // divided by it and the object goes at once.
    for (float passed = 0; passed < _seconds; passed += Time::DeltaTime()) {
        const float share = std::clamp(passed / _seconds, 0.0F, 1.0F);
        GetTransform().SetPosition(start + Vector3{0, _rise * share, 0});
        // Holds for the first half, then fades.
        if (_group) _group->SetAlpha(std::clamp(2 - 2 * share, 0.0F, 1.0F));
        co_await NextFrame();
    }
    Destroy(GetSceneObject());
}

void DamageCounterPresenter::Describe(Fields& fields) {
    fields.Required("_standardCounter", _standardCounter);
}

Ref<SceneObject> DamageCounterPresenter::CounterFor(const std::string& bulletId, bool bulletProc) const {
    // A bullet that fails one of these tests gets the standard counter; the game has to be there
    // before its bullet manager is asked.
    if (!bulletId.empty() && bulletProc && App::IsValid()) {
        const Ref<mods::SpecialBulletData> bullet = App::SpecialBulletManager().GetBulletById(bulletId);
        if (bullet && bullet->CustomDamageCounter()) return bullet->CustomDamageCounter();
    }
    return _standardCounter;
}

void DamageCounterPresenter::SpawnDamageView(const ArenaPlayer& shooter, Vector3 at, int damage,
                                             const std::string& bulletId, bool bulletProc) {
    // Only the local player's hits are counted on screen, and only while a camera shows the match.
    const Ref<Camera> camera = Camera::Main();
    if (!shooter.isLocal || !camera) return;
    const Vector3 screen = camera->WorldToScreenPoint(at);
    // Behind the camera nothing is shown.
    if (screen.z <= 0) return;
    const Ref<SceneObject> counter = Instantiate(CounterFor(bulletId, bulletProc), GetTransform());
    // Below a canvas, world positions are screen pixels.
    counter->GetTransform().SetPosition({screen.x, screen.y, 0});
    if (const Ref<DamageCounterView> view = counter->GetComponent<DamageCounterView>()) view->Show(damage);
}

}  // namespace karvex::pvp
