#pragma once

#include <cstdint>

#include "base/signal.h"
#include "base/tracked.h"
#include "engine/tween/tween.h"
#include "framework/ui/views/component_view.h"
#include "game/menus/menus_screen.h"

namespace karvex {
class Button;
class Image;
class Label;
class Texture;
}  // namespace karvex

namespace karvex::economy {
struct RewardInfo;
}

namespace karvex::pvp {
enum class Patent;
}

namespace karvex::ui {
class ScreenViewPresenter;
}

namespace karvex::gear {
class PowerScoreService;
class PowerScoreTextView;
}  // namespace karvex::gear

namespace karvex::home {

/// The player's insignia, name and level at the left of the top bar.
class ProfileButtonView : public Component {
public:
    Signal<> OnProfileClicked;
    /// Raised each time the button becomes active.
    Signal<> OnProfileEnabled;

    void Describe(Fields& fields) override;

    void SetPatent(const Ref<Texture>& texture);
    void UpdatePlayerName(const std::string& playerName);
    void UpdateLevelLabel(int xpLevel, bool animateLevelUp);
    void UpdateLevelFill(int experience, int userXpToNextLevel);
    void SetupPowerScore(std::int64_t totalPowerScore);
    void UpdatePowerScore(std::int64_t totalPowerScore);
    void HidePowerScore();
    bool ShowsPowerScore() const;
    /// The total that the row shows, or counts up to.
    std::int64_t ShownPowerScore() const;
    void SetInteractable(bool interactable);

private:
    void OnCreate() override;
    void OnEnable() override { OnProfileEnabled(); }
    void OnDestroy() override;
    void SetLevelText(int xpLevel);
    /// Over a second, starting at once.
    void FillTo(float fill);

    Ref<Button> _profileButton;
    Ref<Image> _patentIconImage;
    Ref<Label> _playerNameText;
    Ref<Label> _playerLevelText;
    Ref<Image> _playerExpFill;
    Ref<SceneObject> _powerScoreRow;
    Ref<gear::PowerScoreTextView> _playerPowerScoreTextView;
    Ref<Image> _clickableIndicator;
    /// The running fill. Each fill replaces the one before rather than queuing behind it: a level-up fill plays in
    /// full, and the fill that follows it is timed to start when it ends.
    Tween _levelFillAnimation;
    bool _animatingLevelUp = false;
    int _pendingLevel = 0;
};

/// Keeps the profile button in step with the player, and opens the player's profile.
class ProfileButtonViewController : public Tracked {
public:
    ProfileButtonViewController(Ref<ui::ScreenViewPresenter> screenViewPresenter, Ref<ProfileButtonView> view);
    ~ProfileButtonViewController() override;

    /// The screen that the button opens.
    static menus::MenusScreen ProfileScreen();

    void OnPresent();
    void OnDismiss();
    void OnClick();

private:
    /// The profile's patent event carries the patents as their enumeration, not as numbers.
    void UpdatePatent(pvp::Patent oldPatent, pvp::Patent newPatent);
    void UpdatePlayerName();
    void UpdateLevelLabel(int oldLevel, int newLevel, const economy::RewardInfo& info);
    void UpdateLevelFill(int oldExperience, int experience);
    void CheckIfShouldShowPowerScore();
    void UpdatePowerScore();
    bool IsButtonHidden() const;
    void Subscribe();

    Ref<ui::ScreenViewPresenter> _screenViewPresenter;
    Ref<ProfileButtonView> _viewProfileButtonView;
    /// None where the game runs without the power scores.
    Ref<gear::PowerScoreService> _powerScoreService;
    int _levelCache = -1;
    bool _isSubscribed = false;
};

}  // namespace karvex::home
