#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/scene/scene_object.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex {
class Camera;
class Material;
class RenderTexture;
class ShaderVariantCollection;
}  // namespace karvex

namespace karvex::weapons {

class RifleViewPreset;
class TurnTable;
class WeaponStore;

/// The menus' weapon viewer: a model on a turntable, and a camera that closes in on its parts, named by the strings
/// the weapons use ("Scope", "Muzzle", ...); the keys Q and W to U choose the views. The download status is a window
/// of its own template, which the viewer's template cannot name, so it hears of each weapon asked for through
/// `WeaponRequested` instead of being set on the viewer. The main camera is `MainCamera()`, as `Camera` names its type.
class RifleView : public Component {
public:
    /// The parts that the viewer closes in on and flashes; a value's name is the part's name.
    KARVEX_ENUM(WeaponParts, None, Body, Muzzle, Scope, Clip, Grip, Ammo, Silencer);

    /// Every part but `None`, in value order.
    static std::vector<WeaponParts> AllWeaponParts();
    /// What flashes for a part without a look of its own; never the grip.
    static std::vector<WeaponParts> GlowingParts();

    /// The weapon that was asked for, whether or not its content is there yet.
    Signal<Ref<WeaponData>> WeaponRequested;

    /// The scene's one viewer, made inactive from its template when there is none.
    static RifleView& OfScene();

    void Describe(Fields& fields) override;

    /// An empty one hides the model. One whose content is missing is shown as soon as that has come. `animParts`
    /// changes nothing: the parts play their entrance whenever the model shows them.
    void ShowWeapon(const Ref<WeaponData>& weapon, bool animParts = false);
    /// After an upgrade.
    void UpdateData();
    Ref<WeaponStore> StoreWeapon() const { return _weaponStoreInstance; }
    /// The weapon whose content it is waiting for: a download status made after the request reads it from here.
    Ref<WeaponData> PendingWeapon() const { return _pendingWeapon; }
    /// The stand window's touch area presses the stand itself: its presses come from a widget, not from a collider.
    TurnTable& GetTurnTable() const { return *_turnTable; }
    /// Whether a finger holds the stand.
    bool HasFocus() const;
    void SetHasFocus(bool hasFocus);
    void SetTransparentBackgroundActive(bool active);

    /// A name that is no part's gives the whole weapon, spinning, as the empty name does.
    void SetView(std::string_view partName);
    /// The base view.
    void SetView() { SetView(""); }
    void SetView(const Ref<Transform>& view);
    void ResetView();
    void ViewScope() { SetView("Scope"); }
    void ViewMuzzle() { SetView("Muzzle"); }
    void ViewGrip() { SetView("Grip"); }
    void ViewAmmo() { SetView("Ammo"); }
    void ViewBody() { SetView("Body"); }
    void ViewClip() { SetView("Clip"); }
    /// Activates the view point that is the target, with what it carries, and deactivates the others.
    void EnableCurrentView();
    /// While one is set, showing another weapon keeps the view.
    void SetCustomView(const Ref<Transform>& view, bool lockRotation);

    Camera& MainCamera() const { return *_camera; }
    /// Seconds between choosing a part to preview and fitting its next level.
    float PartDelayTime() const { return _partDelayTime; }
    /// Without a camera it takes the popups'. It waits until a weapon is shown.
    void SwitchToCamera(const Ref<Camera>& camera, float angle, std::optional<float> fromAngle = {});
    void SwitchToMainCamera();
    /// What all of its cameras draw into; the screen when empty. The stand-alone viewer window shows the viewer inside
    /// a texture of its own rather than over the whole screen.
    void SetTargetTexture(const Ref<RenderTexture>& texture);

    /// Closes in on the part, and a moment later shows its next level.
    void SetPartPreview(const std::string& partName);
    /// Flashes the part, or the whole weapon for a part without a look of its own.
    void ShowUpgradeFeedback(std::string_view part);
    void ResetUpgradeFeedback(std::string_view part);

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void HideModel();
    /// Deactivates every cached model and additional object.
    void HideAllCachedWeapons();
    void Mount(WeaponData& weapon);
    void ActivateOnly(const Ref<Camera>& camera);
    void MoveCamera();
    void ReadViewKeys();
    Routine PreviewAfterDelay();
    Routine Flash(std::vector<Ref<Material>> materials);

    Ref<Camera> _camera;
    Ref<Camera> _popupCamera;
    float _lookSpeed = 0;
    float _moveTime = 0;
    Ref<TurnTable> _turnTable;
    float _partDelayTime = 0;
    Ref<Transform> _baseView;
    std::vector<Ref<Camera>> _cameras;
    /// By camera.
    std::vector<Vector3> _lookAtOffset;
    Curve _upgradeFeedbackCurve;
    float _upgradeFeedbackSpeed = 0;
    Color _upgradeFeedbackColor;
    /// The viewer's template has no switchable background, so switching it is passed over until one is given.
    Ref<SceneObject> _backgroundMaterials;
    /// What the models draw with, compiled before the first of them shows.
    Ref<ShaderVariantCollection> _shaderVariantCollection;

    Ref<Transform> _targetView;
    Ref<Transform> _customView;
    Vector3 _velocity;
    /// The model now shown; none while the viewer shows no weapon, when updates and part resets have nothing to touch.
    Ref<WeaponStore> _weaponStoreInstance;
    /// The instance of the weapon's additional menu template now shown, if it has one.
    Ref<SceneObject> _storeAdditionalObject;
    Ref<WeaponData> _weapon;
    Ref<WeaponData> _pendingWeapon;
    /// The shown model's view points; none without a model, or for a model made without them, which is then seen from
    /// the viewer's own base view.
    Ref<RifleViewPreset> _currentViewPreset;
    /// One instance of each template, made on first use and kept, hidden, until the viewer goes.
    std::map<Ref<SceneObject>, Ref<WeaponStore>> _weaponStoreInstanceCache;
    std::map<Ref<SceneObject>, Ref<SceneObject>> _storeAdditionalObjectCache;
    /// A camera switch asked for while no weapon was shown, with its turntable angles, made once one is.
    Ref<Camera> _scheduledCameraToSwitch;
    float _scheduledAngle = 0;
    std::optional<float> _scheduledfromAngle;
    /// A switch to no camera (the popups' one) is scheduled too: a schedule told by its camera alone would drop it.
    bool _hasScheduledSwitch = false;
    std::string _previewPart;
    /// The previewed part's next level; none for a part at its last level.
    Ref<SceneObject> _previewPartTemplate;
    RoutineHandle _delayedPreview;
};

}  // namespace karvex::weapons
