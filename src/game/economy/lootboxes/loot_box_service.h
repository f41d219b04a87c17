#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/signal.h"
#include "framework/core/logging/tag_logger.h"
#include "game/app/services/routine_runner.h"
#include "game/app/services/service_listeners.h"
#include "game/economy/lootboxes/loot_box_asset_table.h"
#include "game/economy/lootboxes/loot_box_bundles.h"
#include "game/economy/lootboxes/loot_box_handler.h"
#include "game/economy/rewards/claimable_handler.h"
#include "game/store/items/simple_buyable.h"

namespace karvex::metagame {
class IMetagameStatus;
}

namespace karvex::store {
class Store;
}

namespace karvex::analytics {
class IAnalytics;
}

namespace karvex::economy {

/// A box that can be bought: the store sells it for its price in hard currency.
// Its members are named in lower case, and the service's accessors of its boxes, bundle provider and asset table carry
// a Get prefix: named as their types, they would hide those types in the class. The price is the buyable's own
// hard-currency cost, set once here.
class LootBoxData : public store::SimpleBuyable {
public:
    LootBoxData(LootBox box, Ref<LootBoxItemData> itemData, std::string name, std::string segment);

    /// The name, already in the player's language, so that the thanks for a purchase names the box.
    std::string Title() const override { return Name(); }

    LootBox lootBox;
    /// The look of the box in the service's asset table, which lives as long as the service; none when the table is
    /// empty.
    Ref<LootBoxItemData> lootBoxItemData;
    std::string segmentId;
};

/// The last definitions that were accepted, in the preferences under "LootBox_Cache".
class LootBoxInfoCache {
public:
    static constexpr const char* Key = "LootBox_Cache";

    /// A stored text that does not parse is no cache.
    void Load();
    void Save(LootBoxInfo info);
    const std::optional<LootBoxInfo>& CurrentCache() const { return _currentCache; }

private:
    std::optional<LootBoxInfo> _currentCache;
};

/// The receipts of this run whose boxes wait to be opened, by identity. Kept in memory only: pending openings do not
/// outlive the run.
class LootBoxPendingReceiptCache {
public:
    void Add(const ClaimableReceipt& receipt) { _receipts.insert(&receipt); }
    void Remove(const ClaimableReceipt& receipt) { _receipts.erase(&receipt); }
    int Count() const { return static_cast<int>(_receipts.size()); }

private:
    std::unordered_set<const ClaimableReceipt*> _receipts;
};

class LootBoxData;

/// The "LootBoxPurchased" event and the economy transaction of a bought box.
class LootBoxAnalytics {
public:
    explicit LootBoxAnalytics(analytics::IAnalytics& analytics) : _analytics(analytics) {}

    /// Nothing is logged without the box's data.
    void LogLootBoxPurchased(const ClaimableReceipt& receipt, const LootBoxData* lootBoxData,
                             const std::string& location);

private:
    analytics::IAnalytics& _analytics;
};

/// A box that came inside another reward, to be opened in this run.
struct PendingLootBox {
    ClaimableReceipt receipt;
    std::string lootBoxID;
    std::string lootBoxVisualID;
};

/// The boxes that the game server sells: their definitions, fetched by hash and cached; their purchase and claim; and
/// the boxes of this run that wait to be opened.
class LootBoxService final : public core::IService,
                             public app::IServiceMetagameListener,
                             public app::IServiceSceneChangeListener {
public:
    LootBoxService(metagame::IMetagameCommunication& communication, store::Store& store,
                   metagame::IMetagameStatus& status);
    /// Ending the service is its disposal: the handler's listeners go, the routine runner ends with it (stopping a
    /// pending retry), and it leaves the connection status and, while the game still runs, the profile's rank and the
    /// backend configuration.
    ~LootBoxService() override;

    /// A handler that comes while the boxes are valid is also called at once.
    void SubscribeOnLootBoxAvailable(const Tracked* owner, std::function<void()> handler);
    Signal<> OnLootBoxAvailable;
    Signal<> OnLootBoxRequestSent;
    /// The buy answer's code.
    Signal<const std::string&> OnLootBoxBuyFail;
    /// The claim answer's message.
    Signal<const std::string&> OnLootBoxClaimFail;
    /// Claimable id, receipt, loot box id, visual id.
    Signal<const std::string&, const ClaimableReceipt&, const std::string&, const std::string&>
        OnLootBoxSuccessfulClaimed;
    Signal<> OnLootBoxPendingReceiveReceiptsChange;

    bool IsValid() const;
    void FetchInfo();
    /// Takes definitions as the full fetch does.
    void RequestInfo() { _retryDataFetcher.Fetch(); }
    /// `onResult` is called only when the box was bought and its claim gave something; every failure raises an event.
    void BuyLootBox(const std::string& lootBoxID,
                    std::function<void(const ClaimableHandler::ApplyClaimResponse&)> onResult);

    /// The first box when none has that id; nothing before any definitions were accepted.
    LootBoxData* GetLootBoxDataById(const std::string& lootBoxID) const;
    LootBoxData* GetLootBoxDataByVisualId(const std::string& visualID) const;
    /// Among all boxes, the switched off and the invalid too.
    const LootBox* GetLootBoxById(const std::string& lootBoxID) const;
    const std::vector<std::unique_ptr<LootBoxData>>& GetLootBoxData() const { return _lootBoxData; }

    void AddLootBoxReceipt(const ClaimableReceipt& receipt, const std::string& lootBoxID,
                           const std::string& lootBoxVisualID);
    /// The oldest, taken off the queue.
    std::optional<PendingLootBox> GetClaimableFromCurrentSession();
    int GetClaimableFromCurrentSessionAmount() const {
        return static_cast<int>(_currentSessionClaimableReceipts.size());
    }

    LootBoxBundleProvider& GetLootBoxBundleProvider() { return _lootBoxBundleProvider; }
    const LootBoxAssetTable* GetLootBoxAssetTable() const { return _lootBoxAssetTable.Get(); }
    /// The two caches on the device, for the loot boxes' tests.
    const LootBoxInfoCache& InfoCache() const { return _lootBoxInfoCache; }
    const LootBoxPendingReceiptCache& PendingReceiptCache() const { return _lootBoxPendingReceiptCache; }

    void OnMetagameConnectOnce() override;
    void OnSceneChangedToMenus() override { FetchInfo(); }

    /// A box is valid when it has a price, an id, headline rewards and rewards that each have a kind, a range and a
    /// chance.
    static bool IsLootBoxValid(const LootBox& lootBox);
    /// The box's localized name, without its colour markup, in capitals.
    static std::string LootBoxName(const LootBoxItemData* itemData);

private:
    void OnLootBoxFetch();
    void OnBought(const LootBoxBuyResponse& answer, const std::string& requestedID,
                  const std::function<void(const ClaimableHandler::ApplyClaimResponse&)>& onResult);

    // Declared in the order in which the service makes them at its construction (the queue, the store and status, the
    // runner and logger, the cache that the handler starts from, ...): C++ builds members in their declared order.

    /// The receipts of `_lootBoxPendingReceiptCache` live here: a deque keeps its elements in place as it grows and
    /// shrinks at its ends.
    std::deque<PendingLootBox> _currentSessionClaimableReceipts;
    store::Store& _store;
    metagame::IMetagameStatus& _metagameStatus;
    app::RoutineRunner _routineRunner;
    core::TagLogger _logger{"LootBoxService"};
    LootBoxInfoCache _lootBoxInfoCache;
    std::unique_ptr<LootBoxHandler> _lootBoxHandler;
    ClaimableHandler _claimableHandler;
    LootBoxPendingReceiptCache _lootBoxPendingReceiptCache;
    app::SimpleRetryDataFetcher _retryDataFetcher;
    LootBoxBundleProvider _lootBoxBundleProvider;
    LootBoxAnalytics _analytics;
    Ref<LootBoxAssetTable> _lootBoxAssetTable;
    bool _isInfoFetched = false;
    std::vector<std::unique_ptr<LootBoxData>> _lootBoxData;
    std::vector<LootBox> _allLootBoxes;
};

}  // namespace karvex::economy
