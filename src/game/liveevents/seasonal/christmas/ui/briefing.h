#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "framework/ui/screens/ui_control.h"
#include "framework/ui/views/composer.h"
#include "game/level/screens/briefing.h"
#include "game/level/screens/level_screen.h"
#include "game/liveevents/seasonal/halloween/ui/briefing.h"

namespace karvex::ui {
class WindowFactory;
}

namespace karvex::liveevents::christmas {

/// The briefing's texts, chosen by the milestone that the player works towards, as in the Halloween mode.
using halloween::BriefingPresenter;

class ChristmasLiveEventBriefingComposer final : public ui::Composer {
public:
    static constexpr BriefingPresenter::Keys keys{.title = "LiveEventChristmasTitle",
                                                  .subtitleFormat = "LiveEventChristmasMission{0}Title",
                                                  .descriptionFormat = "LiveEventChristmasMission{0}Description"};

    explicit ChristmasLiveEventBriefingComposer(ui::WindowFactory& windowFactory);
    void SetupBriefing() { _briefingPresenter->SetupBriefing(); }

protected:
    void OnStartFeature() override {}
    void OnDisposeFeature() override {}

private:
    std::unique_ptr<BriefingPresenter> _briefingPresenter;
};

/// The briefing of a Christmas match; starting, or the back key, shows the match HUD and starts the match.
class ChristmasLiveEventBriefingScreenViewController : public level::SideBarScreenViewController,
                                                       public level::IBriefingSetter,
                                                       public level::IMissionStarter,
                                                       public ui::IBackButtonController {
public:
    explicit ChristmasLiveEventBriefingScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
    void OnDismiss() override;
    void SetBriefing(const std::string& title, const std::string& shortDescription,
                     const std::string& briefing) override;
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override;

private:
    void OnStartMission();
    ChristmasLiveEventBriefingComposer& Composer();

    Ref<level::Briefing> _briefingView;
    Ref<ui::WindowFactory> _windowFactory;
    std::shared_ptr<ChristmasLiveEventBriefingComposer> _halloweenLiveEventBriefingComposer;
};

}  // namespace karvex::liveevents::christmas
