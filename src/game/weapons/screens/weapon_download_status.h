#pragma once

#include <cstdint>
#include <string>

#include "framework/ui/windows/window_view.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex {
class Label;
class ProgressBar;
}  // namespace karvex

namespace karvex::weapons {

/// Shows how far a weapon's download is, or why it failed, until the content is there.
class WeaponDownloadStatus : public Component {
public:
    /// Drops its subscribers once it has been raised.
    Signal<> OnDownloadDone;

    void Describe(Fields& fields) override;

    Ref<WeaponData> SelectedWeapon() const { return _selectedWeapon; }
    void SetSelectedWeapon(const Ref<WeaponData>& weapon);
    /// "45.67%"; empty while a size is unknown.
    static std::string FormatProgressText(std::int64_t ready, std::int64_t total);

private:
    void OnUpdate() override { UpdateUI(); }
    void UpdateUI();

    Ref<SceneObject> _root;
    Ref<SceneObject> _progressRoot;
    Ref<ProgressBar> _progressBar;
    Ref<Label> _progressLabel;
    Ref<SceneObject> _errorRoot;
    Ref<Label> _errorNoConnectionLabel;
    Ref<Label> _errorDownloadLabel;
    Ref<WeaponData> _selectedWeapon;
};

/// The status of whichever weapon the viewer was asked to show.
class WeaponDownloadStatusWindow : public ui::WindowView {
private:
    void OnCreate() override;
};

}  // namespace karvex::weapons
