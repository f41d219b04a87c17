/*
 * Drives the squad-wars card of the home screen, with a view that draws its states and a
 * controller that loads what they depend on. OnConnected starts each load: bundles first, then the
 * shared data fetchers, then the war information, then the squad's participation in the war's
 * event. OnGetClanWarsCurrentInfo turns the results into one call of the view's OnDataFetched,
 * whose finish callback starts the countdown and the progress bar. When the countdown or the war
 * ends, those routines call OnConnected again, so the card reloads itself. Failures and
 * disconnections meet in OnDisconnected, which waits for a connection or schedules a retry. The
 * war information lives in a static slot outside the card, so a card made later can reuse it while
 * the same service exists.
 */
#include "game/clans/squadwars/squad_wars_slot.h"

#include <algorithm>
#include <utility>

#include "base/guard.h"
#include "base/strings.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundles.h"
#include "game/clans/squadwars/clan_war_client.h"
#include "game/clans/squadwars/squad_wars_info.h"
#include "game/clans/squadwars/squad_wars_service.h"
#include "game/home/slots/slot_components.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/leagues/ui/squad_wars_button.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::clans {

KARVEX_COMPONENT(SquadWarsSlotView);

using localization::Localization;
using BannerType = SquadWarsSlotView::BannerView::BannerType;

namespace {

/// The last squad-wars information and the service of the application it belongs to: a new application starts
/// without it.
struct StoredWarInfo {
    // Tests false once the service has been destroyed, which the bare address beside it cannot
    // tell.
    Ref<Tracked> owner;
    const void* ownerAddress = nullptr;
    std::shared_ptr<ISquadWarsLiveEventData> info;
};

// One slot for the whole process, created at first use. Because it outlives both cards and
// services, read it through ClanWarInfo, which drops contents that belong to another service.
StoredWarInfo& Stored() {
    static StoredWarInfo stored;
    return stored;
}

/// The arabic texts of the join-squad banner are drawn smaller, to fit it.
constexpr float ArabicJoinSquadFontSize = 20;

/// Seconds before a new load after a failure while connected: 2, 4, 8 ... up to a minute.
double RetryDelaySeconds(int failuresBefore) {
    constexpr double First = 2;
    constexpr double Longest = 60;
    // The clamp keeps the shift between 1 and 32 however long failures go on, so it cannot
    // overflow. Four earlier failures give 2 * 16 = 32 seconds; five or more give 2 * 32 = 64,
    // which the minimum cuts to 60.
    return std::min(Longest, First * static_cast<double>(1 << std::clamp(failuresBefore, 0, 5)));
}

}  // namespace

// The view

void SquadWarsSlotView::BannerView::Describe(Fields& fields) {
    fields.Required("bannerRoot", bannerRoot);
    fields.Required("bannerText", bannerText);
}

void SquadWarsSlotView::BannerView::Enable(bool enable) const {
    bannerRoot->SetActive(enable);
}

void SquadWarsSlotView::BannerView::SetText(const std::string& txt) const {
    bannerText->SetText(txt);
}

void SquadWarsSlotView::BannerView::SetFontSize(float size) const {
    bannerText->SetFontSize(size);
}

// The banner list is the one field here that is not marked as required. Code that wants a
// particular banner therefore goes through Banner and handles a missing entry.
void SquadWarsSlotView::Describe(Fields& fields) {
    BaseSlotView::Describe(fields);
    fields("bannerViews", _bannerViews);
    fields.Required("offlineComponentView", _offlineComponentView);
    fields.Required("loadingComponentView", _loadingComponentView);
    fields.Required("imageComponentView", _imageComponentView);
    fields.Required("timerComponentView", _timerComponentView);
    fields.Required("lockComponentView", _lockComponentView);
    fields.Required("unavailableText", _unavailableText);
    fields.Required("notParticipatingWarText", _notParticipatingWarText);
    fields.Required("squadWarSlideRoot", _squadWarSlideRoot);
    fields.Required("squadWarSlideFill", _squadWarSlideFill);
}

// The enum's value is the index into the list, so the order of the banners in the template must
// match the order of BannerType. A list that is too short gives null, and callers then show no
// banner.
const SquadWarsSlotView::BannerView* SquadWarsSlotView::Banner(BannerType type) const {
    const auto index = static_cast<std::size_t>(type);
    return index < _bannerViews.size() ? &_bannerViews[index] : nullptr;
}

void SquadWarsSlotView::HideBanners() const {
    for (const BannerView& banner : _bannerViews) banner.Enable(false);
}

// Puts the card in its waiting state. The button stays dead until OnDataFetched enables it, so a
// tap cannot act on a war that is not yet known.
void SquadWarsSlotView::Setup(std::function<bool()> isUnlocked, std::function<void()> onButtonClicked,
                              bool isMetagameConnected) {
    Button()->Setup(std::move(isUnlocked), std::move(onButtonClicked));
    Button()->SetInteractable(false);
    _offlineComponentView->Enable(!isMetagameConnected);
    // The banners, notes, countdown and bar wait for the squad's data: the template's own are nobody's.
    HideBanners();
    _unavailableText->GetSceneObject().SetActive(false);
    _notParticipatingWarText->GetSceneObject().SetActive(false);
    _timerComponentView->Enable(false);
    EnableSquadWarSlideRoot(false);
}

void SquadWarsSlotView::OnConnected() {
    _offlineComponentView->Enable(false);
    HideBanners();
    _loadingComponentView->Enable(true);
}

void SquadWarsSlotView::OnBundleReady(const std::optional<Sprite>& slotSpriteImage) {
    // Without a picture named by the configuration, or with none of that name in the bundle, the card shows none.
    _imageComponentView->SetSprite(slotSpriteImage.value_or(Sprite()));
    // Each load passes through here, which undoes the half transparency that UnlockBehaviour may
    // have left from the load before.
    _imageComponentView->SetSlotImageAlpha(1);
}

// Serves a lost connection and a failed load alike. The padlock comes off as well, since whether
// the card is locked is decided afresh by the next OnDataFetched.
void SquadWarsSlotView::OnDisconnected() {
    _imageComponentView->SetSlotImageAlpha(1);
    Button()->SetInteractable(false);
    _offlineComponentView->Enable(true);
    _loadingComponentView->Enable(false);
    _lockComponentView->Lock(false);
    _timerComponentView->Enable(false);
    _unavailableText->GetSceneObject().SetActive(false);
    _notParticipatingWarText->GetSceneObject().SetActive(false);
    HideBanners();
}

void SquadWarsSlotView::OnDataFetched(bool isAvailable, bool playerHasClan, bool isPvpUnlocked, bool isPlayerInWar,
                                      TimeSpan timeSpan, TimeSpan deadlineDelta, bool isParticipating, int requiredCity,
                                      int requiredPrimaryMission, int requiredSpecOpsMission, int trophiesCount,
                                      bool isDeepLinkValid, bool wasUnlockedRightNow,
                                      const home::SlotInputs::UnlockCardAnim& unlockAnim,
                                      std::function<void()> onFinish) {
    // Copied by value because the unlock animation may call back long after this method's
    // arguments are gone. The spans in it are those of the moment the data came and do not follow
    // the countdown.
    const State state{playerHasClan, isPlayerInWar, timeSpan, deadlineDelta, isParticipating, isDeepLinkValid};
    _offlineComponentView->Enable(false);
    _loadingComponentView->Enable(false);
    _unavailableText->GetSceneObject().SetActive(false);
    _notParticipatingWarText->GetSceneObject().SetActive(false);
    // The requirement text is filled in even for an unlocked card, and shown just when the card is
    // locked. With PvP open the missing condition is a number of trophies; otherwise it is the
    // city and missions that open PvP.
    if (isPvpUnlocked) {
        SetTrophiesRequirementText(trophiesCount);
    } else {
        _lockComponentView->SetRequirementText(requiredCity, requiredPrimaryMission, requiredSpecOpsMission);
    }
    HideBanners();
    // Must come before UnlockBehaviour, which switches the button off again when the war is
    // unavailable.
    Button()->SetInteractable(true);
    if (!isAvailable) {
        _lockComponentView->Lock(true);
        _lockComponentView->EnableRequirementText(true);
        // A card that was unlocked at its last check would otherwise keep its countdown and bar under the lock.
        _timerComponentView->Enable(false);
        EnableSquadWarSlideRoot(false);
    } else if (wasUnlockedRightNow && unlockAnim) {
        // The unlock plays on the application's routines, which outlive the card when the menus go meanwhile.
        unlockAnim(*_lockComponentView, _imageComponentView.Get(), [view = Ref<SquadWarsSlotView>(this), state] {
            if (view) view->UnlockBehaviour(state);
        });
    } else {
        // Also a card unlocked just now when there is no animation to play: it shows its unlocked state at once.
        UnlockBehaviour(state);
    }
    // At once, also while the unlock plays.
    if (onFinish) onFinish();
}

// Draws the card for an unlocked player, either directly from OnDataFetched or when the unlock
// animation ends. Without a squad it invites the player to join one; with a squad the choice runs
// from unavailable, through in a war but not signed up, to still able to sign up.
void SquadWarsSlotView::UnlockBehaviour(const State& state) {
    // A card that was locked at its last check would otherwise keep its padlock over the war.
    _lockComponentView->Lock(false);
    _lockComponentView->EnableRequirementText(false);
    if (state.playerHasClan) {
        // A squad member needs both a link to open and time left on the event. If either is
        // missing the card is dimmed and cannot be tapped, and the return keeps the join banner,
        // countdown and bar below from being switched on.
        if (!state.isDeepLinkValid || state.timeSpan <= TimeSpan()) {
            _unavailableText->SetText(Localization::Get("SquadWarsUnavailable"));
            _unavailableText->GetSceneObject().SetActive(true);
            _imageComponentView->SetSlotImageAlpha(0.5F);
            Button()->SetInteractable(false);
            _lockComponentView->EnableClickVec(false);
            return;
        }
        // The time span is known to be positive from here on, so the deadline alone decides the
        // join banner. For example, 2 hours to the event's end with the deadline 10 minutes ago
        // shows no banner, while a deadline 10 minutes ahead shows it.
        if (!state.isParticipating) {
            if (state.isPlayerInWar) {
                _notParticipatingWarText->SetText(Localization::Get("SquadWarsNotParticipating"));
                _notParticipatingWarText->GetSceneObject().SetActive(true);
                _imageComponentView->SetSlotImageAlpha(0.5F);
            } else if (state.timeSpan > TimeSpan() && state.deadlineDelta > TimeSpan()) {
                if (const BannerView* banner = Banner(BannerType::JoinWar)) {
                    banner->SetText(Localization::Get("SquadWarsJoinWar"));
                    banner->Enable(true);
                }
            }
        }
    } else if (const BannerView* banner = Banner(BannerType::JoinSquad)) {
        banner->SetText(Localization::Get("PvpJoinSquad"));
        if (Localization::Language() == Localization::Arabic) banner->SetFontSize(ArabicJoinSquadFontSize);
        banner->Enable(true);
    }
    // Without a squad there is no countdown, even if an event is running. The bar asks for more:
    // the player's squad must be at war and signed up, so a member who sees the not-participating
    // note gets the countdown without the bar.
    _timerComponentView->Enable(state.playerHasClan && state.timeSpan > TimeSpan());
    EnableSquadWarSlideRoot(state.isPlayerInWar && state.playerHasClan && state.isParticipating);
}

// Called on each tick with both spans already reduced. While sign-up is open the countdown runs to
// the deadline, then it switches to the war. With 10 seconds of war and 2 of sign-up, the first
// tick shows 1 second to join; the second brings sign-up to zero, hides the banners and shows 8
// seconds of war.
void SquadWarsSlotView::SetTimerValue(TimeSpan squadWarTimeSpan, TimeSpan participationTimeSpan, bool isPlayerInWar) {
    if (participationTimeSpan <= TimeSpan()) {
        HideBanners();
        _timerComponentView->SetTimerValue(squadWarTimeSpan, isPlayerInWar, "TimerLeft", "TimerStartsIn", false);
    } else {
        _timerComponentView->SetTimerValue(participationTimeSpan, isPlayerInWar, "SquadWarsTimeToJoin",
                                           "SquadWarsTimeToJoin", false);
    }
}

void SquadWarsSlotView::SetTrophiesRequirementText(int trophiesCount) {
    // Grouped, as the game writes every quantity on screen.
    _lockComponentView->SetRequirementText(
        ToUpper(Localization::Format("SquadWarsHowToUnlockFeature", localization::Number(trophiesCount))));
}

void SquadWarsSlotView::SetSquadWarsSlideValue(float value) {
    _squadWarSlideFill->SetValue(value);
}

void SquadWarsSlotView::EnableSquadWarSlideRoot(bool state) {
    _squadWarSlideRoot->SetActive(state);
}

void SquadWarsSlotView::WiggleLock() {
    _lockComponentView->WiggleLock();
}

// Gathers the visible texts in a fixed order, banners, then notes, then the countdown, and
// separates them with a bar, as in "A | B". It asks for activity in the hierarchy, so a text under
// a switched-off parent is left out, whereas IsBannerShown looks at the banner's own switch.
std::string SquadWarsSlotView::ShownText() const {
    std::vector<std::string> shown;
    for (const BannerView& banner : _bannerViews) {
        if (banner.bannerRoot->ActiveInHierarchy()) shown.push_back(banner.bannerText->Text());
    }
    for (const Ref<Label>& label : {_unavailableText, _notParticipatingWarText}) {
        if (label->GetSceneObject().ActiveInHierarchy()) shown.push_back(label->Text());
    }
    if (const Ref<Label>& timer = _timerComponentView->TimerText();
        timer && timer->GetSceneObject().ActiveInHierarchy())
        shown.push_back(timer->Text());
    return Join(shown, " | ");
}

bool SquadWarsSlotView::IsBannerShown(BannerType type) const {
    const BannerView* banner = Banner(type);
    return banner && banner->bannerRoot->ActiveSelf();
}

float SquadWarsSlotView::SlideValue() const {
    return _squadWarSlideFill->Value();
}

bool SquadWarsSlotView::IsSlideShown() const {
    return _squadWarSlideRoot->ActiveSelf();
}

// The controller

std::shared_ptr<ISquadWarsLiveEventData> SquadWarsSlotController::ClanWarInfo() {
    StoredWarInfo& stored = Stored();
    const auto* service = App::ServicesProvider().GetSquadWarsLiveEventService();
    // Both checks are needed. The Ref notices that the old service is gone even if a new one was
    // allocated at the same address, and the address notices a different service while the old one
    // is still alive. Either way the slot is emptied and the caller gets null.
    if (!service || !stored.owner || stored.ownerAddress != service) stored = {};
    return stored.info;
}

void SquadWarsSlotController::SetClanWarInfo(std::shared_ptr<ISquadWarsLiveEventData> info) {
    auto* service = App::ServicesProvider().GetSquadWarsLiveEventService();
    // With no service there is nothing to tie the information to, so null is stored and the next
    // load asks the server again.
    Stored() = {Ref<Tracked>(service), service, service ? std::move(info) : nullptr};
}

// The inputs every card shares come from the home screen; the PvP info service, the PvP manager and the three data
// fetchers are this card's own and are taken from the application here, as the token makes the card.
SquadWarsSlotController::SquadWarsSlotController(const std::string& slotID, const home::SlotInputs& inputs)
    : BaseSlotController(inputs.presenter, inputs.analytics, "squadwars"),
      _routineHelper(inputs.routines),
      _metagameStatus(inputs.metagameStatus),
      _multiplayerManager(&app::App::PvpManager()),
      _unlockAnim(inputs.unlockCardAnim),
      _clanWarClient(std::make_shared<ClanWarClient>(
          std::make_shared<SquadWarsLiveEventHandler>(app::App::MetagameCommunication()))) {
    _slotID = slotID;
    pvp::IPvpInfoService& pvpInfo = app::App::ServicesProvider().GetPvpInfoService();
    // The two checkers below read from the first two of these fetchers, so their answers count
    // once the data check started in OnBundleDownload has completed.
    _dataFetchers = {&pvpInfo.GetLeagueProgressDataFetcher(), &pvpInfo.GetSquadWarsDataFetcher(),
                     &app::App::ServicesProvider().GetLiveEventsService().GetLiveEventsDataFetcher()};
    _squadFeatureAvailability = std::make_unique<pvp::FeatureAvailabilityCheckerChecker>(
        pvp::UnlockableFeature::FeatureType::Squad, pvpInfo.GetLeagueProgressDataFetcher());
    _squadWarsStateProvider = std::make_unique<pvp::SquadWarsStateProvider>(pvpInfo.GetSquadWarsDataFetcher());
    SetUnlocked(false);
}

SquadWarsSlotController::~SquadWarsSlotController() {
    // A card dropped without its dismissal (the home screen torn down with the scene) leaves no handler behind on the
    // fetcher, the routine runner or the connection.
    ForgetFetcher();
    if (!app::App::IsValid()) return;
    StopRetry();
    StopRoutines();
    _metagameStatus->Connected.UnsubscribeAll(this);
    _metagameStatus->Disconnected.UnsubscribeAll(this);
}

void SquadWarsSlotController::Setup(home::ISlotContainer& slotContainer, const std::string& assetReferencePath,
                                    const std::string& assetName, SceneObject& parent) {
    SlotControllerBase::Setup(slotContainer, assetReferencePath, assetName, parent);
    // OnBundleDownload takes the card's picture out of this same bundle, so it has to be listed
    // here for RequestBundles to bring it in first.
    _bundleDependencies = {std::string(slotImagesBundle)};
    _slotVisualData = Config().FindVisualData(_slotID);
}

std::vector<app::IDataFetchStatusReport*> SquadWarsSlotController::DataFetchers() const {
    return _dataFetchers;
}

// May run again on a card that already has a view, which it reuses. The data flag and lock state
// are reset first, so the button's unlock test answers false until OnFinish has run for the new
// load.
void SquadWarsSlotController::Present() {
    SlotControllerBase::Present();
    _fetchedAllData = false;
    SetUnlocked(false);
    // Doubles as the sign that the card is presented: Dismiss empties it, and the late answers
    // that test it are then dropped.
    _onGetClanWarsCurrentInfoReceived = Guard(this, &SquadWarsSlotController::OnGetClanWarsCurrentInfo);
    const Ref<SquadWarsSlotView> view = GetView() ? GetView() : CreateView();
    if (!view) return;
    view->Setup(Guard(this, [this] { return _fetchedAllData && _squadFeatureAvailability->IsAvailable(); }),
                Guard(this, &SquadWarsSlotController::OnButtonClick), _metagameStatus->IsConnected());
    _metagameStatus->Disconnected.Subscribe(this, &SquadWarsSlotController::OnDisconnected);
    if (_metagameStatus->IsConnected()) {
        OnConnected();
    } else {
        SetConnected(false);
        _metagameStatus->Connected.Subscribe(this, &SquadWarsSlotController::OnConnected);
    }
}

// Undoes what Present and the loads set up. Routines, retry and subscriptions go before the view,
// so that none of them starts a new load on a card being taken down.
void SquadWarsSlotController::Dismiss() {
    StopRoutines();
    StopRetry();
    ForgetFetcher();
    if (app::App::IsValid()) {
        _metagameStatus->Connected.UnsubscribeAll(this);
        _metagameStatus->Disconnected.UnsubscribeAll(this);
    }
    _onGetClanWarsCurrentInfoReceived = {};
    if (const Ref<SquadWarsSlotView> view = GetView()) view->Dismiss();
    SlotControllerBase::Dismiss();
}

void SquadWarsSlotController::OnConnected() {
    // A load may begin for another reason while a retry is still waiting. Left running, the retry
    // would start a second load on top of this one.
    StopRetry();
    SetConnected(true);
    if (const Ref<SquadWarsSlotView> view = GetView()) view->OnConnected();
    _metagameStatus->Connected.Unsubscribe(this, &SquadWarsSlotController::OnConnected);
    // A bundle failure takes the same way as a lost connection, so while still connected it leads
    // to a delayed retry.
    RequestBundles(Guard(this, &SquadWarsSlotController::OnBundleDownload),
                   Guard(this, [this](const std::string&) { OnDisconnected(); }));
}

void SquadWarsSlotController::OnBundleDownload() {
    std::optional<Sprite> sprite;
    if (_slotVisualData) {
        bundles::Bundles& bundles = app::App::Bundles();
        if (const Ref<Texture> texture =
                bundles.LoadAssetSync<Texture>(_slotVisualData->GetImageName(), bundles.GetBundle(slotImagesBundle)))
            sprite = Sprite(texture);
    }
    if (const Ref<SquadWarsSlotView> view = GetView()) view->OnBundleReady(sprite);
    StartDataFetchCheck(Guard(this, &SquadWarsSlotController::OnAllDataFetched));
}

void SquadWarsSlotController::OnAllDataFetched() {
    // Ends the countdown and bar routines of the previous load. Two countdowns running together
    // would each take a second off the same spans, and the card's time would fall twice as fast.
    StopRoutines();
    // The kept information is good enough while it names a running or coming war. Otherwise, as
    // after the last known war has ended, the server is asked.
    if (const auto info = ClanWarInfo(); info && (info->HasNextWarInfo() || info->WarInProgress())) {
        LoadSquadWarsLiveEventDataFetcherFetch();
        return;
    }
    // A reload asks the server afresh, not the client's copy of its last answer.
    _clanWarClient->ClearData();
    _clanWarClient->GetClanWarsCurrentInfo(Guard(this,
                                                 [this](std::shared_ptr<ISquadWarsLiveEventData> info) {
                                                     SetClanWarInfo(std::move(info));
                                                     LoadSquadWarsLiveEventDataFetcherFetch();
                                                 }),
                                           Guard(this, [this](const IErrorData&) { OnDisconnected(); }));
}

// The fetcher belongs to the service and is held here by plain pointer, so it is touched only
// while the life reference still holds. The pointer itself is kept, because
// LoadSquadWarsLiveEventDataFetcherFetch may still read its data later.
void SquadWarsSlotController::ForgetFetcher() {
    if (_squadWarsLiveEventDataFetcher && _fetcherLife) {
        _squadWarsLiveEventDataFetcher->FetchSucceeded.UnsubscribeAll(this);
        _squadWarsLiveEventDataFetcher->FetchFailed.UnsubscribeAll(this);
    }
}

// Finds the squad's participation for the event named in the war's link. A fetcher that has its
// data is used at once; one that has not is asked, and its success handler goes on from there.
void SquadWarsSlotController::LoadSquadWarsLiveEventDataFetcherFetch() {
    std::shared_ptr<SquadWarsLiveEventData> data;
    const std::shared_ptr<ISquadWarsLiveEventData> info = ClanWarInfo();
    const auto link = info ? info->GetDeepLink() : std::nullopt;
    const std::string eventId = link && link->HasArgs() ? link->GetArg("eventId") : std::string();
    auto* service = App::ServicesProvider().GetSquadWarsLiveEventService();
    // A build without the squad-wars live-event service has no fetcher for the war's event.
    if (!eventId.empty() && service) {
        // The fetcher of an earlier load may still hold this card's handlers; one fetch is answered once.
        ForgetFetcher();
        SquadWarsLiveEventDataFetcher& fetcher = service->GetDataFetcher(eventId);
        _squadWarsLiveEventDataFetcher = &fetcher;
        _fetcherLife = Ref<Tracked>(&fetcher);
        if (!fetcher.IsDataFetched()) {
            // Both handlers are in place before Fetch, so an answer given during the call itself
            // is not missed.
            fetcher.FetchSucceeded.Subscribe(this,
                                             &SquadWarsSlotController::OnSquadWarsLiveEventDataFetcherFetchSucceeded);
            fetcher.FetchFailed.Subscribe(this, [this] { OnDisconnected(); });
            fetcher.Fetch();
            return;
        }
        data = fetcher.GetData();
    } else if (_squadWarsLiveEventDataFetcher && _fetcherLife) {
        // Without such a link, the data of the fetcher kept from before.
        data = _squadWarsLiveEventDataFetcher->GetData();
    }
    // The data may be null here, for instance when there is no link and no earlier fetcher. The
    // card is still drawn, with the squad counted as not participating.
    if (_onGetClanWarsCurrentInfoReceived) _onGetClanWarsCurrentInfoReceived(data);
}

void SquadWarsSlotController::OnSquadWarsLiveEventDataFetcherFetchSucceeded() {
    if (_onGetClanWarsCurrentInfoReceived && _squadWarsLiveEventDataFetcher && _fetcherLife)
        _onGetClanWarsCurrentInfoReceived(_squadWarsLiveEventDataFetcher->GetData());
}

void SquadWarsSlotController::OnGetClanWarsCurrentInfo(
    const std::shared_ptr<SquadWarsLiveEventData>& squadWarsLiveEventData) {
    pvp::MultiplayerManager& manager = *_multiplayerManager;
    const int requiredCity = manager.UnlockRegion();
    const int requiredSpecOps = manager.UnlockSpecOps();
    // Comes first because IsUnlocked is read below for the squad and war flags; set later, they
    // would follow the lock state of the previous load.
    SetUnlocked(_squadFeatureAvailability->IsAvailable());
    const bool playerHasClan = IsUnlocked() && _squadWarsStateProvider->PlayerHasClan();
    const bool isPvpUnlocked = manager.CanShow();
    const int trophiesCount = _squadFeatureAvailability->GetNecessaryTrophies();
    const DateTime now = App::DateTime().UtcNow();
    // Starting from now makes the sign-up span exactly zero when no event supplies a deadline,
    // which the view treats as closed.
    DateTime deadline = now;
    _isPlayerInWar = false;
    bool isDeepLinkValid = true;
    bool isParticipating = false;
    const std::shared_ptr<ISquadWarsLiveEventData> stored = ClanWarInfo();
    if (const auto* info = dynamic_cast<const SquadWarsLiveEventInfo*>(stored.get())) {
        isParticipating = squadWarsLiveEventData && squadWarsLiveEventData->optInStatus;
        _isPlayerInWar = IsUnlocked() && info->WarInProgress() && _squadWarsStateProvider->IsPlayerInWar();
        // The choice of event uses the war flag before it is narrowed. If the squad is in a war
        // whose start lies ahead, the running event still supplies the dates, and then the flag
        // turns false, so the card counts as not yet in war and keeps its sign-up time.
        const auto& event = _isPlayerInWar ? info->LiveEvent() : info->NextEvent();
        if (event) {
            deadline = event->GetParticipationDeadline();
            _squadWarTimeSpan = event->GetEndDate() - now;
            _isPlayerInWar = _isPlayerInWar && now > event->GetStartDate();
        }
        isDeepLinkValid = info->GetDeepLink().has_value();
    }
    // Reaching this point means the load succeeded, so the next failure waits 2 seconds again.
    _failuresInARow = 0;
    const Ref<SquadWarsSlotView> view = GetView();
    if (!view) return;
    // These states let the unlock play once. A card first seen locked is stored as SeenLocked; the
    // first load that finds it unlocked plays the animation, and OnFinish then stores UnlockShown.
    // A card already unlocked when first seen goes straight to UnlockShown and plays nothing.
    if (home::LockedAnimState::Get(_slotID) == home::LockedAnimState::NeverStored && !IsUnlocked())
        home::LockedAnimState::Set(_slotID, home::LockedAnimState::SeenLocked);
    // Once the war is on, sign-up no longer matters, and zero makes SetTimerValue count down to
    // the war's end from its first tick.
    _participationTimeSpan = _isPlayerInWar ? TimeSpan() : deadline - now;
    const bool wasUnlockedRightNow =
        home::LockedAnimState::Get(_slotID) == home::LockedAnimState::SeenLocked && IsUnlocked();
    view->OnDataFetched(IsUnlocked(), playerHasClan, isPvpUnlocked, _isPlayerInWar, _squadWarTimeSpan,
                        _participationTimeSpan, isParticipating, requiredCity, 0, requiredSpecOps, trophiesCount,
                        isDeepLinkValid, wasUnlockedRightNow, _unlockAnim,
                        Guard(this, &SquadWarsSlotController::OnFinish));
}

void SquadWarsSlotController::OnFinish() {
    if (_squadWarTimeSpan > TimeSpan()) {
        StartRoutine(UpdateTimers());
        if (_isPlayerInWar) StartRoutine(UpdateSquadWarSlideValue());
    }
    // From here the button's unlock test can pass and OnButtonClick can open a screen.
    _fetchedAllData = true;
    if (IsUnlocked()) home::LockedAnimState::Set(_slotID, home::LockedAnimState::UnlockShown);
}

void SquadWarsSlotController::UpdateTimerText() {
    if (const Ref<SquadWarsSlotView> view = GetView())
        view->SetTimerValue(_squadWarTimeSpan, _participationTimeSpan, _squadWarsStateProvider->IsPlayerInWar());
}

// Takes the second off before drawing, so a span of 3 seconds shows 2, 1 and 0. The loop ends a
// second after the zero, and one more second passes before the reload, about 4 seconds in all. The
// spans are counted down rather than read from the clock, and each load sets them anew.
Routine SquadWarsSlotController::UpdateTimers() {
    const TimeSpan tick = TimeSpan::FromSeconds(1);
    while (_squadWarTimeSpan > TimeSpan()) {
        _squadWarTimeSpan = _squadWarTimeSpan - tick;
        _participationTimeSpan = _participationTimeSpan - tick;
        UpdateTimerText();
        co_await Seconds(1);
    }
    co_await Seconds(1);
    OnConnected();
}

// Refreshes the bar for as long as the squad is at war. When the war is over it reloads the card
// and ends, since the reload starts its own routines if there is another war.
Routine SquadWarsSlotController::UpdateSquadWarSlideValue() {
    while (true) {
        if (!_squadWarsStateProvider->IsPlayerInWar()) {
            OnConnected();
            co_return;
        }
        if (const Ref<SquadWarsSlotView> view = GetView())
            view->SetSquadWarsSlideValue(_squadWarsStateProvider->GetPlayerSquadCurrentWarWinProgressRatio());
        co_await Seconds(slideRefreshSeconds);
    }
}

void SquadWarsSlotController::OnDisconnected() {
    SetConnected(false);
    // Subscribed once, however often the disconnection is told before the next connection.
    _metagameStatus->Connected.Unsubscribe(this, &SquadWarsSlotController::OnConnected);
    _metagameStatus->Connected.Subscribe(this, &SquadWarsSlotController::OnConnected);
    // The next load subscribes anew, so an answer still on its way from the fetcher must not
    // redraw a card that now shows itself offline.
    ForgetFetcher();
    if (const Ref<SquadWarsSlotView> view = GetView()) view->OnDisconnected();
    // Two failures can come close together. Stopping the first retry before its handle is replaced
    // leaves one waiting load instead of two.
    StopRetry();
    // A failure rather than a disconnection: a new load, after a wait that grows with each failure in a row. Loading
    // again at once would ask a server that keeps refusing as fast as it answers.
    if (_metagameStatus->IsConnected())
        _retry = _routineHelper->StartRoutine(LoadAgainAfter(RetryDelaySeconds(_failuresInARow++)));
}

Routine SquadWarsSlotController::LoadAgainAfter(double seconds) {
    co_await Seconds(static_cast<float>(seconds));
    // This routine is the retry. Its handle is emptied first because OnConnected calls StopRetry,
    // which would otherwise stop the very routine that is running.
    _retry = {};
    OnConnected();
}

void SquadWarsSlotController::StopRetry() {
    if (_retry) _routineHelper->StopRoutine(_retry);
    _retry = {};
}

void SquadWarsSlotController::OnButtonClick() {
    SlotControllerBase::OnButtonClick();
    // The squad is checked at the moment of the tap, so a player without one is sent to the clan
    // screen. With a squad but no link the tap does nothing more, and a locked or still loading
    // card shakes its padlock.
    if (IsUnlocked() && _fetchedAllData) {
        if (!_squadWarsStateProvider->PlayerHasClan()) {
            ViewPresenter()->PresentScreenViewController(menus::MenusScreen::ClanScreen);
            return;
        }
        const std::shared_ptr<ISquadWarsLiveEventData> info = ClanWarInfo();
        if (const auto deepLink = info ? info->GetDeepLink() : std::nullopt) PresentDeepLink(*deepLink);
        return;
    }
    if (const Ref<SquadWarsSlotView> view = GetView()) view->WiggleLock();
}

void SquadWarsSlotController::PresentDeepLink(const liveevents::ViewDeepLink& deepLink) {
    deepLink.Process(*ViewPresenter());
}

}  // namespace karvex::clans
