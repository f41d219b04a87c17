#include "game/store/packstore/controllers/panel_view_controllers.h"

#include "base/errors.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "framework/core/time/trusted_clock.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/store/packstore/card.h"
#include "game/store/packstore/controllers/card_view_controller.h"
#include "game/store/packstore/panel.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/views/card_views.h"
#include "game/store/packstore/views/panel_views.h"

namespace karvex::store {
namespace {

template <class T>
std::function<std::shared_ptr<PanelViewController>()> Make() {
    return [] { return std::make_shared<T>(); };
}

DateTime NextUtcMidnight() {
    return core::TrustedClock::UtcNow().Date().AddDays(1).WithKind(DateTimeKind::Utc);
}

bool HasEndedOffer(const Panel& panel) {
    for (const auto& card : panel.Cards()) {
        const auto* offer = dynamic_cast<const SpecialOfferPackBuyable*>(card->Info().Item.get());
        if (offer && offer->GetSpecialOfferData().IsExpired()) return true;
    }
    return false;
}

}  // namespace

PanelViewController::Creator::Creator() {
    for (const PanelType type : {PanelType::Regular, PanelType::Medium, PanelType::Small, PanelType::Subtitled})
        _panelDictionary[type] = Make<TitledPanelViewController>();
    for (const PanelType type : {PanelType::TitlelessAnchored, PanelType::TitlelessSmall, PanelType::Currency,
                                 PanelType::MultipleOffer, PanelType::TitlelessMedium, PanelType::TitlelessRegular})
        _panelDictionary[type] = Make<PanelViewController>();
    _panelDictionary[PanelType::DailyDealRegular] = Make<DailyDealsPanelViewController>();
    _panelDictionary[PanelType::DailyDealMedium] = Make<DailyDealsPanelViewController>();
    _panelDictionary[PanelType::FixedOffers] = Make<FixedOffersPanelViewController>();
}

std::shared_ptr<PanelViewController> PanelViewController::Creator::Create(const PanelInfo& info) const {
    const auto found = _panelDictionary.find(info.Type);
    if (found == _panelDictionary.end())
        throw KeyNotFoundError("No panel controller for " + std::string(EnumName(info.Type)));
    return found->second();
}

void PanelViewController::Init(PanelView& view, std::shared_ptr<Panel> panel, const PanelInjectedElems& dependencies) {
    _onItemExpired = dependencies.OnItemExpired;
    _model = panel;
    ConnectViewWithBll(view, panel);
    panel->Activate();
    InstantiateElems(view, panel, dependencies);
    view.Activate(panel->Info());
}

void PanelViewController::Tick(DateTime) {
    const std::shared_ptr<Panel>& panel = _model;
    if (!panel || _expiryReported || !_onItemExpired || !HasEndedOffer(*panel)) return;
    // An offer that ends while the store is open must not stay buyable.
    _expiryReported = true;
    _onItemExpired();
}

void PanelViewController::InstantiateElems(PanelView& view, const std::shared_ptr<Panel>& panel,
                                           const PanelInjectedElems& dependencies) {
    CreateCardObjects(view, panel, dependencies);
}

void PanelViewController::CreateCardObjects(PanelView& view, const std::shared_ptr<Panel>& panel,
                                            const PanelInjectedElems& dependencies) {
    BuildCards(view, panel, dependencies);
}

void PanelViewController::BuildCards(PanelView& view, const std::shared_ptr<Panel>& panel,
                                     const PanelInjectedElems& dependencies) {
    const CardViewController::Creator creator;
    for (const std::shared_ptr<Card>& card : panel->Cards()) {
        const std::string templateName = CardViewSelector::Select(card->Info().Type, card->Info().Size);
        // A kind without a template of its own is left out rather than shown empty.
        if (templateName.empty()) continue;
        const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>(templateName), view.Grid());
        // Named after what it sells, so that a script can find it.
        const auto& item = card->Info().Item;
        object->SetName("Card " + (item && !item->UniqueId().empty() ? item->UniqueId()
                                                                     : std::string(EnumName(card->Info().Type))));
        const Ref<CardView> cardView = object->GetComponent<CardView>();
        view.CardsInPanel().push_back(cardView);
        cardView->Init();
        const std::shared_ptr<CardViewController> controller = creator.Create(card->Info());
        controller->Init(*cardView, card,
                         {dependencies.PopupFactory, dependencies.OnItemBought, dependencies.WindowFactory});
        _cardControllers.push_back(controller);
        // TODO(store): the offer analytics' store impression of the card.
    }
}

void PanelViewController::DestroyAllCards(PanelView& view) {
    for (const Ref<CardView>& card : view.CardsInPanel()) {
        if (card) DestroyImmediate(Ref<Object>(&card->GetSceneObject()));
    }
    view.CardsInPanel().clear();
    _cardControllers.clear();
}

void TitledPanelViewController::InstantiateElems(PanelView& view, const std::shared_ptr<Panel>& panel,
                                                 const PanelInjectedElems& dependencies) {
    CreateCardObjects(view, panel, dependencies);
    auto* titledView = dynamic_cast<TitledPanelView*>(&view);
    const auto titled = std::dynamic_pointer_cast<TitledPanel>(panel);
    if (!titledView || !titled) throw InvalidCastError("A titled panel needs a titled model and view");
    if (!titled->IsTimed()) return;
    _timerView = titledView->CreateTimer();
    if (!_timerView) return;
    _timer.emplace();
    _timer->Init(GetExpirationDate(panel), [self = weak_from_this()] {
        const auto controller = std::static_pointer_cast<TitledPanelViewController>(self.lock());
        if (controller && controller->OnTimeExpired) controller->OnTimeExpired();
    });
}

void TitledPanelViewController::Tick(DateTime now) {
    PanelViewController::Tick(now);
    if (!_timer) return;
    if (_timerView) _timerView->Show(_timer->Remaining(now));
    _timer->Tick(now);
}

DateTime TitledPanelViewController::GetExpirationDate(const std::shared_ptr<Panel>&) const {
    return NextUtcMidnight();
}

void DailyDealsPanelViewController::Init(PanelView& view, std::shared_ptr<Panel> panel,
                                         const PanelInjectedElems& dependencies) {
    _panelDependencies = dependencies;
    _view = &view;
    _panel = panel;
    TitledPanelViewController::Init(view, std::move(panel), dependencies);
}

void DailyDealsPanelViewController::ConnectViewWithBll(PanelView&, const std::shared_ptr<Panel>& panel) {
    const auto deals = std::dynamic_pointer_cast<DailyDealsPanel>(panel);
    if (!deals) return;
    const std::weak_ptr<PanelViewController> self = weak_from_this();
    OnTimeExpired = [self, weak = std::weak_ptr<DailyDealsPanel>(deals)] {
        if (self.expired()) return;
        if (const auto model = weak.lock()) model->RetrieveDailyDeals();
    };
    deals->CardsUpdated.Subscribe([self] {
        if (const auto controller = std::static_pointer_cast<DailyDealsPanelViewController>(self.lock()))
            controller->OnCardsUpdated();
    });
}

DateTime DailyDealsPanelViewController::GetExpirationDate(const std::shared_ptr<Panel>& panel) const {
    const auto deals = std::dynamic_pointer_cast<DailyDealsPanel>(panel);
    if (deals && !deals->AreExpired()) return deals->GetExpirationTime();
    return NextUtcMidnight();
}

void DailyDealsPanelViewController::OnCardsUpdated() {
    const auto panel = _panel.lock();
    if (!panel || !_view) return;
    if (_timer) _timer->UpdateTimer(GetExpirationDate(panel));
    panel->CreateCards(panel->Info().CardInfos);
    DestroyAllCards(*_view);
    BuildCards(*_view, panel, _panelDependencies);
    _view->SetCardsDispositionInGrid();
    analytics::NewPackStoreAnalytics* analytics = analytics::NewPackStoreAnalytics::Current();
    if (analytics && panel->Info().CardInfos) analytics->GotDailyDeals(*panel->Info().CardInfos);
}

void FixedOffersPanelViewController::Init(PanelView& view, std::shared_ptr<Panel> panel,
                                          const PanelInjectedElems& dependencies) {
    _panelDependencies = dependencies;
    _view = &view;
    PanelViewController::Init(view, std::move(panel), dependencies);
}

void FixedOffersPanelViewController::Tick(DateTime now) {
    PanelViewController::Tick(now);
    if (std::exchange(_updateRequested, false)) UpdateCards();
}

void FixedOffersPanelViewController::UpdateCards() {
    if (!_view || !_model) return;
    _model->CreateCards(_model->Info().CardInfos);
    CreateCardObjects(*_view, _model, _panelDependencies);
}

void FixedOffersPanelViewController::CreateCardObjects(PanelView& view, const std::shared_ptr<Panel>& panel,
                                                       const PanelInjectedElems& dependencies) {
    DestroyAllCards(view);
    PanelInjectedElems withoutWindows = dependencies;
    withoutWindows.WindowFactory = nullptr;
    BuildCards(view, panel, withoutWindows);
    const std::weak_ptr<PanelViewController> self = weak_from_this();
    const auto update = [self] {
        if (const auto controller = std::static_pointer_cast<FixedOffersPanelViewController>(self.lock()))
            controller->_updateRequested = true;
    };
    for (const std::shared_ptr<CardViewController>& controller : _cardControllers) {
        if (auto* piggyBank = dynamic_cast<PiggyBankCardViewController*>(controller.get()))
            piggyBank->OnTimeExpired = update;
        if (auto* vault = dynamic_cast<DezivesVaultCardViewController*>(controller.get()))
            vault->OnTimeExpired = update;
    }
    analytics::NewPackStoreAnalytics* analytics = analytics::NewPackStoreAnalytics::Current();
    const std::optional<std::vector<CardInfo>>& cards = panel->Info().CardInfos;
    if (analytics && cards && !cards->empty()) analytics->GotFixedOffer(cards->front());
}

}  // namespace karvex::store
