#pragma once

#include <string>

#include "base/signal.h"
#include "engine/scene/component.h"

namespace karvex {
class Button;
class Camera;
class Image;
class Label;
class RenderTexture;
class Transform;
}  // namespace karvex
namespace karvex::ui {
class CustomSizeUILabel;
}
namespace karvex::clans {
class FlagData;
}
namespace karvex::weapons {
class WeaponData;
class WeaponDownloadStatus;
class WeaponStore;
}  // namespace karvex::weapons

namespace karvex::profilehub {

/// One player's name, squad, level and flag, beside a 3D preview of a weapon that may be tapped. The hub shows the
/// player's own, and a tap on his weapon opens the arsenal on it.
class ProfilePlayerInfoView : public Component {
public:
    /// A tap on the weapon, with the weapon shown.
    Signal<const Ref<weapons::WeaponData>&> WeaponClick;

    void Describe(Fields& fields) override;

    void SetInfo(const std::string& playerName, const std::string& clanName, int playerLevel,
                 const Ref<clans::FlagData>& countryFlag);
    /// Downloads the weapon when needed and shows its model in place of the last one.
    void SetWeapon(const Ref<weapons::WeaponData>& data);
    const Ref<weapons::WeaponData>& Weapon() const { return _weaponData; }
    /// The model shown now, which the tests check.
    const Ref<weapons::WeaponStore>& WeaponModel() const { return _weaponStoreInstance; }

    virtual void OpenArsenalInternal() { OnShowWeaponInfo(); }
    void OnShowWeaponInfo() { WeaponClick(_weaponData); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    /// The camera's picture as large as the place that shows it.
    void FitWeaponPicture();
    Routine TryShowWeapon();

    Ref<Label> _playerLevelLabel;
    Ref<ui::CustomSizeUILabel> _playerNameLabel;
    /// Optional: a panel laid out without a flag shows the rest.
    Ref<Image> _countryFlag;
    Ref<Label> _clanNameLabel;
    Ref<Button> _weaponInfoButton;
    Ref<SceneObject> _weaponInfoGroup;
    Ref<weapons::WeaponDownloadStatus> _weaponDownloadStatus;
    Ref<Transform> _weaponHolderParent;
    Ref<Camera> _weaponCamera;
    /// Where the camera's picture is shown: a widget shows a camera only through a texture that the camera renders
    /// into, so the holder and the camera stand on a stage of their own in the world, out of sight of the scene's
    /// cameras, which leaves the panel when it is made, and this picture shows what the camera sees.
    Ref<Image> _weaponPicture;
    Ref<RenderTexture> _weaponTexture;
    std::string _xpinfoKey = "XPLevel";
    std::string _noSquadKey = "ClanNoSquad";

    Ref<weapons::WeaponData> _weaponData;
    Ref<weapons::WeaponStore> _weaponStoreInstance;
    RoutineHandle _showing;
};

}  // namespace karvex::profilehub
