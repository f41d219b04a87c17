#include "game/clans/squadwars/clan_war_bar.h"

#include <utility>

#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/squadwars/clan_war_client.h"
#include "game/clans/squadwars/squad_wars_info.h"
#include "game/menus/screens/hub.h"

namespace karvex::clans {

KARVEX_COMPONENT(ClanWarInfoBarView);
KARVEX_COMPONENT(ClanWarMenusUiView);

using localization::Localization;

void ClanWarInfoBarView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("timerTitle", _timerTitle);
    fields.Required("labelTimeValue", _labelTimeValue);
    fields.Required("playerClanEmblem", _playerClanEmblem);
    fields.Required("enemyClanEmblem", _enemyClanEmblem);
    fields.Required("labelPlayerClanName", _labelPlayerClanName);
    fields.Required("labelEnemyClanName", _labelEnemyClanName);
    fields.Required("progressWarPlayer", _progressWarPlayer);
    fields.Method("OnClicked", &ClanWarInfoBarView::OnClicked);
}

bool ClanWarInfoBarView::SetupUI(const std::shared_ptr<ISquadWarsLiveEventData>& data) {
    const auto* info = dynamic_cast<const SquadWarsLiveEventInfo*>(data.get());
    if (!info) return false;
    const bool running = info->LiveEvent().has_value();
    const bool next = info->NextEvent().has_value();
    const bool ended = info->EndedEvent().has_value();
    enum class State { Start, End, Ended, None } state = State::None;
    if (!running) {
        state = next ? State::Start : ended ? State::Ended : State::None;
    } else if (info->Participating()) {
        state = State::End;
    } else {
        state = next ? State::Start : ended ? State::Ended : State::End;
    }
    if (state == State::None) return false;
    _labelTimeValue->GetSceneObject().SetActive(state != State::Ended);
    _counting = state != State::Ended;
    if (state == State::Start) {
        _isWarStarting = true;
        _timerEndDate = info->NextWarDate();
        _timerTitle->SetText(Localization::Get("ClanWarStartsIn"));
    } else if (state == State::End) {
        _isWarStarting = false;
        _timerEndDate = info->EndDate();
        _timerTitle->SetText(Localization::Get("ClanWarEndsIn"));
    } else {
        _isWarStarting = false;
        _timerTitle->SetText(ToUpper(Localization::Get("LiveEventSquadWarsWarEnded")));
    }
    _shown = data;
    SetupClan(info);
    if (info->HasEnemy())
        SetupWithOpponent(*info);
    else
        SetupWithoutOpponent(*info);
    return true;
}

bool ClanWarInfoBarView::SetupClan(const ISquadWarsLiveEventData* info) {
    if (!info) return false;
    _playerClanEmblem->SetSprite(ClanBadgeFactory::GetClanSpriteOrUnknown(info->Emblem()));
    _labelPlayerClanName->SetText(info->Name() + "  " + info->ShortId());
    return true;
}

void ClanWarInfoBarView::SetupWithOpponent(const ISquadWarsLiveEventData& info) {
    _enemyClanEmblem->SetSprite(ClanBadgeFactory::GetClanSpriteOrUnknown(info.EnemyEmblem()));
    _labelEnemyClanName->SetText(info.EnemyShortId() + "  " + info.EnemyName());
    _clanProgress = ClanWarProgressCalculator::Calculate(info.Score(), info.EnemyScore());
    _progressWarPlayer->SetValue(_clanProgress);
}

void ClanWarInfoBarView::SetupWithoutOpponent(const ISquadWarsLiveEventData& info) {
    _enemyClanEmblem->SetSprite(ClanBadgeFactory::GetUnknowTexture());
    _labelEnemyClanName->SetText("");
    _clanProgress = ClanWarProgressCalculator::Calculate(info.Score(), 0);
    _progressWarPlayer->SetValue(_clanProgress);
}

void ClanWarInfoBarView::OnClicked() {
    if (_onClick) _onClick();
}

std::string ClanWarInfoBarView::TitleText() const {
    return _timerTitle->Text();
}

void ClanWarInfoBarView::OnUpdate() {
    if (!_counting) return;
    const DateTime now = core::TrustedClock::UtcNow();
    if (_timerEndDate < now) {
        _counting = false;
        _labelTimeValue->GetSceneObject().SetActive(false);
        _timerTitle->SetText(
            ToUpper(Localization::Get(_isWarStarting ? "LiveEventSquadWarsWarStarted" : "LiveEventSquadWarsWarEnded")));
        return;
    }
    _labelTimeValue->SetText(ui::WidgetUtils::FormatTimeSpan(_timerEndDate - now));
}

void ClanWarMenusUiView::Ensure() {
    if (FindObjectOfType<ClanWarMenusUiView>()) return;
    const Ref<ui::WindowFactory> windows = FindObjectOfType<ui::WindowFactory>();
    if (!windows) return;
    const Ref<menus::Hub> hub = windows->Get<menus::Hub>();
    const Ref<ClanWarInfoBarView> bar = windows->Get<ClanWarInfoBarView>();
    if (!hub || !bar) return;
    SceneObject::Create("ClanWarMenusUi").AddComponent<ClanWarMenusUiView>().Start(hub, bar);
}

void ClanWarMenusUiView::Start(const Ref<menus::Hub>& hub, const Ref<ClanWarInfoBarView>& bar) {
    _hub = hub;
    _bar = bar;
    _client =
        std::make_shared<ClanWarClient>(std::make_shared<SquadWarsLiveEventHandler>(app::App::MetagameCommunication()));
    _hub->Shown.Subscribe(this, [this](ui::WindowView&) { OnHubShown(); });
    _hub->Dismissed.Subscribe(this, [this](ui::WindowView&) { OnHubDismissed(); });
    _bar->SetOnClick(Guard(this, [this] { OnBarClicked(); }));
    if (_hub->IsShowing()) OnHubShown();
}

void ClanWarMenusUiView::OnDestroy() {
    if (_hub) {
        _hub->Shown.UnsubscribeAll(this);
        _hub->Dismissed.UnsubscribeAll(this);
    }
    if (_bar) _bar->ResetOnClick();
    Component::OnDestroy();
}

void ClanWarMenusUiView::OnHubShown() {
    _canShow = true;
    _client->ClearData();
    _client->GetClanWarsCurrentInfo(
        Guard(this,
              [this](std::shared_ptr<ISquadWarsLiveEventData> info) {
                  if (!_canShow || !_bar) return;
                  if (_bar->SetupUI(info)) {
                      if (!_bar->IsShowing()) _bar->Show();
                  } else if (_bar->IsShowing()) {
                      _bar->Dismiss();
                  }
              }),
        [](const ErrorData& error) {
            Log::Warning("FlowShowClanWarInfo :: Show :: GetLatestClanWar :: Error [Code: {}] [Message: {}]",
                         error.Code, error.Message);
        });
}

void ClanWarMenusUiView::OnHubDismissed() {
    _canShow = false;
    // The bar lives beside the hub rather than in it, so it goes with it.
    if (_bar && _bar->IsShowing()) _bar->Dismiss();
}

void ClanWarMenusUiView::OnBarClicked() {
    _client->GetClanWarsCurrentInfo(Guard(this,
                                          [](std::shared_ptr<ISquadWarsLiveEventData> info) {
                                              const auto link = info ? info->GetDeepLink() : std::nullopt;
                                              const Ref<ui::ScreenViewPresenter> presenter =
                                                  FindObjectOfType<ui::ScreenViewPresenter>();
                                              if (link && presenter) link->Process(*presenter);
                                          }),
                                    [](const ErrorData& error) {
                                        Log::Warning(
                                            "CanChangeToSquadWarsLiveEventScreenNotifier :: CheckCanChange :: "
                                            "GetClanWarsCurrentInfo :: NewSquadWars "
                                            ":: Error [Code: {}] [Message: {}]",
                                            error.Code, error.Message);
                                    });
}

}  // namespace karvex::clans
