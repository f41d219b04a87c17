#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/format.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/screens/ui_control.h"
#include "framework/ui/views/composer.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/level/screens/briefing.h"
#include "game/level/screens/level_screen.h"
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
        _briefingPresenter = std::make_unique<Presenter>(windowFactory.Get<level::Briefing>(), milestone);
    }
    void SetupBriefing() { _briefingPresenter->SetupBriefing(); }

protected:
    void OnStartFeature() override {}
    void OnDisposeFeature() override {}

private:
    std::unique_ptr<Presenter> _briefingPresenter;
};

/// The briefing of a mode's match; starting, or the back key, shows the match HUD and starts the match. It is one of
/// the level's side-bar screens, which hold the in-game top bar and the screen's regular fade (shown as it is
/// presented, dismissed as it goes) for every level screen, so it keeps neither itself.
template <class Composer, menus::MenusScreen briefingScreen, menus::MenusScreen hudScreen>
class SeasonalBriefingScreenViewController : public level::SideBarScreenViewController,
                                             public level::IBriefingSetter,
                                             public level::IMissionStarter,
                                             public ui::IBackButtonController {
public:
    explicit SeasonalBriefingScreenViewController(const ui::ScreenViewControllerInput& input)
        // The top bar shows the energy that the mode spends, the current one, not the game mode's.
        : SideBarScreenViewController(briefingScreen, input, Fade::Regular,
                                      home::TopBarViewControllerFactory::GetInGameTopBarViewController(
                                          App::CurrentGameMode(), metagame::EnergyTypes::CurrentEnergyType(), input)),
          _briefingView(input.WindowRepository()->Get<level::Briefing>()),
          _halloweenLiveEventBriefingComposer(std::make_shared<Composer>(*input.WindowRepository())) {
        // The briefing window first, then the top bar and the fade that the base has added.
        AddWindowViewFirst(_briefingView);
    }

    void OnPresent() override {
        // The briefing window is the level's own, shared with every other briefing: this screen hears its start only
        // while it shows it.
        _briefingView->StartMission.Subscribe(this, &SeasonalBriefingScreenViewController::OnStartMission);
        SideBarScreenViewController::OnPresent();
        _halloweenLiveEventBriefingComposer->StartFeature();
    }
    void OnDismiss() override {
        _halloweenLiveEventBriefingComposer->DisposeFeature();
        // The window goes with the interface's scene, which may be unloaded before its screens are dismissed.
        if (_briefingView) _briefingView->StartMission.UnsubscribeAll(this);
        SideBarScreenViewController::OnDismiss();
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

    Signal<> _startMission;

    /// The level's briefing window: the scene's own, or else one made from its template, so always there.
    Ref<level::Briefing> _briefingView;
    /// Takes the event's milestone once, as the screen is made. Both modes' screens keep it under this name.
    std::shared_ptr<Composer> _halloweenLiveEventBriefingComposer;
};

}  // namespace karvex::liveevents::seasonal
