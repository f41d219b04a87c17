#pragma once

#include <vector>

#include "engine/math/geometry.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex {
class Camera;
class Image;
class RenderTexture;
class Transform;
}  // namespace karvex

namespace karvex::weapons {

class WeaponDownloadStatus;
class WeaponStore;

/// One weapon's menu model in a small frame of its own, seen by a camera of its own: the prize popups give it the
/// weapon they award. It waits for the weapon's content when that is not there yet. The camera and the model's slot
/// come from a stage template placed out of sight of the scene's cameras, since a widget shows a camera only through
/// a texture that the camera renders into. The game has no scene editor, so no aid marks the centre of the bounds.
class WeaponView : public Component {
public:
    /// How the camera frames a kind of weapon: the field of view per unit of the model's length, where it looks in
    /// units of the model's height, and the model's turn about the vertical axis.
    struct ViewConfig {
        Category WeaponCategory = Category::None;
        float CameraFov = 0;
        Vector2 LookOffset;
        float Rotation = 0;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    Ref<WeaponData> Weapon() const { return _weapon; }
    /// Shows it, also when it is the weapon already shown; an empty one takes the model away.
    void SetWeapon(const Ref<WeaponData>& weapon);
    void ShowWeapon();
    /// The background is shown exactly while a weapon whose content is there is set.
    void UpdateBackground();
    /// Frames the model by its kind's configuration.
    void UpdateView();

    Ref<WeaponStore> Model() const { return _weaponStoreInstance; }
    Ref<WeaponData> PendingWeapon() const { return _pendingWeapon; }
    /// The model's bounds as last measured, for the viewer's tests.
    const Bounds& ModelBounds() const { return _bounds; }
    Camera& ViewCamera() const { return *_camera; }

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void FitTexture();

    Ref<Transform> _weaponSlot;
    Ref<Camera> _camera;
    ViewConfig _defaultView;
    std::vector<ViewConfig> _viewOverrides;
    Ref<WeaponDownloadStatus> _weaponDownloadStatus;
    Ref<SceneObject> _background;
    /// Where the camera's picture is shown.
    Ref<Image> _picture;
    /// The camera, the light and the model's slot, out of sight of the scene's other cameras.
    Ref<SceneObject> _stageTemplate;
    Ref<WeaponData> _weapon;
    Ref<WeaponStore> _weaponStoreInstance;
    Ref<SceneObject> _additionalStoreObject;
    const ViewConfig* _viewOverride = nullptr;
    Ref<WeaponData> _pendingWeapon;
    Bounds _bounds;
    /// Kept with the view; the framing does not read it, as the picture's texture follows its frame's size.
    [[maybe_unused]] float _aspect = 0;
    Ref<SceneObject> _stage;
    Ref<RenderTexture> _texture;
};

}  // namespace karvex::weapons
