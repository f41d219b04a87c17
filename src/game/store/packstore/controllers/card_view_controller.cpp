#include "game/store/packstore/controllers/card_view_controller.h"

#include "base/errors.h"
#include "game/store/packstore/card.h"
#include "game/store/packstore/purchase/purchase_event_hub.h"
#include "game/store/packstore/views/card_views.h"

namespace karvex::store {
namespace {

template <class T>
std::function<std::shared_ptr<CardViewController>()> Make() {
    return [] { return std::make_shared<T>(); };
}

}  // namespace

CardViewController::Creator::Creator() {
    // TODO(store): the controllers of the weapon, gear, mods, wonder-pack, piggy-bank, vault, special-offer,
    // offer-wall, loot-box and special-bullets cards; until then they share the plain one.
    for (const CardType type : {CardType::HardCurrency,
                                CardType::SoftCurrency,
                                CardType::PvPCurrency,
                                CardType::Weapon,
                                CardType::Gear,
                                CardType::Premium,
                                CardType::PremiumPlus,
                                CardType::Mods,
                                CardType::PiggyBank,
                                CardType::Pack,
                                CardType::StarterPack,
                                CardType::WonderPack,
                                CardType::DezivesVault,
                                CardType::FallbackOffer,
                                CardType::SpecialOfferGolden,
                                CardType::FreeReward,
                                CardType::MidGamePack,
                                CardType::EndGamePack,
                                CardType::WonderPackDeal,
                                CardType::SpecialOfferGoldenForTabs,
                                CardType::SpecialOfferCurrencies,
                                CardType::SpecialOfferMultiple,
                                CardType::OfferWall,
                                CardType::LoginRewards,
                                CardType::LootBox,
                                CardType::Shards,
                                CardType::Tickets,
                                CardType::NoMoreItems,
                                CardType::SpecialBullets,
                                CardType::NoOffersAvailable}) {
        _cardDictionary[type] = Make<CardViewController>();
    }
    _cardDictionary[CardType::TemporaryBoosts] = Make<BoostCardViewController>();
}

std::shared_ptr<CardViewController> CardViewController::Creator::Create(const CardInfo& info) const {
    return Create(info.Type);
}

std::shared_ptr<CardViewController> CardViewController::Creator::Create(CardType type) const {
    const auto found = _cardDictionary.find(type);
    if (found == _cardDictionary.end()) throw KeyNotFoundError("No card controller for " + std::string(EnumName(type)));
    return found->second();
}

void CardViewController::Init(CardView& cardView, std::shared_ptr<Card> cardModel,
                              const CardInjectedElems& injections) {
    _view = &cardView;
    _card = std::move(cardModel);
    _popupFactory = injections.PopupFactory;
    _windowFactory = injections.WindowFactory;
    ConnectViewEventsToBusinessLogic(injections);
    OnLateInitialize();
    if (_popupFactory) _card->Activate(std::make_shared<PurchaseEventHub>(*_popupFactory));
    InstantiateViewElements();
    cardView.Activate(_card->Info());
}

void CardViewController::ConnectViewEventsToBusinessLogic(const CardInjectedElems& injections) {
    const std::weak_ptr<Card> card = _card;
    if (injections.OnItemBought) _card->ItemBought.Subscribe(_card.get(), injections.OnItemBought);
    const Ref<CardView> view = _view;
    _card->SetAvailable = [view](bool available) {
        if (view) view->SetAvailable(available);
    };
    _view->isActive = [card] {
        const auto model = card.lock();
        return model && model->IsAvailable();
    };
    _view->onClick = [card] {
        if (const auto model = card.lock()) model->Buy();
    };
    _view->OnSeen = [controller = weak_from_this()] {
        if (const auto self = controller.lock()) self->OnCardSeen();
    };
}

void CardViewController::OnCardSeen() {
    // TODO(store): the paid content's impression, for cards sold for real money.
}

void BoostCardViewController::InstantiateViewElements() {
    // TODO(gear): the boost's picture through its content download, once boost deals have their card art.
}

}  // namespace karvex::store
