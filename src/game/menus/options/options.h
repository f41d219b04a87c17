#pragma once

#include <string>
#include <vector>

#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
class Toggle;
}  // namespace karvex

namespace karvex::graphics {
enum class KarvexBaseQuality;
}

namespace karvex::ui {
class UIElementGroupStateManager;
}

namespace karvex::menus {

/// The settings. Each takes effect at once, but for the graphics quality, which waits until the popup closes.
class Options : public ui::PopupView {
public:
    static constexpr std::string_view TemplateName = "OptionsNoSocialView";

    void Describe(Fields& fields) override;
    /// A tap on its dimmed background closes it.
    void FadeBackgroundClick() override { Dismiss(false); }

    // The controls' actions.
    /// Writes the new value of the toggle that changed to its setting; nothing before the popup's first frame.
    void ToggleModified(Toggle& toggle);
    void OnSelectControlTouch() { SelectControl(true); }
    void OnSelectControlAccel() { SelectControl(false); }
    void OnCicleGraphics();
    /// Opens the system's notification settings; its button shows only while the offer to turn them on may.
    void OnPressedNotificationSettings();
    void OnCustomerSupportPressed();
    /// Signs out when signed in, and otherwise asks the player to sign in.
    void OnGoogleConnect();
    void GooglePlaySignOut();
    void OnGooglePlayLogoutPressed();
    void OnFacebookLogoutPressed();
    /// Whether the player is signed in to the store's game services when they are the active social platform, or
    /// else to the device's generic game sign-in.
    static bool SocialUserAuthenticated();

    // The refresh steps.
    void UpdateLevelGraphics();
    void UpdateControlType();
    void ShowVersionOnFooter();
    void DisableBloodIfItShould();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The game-service widgets: signed in, signed out.
    Ref<ui::UIElementGroupStateManager> _glgPlayPlatformGroupManager;
    /// Opens the system's notification settings, shown only while the offer to switch notifications on allows it.
    Ref<SceneObject> _notificationSettingsButton;

private:
    void FollowToggles();
    void UpdateMusicToggle();
    void SelectControl(bool useTouch);
    void ShowSocialUserAuthenticated();

    Ref<Toggle> _audioToggle;
    Ref<Toggle> _musicToggle;
    Ref<Toggle> _bloodToggle;
    Ref<Toggle> _invertYToggle;
    Ref<Toggle> _hapticFeedbackToggle;
    /// Each a toggle, whose on and off looks stand for the button's selected and unselected looks: our toolkit draws
    /// both from one widget, where a pair of objects would be swapped by hand.
    Ref<Toggle> _controlTouchButton;
    Ref<Toggle> _controlAccelButton;
    Ref<SceneObject> _hapticFeedbackGroup;
    Ref<SceneObject> _graphicsQualityButtonsGroup;
    /// The row of the two control-type buttons.
    Ref<SceneObject> _touchControlsGroup;
    Ref<SceneObject> _customerSupportButton;
    Ref<SceneObject> _musicFade;
    /// Why tilt cannot be chosen, shown on a machine without a tilt sensor.
    Ref<SceneObject> _noTiltSensor;
    Ref<Label> _versionLabel;
    Ref<Label> _labelGraphics;
    /// A key for each quality.
    std::vector<std::string> _qualityLevelsText;

    /// Set on the first frame.
    bool _started = false;
    graphics::KarvexBaseQuality _selectedGraphics{};
};

}  // namespace karvex::menus
