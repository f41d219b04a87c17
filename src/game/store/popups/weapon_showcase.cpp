#include "game/store/popups/weapon_showcase.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/image.h"
#include "framework/core/utils/scene_utils.h"
#include "game/graphics/effects/glow.h"
#include "game/graphics/rendering/world_to_texture.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/views/weapon_store.h"

namespace karvex::store {
namespace {

constexpr graphics::WorldToTextureFramework::WorldCameraDescriptor StageCamera{.FarClipPlane = 20, .FieldOfView = 25};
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

void WeaponShowcase::Show(weapons::WeaponData& weapon, std::optional<Glow> glow) {
    Clear();
    _glow = glow;
    _presentation = StartRoutine(Present(&weapon));
}

// The caller asks for the content, as its own screen does: some ask every time, some only while it is missing.
Routine WeaponShowcase::Present(Ref<weapons::WeaponData> weapon) {
    while (!weapon->IsReady()) co_await NextFrame();
    if (!weapon->TemplateStore()) co_return;

    const Ref<Transform> turntable = BuildTurntable(*weapon);
    StartFilming(*turntable);
    ModelShown();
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
        weaponStore->SetShowGroundClip(false);
        weaponStore->SetHideAllBlobs(true);
        weaponStore->SetData(&weapon);
        if (_glow) {
            for (const Ref<SceneObject>& part : weaponStore->AllObjects()) {
                graphics::GlowObject& glow = part->AddComponent<graphics::GlowObject>();
                glow.GlowColor = _glow->color;
                glow.LerpFactor = _glow->lerpFactor;
                glow.Activate();
            }
        }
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
    _filming = graphics::WorldToTextureFramework::WorldToTextureFactory::GetWorldToTextureHandler(
        {&turntable.GetSceneObject(), Instantiate(_lightTemplate)}, StageCamera, true);
    _turntable = &turntable;
    _filming->WorldContainer()->Camera()->GetTransform().SetPosition(turntable.Position() + CameraOffset);
    SetFraming(_framing);
    _picture->SetTexture(_filming->Texture());
    if (_glow) StartGlowing();
}

void WeaponShowcase::SetFraming(const Framing& framing) {
    _framing = framing;
    if (!_filming || !_turntable) return;
    Camera& camera = *_filming->WorldContainer()->Camera();
    camera.fieldOfView = framing.fieldOfView;
    camera.GetTransform().LookAt(_turntable->Position() + Vector3{framing.lookOffset.x, framing.lookOffset.y, 0});
    // The halo's pre-pass stands where the camera does and sees as widely, or the halo would miss the model.
    if (_glowCamera) {
        Camera& prePass = *_glowCamera->GetComponent<Camera>();
        prePass.fieldOfView = camera.fieldOfView;
        prePass.GetTransform().SetPositionAndRotation(camera.GetTransform().Position(),
                                                      camera.GetTransform().Rotation());
    }
}

void WeaponShowcase::StartGlowing() {
    const Ref<Camera> filming = _filming->WorldContainer()->Camera();
    _glowCamera = &SceneObject::Create("GlowPrePass");
    Camera& prePass = _glowCamera->AddComponent<Camera>();
    prePass.CopyFrom(*filming);  // its picture's size too, which the pre-pass takes over
    prePass.backgroundColor = Color::Clear;
    prePass.clearMode = ClearMode::Color;
    prePass.SetEnabled(false);  // it draws only on request, like the camera it follows
    _glowCamera->AddComponent<graphics::GlowPrePass>();
    _glowComposite = &filming->GetSceneObject().AddComponent<graphics::GlowComposite>();
    // The halo's colours are drawn just before the picture over which it lies.
    _glowDrawing = Camera::BeforeAnyDraws().Subscribe(this, [this, filming](Camera& camera) {
        if (&camera == filming && _glowCamera) _glowCamera->GetComponent<Camera>()->Render();
    });
}

void WeaponShowcase::Clear() {
    _presentation.Stop();
    _picture->SetSprite({});
    // The filming camera goes back to the pool of worlds: it must not keep the halo.
    Camera::BeforeAnyDraws().Unsubscribe(std::exchange(_glowDrawing, Subscription::None));
    if (_glowComposite) DestroyImmediate(_glowComposite);
    if (_glowCamera) DestroyImmediate(_glowCamera);
    _glowComposite = nullptr;
    _glowCamera = nullptr;
    _filming.reset();
    _turntable = nullptr;
}

}  // namespace karvex::store
