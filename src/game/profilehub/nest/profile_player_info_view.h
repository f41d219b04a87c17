#pragma once

#include <string>

#include "base/signal.h"
#include "engine/scene/component.h"

namespace karvex {
class Button;
class Image;
class Label;
}  // namespace karvex
namespace karvex::ui {
class CustomSizeUILabel;
}
namespace karvex::clans {
struct FlagData;
}
namespace karvex::weapons {
class WeaponData;
class WeaponDownloadStatus;
class WeaponStore;
class WeaponView;
}  // namespace karvex::weapons

namespace karvex::profilehub {

/// One player's name, squad, level and flag, beside a 3D preview of a weapon that may be tapped. No screen of the
/// game places it yet: its window resource stands ready for one, which fills it and decides what a weapon tap opens.
class ProfilePlayerInfoView : public Component {
public:
    /// A tap on the weapon, with the weapon shown.
    Signal<const Ref<weapons::WeaponData>&> WeaponClick;

    void Describe(Fields& fields) override;

    void SetInfo(const std::string& playerName, const std::string& clanName, int playerLevel,
                 const clans::FlagData& countryFlag);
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
    Routine TryShowWeapon();

    Ref<Label> _playerLevelLabel;
    Ref<ui::CustomSizeUILabel> _playerNameLabel;
    /// Optional: a panel laid out without a flag shows the rest.
    Ref<Image> _countryFlag;
    Ref<Label> _clanNameLabel;
    Ref<Button> _weaponInfoButton;
    Ref<SceneObject> _weaponInfoGroup;
    Ref<weapons::WeaponDownloadStatus> _weaponDownloadStatus;
    /// The stage of the weapon's model and the camera that draws it into the panel: the game's shared weapon preview,
    /// which holds the model's holder node and its camera together, so the panel keeps no holder or camera of its own.
    /// It is the preview's object that is shown each time the panel is, which makes its camera draw again.
    Ref<weapons::WeaponView> _weaponView;
    std::string _xpinfoKey = "XPLevel";
    std::string _noSquadKey = "ClanNoSquad";

    Ref<weapons::WeaponData> _weaponData;
    Ref<weapons::WeaponStore> _weaponStoreInstance;
    RoutineHandle _showing;
};

}  // namespace karvex::profilehub
