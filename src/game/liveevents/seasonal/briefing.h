#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/format.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/ui_bg_fade_window_view.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/screens/ui_control.h"
#include "framework/ui/views/composer.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/level/screens/briefing.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/match_finish.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/records/energy_types.h"

namespace karvex::liveevents::seasonal {

/// A briefing title as the window shows it: the text's own colour and bold marks removed, in upper case, in black.
std::string BriefingTitle(const std::string& text);

/// The briefing's texts, chosen by the milestone that the player works towards. `Presenter` is the mode's own
/// `BriefingPresenter`, which names its keys (`keyTitle`, `keySubtitleFormat`, `keyDescriptionFormat`).
template <class Presenter>
class SeasonalBriefingPresenter {
public:
    static constexpr int maxLocalizationNumber = 10;

    SeasonalBriefingPresenter(Ref<level::Briefing> briefingView, halloween::MilestoneConfig milestoneConfig)
        : _briefingView(std::move(briefingView)), _milestoneConfig(milestoneConfig) {}

    void SetupBriefing() {
        _briefingView->SetInfo(BriefingTitle(localization::Localization::Get(Presenter::keyTitle)), GetSubtitle(),
                               GetDescription());
    }
    std::string GetSubtitle() const {
        return localization::Localization::Get(Format(Presenter::keySubtitleFormat, GetLocalizationNumber()));
    }
    std::string GetDescription() const {
        return localization::Localization::Get(Format(Presenter::keyDescriptionFormat, GetLocalizationNumber()));
    }
    /// The remainder of a truncating division: -1 stays -1.
    int GetLocalizationNumber() const {
        return std::min(_milestoneConfig.CurrentMilestone - 1, _milestoneConfig.TotalMilestones - 1) %
               maxLocalizationNumber;
    }

private:
    Ref<level::Briefing> _briefingView;
    halloween::MilestoneConfig _milestoneConfig;
};

/// Briefs a mode's match on the milestone that the event's points work towards when the match starts; an event
/// without milestones briefs the first mission.
template <class Presenter, class StaticData>
class SeasonalBriefingComposer : public ui::Composer {
public:
    explicit SeasonalBriefingComposer(ui::WindowFactory& windowFactory) {
        halloween::MilestoneConfig milestone =
            SeasonalMatchFinishRules::MilestoneAfterMatch(StaticData::Event().get(), 0);
        if (milestone.TotalMilestones == 0) milestone = {.CurrentMilestone = 1, .TotalMilestones = 1};
        _briefingPresenter = std::make_unique<Presenter>(windowFactory.GetPreloaded<level::Briefing>(), milestone);
    }
    void SetupBriefing() { _briefingPresenter->SetupBriefing(); }

protected:
    void OnStartFeature() override {}
    void OnDisposeFeature() override {}

private:
    std::unique_ptr<Presenter> _briefingPresenter;
};

/// The briefing of a mode's match; starting, or the back key, shows the match HUD and starts the match.
template <class Composer, menus::MenusScreen briefingScreen, menus::MenusScreen hudScreen>
class SeasonalBriefingScreenViewController : public ui::ScreenViewController,
                                             public level::IBriefingSetter,
                                             public level::IMissionStarter,
                                             public ui::IBackButtonController {
public:
    explicit SeasonalBriefingScreenViewController(const ui::ScreenViewControllerInput& input)
        : ScreenViewController(briefingScreen), _viewPresenter(input.ViewPresenter) {
        // The top bar shows the energy that the mode spends, the current one, not the game mode's; every button off.
        const auto topBar = home::TopBarViewControllerFactory::GetInGameTopBarViewController(
            App::CurrentGameMode(), metagame::EnergyTypes::CurrentEnergyType(), input);
        _briefingView = input.WindowRepository()->GetPreloaded<level::Briefing>();
        _briefingView->StartMission.Subscribe(this, &SeasonalBriefingScreenViewController::OnStartMission);
        _fadeBg = input.WindowRepository()->GetPreloaded<ui::UiBgFadeWindowView>();
        AddWindowView(_briefingView);
        AddWindowViewController(topBar);
        AddWindowView(_fadeBg);
        _halloweenLiveEventBriefingComposer = std::make_shared<Composer>(*input.WindowRepository());
    }

    void OnPresent() override {
        _fadeBg->ShowFadeForScreenRegular();
        ScreenViewController::OnPresent();
        _halloweenLiveEventBriefingComposer->StartFeature();
    }
    void OnDismiss() override {
        _halloweenLiveEventBriefingComposer->DisposeFeature();
        // The fade window goes with the interface's scene, which may be unloaded before its screens are dismissed.
        if (_fadeBg) _fadeBg->DismissFadeScreen();
        ScreenViewController::OnDismiss();
    }
    /// The texts come from the event's milestone, not from the level.
    void SetBriefing(const std::string& /*title*/, const std::string& /*shortDescription*/,
                     const std::string& /*briefing*/) override {
        _halloweenLiveEventBriefingComposer->SetupBriefing();
    }
    Signal<>& StartMission() override { return _startMission; }
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override { _briefingView->OnStartMission(); }

private:
    void OnStartMission() {
        _viewPresenter->PresentScreenViewController(hudScreen);
        _startMission();
    }

    /// The level's briefing window: the scene's own, or else one made from its template, so always there.
    Ref<level::Briefing> _briefingView;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    Ref<ui::UiBgFadeWindowView> _fadeBg;
    /// Takes the event's milestone once, as the screen is made. Both modes' screens keep it under this name.
    std::shared_ptr<Composer> _halloweenLiveEventBriefingComposer;
    Signal<> _startMission;
};

}  // namespace karvex::liveevents::seasonal
