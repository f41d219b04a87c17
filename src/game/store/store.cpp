#include "game/store/store.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "game/store/history/in_game_purchase_history.h"
#include "game/store/history/purchase_history_repository.h"
#include "game/store/iap/iap.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/rewards/iap_reward_applier.h"

// The registry, the life cycle, prices and the save. Buying is in store_purchases.cpp, delivery in store_orders.cpp.
namespace karvex::store {
namespace {

template <class Predicate>
Ref<IBuyable> FindItem(const std::vector<Ref<IBuyable>>& items, Predicate matches) {
    const auto found = std::ranges::find_if(items, [&](const Ref<IBuyable>& item) { return item && matches(*item); });
    return found == items.end() ? nullptr : *found;
}

}  // namespace

KARVEX_COMPONENT(Store);

// The reward applier made here has no purchase flow to ask: it stands until the component is created and builds the
// real one, so that a reward granted before then is applied rather than met by no applier at all.
Store::Store()
    : _inGamePurchaseHistory(std::make_unique<InGamePurchaseHistory>()),
      _purchaseHistoryRepository(std::make_unique<PurchaseHistoryRepository>()),
      _rewardApplier(std::make_unique<IapRewardApplier>()) {}

Store::~Store() = default;

void Store::OnCreate() {
    // The application's object is put together in code, not authored with its components: the store brings the
    // real-money component that it lives beside, and finds the one already there when it is.
    store::Iap& iap = GetSceneObject().GetOrAddComponent<store::Iap>();
    _rewardApplier = std::make_unique<IapRewardApplier>(std::make_unique<ProfileRewardApplier>(), &iap);
    _inGamePurchaseHistory->SubscribeInItemBought(*this);
}

void Store::OnStart() {
    std::vector<const IapId*> productIds;
    for (const Ref<IBuyable>& item : _items) {
        if (!item) continue;
        for (const IapId* id : item->AllIapIds()) {
            if (id && id->HasValue()) id->NameProvider = [item] { return item ? item->Name() : std::string(); };
            if (item->IapId()) productIds.push_back(id);
        }
        item->BuyApplyChanged.Subscribe(this, [this, item] { ItemUpdated(*item); });
    }
    // One list for all: our platform layer's shop loads no product list of its own, and finds every product by its
    // id when asked, so there is no second list of subscriptions to hand it; a subscription's id says that it is one
    // (IapId::Subscription), and the subscription packs are registered packs like the others.
    Iap().LoadProducts(std::move(productIds));
}

void Store::OnUpdate() {
    CheckPendingOrders();
}

void Store::Register(IBuyable& item) {
    // The list holds its items weakly, and an item made afresh for a screen dies in turn: the handles that it leaves
    // empty name nothing that could be found or sold, and go, so that the list does not grow with every screen built.
    std::erase_if(_items, [](const Ref<IBuyable>& known) { return !known; });
    _items.emplace_back(&item);
}

void Store::UpdateItemById(IBuyable& item, std::string_view uniqueId) {
    const auto found =
        std::ranges::find_if(_items, [&](const Ref<IBuyable>& old) { return old && old->UniqueId() == uniqueId; });
    if (found != _items.end()) *found = &item;
}

Ref<IBuyable> Store::FindItemById(std::string_view uniqueId) const {
    if (uniqueId.empty()) return nullptr;
    return FindItem(_items, [&](const IBuyable& item) { return item.UniqueId() == uniqueId; });
}

Ref<IBuyable> Store::GetItemWithIapId(const IapId& id) const {
    return FindItem(_items, [&](const IBuyable& item) { return std::ranges::count(item.AllIapIds(), &id) > 0; });
}

Ref<IBuyable> Store::GetItemBySKU(std::string_view sku) const {
    return FindItem(_items, [&](const IBuyable& item) { return item.IapId() && item.IapId()->DefaultSku() == sku; });
}

std::int64_t Store::GetMaxPackAmount(const core::LongItemData& item) const {
    // 0 when no pack starts with the item: the one caller takes the larger of this and its own amount.
    std::int64_t largest = 0;
    for (const Ref<IBuyable>& buyable : _items) {
        const auto* pack = dynamic_cast<const StoreItemPackData*>(buyable.Get());
        if (!pack) continue;
        const std::vector<PackItem> entries = pack->Items();
        if (!entries.empty() && entries[0].Item().Get() == &item) largest = std::max(largest, entries[0].Amount());
    }
    return largest;
}

void Store::TriggerBuyingCurrencyFromStore(Category storeCategory, int position, CurrencyType currencyType,
                                           CardType cardType) {
    BuyingCurrencyFromStore(storeCategory, position, currencyType, cardType);
}

Iap& Store::Iap() const {
    return GetSceneObject().GetOrAddComponent<store::Iap>();
}
bool Store::IsBusy() const {
    return Iap().IsBusy();
}
std::string Store::GetPrice(const std::string& productId) const {
    return Iap().GetPrice(productId);
}
float Store::GetPriceValue(const std::string& productId) const {
    return Iap().GetPriceValue(productId);
}
std::string Store::GetCurrencyCode(const std::string& productId) const {
    return Iap().GetCurrencyCode(productId);
}

std::optional<double> Store::GetIapExpectedPrice(std::string_view productId) const {
    if (productId.empty()) return std::nullopt;
    for (const Ref<IBuyable>& item : _items) {
        if (!item || !item->IapId()) continue;
        for (const IapId* id : item->AllIapIds()) {
            if (id->DefaultSku() == productId) return id->ExpectedPriceTier();
        }
    }
    return std::nullopt;
}

const IPurchaseHistoryReader& Store::PurchaseHistoryReader() const {
    return *_purchaseHistoryRepository;
}

void Store::AddIapPurchaseToHistory(const IapTransaction& transaction, const IBuyable* item) {
    if (!HasRecordedTransaction(transaction.TransactionId)) _purchaseHistory.push_back(transaction.TransactionId);
    _purchaseHistoryRepository->Add(IapOrderInfo::Parse(transaction, item));
}

bool Store::HasRecordedTransaction(std::string_view transactionId) const {
    return std::ranges::find(_purchaseHistory, transactionId) != _purchaseHistory.end();
}

core::SaveValue Store::Save(const core::SaveDocument&) {
    // The lists hold their items weakly: an item made for one screen may be gone by now, and with it anything to name
    // it by, so its order or entry is left out rather than written without an id.
    core::SaveArray orders;
    for (const OrderPtr& order : _pendingOrders) {
        if (order->Item()) orders.Add(order->Save());
    }
    core::SaveArray ownedForGood;
    for (const Ref<IBuyable>& item : _iapNonConsumableLog) {
        if (item) ownedForGood.Add(item->UniqueId());
    }

    core::SaveObject save;
    save.Set(SaveTag::PendingOrders, orders);
    save.Set(SaveTag::IapNonConsumableLog, ownedForGood);
    save.Set(SaveTag::PurchaseHistory, core::SaveArray::Of(_purchaseHistory));
    save.Set(SaveTag::PurchaseHistoryCompleteInfo,
             core::SaveExtensions::ToSaveArray(_purchaseHistoryRepository->AllPurchases()));
    save.Set(SaveTag::InGamePurchaseHistoryCompleteInfo, _inGamePurchaseHistory->Save());
    return save;
}

void Store::Load(const core::SaveValue& value, const core::SaveDocument&) {
    // A save without the store's section (a new game, or a damaged entry) loads nothing.
    if (!value.IsObject()) return;
    const core::SaveObject& save = value.AsObject();
    const DateTime now = core::TrustedClock::UtcNow();

    *Order::ItemsMap = _items;
    for (const core::SaveValue& saved : save[SaveTag::PendingOrders].AsArray()) {
        const OrderPtr order = std::make_shared<Order>(now, std::nullopt);
        order->Load(saved);
        // An order of an item that this build no longer sells is dropped.
        if (order->Item()) _pendingOrders.push_back(order);
    }
    for (const OrderPtr& order : _pendingOrders) order->Update(now);
    Order::ItemsMap->clear();
    for (const core::SaveValue& id : save[SaveTag::IapNonConsumableLog].AsArray()) {
        if (const Ref<IBuyable> item = FindItemById(id.AsString())) _iapNonConsumableLog.push_back(item);
    }
    for (const core::SaveValue& id : save[SaveTag::PurchaseHistory].AsArray()) {
        if (!id.AsString().empty() && !HasRecordedTransaction(id.AsString())) _purchaseHistory.push_back(id.AsString());
    }
    std::vector<IapOrderInfo> transactions;
    for (const core::SaveValue& order : save[SaveTag::PurchaseHistoryCompleteInfo].AsArray()) {
        transactions.push_back(IapOrderInfo::Load(order));
    }
    _purchaseHistoryRepository = std::make_unique<PurchaseHistoryRepository>(std::move(transactions));
    _inGamePurchaseHistory->Load(save[SaveTag::InGamePurchaseHistoryCompleteInfo]);
}

}  // namespace karvex::store
