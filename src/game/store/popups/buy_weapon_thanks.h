#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/core/audio/audio_clip_info.h"
#include "game/store/popups/buy_thanks.h"

namespace karvex {
class Image;
}

namespace karvex::graphics {
class WorldToTextureHandler;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::store {

/// Shows a new weapon's model and offers to equip it.
class BuyWeaponThanks : public BuyThanks {
public:
    using BuyThanks::Show;

    BuyWeaponThanks();
    ~BuyWeaponThanks() override;

    /// By its close button.
    Signal<> PopUpClosed;
    /// It has closed after the player chose to equip.
    Signal<> HubRequested;

    void Describe(Fields& fields) override;

    void Show(weapons::WeaponData& weapon, const std::string& title, const std::string& note = {},
              std::function<void()> dismissed = {});
    void OnEquipButtonClick();
    void OnCloseButtonClick();

private:
    void OnEnable() override;
    void OnDisable() override;

    Routine ShowWeaponProcess();
    Routine ShowConfirmationButtons();
    Routine PlayEntrance(Ref<Transform> turntable);
    Ref<Transform> BuildStage();
    void ClearStage();
    void CloseOnSyncError() { Dismiss(); }

    Ref<SceneObject> _equipButton;
    Ref<SceneObject> _closeButton;
    /// Seconds of real time.
    float _equipButtonDelay = 0;
    float _animationSpeed = 1;
    core::AudioClipInfo _openSound;
    Ref<Image> _picture;
    /// The light, and the "Turntable" that the model stands on.
    Ref<SceneObject> _stageTemplate;

    Ref<weapons::WeaponData> _weapon;
    Ref<SceneObject> _stage;
    std::unique_ptr<graphics::WorldToTextureHandler> _filming;
    bool _goToHub = false;
};

}  // namespace karvex::store
