#pragma once

#include <optional>
#include <string>

#include "framework/core/audio/audio_clip_info.h"
#include "framework/localization/sound_localization.h"
#include "framework/ui/windows/window_view.h"
#include "game/level/screens/level_screen.h"
#include "game/level/screens/retry_buttons.h"
#include "game/menus/screens/mini_card_view_setup.h"

namespace karvex::store {
class BuyPanel;
class IBuyable;
}  // namespace karvex::store

namespace karvex::challenges {
class HeadshotChallengeEndLevelViewController;
}
namespace karvex {
class Button;
}
namespace karvex::level {

class GameUiControl;

/// Says why the mission failed and gives a tip. The back key acts as Menu.
class LostMission : public ui::WindowView {
public:
    Signal<> Menu;
    Signal<> Retry;
    Signal<> Upgrade;
    Signal<> Skip;

    void Describe(Fields& fields) override;

    /// The first message stays unless overridden; an empty tip keeps the last one.
    void SetInfo(const std::string& message, const std::string& tipMessage, bool shouldOverride);
    void ShowBlood(bool show);
    void ShowUpgradeButton(bool show);
    /// Shows the Skip button and sets its buy panel up with the item.
    void ShowSkipButton(store::IBuyable& skipStoreItem);
    /// The Skip button's, through which a skip is bought; none when its template has none.
    Ref<store::BuyPanel> BuyPanel() const;
    /// Which of the two Retry buttons shows.
    void UpdateUI() const { _retryButtons.Update(); }

    /// The buttons' handlers.
    void OnMenu() { Menu(); }
    void OnRetry() { Retry(); }
    void OnUpgrade() { Upgrade(); }
    void OnSkip() { Skip(); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnWillDismiss() override;
    void OnUpdate() override;
    void OnEnergyChanged(int oldAmount, int newAmount);
    void UnsubscribeEnergy();

    Ref<Label> _message;
    Ref<Label> _tip;
    core::AudioClipInfo _loseSound;
    localization::AssetLocalization::SoundLocalization _loseLocalizedSounds;
    Ref<SceneObject> _bloodyScreen;
    /// Part of the window's layout; nothing here switches it.
    Ref<SceneObject> _fade;
    /// The scene's `_retryButton` and `_retryButtonNoEnergy`, with the price on the first: the pause window chooses
    /// between the same two in the same way, so both keep them in this one helper.
    RetryButtons _retryButtons;
    /// Menu; its press is the layout's, and nothing else reads it.
    Ref<Button> _quitButton;
    Ref<SceneObject> _upgradeButton;
    Ref<SceneObject> _skipButton;
    Ref<Label> _skipPriceLabel;
    /// The level's screen manager, whose popups the back key waits for.
    Ref<GameUiControl> _screenManager;
};

/// The screen after a failed mission.
class FailMissionScreenViewController : public SideBarScreenViewController {
public:
    explicit FailMissionScreenViewController(const ui::ScreenViewControllerInput& input);

    void SetFailMessage(const std::string& failMessage, const std::string& tip, bool shouldOverride);
    void SetUpgradeButtonActive(bool active);
    /// The level controller switches the failed window's blood itself, when the player is killed, so nothing calls
    /// this yet.
    void SetBloodActive(bool active);

private:
    // Presenting and dismissing are the side-bar base's, which runs these between its fade and this screen's windows,
    // where the headshot challenge's steps belong.
    void OnFadeStarted() override;
    void OnFadeDismissed() override;

    // The top bar's controller and the level's fade are the side-bar base's.
    /// Stacks the screen's mini cards (the headshot challenge's) while it is presented.
    std::optional<menus::MiniCardViewSetup> _miniCards;
    Ref<LostMission> _failMissionView;
    std::shared_ptr<challenges::HeadshotChallengeEndLevelViewController> _headshotChallengeEndLevelViewController;
};

}  // namespace karvex::level
