#pragma once

#include <memory>
#include <string>

#include "framework/ui/screens/ui_control.h"
#include "framework/ui/views/composer.h"
#include "game/level/screens/briefing.h"
#include "game/level/screens/level_screen.h"
#include "game/liveevents/seasonal/halloween/match/config.h"

namespace karvex::ui {
class WindowFactory;
}

namespace karvex::liveevents::halloween {

/// The text keys of a mode's briefing.
struct BriefingKeys {
    std::string_view title = "LiveEventHalloweenTitle";
    std::string_view subtitleFormat = "LiveEventHalloweenMission{0}Title";
    std::string_view descriptionFormat = "LiveEventHalloweenMission{0}Description";
};

/// The briefing's texts, chosen by the milestone that the player works towards.
class BriefingPresenter {
public:
    static constexpr std::string_view keyTitle = "LiveEventHalloweenTitle";
    static constexpr std::string_view keySubtitleFormat = "LiveEventHalloweenMission{0}Title";
    static constexpr std::string_view keyDescriptionFormat = "LiveEventHalloweenMission{0}Description";
    static constexpr int maxLocalizationNumber = 10;

    using Keys = BriefingKeys;

    BriefingPresenter(Ref<level::Briefing> briefingView, MilestoneConfig milestoneConfig, Keys keys = {})
        : _briefingView(std::move(briefingView)), _milestoneConfig(milestoneConfig), _keys(keys) {}

    void SetupBriefing();
    std::string GetTitle() const;
    std::string GetSubtitle() const;
    std::string GetDescription() const;
    int GetLocalizationNumber() const;

private:
    Ref<level::Briefing> _briefingView;
    MilestoneConfig _milestoneConfig;
    Keys _keys;
};

class HalloweenLiveEventBriefingComposer final : public ui::Composer {
public:
    explicit HalloweenLiveEventBriefingComposer(ui::WindowFactory& windowFactory);
    void SetupBriefing() { _briefingPresenter->SetupBriefing(); }

protected:
    void OnStartFeature() override {}
    void OnDisposeFeature() override {}

private:
    std::unique_ptr<BriefingPresenter> _briefingPresenter;
};

/// The briefing of a Halloween match; starting, or the back key, shows the match HUD and starts the match.
class HalloweenLiveEventBriefingScreenViewController : public level::SideBarScreenViewController,
                                                       public level::IBriefingSetter,
                                                       public level::IMissionStarter,
                                                       public ui::IBackButtonController {
public:
    explicit HalloweenLiveEventBriefingScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
    void OnDismiss() override;
    void SetBriefing(const std::string& title, const std::string& shortDescription,
                     const std::string& briefing) override;
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override;

private:
    void OnStartMission();

    Ref<level::Briefing> _briefingView;
    Ref<ui::WindowFactory> _windowFactory;
    std::shared_ptr<HalloweenLiveEventBriefingComposer> _halloweenLiveEventBriefingComposer;
};

}  // namespace karvex::liveevents::halloween
