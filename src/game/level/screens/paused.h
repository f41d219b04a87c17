#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/ui/screens/ui_control.h"
#include "framework/ui/windows/window_view.h"
#include "game/level/screens/level_screen.h"
#include "game/level/screens/retry_buttons.h"

namespace karvex {
class Button;
}

namespace karvex::level {

/// Repeats the briefing while the mission stands still.
class Paused : public ui::WindowView {
public:
    Signal<> Resume;
    Signal<> Menu;
    Signal<> Retry;

    void Describe(Fields& fields) override;

    void SetInfo(const std::string& briefShort, const std::string& briefing);
    void OnResume() { Resume(); }

private:
    void OnMenu() { Menu(); }
    void OnRetry() { Retry(); }

    Ref<Label> _briefShort;
    Ref<Label> _briefing;
    RetryButtons _retryButtons;
};

/// The pause window of a match against other players, which does not stop while it is open. Its owner fills in what
/// giving up and going back to the match do.
class MultiplayerPauseScreen : public ui::WindowView {
public:
    static constexpr std::string_view TemplateName = "level/screens/MultiplayerPauseScreen";

    std::function<void()> OnQuit;
    std::function<void()> OnResume;

    void Describe(Fields& fields) override;

    void OnGiveUp();
    /// Closes it without going back to the match: no `OnResume`.
    void Close();

protected:
    void OnWillDismiss() override;

private:
    Ref<Button> _buttonGiveUp;
};

/// The pause screen. The top bar shows its options button, and only that of its buttons; the back key resumes.
class PauseScreenViewController : public SideBarScreenViewController, public ui::IBackButtonController {
public:
    explicit PauseScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
    void OnDismiss() override;
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override { _regularPauseView->OnResume(); }

private:
    void OnOptionsClick();
    void OnResume();

    // The top bar controller is the side bar's own, and the options popup is taken from the mission's popups when its
    // button is pressed, so neither needs a field here.
    Ref<Paused> _regularPauseView;
};

}  // namespace karvex::level
