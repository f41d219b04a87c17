#include "game/clans/squadwars/clan_war_menus_ui.h"

#include <algorithm>
#include <utility>

#include "base/guard.h"
#include "base/log.h"
#include "engine/scene/scene_object.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/clans/squadwars/clan_war_client.h"
#include "game/clans/squadwars/squad_wars_handler.h"
#include "game/clans/squadwars/squad_wars_info.h"
#include "game/liveevents/model/events_hub_config.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/screens/hub.h"

namespace karvex::clans {

KARVEX_COMPONENT(ClanWarMenusUiView);

// The setup

void StartablesSetup::AddStartable(std::shared_ptr<IStartable> startable) {
    // A null piece is skipped: it has nothing to start, and the loops below would call through it.
    if (!startable || std::find(_startables.begin(), _startables.end(), startable) != _startables.end()) return;
    _startables.push_back(std::move(startable));
}

void StartablesSetup::Start() {
    for (const auto& startable : _startables) startable->Start();
}

void StartablesSetup::Finish() {
    for (const auto& startable : _startables) startable->Finish();
}

// The bar's side

void ClanWarInfoBarUiClickedNotifier::Start() {
    _action = std::make_shared<const std::function<void()>>(Guard(this, [this] { NotifyClicked(); }));
    if (IClanWarInfoBarUI* bar = _bar.Get()) bar->SetOnClick(_action);
}

void ClanWarInfoBarUiClickedNotifier::Finish() {
    if (IClanWarInfoBarUI* bar = _bar.Get()) bar->ResetOnClick(_action);
    _action.reset();
}

void MenusUiClanWarInfoShowerOnBar::Show(const std::shared_ptr<ISquadWarsLiveEventData>& info) {
    IClanWarInfoBarUI* bar = _bar.Get();
    if (!bar) return;
    if (info && info == _shown) {
        bar->ShowBar();
        return;
    }
    _shown = info;
    if (bar->SetupUI(info))
        bar->ShowBar();
    else
        bar->DismissBar();
}

void MenusUiClanWarInfoShowerOnBar::Hide() {
    // The bar is a window of its own rather than a part of the hub, so it would stay on screen over whatever follows
    // the hub unless it goes when the hub goes.
    if (IClanWarInfoBarUI* bar = _bar.Get()) bar->DismissBar();
}

void MenusUiClanWarInfoCanShowBarNotifier::Start() {
    if (!_hub) return;
    _hub->Shown.Subscribe(this, [this](ui::WindowView&) { _show(); });
    _hub->Dismissed.Subscribe(this, [this](ui::WindowView&) { _hide(); });
}

void MenusUiClanWarInfoCanShowBarNotifier::NotifyIfShowing() {
    if (_hub && _hub->IsShowing()) _show();
}

void MenusUiClanWarInfoCanShowBarNotifier::Finish() {
    if (!_hub) return;
    _hub->Shown.UnsubscribeAll(this);
    _hub->Dismissed.UnsubscribeAll(this);
}

FlowShowClanWarInfo::FlowShowClanWarInfo(std::shared_ptr<ClanWarClient> client, IClanWarInfoShower& shower,
                                         IClanWarInfoCanShowNotifier& canShowNotifier)
    : _client(std::move(client)), _shower(shower), _canShowNotifier(canShowNotifier) {}

void FlowShowClanWarInfo::Start() {
    _canShowNotifier.Show().Subscribe(this, &FlowShowClanWarInfo::OnNotifierCallShow);
    _canShowNotifier.Hide().Subscribe(this, &FlowShowClanWarInfo::OnNotifierCallHide);
}

void FlowShowClanWarInfo::Finish() {
    _canShowNotifier.Show().UnsubscribeAll(this);
    _canShowNotifier.Hide().UnsubscribeAll(this);
}

void FlowShowClanWarInfo::OnNotifierCallShow() {
    _canShow = true;
    // Each showing of the hub reads the war again, so that the bar follows the points of both squads.
    _client->ClearData();
    Show();
}

void FlowShowClanWarInfo::OnNotifierCallHide() {
    _canShow = false;
    _shower.Hide();
}

void FlowShowClanWarInfo::Show() {
    if (!_canShow) return;
    _client->GetClanWarsCurrentInfo(
        Guard(this, [this](std::shared_ptr<ISquadWarsLiveEventData> info) { Show(info); }),
        [](const IErrorData& error) {
            Log::Warning("FlowShowClanWarInfo :: Show :: GetLatestClanWar :: Error [Code: {0}] [Message: {1}]",
                         error.Code(), error.Message());
        });
}

void FlowShowClanWarInfo::Show(const std::shared_ptr<ISquadWarsLiveEventData>& info) {
    if (info && _canShow) _shower.Show(info);
}

void FlowShowClanWarInfo::Hide() {
    _shower.Hide();
}

// The screen's side

void CanChangeToSquadWarsLiveEventScreenNotifier::Start() {
    _clickedNotifier.Clicked.Subscribe(this, &CanChangeToSquadWarsLiveEventScreenNotifier::CheckCanChange);
}

void CanChangeToSquadWarsLiveEventScreenNotifier::Finish() {
    _clickedNotifier.Clicked.UnsubscribeAll(this);
}

void ToSquadWarsLiveEventScreenChanger::Change() {
    _client->GetClanWarsCurrentInfo(
        Guard(this,
              [this](std::shared_ptr<ISquadWarsLiveEventData> info) {
                  if (const auto link = info ? info->GetDeepLink() : std::nullopt) PresentDeepLink(*link);
              }),
        [](const IErrorData& error) {
            Log::Warning(
                "CanChangeToSquadWarsLiveEventScreenNotifier :: CheckCanChange :: GetClanWarsCurrentInfo :: "
                "NewSquadWars :: Error [Code: {0}] [Message: {1}]",
                error.Code(), error.Message());
        });
}

void ToSquadWarsLiveEventScreenChanger::PresentDeepLink(const liveevents::ViewDeepLink& deepLink) {
    // The menu shell goes with the menus scene, which the wiring may outlive by a frame.
    if (!_menusUiControl) return;
    deepLink.Process(*_menusUiControl);
}

void FlowChangeScreen::Start() {
    _notifier.Change().Subscribe(this, &FlowChangeScreen::OnChangeScreen);
}

void FlowChangeScreen::Finish() {
    _notifier.Change().UnsubscribeAll(this);
}

// The wiring

ClanWarMenusUi::ClanWarMenusUi(IClanWarInfoBarUI& clanWarInfoBarUi, Ref<menus::Hub> hub,
                               Ref<ui::ScreenViewPresenter> menusUiControl) {
    _client =
        std::make_shared<ClanWarClient>(std::make_shared<SquadWarsLiveEventHandler>(app::App::MetagameCommunication()));
    _clickedNotifier = std::make_shared<ClanWarInfoBarUiClickedNotifier>(clanWarInfoBarUi);
    _shower = std::make_shared<MenusUiClanWarInfoShowerOnBar>(clanWarInfoBarUi);
    _canShowNotifier = std::make_shared<MenusUiClanWarInfoCanShowBarNotifier>(std::move(hub));
    _showFlow = std::make_shared<FlowShowClanWarInfo>(_client, *_shower, *_canShowNotifier);
    // The bar's pieces.
    _setup.AddStartable(_clickedNotifier);
    _setup.AddStartable(_shower);
    _setup.AddStartable(_canShowNotifier);
    _setup.AddStartable(_showFlow);
    _canChangeNotifier = std::make_shared<CanChangeToSquadWarsLiveEventScreenNotifier>(_client, *_clickedNotifier);
    _screenChanger = std::make_shared<ToSquadWarsLiveEventScreenChanger>(std::move(menusUiControl), _client);
    _changeFlow = std::make_shared<FlowChangeScreen>(*_screenChanger, *_canChangeNotifier);
    // The war screen's pieces.
    _setup.AddStartable(_canChangeNotifier);
    _setup.AddStartable(_screenChanger);
    _setup.AddStartable(_changeFlow);
}

ClanWarMenusUi::~ClanWarMenusUi() {
    Finish();
}

void ClanWarMenusUi::Start() {
    if (_running) return;
    _running = true;
    _setup.Start();
    // The wiring is built once the live events have come, which may be after the hub was shown: the bar does not
    // wait for the hub's next showing.
    _canShowNotifier->NotifyIfShowing();
}

void ClanWarMenusUi::Finish() {
    if (!_running) return;
    _running = false;
    _setup.Finish();
}

// The scene's holder

void ClanWarMenusUiView::Ensure() {
    if (FindObjectOfType<ClanWarMenusUiView>()) return;
    // Made with the menus scene, whose window factory makes the hub; a scene without them has no bar to wire.
    const Ref<ui::WindowFactory> windows = FindObjectOfType<ui::WindowFactory>();
    if (!windows) return;
    const Ref<menus::Hub> hub = windows->Get<menus::Hub>();
    if (!hub) return;
    ClanWarMenusUiView& view = SceneObject::Create("ClanWarMenusUi").AddComponent<ClanWarMenusUiView>();
    // What a scene would have set on the object: the hub and the menu shell.
    view._hub = hub;
    view._menusUiControl = FindObjectOfType<ui::ScreenViewPresenter>();
}

void ClanWarMenusUiView::OnStart() {
    Component::OnStart();
    _liveEventsDataFetcher = &app::App::ServicesProvider().GetLiveEventsService().GetLiveEventsDataFetcher();
    if (_liveEventsDataFetcher->IsDataFetched()) {
        Build();
        return;
    }
    _liveEventsDataFetcher->FetchSucceeded.Subscribe(this, &ClanWarMenusUiView::Build);
}

void ClanWarMenusUiView::Build() {
    // A later fetch of the live events finds the wiring running already.
    if (_clanWarMenusUi) return;
    const Ref<ui::WindowFactory> windows = FindObjectOfType<ui::WindowFactory>();
    const Ref<ClanWarInfoBarUICanvas> bar = windows ? windows->Get<ClanWarInfoBarUICanvas>() : nullptr;
    // Menus built without the bar's window (or without the hub) have no bar to fill.
    if (!bar || !_hub) return;
    _clanWarMenusUi = std::make_unique<ClanWarMenusUi>(*bar, _hub, _menusUiControl);
    if (!_clanWarMenusUi->IsRunning()) _clanWarMenusUi->Start();
}

void ClanWarMenusUiView::OnDestroy() {
    if (_clanWarMenusUi) _clanWarMenusUi->Finish();
    if (_liveEventsDataFetcher && app::App::IsValid()) _liveEventsDataFetcher->FetchSucceeded.UnsubscribeAll(this);
    Component::OnDestroy();
}

}  // namespace karvex::clans
