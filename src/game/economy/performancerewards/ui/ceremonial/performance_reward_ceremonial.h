#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/ui/popups/popup_view.h"
#include "game/economy/performancerewards/performance_reward_metrics.h"

namespace karvex {
class Animator;
}

namespace karvex::graphics {
class FixedHorizontalScale;
}

namespace karvex::menus {
class DialogPopup;
}

namespace karvex::metagame {
class BlockMetagameOperationUi;
}

namespace karvex::economy {

class PerformanceRewardCeremonialAnimator;
class PerformanceRewardCeremonialTitleAnimator;
class PerformanceRewardOfferFakePopup;
class PerformanceRewardProgressBarAnimator;

/// The boss's one or two dialogs before the ceremony, in the menus' shared dialog popup.
class PerformanceRewardBossPresentation : public Component {
public:
    void Play(Ref<menus::DialogPopup> dialogPopup, std::function<void()> presentationEnded, bool isTutorial);

private:
    /// The title and the content of the first dialog.
    static std::string FirstDialogText(bool isTutorial, const std::string& cityName);
    /// Each waits until the shared dialog popup is free, then shows the text's title and content in it.
    Routine ShowFirstDialogPopup(std::string text);
    Routine ShowSecondDialogPopup(std::string text);
    /// False when the popup has gone meanwhile.
    bool FillDialogPopup(const std::string& text);
    void OnFirstDialogDismissed();
    void OnSecondDialogWillDismiss();
    void End();

    Ref<menus::DialogPopup> _dialogPopup;
    std::function<void()> _presentationEnded;
    bool _isTutorial = false;
};

/// The popup that lays out the ceremony's cards over a grid, with the bar, the title and the offer popup inside it.
class PerformanceRewardCeremonial : public ui::PopupView {
public:
    static constexpr std::string_view TemplateName = "PerformanceRewards/PerformanceRewardCeremonial";

    using PopupView::Show;

    void Describe(Fields& fields) override;

    /// Ignored while one plays. Without a setup there is no offer card.
    void StartCeremonial(std::function<void()> ceremonialEnded, const PlayerPerformances& playerPerformances,
                         const std::string& cityName,
                         const Ref<PerformanceRewardSpecialCardSetupData>& specialCardSetup);
    void StartTutorial(std::function<void()> ceremonialEnded);
    /// The animated exit, the popup itself going a second later; nothing for a popup that is not active. It takes
    /// the place of the window's own dismissal, so an instant one, which any window can be asked for, skips the exit.
    void Dismiss(bool instant = false) override;

    const Ref<PerformanceRewardOfferFakePopup>& OfferFakePopup() const { return _fakePopup; }

protected:
    void OnWillDismiss() override;

private:
    Routine DismissAfter(float seconds);

    Ref<PerformanceRewardProgressBarAnimator> _progressBar;
    Ref<PerformanceRewardOfferFakePopup> _fakePopup;
    Ref<Animator> _gridAnim;
    Ref<PerformanceRewardCeremonialTitleAnimator> _title;
    std::vector<Ref<SceneObject>> _hideWhenNoReward;
    Ref<graphics::FixedHorizontalScale> _resizableContent;
    Ref<metagame::BlockMetagameOperationUi> _blockMetagameOperationUi;
    bool _isPlaying = false;
    Ref<PerformanceRewardCeremonialAnimator> _performanceRewardCeremonialAnimator;
};

}  // namespace karvex::economy
