#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/core/tasks/coordination.h"
#include "framework/ui/windows/window_view.h"
#include "game/economy/reward_info.h"
#include "game/level/screens/level_screen.h"
#include "game/menus/screens/mini_card_view_setup.h"

namespace karvex::challenges {
class HeadshotChallengeEndLevelViewController;
}
namespace karvex::level {

class LevelController;
class WinMission;

/// The window of a won mission. It shows one form of the reward panel, whose buttons several parties can lock.
class WinChooser : public ui::WindowView {
public:
    using LockTask = core::SimpleBarrier::LockTask;

    void Describe(Fields& fields) override;

    void SetInfo(const std::string& winMessage, const economy::RewardInfo& rewards);
    LockTask LockButtons();
    /// The buttons are free once every lock is given back.
    void UnlockButtons(LockTask task);
    /// Locks or frees the buttons of all three panels.
    void InternalLockButtons(bool locked) const;
    void DisableVideoButton();
    void EnableVideoButton();
    void OnNext() { Next(); }
    void OnRetry() { Retry(); }

private:
    void OnCreate() override;
    void OnWillShow() override;
    void OnEnable() override;
    std::vector<Ref<WinMission>> Panels() const;
    Ref<WinMission> ChoosePanel();

    Ref<WinMission> _winWithVideo;
    Ref<WinMission> _win;
    Ref<WinMission> _winWithSubscription;

public:
    Signal<> Next;
    Signal<> Retry;

private:
    core::SimpleBarrier _lockButtonsBarrier;
};

/// The screen after a won mission.
class WinChooserScreenViewController : public SideBarScreenViewController {
public:
    explicit WinChooserScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
    void OnDismiss() override;

private:
    /// The current level's controller.
    static Ref<LevelController> levelController();

    Ref<ui::UiBgFadeWindowView> _fadeBg;
    /// Stacks the screen's mini cards (the piggy bank's and the headshot challenge's) while it is presented.
    std::optional<menus::MiniCardViewSetup> _miniCards;
    Ref<WinChooser> _winChooserView;
    std::shared_ptr<challenges::HeadshotChallengeEndLevelViewController> _headshotChallengeEndLevelViewController;
};

}  // namespace karvex::level
