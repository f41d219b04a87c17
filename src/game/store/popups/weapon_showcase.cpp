#include "game/store/popups/weapon_showcase.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/image.h"
#include "framework/core/utils/scene_utils.h"
#include "game/graphics/rendering/world_to_texture.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/views/weapon_store.h"

namespace karvex::store {
namespace {

constexpr graphics::WorldCameraDescriptor StageCamera{.FarClipPlane = 20, .FieldOfView = 25};
constexpr Vector3 CameraOffset{0, 0.3F, -2.5F};  // from which a model one unit across fills the picture
constexpr LayerMask NoLayerLeftOut = 0;
constexpr float RestingYaw = 100;
constexpr float EntranceTurn = 200;
constexpr float EntranceDamping = 4;
constexpr float SwayDegrees = 10;

}  // namespace

KARVEX_COMPONENT(WeaponShowcase);

WeaponShowcase::WeaponShowcase() = default;
WeaponShowcase::~WeaponShowcase() = default;

void WeaponShowcase::Describe(Fields& fields) {
    fields.Required("_picture", _picture);
    fields.Required("_lightTemplate", _lightTemplate);
    fields("_animationSpeed", _animationSpeed);
}

void WeaponShowcase::Show(weapons::WeaponData& weapon) {
    Clear();
    _presentation = StartRoutine(Present(&weapon));
}

Routine WeaponShowcase::Present(Ref<weapons::WeaponData> weapon) {
    weapon->Request();
    while (!weapon->IsReady()) co_await NextFrame();
    if (!weapon->TemplateStore()) co_return;

    const Ref<Transform> turntable = BuildTurntable(*weapon);
    StartFilming(*turntable);
    for (float time = 0; turntable; time += Time::UnscaledDeltaTime() * _animationSpeed) {
        const float yaw = RestingYaw + EntranceTurn * std::exp(-EntranceDamping * time) + SwayDegrees * std::sin(time);
        turntable->SetLocalEulerAngles({0, yaw, 0});
        co_await NextFrame();
    }
}

Ref<Transform> WeaponShowcase::BuildTurntable(weapons::WeaponData& weapon) {
    Transform& turntable = SceneObject::Create("Turntable").GetTransform();
    const Ref<SceneObject> model = Instantiate(weapon.TemplateStore(), turntable);
    if (const Ref<weapons::WeaponStore> weaponStore = model->GetComponent<weapons::WeaponStore>()) {
        weaponStore->ShowGroundClip = false;
        weaponStore->HideAllBlobs = true;
        weaponStore->SetData(&weapon);
    }
    if (const auto additional = weapon.AdditionalTemplateStore()) Instantiate(additional, model->GetTransform());

    // Every weapon is centred and brought to one size, so that one camera fits them all.
    const Bounds bounds = core::KarvexUtils::GetBounds(turntable.GetSceneObject(), NoLayerLeftOut);
    const Vector3 size = bounds.Size();
    model->GetTransform().SetLocalPosition(model->GetTransform().LocalPosition() - bounds.center);
    turntable.SetLocalScale(Vector3::One / std::max({size.x, size.y * 2.5F, size.z, 0.01F}));
    return &turntable;
}

void WeaponShowcase::StartFilming(Transform& turntable) {
    _filming = graphics::WorldToTextureFactory::GetWorldToTextureHandler(
        {&turntable.GetSceneObject(), Instantiate(_lightTemplate)}, StageCamera, true);
    Transform& camera = _filming->GetWorldContainer()->GetCamera()->GetTransform();
    camera.SetPosition(turntable.Position() + CameraOffset);
    camera.LookAt(turntable);
    _picture->SetTexture(_filming->GetTexture());
}

void WeaponShowcase::Clear() {
    _presentation.Stop();
    if (_picture) _picture->SetSprite({});
    _filming.reset();
}

}  // namespace karvex::store
