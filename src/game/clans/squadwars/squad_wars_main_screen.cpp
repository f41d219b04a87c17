#include "game/clans/squadwars/squad_wars_main_screen.h"

#include <optional>
#include <utility>

#include "base/format.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/squadwars/clan_war_bar.h"
#include "game/clans/squadwars/squad_wars_bonus.h"
#include "game/clans/squadwars/squad_wars_info.h"
#include "game/clans/squadwars/squad_wars_resources.h"
#include "game/clans/squadwars/tug_of_war_views.h"
#include "game/economy/energy/popups/energy_buy_popup_controller.h"
#include "game/gear/gear_manager.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/model/events_hub_config.h"
#include "game/liveevents/screens/event_bonus.h"
#include "game/liveevents/screens/event_contributions.h"
#include "game/liveevents/screens/event_panels.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menu_music.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/weapons/screens/arsenal.h"

namespace karvex::clans {

KARVEX_COMPONENT(SquadWarsContributorItem);
KARVEX_COMPONENT(SquadWarsContributorsView);
KARVEX_COMPONENT(SquadWarsActionsMainScreenView);
KARVEX_COMPONENT(SquadWarsLiveEventMainScreenViewContainer);

using localization::Localization;

void SquadWarsContributorItem::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_position", _position);
    fields.Required("_name", _name);
    fields.Required("_score", _score);
}

void SquadWarsContributorItem::Setup(const liveevents::ContributorEntry& entry, bool highlight) {
    _position->SetText(std::to_string(entry.position));
    _name->SetText(entry.name);
    _name->SetColor(highlight ? Color(1.0F, 0.71F, 0.09F, 1.0F) : Color(1, 1, 1, 1));
    _score->SetText(Format("{0:N0}", entry.score));
    GetSceneObject().SetActive(true);
}

void SquadWarsContributorsView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_playerName", _playerName);
    fields.Required("_playerBadge", _playerBadge);
    fields.Required("_playerScore", _playerScore);
    fields.Required("_playerContributors", _playerContributors);
    fields.Required("_enemyName", _enemyName);
    fields.Required("_enemyBadge", _enemyBadge);
    fields.Required("_enemyScore", _enemyScore);
    fields.Required("_enemyContributors", _enemyContributors);
    fields.Required("_contributorTemplate", _contributorTemplate);
}

std::int64_t SquadWarsContributorsView::SetupSquad(const liveevents::WarSquad& squad, bool player,
                                                   const std::string& localPublicId) {
    const Ref<Label>& name = player ? _playerName : _enemyName;
    const Ref<Image>& badge = player ? _playerBadge : _enemyBadge;
    const Ref<Label>& score = player ? _playerScore : _enemyScore;
    const Ref<Transform>& list = player ? _playerContributors : _enemyContributors;
    std::vector<Ref<SquadWarsContributorItem>>& rows = player ? _playerRows : _enemyRows;
    const bool present = !squad.summary.id.empty();
    name->SetText(present ? squad.summary.name + "  " + SquadWarsLiveEventInfo::BuildShortId(squad.summary.id)
                          : Localization::Get("LiveEventSquadWarsNoOpponent"));
    badge->SetSprite(present ? ClanBadgeFactory::GetClanSpriteOrUnknown(squad.summary.emblem)
                             : ClanBadgeFactory::GetUnknowTexture());
    for (const auto& row : rows) row->GetSceneObject().SetActive(false);
    std::int64_t total = 0;
    if (present && squad.contribution.contributors) {
        std::size_t index = 0;
        for (const auto& entry : *squad.contribution.contributors) {
            total += entry.score;
            if (index >= rows.size()) rows.push_back(Instantiate(_contributorTemplate, list));
            rows[index++]->Setup(entry, player && entry.publicId == localPublicId);
        }
    }
    score->SetText(Format("{0:N0}", total));
    return total;
}

int SquadWarsContributorsView::ShownRows(bool player) const {
    int shown = 0;
    for (const auto& row : player ? _playerRows : _enemyRows) shown += row->GetSceneObject().ActiveSelf() ? 1 : 0;
    return shown;
}

SquadWarsContributorsPresenter::SquadWarsContributorsPresenter(const Ref<SquadWarsContributorsView>& view,
                                                               const liveevents::LiveEvent& liveEvent,
                                                               const SquadWarsLiveEventData* data,
                                                               const core::TagLogger& /*logger*/) {
    if (!view) return;
    view->GetSceneObject().SetActive(data != nullptr);
    if (!data) return;
    const std::string local = app::App::PvpManager().Player().publicId;
    view->SetupSquad(data->participantSquads.playerSquad, true, local);
    view->SetupSquad(data->participantSquads.enemySquad, false, local);
    const SquadWarsLiveEventInfo info(std::make_shared<SquadWarsLiveEventData>(*data), liveEvent, std::nullopt,
                                      std::nullopt);
    _share = ClanWarProgressCalculator::Calculate(info.Score(), data->HasEnemySquad() ? info.EnemyScore() : 0);
}

void SquadWarsActionsMainScreenView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_milestonesButton", _milestonesButton);
    fields.Required("_battleButton", _battleButton);
    fields.Required("_timeText", _timeText);
    fields.Required("_unclaimedBadge", _unclaimedBadge);
    fields.Required("_unclaimedText", _unclaimedText);
    fields.Method("OnMilestones", &SquadWarsActionsMainScreenView::OnMilestones);
    fields.Method("OnBattle", &SquadWarsActionsMainScreenView::OnBattle);
}

void SquadWarsActionsMainScreenView::EnableBattleButton() {
    _battleButton->SetInteractable(true);
}

void SquadWarsActionsMainScreenView::DisableBattleButton() {
    _battleButton->SetInteractable(false);
    SetTimeText(Localization::Get("LiveEventSquadWarsWarEnded"));
}

void SquadWarsActionsMainScreenView::SetTimeText(const std::string& text) {
    _timeText->SetText(ToUpper(text));
}

void SquadWarsActionsMainScreenView::SetUnclaimedPrizesText(int count) {
    _unclaimedBadge->SetActive(count > 0);
    _unclaimedText->SetText(std::to_string(count));
}

bool SquadWarsActionsMainScreenView::IsBattleButtonEnabled() const {
    return _battleButton->Interactable();
}

const std::string& SquadWarsActionsMainScreenView::TimeText() const {
    return _timeText->Text();
}

bool SquadWarsActionsMainScreenView::IsUnclaimedBadgeShown() const {
    return _unclaimedBadge->ActiveSelf();
}

SquadWarsActionsPresenter::SquadWarsActionsPresenter(const Ref<SquadWarsActionsMainScreenView>& view,
                                                     const liveevents::LiveEvent& liveEvent,
                                                     const core::TagLogger& logger, core::IRoutineHelper& routineHelper)
    : _view(view), _logger(logger), _routineHelper(routineHelper), _endDate(liveEvent.GetEndDate()) {
    if (_endDate < core::TrustedClock::UtcNow()) {
        _view->DisableBattleButton();
    } else {
        _view->EnableBattleButton();
        // The first step at once, so that the clock never shows empty.
        if (Step()) _routine = _routineHelper.StartRoutine(EndOfWarRoutine());
    }
    _unclaimedPrizes = liveEvent.GetNumberOfUnclaimedMilestonePrizes();
    _view->SetUnclaimedPrizesText(_unclaimedPrizes);
}

SquadWarsActionsPresenter::~SquadWarsActionsPresenter() {
    Dispose();
}

void SquadWarsActionsPresenter::StopRoutine() {
    if (_routine.IsRunning()) _routineHelper.StopRoutine(_routine);
}

void SquadWarsActionsPresenter::Dispose() {
    StopRoutine();
}

bool SquadWarsActionsPresenter::IsClockRunning() const {
    return _routine.IsRunning();
}

bool SquadWarsActionsPresenter::Step() {
    if (!_view) return false;
    if (_format.empty()) _format = Localization::Get("PvpEndsInFormat");
    const DateTime now = core::TrustedClock::UtcNow();
    const TimeSpan left = _endDate < now ? TimeSpan() : _endDate - now;
    _view->SetTimeText(Format(_format, ui::WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(left)));
    if (_endDate < now) {
        _view->DisableBattleButton();
        return false;
    }
    return true;
}

Routine SquadWarsActionsPresenter::EndOfWarRoutine() {
    while (true) {
        co_await Seconds(1);
        if (!Step()) break;
    }
    _routine = {};
}

void SquadWarsLiveEventMainScreenViewContainer::Describe(Fields& fields) {
    DestructableComponentView::Describe(fields);
    fields.Required("TugOfWarRewardTrackView", _tugOfWarRewardTrackView);
    fields.Required("ContributorsView", _contributorsView);
    fields.Required("SquadWarsActionsMainScreenView", _actionsView);
    fields.Required("EventBonusView", _eventBonusSlot);
    fields.Required("WarResultLabelView", _warResultLabelView);
}

Ref<liveevents::EventBonusView> SquadWarsLiveEventMainScreenViewContainer::GetEventBonusView(
    const Ref<SceneObject>& bonusTemplate) {
    if (!_eventBonusView && _eventBonusSlot && bonusTemplate) {
        const Ref<SceneObject> made = Instantiate(bonusTemplate, _eventBonusSlot);
        made->SetActive(true);
        _eventBonusView = made->GetComponent<liveevents::EventBonusView>();
    }
    return _eventBonusView;
}

SquadWarsLiveEventMainScreenPresentation::SquadWarsLiveEventMainScreenPresentation(
    ui::IViewSpawner& rootViewSpawner, const core::TagLogger& logger, const liveevents::LiveEvent& liveEvent,
    std::shared_ptr<SquadWarsLiveEventData> data, ui::IViewSpawner& popupViewSpawner,
    Ref<ui::ScreenViewPresenter> screenPresenter, ui::PopupFactory& popupFactory, ui::WindowFactory& windowFactory)
    : _rootViewSpawner(rootViewSpawner),
      _eventId(liveEvent.id),
      _data(std::move(data)),
      _popupViewSpawner(popupViewSpawner),
      _screenPresenter(std::move(screenPresenter)),
      _logger(logger.WithTags({"view-controller"})),
      _arsenalLiveEventPresenter(std::make_unique<liveevents::ArsenalLiveEventPresenter>(
          _screenPresenter, liveEvent, windowFactory.Get<weapons::Arsenal>())),
      _eventBoostPopupViewController(std::make_unique<liveevents::EventBoostPopupViewController>(
          _popupViewSpawner, logger, app::App::GearManager(), app::App::User(), app::App::User(), _screenPresenter,
          *_arsenalLiveEventPresenter)),
      _energyBuyPopupController(std::make_unique<economy::EnergyBuyPopupController>(popupFactory)) {}

SquadWarsLiveEventMainScreenPresentation::~SquadWarsLiveEventMainScreenPresentation() {
    UnregisterEvents();
}

void SquadWarsLiveEventMainScreenPresentation::Show() {
    const liveevents::LiveEvent* event = liveevents::FindListedEvent(_eventId);
    const Ref<SquadWarsLiveEventUIResourceProvider> resources = SquadWarsLiveEventUIResourceProvider::Get();
    const Ref<SceneObject> viewTemplate = resources ? resources->GetSquadWarsLiveEventMainScreenView() : nullptr;
    if (!event || !_data || !viewTemplate) {
        _logger.LogError("The war screen of {0} has no event, data or template", _eventId);
        return;
    }
    _container = _rootViewSpawner.InstantiateView<SquadWarsLiveEventMainScreenViewContainer>(viewTemplate);
    // Behind the screen's windows, so that the top bar stays above it.
    _container->GetTransform().SetAsFirstSibling();
    _tugOfWarRewardTrackPresenter = std::make_unique<SquadWarsTugOfWarRewardTrackPresenter>(
        *_container->GetTugOfWarRewardTrackView(), *event, *_data);
    _contributorsPresenter = std::make_unique<SquadWarsContributorsPresenter>(_container->GetContributorsView(), *event,
                                                                              _data.get(), _logger);
    _actionsPresenter = std::make_unique<SquadWarsActionsPresenter>(_container->GetSquadWarsActionsMainScreenView(),
                                                                    *event, _logger, app::App::RoutineHelper());
    const Ref<liveevents::EventsHubResourceProvider> hub = liveevents::EventsHubResourceProvider::Get();
    _bonusPresenter = std::make_unique<SquadWarsWeaponAndGearBonusPresenter>(
        _container->GetEventBonusView(hub ? hub->GetEventBonusViewTemplate() : nullptr),
        *_eventBoostPopupViewController, *event, _logger);
    _warResultLabelPresenter =
        std::make_unique<SquadWarsWarResultLabelPresenter>(_container->GetWarResultLabelView(), event->HasEventEnded(),
                                                           _data->warResult && _data->warResult->wonWar, _logger);
    RegisterEvents();
    if (wasSeeingBoostPopup) _eventBoostPopupViewController->Show(*event, false);
    _container->Show();
}

void SquadWarsLiveEventMainScreenPresentation::RegisterEvents() {
    UnregisterEvents();
    _actionsPresenter->MilestonesButtonClicked().Subscribe(
        this, &SquadWarsLiveEventMainScreenPresentation::OnMilestonesButtonClick);
    _actionsPresenter->BattleButtonClicked().Subscribe(this,
                                                       &SquadWarsLiveEventMainScreenPresentation::OnBattleButtonClick);
    _eventBoostPopupViewController->Dismissed.Subscribe(this, [] { OnBoostPopupDismissed(); });
    _eventBoostPopupViewController->Shown.Subscribe(this, [] { OnBoostPopupShown(); });
}

void SquadWarsLiveEventMainScreenPresentation::UnregisterEvents() {
    if (_actionsPresenter && _container) {
        _actionsPresenter->MilestonesButtonClicked().UnsubscribeAll(this);
        _actionsPresenter->BattleButtonClicked().UnsubscribeAll(this);
    }
    if (_eventBoostPopupViewController) {
        _eventBoostPopupViewController->Dismissed.UnsubscribeAll(this);
        _eventBoostPopupViewController->Shown.UnsubscribeAll(this);
    }
}

void SquadWarsLiveEventMainScreenPresentation::OnMilestonesButtonClick() {
    app::App::MenuMusic().PlayButtonPressClip();
    liveevents::LiveEventScreenViewController::Setup(_eventId);
    _screenPresenter->PresentScreenViewController(menus::MenusScreen::LiveEvent);
}

void SquadWarsLiveEventMainScreenPresentation::OnBattleButtonClick() {
    const liveevents::LiveEvent* event = liveevents::FindListedEvent(_eventId);
    const liveevents::ViewDeepLink* link =
        event && event->eventsHub ? event->eventsHub->GetGoButtonDeepLink() : nullptr;
    if (!link) return;
    if (auto controller = GetDeepLinkScreenViewController(*link))
        _screenPresenter->PresentScreenViewController(std::move(controller));
}

std::shared_ptr<ui::ScreenViewController> SquadWarsLiveEventMainScreenPresentation::GetDeepLinkScreenViewController(
    const liveevents::ViewDeepLink& deepLink) {
    auto controller = _screenPresenter->GetScreenViewController(deepLink.GetMenuScreen());
    if (controller && deepLink.HasArgs())
        controller->SetArgs(ui::ScreenViewController::Arguments(deepLink.args->begin(), deepLink.args->end()));
    return controller;
}

void SquadWarsLiveEventMainScreenPresentation::Dismiss() {
    UnregisterEvents();
    if (_container) _container->Dismiss();
    if (_bonusPresenter) _bonusPresenter->Dismiss();
    // Without its listeners, a popup closed this way leaves the flag set, so the next war screen opens it again.
    _eventBoostPopupViewController->Dismiss();
    if (_actionsPresenter) _actionsPresenter->StopRoutine();
    _container = nullptr;
}

}  // namespace karvex::clans
