#pragma once

#include <string>

#include "base/signal.h"
#include "base/tracked.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/global.h"
#include "framework/ui/windows/window_view.h"
#include "game/achievements/core/achievement_types.h"

namespace karvex {
class Button;
class Image;
class Label;
class Texture;
}  // namespace karvex

namespace karvex::ui {
class PopupView;
class ScreenViewPresenter;
}  // namespace karvex::ui

namespace karvex::profilehub {
class DezivesNestTabView;
}

namespace karvex::achievements {

class AchievementInformationRepository;
class AvailableRewardsPendingDisplay;

/// The small card that announces a completed step: badge, title, step and a bar that runs out.
/// "AchievementUnlockedMiniCardView".
class AchievementUnlockedView final : public ui::WindowView {
public:
    static constexpr std::string_view TemplateName = "AchievementUnlockedMiniCardView";

    struct Data {
        std::string AchievementTitle;
        std::string StepNumber;
        bool ResetTimer = true;
        float TimerDuration = 0;
        Ref<Texture> Badge;
    };

    void Describe(Fields& fields) override;

    Signal<> CardClick;
    Signal<> DisplayingDone;

    bool IsDisplayingBadge() const { return _isDisplayingBadge; }
    const AchievementInformationRepository& AchievementDataRepository() const { return *_achievementDataRepository; }
    void SetView(const Data& data);
    void FireCardClick() { CardClick(); }

protected:
    void OnWillDismiss() override;

private:
    void OnStart() override;
    Routine RunTimer(float duration);

    Ref<Image> _badge;
    Ref<Label> _title;
    Ref<Image> _timer;
    Ref<Button> _cardButton;
    Ref<Label> _stepNumber;
    Ref<AchievementInformationRepository> _achievementDataRepository;
    RoutineHandle _timerRoutine;
    bool _isDisplayingBadge = false;
};

/// Announces, while the home screen is up and no popup is, each completed step not yet announced.
class AchievementUnlockedViewController final : public Tracked {
public:
    static constexpr float badgeVisibleDuration = 3;

    AchievementUnlockedViewController(Ref<AchievementUnlockedView> view, AvailableRewardsPendingDisplay& pendingDisplay,
                                      ui::ScreenViewPresenter& viewPresenter);
    ~AchievementUnlockedViewController() override;

    void Dispose();
    /// Away from the home screen the card stays away, as under a popup, and its step waits for the player's return.
    void OnHomeScreenDismissed();
    void OnHomeScreenPresented();

private:
    void TryToDisplayRewards();
    void DisplayRewards();
    void DoneDisplayingCurrentRewards();
    void OnPopupPresented(ui::PopupView& popupView);
    void OnPopupDismissed(ui::PopupView& popupView);
    void OnCardClick();
    void OnOpenedAchievementsTab(profilehub::DezivesNestTabView& tabView);

    /// The queue of steps to announce, one for the class: each controller stores the one it is given here.
    // Held tracked, as are the view and the presenter below: the view and the presenter go with the menus' scene and
    // the queue with the achievements' root. A signal or a disposal that reaches this controller after one of them has
    // gone (at the game's end) has not been ruled out, so the uses that can come then check them.
    static Global<Ref<AvailableRewardsPendingDisplay>> _pendingDisplay;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    Ref<AchievementUnlockedView> _view;
    StepIdentifier _currentAchievementStepBeingDisplayed;
    bool _disposed = false;
    bool _homeScreenShown = true;
    /// A step was cut short, or came, while the player was away from the home screen.
    bool _showOnReturn = false;
};

}  // namespace karvex::achievements
