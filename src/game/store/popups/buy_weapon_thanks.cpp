#include "game/store/popups/buy_weapon_thanks.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/image.h"
#include "framework/core/utils/scene_utils.h"
#include "game/app/app.h"
#include "game/graphics/rendering/world_to_texture.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/views/weapon_store.h"

namespace karvex::store {
namespace {

constexpr graphics::WorldCameraDescriptor StageCamera{.FarClipPlane = 20, .FieldOfView = 25};
constexpr float StageDistance = 2.7F;  // at which a model one unit across fills the picture
constexpr float RestingYaw = 100;
constexpr float EntranceTurn = 200;
constexpr float SwayDegrees = 10;

}  // namespace

KARVEX_COMPONENT(BuyWeaponThanks);

BuyWeaponThanks::BuyWeaponThanks() = default;
BuyWeaponThanks::~BuyWeaponThanks() = default;

void BuyWeaponThanks::Describe(Fields& fields) {
    BuyThanks::Describe(fields);
    fields.Required("_equipButton", _equipButton);
    fields.Required("_closeButton", _closeButton);
    fields("_equipButtonDelay", _equipButtonDelay);
    fields("_animationSpeed", _animationSpeed);
    fields("_openSound", _openSound);
    fields.Required("_picture", _picture);
    fields.Required("_stageTemplate", _stageTemplate);
    fields.Method("OnEquipButtonClick", &BuyWeaponThanks::OnEquipButtonClick);
    fields.Method("OnCloseButtonClick", &BuyWeaponThanks::OnCloseButtonClick);
}

void BuyWeaponThanks::Show(weapons::WeaponData& weapon, const std::string& title, const std::string& note,
                           std::function<void()> dismissed) {
    _weapon = &weapon;
    _goToHub = false;
    BuyThanks::Show(title, note, std::move(dismissed));
}

void BuyWeaponThanks::OnEnable() {
    BuyThanks::OnEnable();
    if (!_weapon) return;
    if (core::SoundSwitch::IsOn() && _openSound.Clip())
        AudioSource::PlayDetached(_openSound.Clip(), _openSound.Volume());
    StartRoutine(ShowWeaponProcess());
    StartRoutine(ShowConfirmationButtons());
    App::MetagameStatus().Disconnected.Subscribe(this, &BuyWeaponThanks::CloseOnSyncError);
}

void BuyWeaponThanks::OnDisable() {
    ClearStage();
    BuyThanks::OnDisable();
    if (!App::IsValid()) return;
    App::MetagameStatus().Disconnected.Unsubscribe(this, &BuyWeaponThanks::CloseOnSyncError);
    // TODO(menus): show the hub screen at HubRequested.
    if (std::exchange(_goToHub, false)) HubRequested();
}

Routine BuyWeaponThanks::ShowWeaponProcess() {
    _weapon->Request();
    while (!_weapon->IsReady()) co_await NextFrame();
    if (_weapon->TemplateStore()) StartRoutine(PlayEntrance(BuildStage()));
}

Ref<Transform> BuyWeaponThanks::BuildStage() {
    _stage = Instantiate(_stageTemplate);
    const Ref<Transform> turntable = _stage->GetTransform().Find("Turntable");
    const Ref<SceneObject> model = Instantiate(_weapon->TemplateStore(), turntable);
    if (const Ref<weapons::WeaponStore> weaponStore = model->GetComponent<weapons::WeaponStore>()) {
        weaponStore->ShowGroundClip = false;
        weaponStore->HideAllBlobs = true;
        weaponStore->SetData(_weapon);
    }
    if (const auto additional = _weapon->AdditionalTemplateStore()) Instantiate(additional, model->GetTransform());

    // Every weapon is centred and brought to one size, so that one camera fits them all.
    const Bounds bounds = core::KarvexUtils::GetBounds(*model, LayerMask::Everything());
    const Vector3 size = bounds.Size();
    model->GetTransform().SetLocalPosition(model->GetTransform().LocalPosition() - bounds.center);
    turntable->SetLocalScale(Vector3::One / std::max({size.x, size.y * 2, size.z, 0.01F}));

    _filming = graphics::WorldToTextureFactory::GetWorldToTextureHandler({_stage}, StageCamera, true);
    Transform& camera = _filming->GetWorldContainer()->GetCamera()->GetTransform();
    camera.SetPosition(turntable->Position() + Vector3(0, 0.3F, -StageDistance));
    camera.LookAt(*turntable);
    _picture->SetTexture(_filming->GetTexture());
    return turntable;
}

void BuyWeaponThanks::ClearStage() {
    _picture->SetSprite({});
    _filming.reset();
    if (_stage) Destroy(_stage);
}

Routine BuyWeaponThanks::PlayEntrance(Ref<Transform> turntable) {
    // In real time, since the game may be paused behind the popup.
    for (float time = 0; turntable; time += Time::UnscaledDeltaTime() * _animationSpeed) {
        const float yaw = RestingYaw + EntranceTurn * std::exp(-4 * time) + SwayDegrees * std::sin(time);
        turntable->SetLocalEulerAngles({0, yaw, 0});
        co_await NextFrame();
    }
}

Routine BuyWeaponThanks::ShowConfirmationButtons() {
    _closeButton->SetActive(false);
    _equipButton->SetActive(false);
    co_await RealSeconds(_equipButtonDelay);
    _closeButton->SetActive(_weapon.Get() != &App::User().FirstWeapon());
    _equipButton->SetActive(true);
}

void BuyWeaponThanks::OnEquipButtonClick() {
    if (App::User().CanSelectWeapon(_weapon)) App::User().SetSelectedWeapon(_weapon);
    _goToHub = true;
    Dismiss();
}

void BuyWeaponThanks::OnCloseButtonClick() {
    _goToHub = false;
    Dismiss();
    PopUpClosed();
}

}  // namespace karvex::store
