#include "game/store/packstore/screens/pack_store_screens.h"

#include "framework/core/time/trusted_clock.h"
#include "game/achievements/loginrewards/login_rewards_service.h"
#include "game/analytics/analytics.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/economy/lootboxes/loot_box_store_controller.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/special/special_offer_dependencies_holder.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/store/feedback/limited_time_offer_feedback.h"
#include "game/store/legacy/packs_store_screen.h"
#include "game/store/packstore/controllers/panel_view_controllers.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/pack_store_module.h"
#include "game/store/packstore/panel.h"
#include "game/store/packstore/panel_providers.h"
#include "game/store/packstore/views/pack_store_views.h"
#include "game/store/packstore/views/panel_views.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::store {
namespace {

void LogStartInteraction() {
    analytics::StartPackStoreInteraction();
}

/// The store shows the limited-time offers' cards: their attention is spent.
void SetOffersSeen() {
    LimitedTimeOfferFeedback& feedback = App::LimitedTimeOfferFeedback();
    using OfferType = LimitedTimeOfferFeedback::OfferType;
    for (const OfferType type : {OfferType::PiggyBank, OfferType::DezivesVault, OfferType::SpecialOffer}) {
        feedback.VisualizedCardOnStore(LimitedTimeOfferFeedback::OfferStoreType::Packages, type);
    }
}

}  // namespace

void PresentPackStore(ui::ScreenViewPresenter& presenter, std::optional<Category> category) {
    const std::shared_ptr<ui::ScreenViewController> screen =
        presenter.PresentScreenViewController(menus::MenusScreen::PacksStore);
    auto* store = dynamic_cast<IPackStoreScreenViewController*>(screen.get());
    if (store && category) store->SelectSubCategory(*category);
}

std::shared_ptr<ui::ScreenViewController> PackStoreScreenViewControllerFactory::CreatePackStoreScreenViewController(
    const ui::ScreenViewControllerInput& input) {
    if (!PackStoreConfig::Get().Enabled) return std::make_shared<menus::PackStoreScreenViewController>(input);
    switch (PackStoreModule::StoreMode()) {
        case PackStoreModule::Mode::Normal: return std::make_shared<PackStoreScreenViewController>(input);
        case PackStoreModule::Mode::WithTabs: return std::make_shared<PackStoreWithTabsViewController>(input);
    }
    return std::make_shared<menus::PackStoreScreenViewController>(input);
}

PackStoreScreenBase::~PackStoreScreenBase() {
    *_alive = false;
}

bool PackStoreScreenBase::HasSomethingToShow(const Panel& panel) {
    return panel.Info().Title || (panel.Info().CardInfos && !panel.Info().CardInfos->empty()) ||
           dynamic_cast<const DailyDealsPanel*>(&panel);
}

void PackStoreScreenBase::FollowTheStore(ui::WindowView& storeView, std::function<void()>& eachFrame,
                                         const std::function<void()>& followMore) {
    LogStartInteraction();
    // Presented again without a dismissal between, the screen must not follow its window twice and build twice.
    storeView.Shown.Unsubscribe(this, &PackStoreScreenBase::OnStoreViewShown);
    storeView.Shown.Subscribe(this, &PackStoreScreenBase::OnStoreViewShown);
    App::NewPiggyBankInteractor().BrokePiggyBank.Subscribe(this, &PackStoreScreenBase::OnBrokePiggyBank);
    App::SinglePlayerSubscriptionInteractor().OnChanged.Subscribe(this, &PackStoreScreenBase::OnChangedSubscription);
    App::MultiplayerSubscriptionInteractor().OnChanged.Subscribe(this, &PackStoreScreenBase::OnChangedSubscription);
    App::DezivesVaultInteractor().BrokeVault.Subscribe(this, &PackStoreScreenBase::OnBrokeDezivesVault);
    App::DezivesVaultInteractor().BecameFull.Subscribe(this, &PackStoreScreenBase::OnDezivesVaultBecameFull);
    App::SpecialOfferDependenciesHolder().OfferBuyer().OnOfferBought.Subscribe(
        this, &PackStoreScreenBase::OnBoughtSpecialOffer);
    if (followMore) followMore();
    App::ServicesProvider().GetLootBoxService().SubscribeOnLootBoxAvailable(this,
                                                                            [this] { InitLootBoxStoreController(); });
    eachFrame = [weak = std::weak_ptr<bool>(_alive), this] {
        if (const auto living = weak.lock(); living && *living) Tick();
    };
}

void PackStoreScreenBase::StopFollowingTheWindow(ui::WindowView* storeView, std::function<void()>* eachFrame) {
    if (storeView) storeView->Shown.Unsubscribe(this, &PackStoreScreenBase::OnStoreViewShown);
    if (eachFrame) *eachFrame = {};
}

void PackStoreScreenBase::StopFollowingTheEvents() {
    if (App::IsValid()) {
        App::SinglePlayerSubscriptionInteractor().OnChanged.UnsubscribeAll(this);
        App::MultiplayerSubscriptionInteractor().OnChanged.UnsubscribeAll(this);
        App::NewPiggyBankInteractor().BrokePiggyBank.UnsubscribeAll(this);
        App::DezivesVaultInteractor().BrokeVault.UnsubscribeAll(this);
        App::DezivesVaultInteractor().BecameFull.UnsubscribeAll(this);
        App::SpecialOfferDependenciesHolder().OfferBuyer().OnOfferBought.UnsubscribeAll(this);
        App::ServicesProvider().GetLoginRewardsService().OnRewardsFetched.UnsubscribeAll(this);
        App::ServicesProvider().GetLootBoxService().OnLootBoxAvailable.UnsubscribeAll(this);
        if (_lootBoxStoreController) _lootBoxStoreController->Dismiss();
    }
    _panelControllers.clear();
}

void PackStoreScreenBase::FollowLootBoxes() {
    if (!_lootBoxStoreController) {
        _lootBoxStoreController = std::make_unique<economy::LootBoxStoreController>(
            App::ServicesProvider().GetLootBoxService(), *Input().WindowRepository(), *Input().PopupRepository());
    } else if (!_lootBoxStoreController->IsSubscribedToEvents()) {
        _lootBoxStoreController->SubscribeEvents();
    }
}

void PackStoreScreenBase::OnItemBought() {
    // A purchase's result arrives inside the card's own callbacks: the store is rebuilt at the next frame.
    _refreshRequested = true;
}

void PackStoreScreenBase::OnItemExpired() {
    // The end comes from the card's own countdown, or from its own availability: rebuilt at the next frame, as above.
    _refreshRequested = true;
}

std::function<void()> PackStoreScreenBase::PanelHandler(void (PackStoreScreenBase::*handler)()) {
    return [weak = std::weak_ptr<bool>(_alive), this, handler] {
        if (const auto living = weak.lock(); living && *living) (this->*handler)();
    };
}

void PackStoreScreenBase::Tick() {
    if (_refreshRequested) RefreshStore();
    const DateTime now = core::TrustedClock::UtcNow();
    for (const auto& controller : _panelControllers) controller->Tick(now);
}

void PackStoreScreenBase::OnBoughtSpecialOffer(const offers::SpecialOfferBuyer::BoughtSpecialOfferInfo&) {
    _refreshRequested = true;
}

void PackStoreScreenBase::OnBrokePiggyBank(int) {
    _refreshRequested = true;
}

void PackStoreScreenBase::OnBrokeDezivesVault(const offers::DezivesVaultRewardToDeliver&) {
    _refreshRequested = true;
}

void PackStoreScreenBase::OnDezivesVaultBecameFull() {
    _refreshRequested = true;
}

void PackStoreScreenBase::OnChangedSubscription() {
    _refreshRequested = true;
}

PackStoreWithTabsViewController::PackStoreWithTabsViewController(const ui::ScreenViewControllerInput& input)
    : PackStoreScreenBase(menus::MenusScreen::PacksStore, input),
      _storeView(AddWindow<PackStoreWithTabsView>()),
      _popupFactory(input.PopupRepository()),
      _windowFactory(input.WindowRepository()) {
    // The menu top bar of the game mode being played, with its inbox button.
    AddTopBar(App::CurrentGameMode());
}

void PackStoreWithTabsViewController::OnPresent() {
    // Asked before the base step, which shows the window itself.
    const bool alreadyShowing = _storeView->IsShowing();
    MenuScreenViewController::OnPresent();
    FollowTheStore(*_storeView, _storeView->EachFrame, [this] {
        // The daily diamonds delivery comes and goes with the login rewards' tracks.
        App::ServicesProvider().GetLoginRewardsService().OnRewardsFetched.Subscribe(
            this, &PackStoreWithTabsViewController::OnLoginRewardsFetched);
    });
    if (_isInitialized) return;
    if (alreadyShowing) {
        // Opened again while its window shows (the top bar's currency buttons stay on screen in the store), the store
        // gets no new report of its showing: waiting for one would leave it with the panels of the screen just
        // dismissed, whose cards no longer answer, and deaf to every change and purchase. This screen takes it over
        // at once, on the tab it was on and without marking the offers seen again.
        Init(false);
        _isInitialized = true;
        return;
    }
    SetOffersSeen();
}

void PackStoreWithTabsViewController::InitLootBoxStoreController() {
    FollowLootBoxes();
    if (_isInitialized) RefreshStore();
}

void PackStoreWithTabsViewController::OnDismiss() {
    StopFollowingTheWindow(_storeView.Get(), _storeView ? &_storeView->EachFrame : nullptr);
    _isInitialized = false;
    StopFollowingTheEvents();
    MenuScreenViewController::OnDismiss();
}

void PackStoreWithTabsViewController::SelectSubCategory(Category category) {
    _storeView->SelectSubCategory(category);
}

void PackStoreWithTabsViewController::OnLoginRewardsFetched() {
    // At the next frame, as the other rebuilds: the fetch's answer arrives inside the login rewards' own callbacks.
    _refreshRequested = true;
}

void PackStoreWithTabsViewController::OnStoreViewShown(ui::WindowView&) {
    // A second showing of the window within one presentation keeps what the first built.
    if (_isInitialized) return;
    Init(true);
    _isInitialized = true;
}

void PackStoreWithTabsViewController::Init(bool updateTabScroll, CardReusePool* reusableCards) {
    // A store left and opened again before its window had faded out still holds the last visit's panels: they go
    // before this visit builds its own, which opens on the category that this visit has chosen on them meanwhile.
    if (_storeView->IsActivated()) {
        _storeView->SaveStoreViewState();
        _storeView->Deactivate();
    }
    _panelControllers.clear();
    for (const std::shared_ptr<Panel>& panel : App::PackStoreModule().PanelsProvider().GetPanels()) {
        // A panel with nothing to show gets no view, and no tab: an empty section under a tab of its own would be a
        // tab that leads nowhere.
        if (!HasSomethingToShow(*panel)) continue;
        _storeView->SetupTabButton(*panel, panel->Info().Category);
        SetupPanel(panel, reusableCards);
    }
    _storeView->Activate(updateTabScroll);
    // The panel templates carry no drawing layer of their own, so each panel already draws in its section's order; the
    // first layer below one is a card's own, such as the bullets' amount on a special offer, raised on purpose above
    // its list, and is left as it is.
}

void PackStoreWithTabsViewController::SetupPanel(const std::shared_ptr<Panel>& panel, CardReusePool* reusableCards) {
    const Ref<PanelView> view = _storeView->SetupPanelView(panel->Info().Type, panel->Info().Category);
    if (!view) return;  // a panel type without a template is left out
    const std::shared_ptr<PanelViewController> controller = PanelViewController::Creator().Create(panel->Info());
    // Here every special offer has a panel of its own, and its end rebuilds the store as the fixed offer spot's does in
    // the single-scroll store: an offer that has ended must not stay on sale.
    controller->Init(*view, panel,
                     {_popupFactory.Get(), _windowFactory.Get(), PanelHandler(&PackStoreScreenBase::OnItemBought),
                      PanelHandler(&PackStoreScreenBase::OnItemExpired), reusableCards});
    _panelControllers.push_back(controller);
}

void PackStoreWithTabsViewController::RefreshStore() {
    if (!_isInitialized) return;
    _refreshRequested = false;
    // The cards are kept aside while panels, tabs and sections are made again, and those whose data is the same
    // are taken back as they are: after a purchase, mostly all but the card bought. Making every card's view again
    // would hold the frame of each purchase for the time of a whole build, 10 to 19 ms for a full store here, which
    // drops at least one frame at 60 a second (the store benchmark measures a rebuild).
    CardReusePool reusable;
    for (const std::shared_ptr<PanelViewController>& controller : _panelControllers) controller->ReleaseCards(reusable);
    _storeView->SaveStoreViewState();
    _storeView->Deactivate();
    Init(false, &reusable);
    _storeView->LoadStoreViewState();
    _reusedCards = reusable.Taken();
}

PackStoreScreenViewController::PackStoreScreenViewController(const ui::ScreenViewControllerInput& input)
    : PackStoreScreenBase(menus::MenusScreen::PacksStore, input),
      _storeView(AddWindow<PackStoreView>()),
      _popupFactory(input.PopupRepository()) {
    // The menu top bar of the game mode being played, with its inbox button.
    AddTopBar(App::CurrentGameMode());
}

void PackStoreScreenViewController::OnPresent() {
    // Asked before the base step, which shows the window itself.
    const bool alreadyShowing = _storeView->IsShowing();
    MenuScreenViewController::OnPresent();
    FollowTheStore(*_storeView, _storeView->EachFrame);
    if (_presented) return;
    if (alreadyShowing) {
        // As in the tabbed store: opened again while its window shows, the store gets no new report of its showing,
        // and is rebuilt at once for this screen, keeping its scroll, rather than left to the dismissed one.
        _presented = true;
        RefreshStore();
        return;
    }
    SetOffersSeen();
    _storeView->Init();
}

void PackStoreScreenViewController::OnDismiss() {
    StopFollowingTheWindow(_storeView.Get(), _storeView ? &_storeView->EachFrame : nullptr);
    StopFollowingTheEvents();
    _presented = false;
    MenuScreenViewController::OnDismiss();
}

void PackStoreScreenViewController::SelectSubCategory(Category category) {
    _storeView->SelectSubCategory(category);
}

void PackStoreScreenViewController::OnStoreViewShown(ui::WindowView&) {
    // As in the tabbed store: a second showing of the window within one presentation keeps what the first built.
    if (_presented) return;
    Init();
    _presented = true;
}

void PackStoreScreenViewController::Init() {
    _panelControllers.clear();
    PackStorePanelProvider& provider = App::PackStoreModule().PanelsProvider();
    for (const std::shared_ptr<Panel>& panel : provider.GetPanels()) {
        // A panel with nothing to show would be an empty frame in the row.
        if (HasSomethingToShow(*panel)) SetupPanel(panel);
    }
    SetupFixedOfferPanel(provider.GetSpecialOfferPanel());
    _storeView->Activate();
}

void PackStoreScreenViewController::SetupPanel(const std::shared_ptr<Panel>& panel) {
    const Ref<PanelView> view = _storeView->SetupPanelView(panel->Info().Type);
    if (view) InitPanelController(*view, panel, false);  // a panel type without a template is left out
}

void PackStoreScreenViewController::SetupFixedOfferPanel(const std::shared_ptr<Panel>& panel) {
    const Ref<PanelView> view = _storeView->SetupSpecialOfferPanelView(panel->Info().Type);
    if (view) InitPanelController(*view, panel, true);
}

void PackStoreScreenViewController::InitPanelController(PanelView& view, const std::shared_ptr<Panel>& panel,
                                                        bool fixedOffer) {
    const std::shared_ptr<PanelViewController> controller = PanelViewController::Creator().Create(panel->Info());
    controller->Init(view, panel,
                     {_popupFactory.Get(), nullptr, PanelHandler(&PackStoreScreenBase::OnItemBought),
                      fixedOffer ? PanelHandler(&PackStoreScreenBase::OnItemExpired) : std::function<void()>()});
    _panelControllers.push_back(controller);
}

void PackStoreScreenViewController::RefreshStore() {
    // A change that comes between presenting and the window's showing finds nothing built yet: the build that the
    // showing starts takes it in. Building here as well would make every panel twice, the showing's build adding its
    // own beside these.
    if (!_presented) return;
    _refreshRequested = false;
    _storeView->SaveStoreViewState();
    _storeView->Deactivate();
    _storeView->Init();
    Init();
    _storeView->LoadStoreViewState();
}

void PackStoreScreenViewController::InitLootBoxStoreController() {
    // The single-scroll store sells loot boxes too: without the controller that shows their purchases, a box bought
    // here would be paid for and opened with nothing on screen.
    FollowLootBoxes();
    // The single-scroll store rebuilds at its next frame, once it is shown.
    if (_presented) _refreshRequested = true;
}

}  // namespace karvex::store
