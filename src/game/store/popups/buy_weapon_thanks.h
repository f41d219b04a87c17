#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "framework/core/audio/audio_clip_info.h"
#include "game/store/popups/buy_thanks.h"

namespace karvex {
class RectTransform;
}

namespace karvex::weapons {
class WeaponData;
class WeaponDownloadStatus;
}  // namespace karvex::weapons

namespace karvex::store {

class WeaponShowcase;

/// Shows a new weapon's model and offers to equip it. It always thanks in its own popup, never through the
/// collect-rewards popup, since only this one offers to equip the weapon.
class BuyWeaponThanks : public BuyThanks {
public:
    using BuyThanks::Show;

    /// How the camera films a weapon of one category.
    struct ViewConfig {
        /// Degrees.
        float CameraFov = 25;
        /// Added to the model's position to aim the camera.
        Vector2 LookOffset;
        float Rotation = 0;

        void Describe(Fields& fields);
    };

    /// By its close button.
    Signal<> PopUpClosed;

    void Describe(Fields& fields) override;

    /// `goToHub` has no effect: whether the hub opens afterwards follows the equip button alone.
    void Show(weapons::WeaponData& weapon, const std::string& title, const std::string& note = {}, bool goToHub = true,
              std::function<void()> dismissed = {});
    void OnEquipButtonClick();
    void OnCloseButtonClick();

    /// The entry of the shown weapon's category: none while no weapon is set, and none for a category that the
    /// popup has no entry for.
    const ViewConfig* CurrentViewConfig() const;
    /// Aims the camera and sets its field of view by the current entry, once the model stands before it.
    void UpdateView();
    /// The equip button's picture, looked up once.
    const Ref<RectTransform>& EquipButtonSprite();
    /// Its left side at the middle of the row beside the close button, or at the row's start without it.
    void AdjustEquipButtonSpriteAnchor();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Routine ShowConfirmationButtons();
    /// Not for the player's first weapon, which is equipped or nothing.
    bool ShouldShowCloseButton() const;
    void ShowConfirmationButton(SceneObject& button);
    void CloseOnSyncError() { Dismiss(); }

    /// How far the weapon's content has come, over the model's place until it is there.
    Ref<weapons::WeaponDownloadStatus> _weaponDownloadStatus;
    Ref<SceneObject> _equipButton;
    Ref<SceneObject> _closeButton;
    /// The close button and the equip button, in that order.
    std::vector<Ref<SceneObject>> _confirmationButtons;
    /// Seconds of real time.
    float _equipButtonDelay = 0;
    core::AudioClipInfo _openSound;
    /// Hidden when the popup opens; optional.
    Ref<SceneObject> _equipedPanel;
    /// One per weapon category, from the first.
    std::vector<ViewConfig> _viewConfigs;
    /// This engine draws the rifle onto an image, so the showcase takes the place of a model slot filmed by a camera
    /// of this popup: it waits for the weapon's content, builds the model with its additional part, and centres it;
    /// the entry of the weapon's category then aims its camera (`UpdateView`). Its own swing, driven by real time, is
    /// the opening animation, so it also plays while the game is paused. Showing the weapon is the showcase's `Show`,
    /// which stands for a routine of this popup's own.
    Ref<WeaponShowcase> _showcase;
    Ref<RectTransform> _cachedEquipButtonSprite;

    Ref<weapons::WeaponData> _weapon;
    /// The menus' shell is found when the hub is to open, rather than kept: the popup outlives no shell.
    bool _goToHub = false;
    /// The menus' weapon viewer, hidden while this popup shows its own model; empty when it was not showing.
    Ref<SceneObject> _hiddenRifleView;
};

}  // namespace karvex::store
