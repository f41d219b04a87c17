#include "game/clans/squadwars/squad_wars_screen.h"
#include "game/chat/ui/war_chat_window.h"

#include <algorithm>
#include <utility>

#include "base/format.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/toasts/toast_service.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/squadwars/squad_wars_bonus.h"
#include "game/clans/squadwars/squad_wars_info.h"
#include "game/clans/squadwars/squad_wars_service.h"
#include "game/clans/squadwars/tug_of_war_views.h"
#include "game/economy/rewards/apply_and_deliver_claimable_receipt.h"
#include "game/economy/rewards/claimable_handler.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/gear/gear_manager.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/hub/composite_data_fetcher.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/screens/event_bonus.h"
#include "game/liveevents/screens/event_contributions.h"
#include "game/liveevents/screens/event_info.h"
#include "game/liveevents/screens/event_panels.h"
#include "game/liveevents/screens/last_reward_preview.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/service/event_handler.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menu_music.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/store/multipliers.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "game/weapons/screens/arsenal.h"

namespace karvex::clans {

KARVEX_COMPONENT(SquadWarsContributorItem);
KARVEX_COMPONENT(OptInOutView);
KARVEX_COMPONENT(SquadWarsLiveEventView);

SquadWarsLiveEventView::SquadWarsLiveEventView() = default;

Ref<liveevents::EventBonusView> SquadWarsLiveEventView::BonusView(bool main, const Ref<SceneObject>& bonusTemplate) {
    Ref<liveevents::EventBonusView>& bonus = main ? _mainBonus : _previewBonus;
    const Ref<Transform>& slot = main ? _mainBonusSlot : _previewBonusSlot;
    if (!bonus && slot && bonusTemplate) {
        const Ref<SceneObject> made = Instantiate(bonusTemplate, slot);
        made->SetActive(true);
        bonus = made->GetComponent<liveevents::EventBonusView>();
    }
    return bonus;
}
SquadWarsLiveEventView::~SquadWarsLiveEventView() = default;

using localization::Localization;

namespace {

std::string Countdown(TimeSpan left) {
    return ToUpper(ui::WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(left < TimeSpan() ? TimeSpan() : left));
}

std::string RewardsText(const economy::ClaimableReceipt& receipt) {
    std::vector<std::string> parts;
    if (receipt.gold > 0) parts.push_back(Format("[icon=gold] {0:N0}", receipt.gold));
    if (receipt.gems > 0)
        parts.push_back(
            Format("[icon=diamond] {0:N0}", store::UiHardCurrencyMultiplier::GetDisplayValue(receipt.gems)));
    if (receipt.tokens > 0) parts.push_back(Format("[icon=token] {0:N0}", receipt.tokens));
    for (const auto& weapon : receipt.weapons) parts.push_back(weapon.id);
    return Join(parts, "   ");
}

SquadWarsLiveEventService* SquadWars() {
    return app::Holdings::Find<SquadWarsLiveEventService>();
}

liveevents::LiveEventsService& LiveEvents() {
    return app::App::ServicesProvider().GetLiveEventsService();
}

}  // namespace

void SquadWarsContributorItem::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_position", _position);
    fields.Required("_name", _name);
    fields.Required("_score", _score);
}

void SquadWarsContributorItem::Setup(const liveevents::ContributorEntry& entry, bool highlight) {
    _position->SetText(std::to_string(entry.position));
    _name->SetText(entry.name);
    _name->SetColor(highlight ? Color(1.0f, 0.71f, 0.09f, 1.0f) : Color(1, 1, 1, 1));
    _score->SetText(Format("{0:N0}", entry.score));
    GetSceneObject().SetActive(true);
}

void OptInOutView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_toggle", _toggle);
    fields.Required("_toggleLabel", _toggleLabel);
    fields.Required("_toggleStatus", _toggleStatus);
    fields.Required("_getASquad", _getASquad);
    fields.Required("_optRoot", _optRoot);
    fields.Required("_optTimer", _optTimer);
    fields.Required("_timeText", _timeText);
    fields.Required("_outOfTimeRoot", _outOfTimeRoot);
    fields.Required("_outOfTimeLabel", _outOfTimeLabel);
    fields.Method("OnToggleClicked", &OptInOutView::OnToggleClicked);
    fields.Method("OnGetASquadClicked", &OptInOutView::OnGetASquadClicked);
}

void OptInOutView::SetInfo(const SquadWarsLiveEventData& data) {
    _value = data.optInStatus;
    _hasSquad = data.hasSquad;
    _optRoot->SetActive(_hasSquad);
    _getASquad->SetActive(!_hasSquad);
    _outOfTimeRoot->SetActive(false);
    _toggle->SetInteractable(true);
    ShowValue();
}

void OptInOutView::ShowValue() {
    _toggleLabel->SetKey(_value ? "LiveEventSquadWarsSquadIn" : "LiveEventSquadWarsSquadOut");
    _toggleStatus->SetKey(_value ? "LiveEventSquadWarsSquadReady" : "LiveEventSquadWarsSignIn");
}

void OptInOutView::OnToggleClicked() {
    if (!_toggle->Interactable()) return;
    _toggle->SetInteractable(false);
    OptInOutClick(!_value);
}

void OptInOutView::OnGetASquadClicked() {
    GetASquadButtonClick();
}

void OptInOutView::UpdateOptValue(bool value) {
    _value = value;
    _toggle->SetInteractable(true);
    ShowValue();
}

bool OptInOutView::IsToggleInteractable() const {
    return _toggle->Interactable();
}

void OptInOutView::SetTimeText(const std::string& text) {
    _timeText->SetText(text);
}

void OptInOutView::SetOptTimerText(const std::string& text) {
    _optTimer->SetText(text);
}

void OptInOutView::EnableOutOfTimeRoot(bool warStarted) {
    _optRoot->SetActive(false);
    _getASquad->SetActive(false);
    _outOfTimeRoot->SetActive(true);
    _outOfTimeLabel->SetKey(warStarted || !_value ? "ClanWarsOptedOut" : "ClanWarsOptedIn");
    if (warStarted && _value) _outOfTimeLabel->SetKey("ClanWarsOptedIn");
}

void SquadWarsLiveEventView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_title", _title);
    fields.Required("_loading", _loading);
    fields.Required("_errorCode", _errorCode);
    fields.Required("_preview", _preview);
    fields.Required("_optIn", _optIn);
    fields.Required("_previewRewards", _previewRewards);
    fields("_lastRewardPreview", _lastRewardPreview);
    fields.Required("_main", _main);
    fields.Required("_playerName", _playerName);
    fields.Required("_playerBadge", _playerBadge);
    fields.Required("_playerScore", _playerScore);
    fields.Required("_enemyName", _enemyName);
    fields.Required("_enemyBadge", _enemyBadge);
    fields.Required("_enemyScore", _enemyScore);
    fields.Required("_track", _track);
    fields.Required("_playerContributors", _playerContributors);
    fields.Required("_enemyContributors", _enemyContributors);
    fields.Required("_contributorTemplate", _contributorTemplate);
    fields.Required("_battleButton", _battleButton);
    fields.Required("_battleTime", _battleTime);
    fields.Required("_unclaimed", _unclaimed);
    fields.Required("_warResultLabel", _warResultLabel);
    fields("_previewBonusSlot", _previewBonusSlot);
    fields("_mainBonusSlot", _mainBonusSlot);
    fields.Required("_finished", _finished);
    fields.Required("_trophies", _trophies);
    fields.Required("_finishedStatus", _finishedStatus);
    fields.Required("_finishedRewards", _finishedRewards);
    fields.Method("OnMilestones", &SquadWarsLiveEventView::OnMilestones);
    fields.Method("OnBattle", &SquadWarsLiveEventView::OnBattle);
    fields.Method("OnCollect", &SquadWarsLiveEventView::OnCollect);
    fields.Method("OnInfo", &SquadWarsLiveEventView::OnInfo);
}

void SquadWarsLiveEventView::OnUpdate() {
    if (onFrame) onFrame();
}

void SquadWarsLiveEventView::ShowLoading() {
    _loading->SetActive(true);
    _errorCode->SetText("");
    _preview->SetActive(false);
    _main->SetActive(false);
    _finished->SetActive(false);
}

void SquadWarsLiveEventView::ShowError(const std::string& code) {
    _loading->SetActive(true);
    _errorCode->SetText(code);
}

void SquadWarsLiveEventView::ShowPreview(const liveevents::LiveEvent& event, const SquadWarsLiveEventData& data) {
    _loading->SetActive(false);
    _main->SetActive(false);
    _finished->SetActive(false);
    _preview->SetActive(true);
    _title->SetKey("LiveEventSquadWarsTitle");
    _optIn->SetInfo(data);
    SquadWarsTugOfWarRewardPreviewPresenter(*_previewRewards, event);
    if (_lastRewardPreview) {
        _lastRewardPresenter.reset();
        _lastRewardPreview->GetSceneObject().SetActive(true);
        _lastRewardPresenter = std::make_unique<liveevents::LiveEventLastRewardPreviewPresenter>(
            _lastRewardPreview, event, core::TagLogger({"squad-wars", "last-reward-preview"}));
        // The grand prize leads to the event's milestones, as the milestones button does.
        _lastRewardPresenter->MilestonesButtonClicked().UnsubscribeAll(this);
        _lastRewardPresenter->MilestonesButtonClicked().Subscribe(this, [this] {
            app::App::MenuMusic().PlayButtonPressClip();
            MilestonesButtonClicked();
        });
    }
}

void SquadWarsLiveEventView::FillSquad(const liveevents::WarSquad& squad, bool player, const Ref<Label>& name,
                                       const Ref<Image>& badge, const Ref<Label>& score, const Ref<Transform>& list,
                                       std::vector<Ref<SquadWarsContributorItem>>& rows) {
    const bool present = !squad.summary.id.empty();
    name->SetText(present ? squad.summary.name + "  " + SquadWarsLiveEventInfo::BuildShortId(squad.summary.id)
                          : Localization::Get("LiveEventSquadWarsNoOpponent"));
    badge->SetSprite(present ? ClanBadgeFactory::GetClanSpriteOrUnknown(squad.summary.emblem)
                             : ClanBadgeFactory::GetUnknowTexture());
    for (const auto& row : rows) row->GetSceneObject().SetActive(false);
    std::int64_t total = 0;
    const std::string local = app::App::PvpManager().Player().publicId;
    if (present && squad.contribution.contributors) {
        int index = 0;
        for (const auto& entry : *squad.contribution.contributors) {
            total += entry.score;
            if (index >= static_cast<int>(rows.size())) rows.push_back(Instantiate(_contributorTemplate, list));
            rows[static_cast<std::size_t>(index++)]->Setup(entry, player && entry.publicId == local);
        }
    }
    score->SetText(Format("{0:N0}", total));
}

void SquadWarsLiveEventView::ShowMain(const liveevents::LiveEvent& event, const SquadWarsLiveEventData& data) {
    _loading->SetActive(false);
    _preview->SetActive(false);
    _main->SetActive(true);
    _title->SetKey("LiveEventSquadWarsTitle");
    const auto info =
        SquadWarsLiveEventInfo(std::make_shared<SquadWarsLiveEventData>(data), event, std::nullopt, std::nullopt);
    FillSquad(data.participantSquads.playerSquad, true, _playerName, _playerBadge, _playerScore, _playerContributors,
              _playerRows);
    FillSquad(data.participantSquads.enemySquad, false, _enemyName, _enemyBadge, _enemyScore, _enemyContributors,
              _enemyRows);
    _share = ClanWarProgressCalculator::Calculate(info.Score(), data.HasEnemySquad() ? info.EnemyScore() : 0);
    SquadWarsTugOfWarRewardTrackPresenter(*_track, event, data);
    const int unclaimed = event.GetNumberOfUnclaimedMilestonePrizes();
    _unclaimed->GetSceneObject().SetActive(unclaimed > 0);
    _unclaimed->SetText(std::to_string(unclaimed));
    _warResultLabelPresenter = std::make_unique<SquadWarsWarResultLabelPresenter>(
        _warResultLabel, event.HasEventEnded(), data.warResult && data.warResult->wonWar,
        core::TagLogger({"squad-wars"}));
    Tick(event, core::TrustedClock::UtcNow());
}

void SquadWarsLiveEventView::ShowFinished(const SquadWarsLiveEventWarResultData& result) {
    _finished->SetActive(true);
    _trophies->SetText(result.trophiesDelta > 0 ? "+" + std::to_string(result.trophiesDelta)
                                                : std::to_string(result.trophiesDelta));
    _finishedStatus->SetKey(result.wonWar ? "LiveEventSquadWarsWon" : "LiveEventSquadWarsLost");
    _finishedRewards->SetText(result.rewardsReceipt ? RewardsText(*result.rewardsReceipt) : std::string());
}

void SquadWarsLiveEventView::HideFinished() {
    _finished->SetActive(false);
}

bool SquadWarsLiveEventView::IsBattleButtonEnabled() const {
    return _battleButton->Interactable();
}

bool SquadWarsLiveEventView::IsFinishedShown() const {
    return _finished->ActiveSelf();
}

bool SquadWarsLiveEventView::IsPreviewShown() const {
    return _preview->ActiveSelf();
}

bool SquadWarsLiveEventView::IsMainShown() const {
    return _main->ActiveSelf();
}

void SquadWarsLiveEventView::Tick(const liveevents::LiveEvent& event, DateTime now) {
    if (_preview->ActiveSelf()) {
        const DateTime start = event.GetStartDate();
        if (start < now) {
            _optIn->SetTimeText(Localization::Get("LiveEventSquadWarsWarStarted"));
            _optIn->EnableOutOfTimeRoot(true);
            return;
        }
        const DateTime deadline = event.GetParticipationDeadline();
        if (deadline > now)
            _optIn->SetOptTimerText(Countdown(deadline - now));
        else
            _optIn->EnableOutOfTimeRoot(false);
        _optIn->SetTimeText(ToUpper(Localization::Format("TimerStartsIn", Countdown(start - now))));
        return;
    }
    if (!_main->ActiveSelf()) return;
    const DateTime end = event.GetEndDate();
    if (end < now) {
        _battleButton->SetInteractable(false);
        _battleTime->SetText(ToUpper(Localization::Get("LiveEventSquadWarsWarEnded")));
        return;
    }
    _battleButton->SetInteractable(true);
    _battleTime->SetText(ToUpper(Localization::Format("PvpEndsInFormat", Countdown(end - now))));
}

SquadWarsLiveEventPreviewScreenViewController::SquadWarsLiveEventPreviewScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::ClanWarsLiveEventMain, input),
      _view(AddWindow<SquadWarsLiveEventView>()),
      _claims(std::make_unique<economy::ClaimableHandler>(app::App::MetagameCommunication())),
      _eventInfoPopupViewController(std::make_unique<liveevents::EventInfoPopupViewController>(
          *input.PopupRepository, core::TagLogger({"squad-wars", "view-controller"}))) {
    AddTopBar();
}

SquadWarsLiveEventPreviewScreenViewController::~SquadWarsLiveEventPreviewScreenViewController() {
    // The wait for the events hub's content calls back into this controller.
    DismissBonus();
    if (_deliver) _deliver->Dispose();
}

void SquadWarsLiveEventPreviewScreenViewController::ReadArgs() {
    if (const auto found = Args().find("eventId"); found != Args().end()) Setup(found->second);
}

const liveevents::LiveEvent* SquadWarsLiveEventPreviewScreenViewController::Event() const {
    const liveevents::LiveEvents* events = LiveEvents().GetLiveEvents();
    return events ? events->GetEvent(EventId()) : nullptr;
}

void SquadWarsLiveEventPreviewScreenViewController::OnPresent() {
    ReadArgs();
    SquadWarsLiveEventService* service = SquadWars();
    if (EventId().empty() || !service) {
        Input().ViewPresenter->DismissCurrentScreenViewController();
        return;
    }
    MenuScreenViewController::OnPresent();
    _view->ShowLoading();
    _view->onFrame = [this] { Tick(); };
    _view->OptIn().OptInOutClick.UnsubscribeAll(_view.Get());
    _view->OptIn().OptInOutClick.Subscribe(_view.Get(), [this](bool value) { OnOptInOutClick(value); });
    _view->OptIn().GetASquadButtonClick.UnsubscribeAll(_view.Get());
    _view->OptIn().GetASquadButtonClick.Subscribe(
        _view.Get(), [this] { Input().ViewPresenter->PresentScreenViewController(menus::MenusScreen::ClanScreen); });
    _view->MilestonesButtonClicked.UnsubscribeAll(_view.Get());
    _view->MilestonesButtonClicked.Subscribe(_view.Get(), [this] {
        liveevents::LiveEventScreenViewController::Setup(EventId());
        Input().ViewPresenter->PresentScreenViewController(menus::MenusScreen::LiveEvent);
    });
    _view->BattleButtonClicked.UnsubscribeAll(_view.Get());
    _view->BattleButtonClicked.Subscribe(_view.Get(), [this] {
        const liveevents::LiveEvent* event = Event();
        if (event && event->eventsHub && event->eventsHub->goButtonDeepLink)
            event->eventsHub->goButtonDeepLink->Process(*Input().ViewPresenter);
    });
    _view->CollectButtonClicked.UnsubscribeAll(_view.Get());
    _view->CollectButtonClicked.Subscribe(_view.Get(), [this] { CollectRewards(); });
    _view->InfoButtonClicked.UnsubscribeAll(_view.Get());
    _view->InfoButtonClicked.Subscribe(_view.Get(), [this] {
        app::App::MenuMusic().PlayInfoButtonClip();
        if (const liveevents::LiveEvent* event = Event()) _eventInfoPopupViewController->Show(*event);
    });

    _dataFetcher = &service->GetDataFetcher(EventId());
    _dataFetcher->Clear();
    auto& eventFetcher = LiveEvents().GetEventHandler(EventId()).GetEventDataFetcher();
    // The fetchers belong to their services and serve the next opening too, so the screen only lets go of them.
    _loader.reset();
    _loader = std::make_unique<liveevents::CompositeDataFetcher>(
        std::vector<app::IDataFetcherWithError*>{_dataFetcher, &eventFetcher});
    _loader->FetchSucceeded.Subscribe(_view.Get(), [this] { OnLoaded(); });
    _loader->FetchFailed.Subscribe(_view.Get(), [this] { _view->ShowError(_loader->GetError()); });
    _loader->Fetch();
}

void SquadWarsLiveEventPreviewScreenViewController::OnDismiss() {
    if (_view) {
        _view->onFrame = {};
        _view->OptIn().OptInOutClick.UnsubscribeAll(_view.Get());
        _view->OptIn().GetASquadButtonClick.UnsubscribeAll(_view.Get());
        _view->MilestonesButtonClicked.UnsubscribeAll(_view.Get());
        _view->BattleButtonClicked.UnsubscribeAll(_view.Get());
        _view->CollectButtonClicked.UnsubscribeAll(_view.Get());
        _view->InfoButtonClicked.UnsubscribeAll(_view.Get());
    }
    DismissBonus();
    _loader.reset();
    if (_warResultFetcher) _warResultFetcher->FetchSucceeded.UnsubscribeAll(_view.Get());
    chat::SquadWarsChatPresenter::DismissShown();
    MenuScreenViewController::OnDismiss();
}

void SquadWarsLiveEventPreviewScreenViewController::OnLoaded() {
    if (!liveevents::LiveEventsConfig::Get().IsFeatureUnlocked()) {
        Input().ViewPresenter->DismissCurrentScreenViewController();
        return;
    }
    PresentEvent();
}

void SquadWarsLiveEventPreviewScreenViewController::PresentEvent() {
    const liveevents::LiveEvent* event = Event();
    const auto& data = _dataFetcher ? _dataFetcher->GetData() : nullptr;
    if (!event || !data) {
        Input().ViewPresenter->DismissCurrentScreenViewController();
        return;
    }
    if (event->IsComingSoon() || !data->participating) {
        _view->ShowPreview(*event, *data);
        PresentBonus(false);
        Tick();
        return;
    }
    chat::SquadWarsChatPresenter::ShowOn(Input(), data->warChatID);
    if (!event->HasEventEnded()) {
        _view->ShowMain(*event, *data);
        PresentBonus(true);
        return;
    }
    _warResultFetcher = &SquadWars()->GetWarResultFetcher(EventId());
    _warResultFetcher->FetchSucceeded.UnsubscribeAll(_view.Get());
    _warResultFetcher->FetchSucceeded.Subscribe(_view.Get(), [this] { OnWarResult(); });
    _warResultFetcher->FetchFailed.UnsubscribeAll(_view.Get());
    _warResultFetcher->FetchFailed.Subscribe(_view.Get(), [this] { _view->ShowError(_warResultFetcher->GetError()); });
    _view->ShowLoading();
    _warResultFetcher->Fetch();
}

void SquadWarsLiveEventPreviewScreenViewController::OnWarResult() {
    const liveevents::LiveEvent* event = Event();
    const auto& data = _dataFetcher ? _dataFetcher->GetData() : nullptr;
    const auto& result = _warResultFetcher ? _warResultFetcher->GetData() : nullptr;
    if (!event || !data || !result) return;
    data->SetWarResult(*result);
    _view->ShowMain(*event, *data);
    PresentBonus(true);
    if (result->rewardsReceipt && !result->rewardsReceipt->IsEmpty() && !result->hasClaimedRewards &&
        !result->claimableId.empty())
        _view->ShowFinished(*result);
}

void SquadWarsLiveEventPreviewScreenViewController::PresentBonus(bool main) {
    _showsMain = main;
    if (!_hubContent) _hubContent = liveevents::EventsHubResourceProvider::GetBundleDownloader(app::App::Bundles());
    app::App::Bundles().BundleReady.UnsubscribeAll(_view.Get());
    if (!_hubContent->Request()) {
        // The panel and its popup are the events hub's; they come once its content is there.
        app::App::Bundles().BundleReady.Subscribe(_view.Get(), [this](const std::string&) {
            if (_hubContent->IsReady()) PresentBonus(_showsMain);
        });
        return;
    }
    const liveevents::LiveEvent* event = Event();
    const Ref<liveevents::EventsHubResourceProvider> resources = liveevents::EventsHubResourceProvider::Get();
    if (!event || !resources) return;
    const core::TagLogger logger({"squad-wars", "view-controller"});
    if (!_eventBoostPopupViewController) {
        _arsenalLiveEventPresenter = std::make_unique<liveevents::ArsenalLiveEventPresenter>(
            Input().ViewPresenter, *event, Input().WindowRepository->Get<weapons::Arsenal>());
        _eventBoostPopupViewController = std::make_unique<liveevents::EventBoostPopupViewController>(
            *Input().PopupRepository, logger, app::App::GearManager(), app::App::User(), app::App::User(),
            Input().ViewPresenter, *_arsenalLiveEventPresenter);
    }
    _eventBoostPopupViewController->Shown.UnsubscribeAll(_view.Get());
    _eventBoostPopupViewController->Dismissed.UnsubscribeAll(_view.Get());
    _eventBoostPopupViewController->Shown.Subscribe(
        _view.Get(), [main] { (main ? mainWasSeeingBoostPopup : previewWasSeeingBoostPopup) = true; });
    _eventBoostPopupViewController->Dismissed.Subscribe(
        _view.Get(), [main] { (main ? mainWasSeeingBoostPopup : previewWasSeeingBoostPopup) = false; });
    _bonusPresenter.reset();
    _bonusPresenter = std::make_unique<SquadWarsWeaponAndGearBonusPresenter>(
        _view->BonusView(main, resources->GetEventBonusViewTemplate()), *_eventBoostPopupViewController, *event,
        logger);
    if (main ? mainWasSeeingBoostPopup : previewWasSeeingBoostPopup)
        _eventBoostPopupViewController->Show(*event, false);
}

void SquadWarsLiveEventPreviewScreenViewController::DismissBonus() {
    if (app::App::IsValid()) app::App::Bundles().BundleReady.UnsubscribeAll(_view.Get());
    if (_bonusPresenter) _bonusPresenter->Dismiss();
    _bonusPresenter.reset();
    // Without its listeners, a popup closed this way leaves its flag set, so the next showing opens it again.
    if (_eventBoostPopupViewController) {
        _eventBoostPopupViewController->Shown.UnsubscribeAll(_view.Get());
        _eventBoostPopupViewController->Dismissed.UnsubscribeAll(_view.Get());
        _eventBoostPopupViewController->Dismiss();
    }
}

void SquadWarsLiveEventPreviewScreenViewController::CollectRewards() {
    const auto& result = _warResultFetcher ? _warResultFetcher->GetData() : nullptr;
    if (!result || _collecting) return;
    _collecting = true;
    // The server grants the war's receipt once; a second claim answers nothing to grant.
    _claims->ApplyClaim(
        result->claimableId,
        Guard(_view.Get(), [this, result](bool success, const economy::ClaimableHandler::ApplyClaimResponse& answer) {
            _collecting = false;
            result->hasClaimedRewards = true;
            _view->HideFinished();
            if (const liveevents::LiveEvent* event = Event()) {
                if (auto* events = LiveEvents().GetLiveEvents()) events->MarkTugOfWarRewardAsClaimed(event->id);
            }
            if (!success || !answer.receipt || answer.receipt->IsEmpty()) return;
            const Ref<ui::PopupFactory> popups = Input().PopupRepository;
            if (!popups) return;
            _deliver = std::make_unique<economy::ApplyAndDeliverClaimableReceipt>(
                economy::CollectRewardsPopupPlayer::Of(*popups), store::ProfileRewardApplier());
            _deliver->ApplyAndPresentReward(*answer.receipt);
        }));
}

void SquadWarsLiveEventPreviewScreenViewController::OnOptInOutClick(bool value) {
    SquadWarsLiveEventService* service = SquadWars();
    if (!service) return;
    service->GetHandler().SetSquadParticipation(
        value, Guard(_view.Get(), [this, value](bool success, const metagame::BasePayloadResponse& answer) {
            if (success) {
                _view->OptIn().UpdateOptValue(value);
                return;
            }
            if (answer.code == "SWRS-001") {
                _view->OptIn().UpdateOptValue(!value);
                app::App::ServicesProvider().GetToastService().Toast(
                    Localization::Get("LiveEventSquadWarsUnauthorizedPlayerToastMessage"));
            }
        }));
}

void SquadWarsLiveEventPreviewScreenViewController::Tick() {
    if (const liveevents::LiveEvent* event = Event()) _view->Tick(*event, core::TrustedClock::UtcNow());
}

}  // namespace karvex::clans
