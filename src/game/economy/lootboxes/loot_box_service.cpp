/*
 * Keeps the boxes on sale in step with the server and carries a purchase through to its rewards.
 * The handler starts from the saved definitions; FetchInfo then either confirms them by hash or
 * downloads new ones, and both ways end in OnLootBoxFetch, which filters the boxes, puts them in
 * the store, requests bundles, saves the definitions and announces them. Buying takes two server
 * calls, the purchase and then the claim of what it gave. Receipts added for showing wait in a
 * session queue and in a pending cache, and leave both together.
 */
#include "game/economy/lootboxes/loot_box_service.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <utility>

#include "base/fields.h"
#include "base/guard.h"
#include "base/json_text.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "engine/sdk/monitoring.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/economy/lootboxes/loot_box_config.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/store/store.h"

namespace karvex::economy {
namespace {

void Breadcrumb(const std::string& message) {
    sdk::Get<sdk::Monitoring>().LogBreadcrumb(message);
}

// Both lists are tested for being empty first, since all_of is true of an empty list. One
// incomplete entry rejects the whole box: a headline item needs its type and range, a table entry
// also a true chance other than zero.
bool HasItemsInfo(const LootBox& box) {
    if (box.mostValuableItems.empty() || box.rewardTableInstances.empty()) return false;
    const bool headlines = std::ranges::all_of(
        box.mostValuableItems, [](const MostValuableItem& item) { return item.itemType && item.minMax; });
    return headlines && std::ranges::all_of(box.rewardTableInstances, [](const RewardTable& entry) {
               return entry.itemType && entry.minMax && entry.truePercentage != 0;
           });
}

// The search goes on from the place of the cut, where the rest of the text has moved up. `what`
// must not be empty, because an empty text is found at the same place again without end.
std::string RemoveAll(std::string text, std::string_view what) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.erase(at, what.size());
    return text;
}

// The cache is loaded before the handler is made, so the handler starts with the saved
// definitions. This runs in the service's initialiser list, so the cache member has to be
// constructed before the handler.
std::unique_ptr<LootBoxHandler> MakeHandler(metagame::IMetagameCommunication& communication, LootBoxInfoCache& cache) {
    cache.Load();
    return std::make_unique<LootBoxHandler>(communication, cache.CurrentCache());
}

std::string Indented(const JsonValue& json) {
    return json.Dump(2);
}

// The cache is written straight to text: the definitions run to a hundred kilobytes and more, and going through a
// JsonValue would take most of the time of accepting them. The cache's round-trip test keeps these in step with the
// records' Describe.

void WriteFloat(JsonWriter& out, float value) {
    // JSON has no NaN or infinity, so such a value is written as null.
    if (!std::isfinite(value)) {
        out.Null();
        return;
    }
    char digits[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float,
    // whatever the locale: 33.33 stays "33.33" and does not become "33.330002". The 32 characters
    // are more than any float needs in this form.
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.Raw(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void WriteItemType(JsonWriter& out, const LootBoxItemType& type) {
    out.BeginObject().Key("type").String(type.type).Key("subType").String(type.subType).EndObject();
}

void WriteRange(JsonWriter& out, const LootBoxMinMax& range) {
    out.BeginObject().Key("min").Int(range.min).Key("max").Int(range.max).EndObject();
}

// The caller has already written the key, so a missing value still has to write something; null
// keeps the object well formed.
template <class Value, class Write>
void WriteOptional(JsonWriter& out, const std::optional<Value>& value, Write write) {
    if (value) {
        write(out, *value);
    } else {
        out.Null();
    }
}

void WriteBox(JsonWriter& out, const LootBox& box) {
    out.BeginObject().Key("lootBoxID").String(box.lootBoxID).Key("lootBoxHash").String(box.lootBoxHash);
    out.Key("mostValuableItems").BeginArray();
    for (const MostValuableItem& item : box.mostValuableItems) {
        out.BeginObject().Key("itemID").String(item.itemID).Key("itemType");
        WriteOptional(out, item.itemType, WriteItemType);
        out.Key("minMax");
        WriteOptional(out, item.minMax, WriteRange);
        out.EndObject();
    }
    out.EndArray();
    out.Key("price").Int(box.price).Key("isEnable").Bool(box.isEnable).Key("visualID").String(box.visualID);
    out.Key("rewardTableInstances").BeginArray();
    for (const RewardTable& entry : box.rewardTableInstances) {
        out.BeginObject().Key("itemID").String(entry.itemID).Key("itemType");
        WriteOptional(out, entry.itemType, WriteItemType);
        out.Key("percentage");
        WriteFloat(out, entry.percentage);
        out.Key("truePercentage");
        WriteFloat(out, entry.truePercentage);
        out.Key("minMax");
        WriteOptional(out, entry.minMax, WriteRange);
        out.EndObject();
    }
    out.EndArray().Key("rewardGroupInfos").BeginArray();
    for (const RewardGroupInfo& group : box.rewardGroupInfos) {
        out.BeginObject().Key("itemType");
        WriteItemType(out, group.itemType);
        out.Key("groupInfo").BeginObject().Key("minMax").BeginArray();
        // Ranges and percentages go out as two separate arrays, and a tier is held together only
        // by its index, so both must keep their order.
        for (const LootBoxMinMax& range : group.groupInfo.minMax) WriteRange(out, range);
        out.EndArray().Key("percentages").BeginArray();
        for (const float percentage : group.groupInfo.percentages) WriteFloat(out, percentage);
        out.EndArray().EndObject().EndObject();
    }
    out.EndArray().EndObject();
}

std::string CacheText(const LootBoxInfo& info) {
    JsonWriter out;
    out.BeginObject().Key("segmentationID").String(info.segmentationID).Key("lootBoxes").BeginArray();
    for (const LootBox& box : info.lootBoxes) WriteBox(out, box);
    // The hash is saved with the boxes, so that after a restart FetchInfo can ask whether they are
    // still current without downloading them.
    out.EndArray().Key("hash").String(info.hash).EndObject();
    return std::string(out.Text());
}

}  // namespace

// The base is initialised first, so it reads the box's id before the box is moved into the member.
LootBoxData::LootBoxData(economy::LootBox box, Ref<LootBoxItemData> itemData, std::string name, std::string segment)
    : SimpleBuyable(box.lootBoxID, std::move(name)),
      lootBox(std::move(box)),
      lootBoxItemData(std::move(itemData)),
      segmentId(std::move(segment)) {
    // The price is read from the member, since the parameter has been moved from by now.
    terms.hardCurrencyCost = lootBox.price;
}

void LootBoxInfoCache::Load() {
    // What was held is dropped first, so a missing key leaves no cache instead of an old one.
    _currentCache.reset();
    if (!Preferences::HasKey(Key)) return;
    _currentCache = TryFromJsonText<LootBoxInfo>(Preferences::GetString(Key));
}

void LootBoxInfoCache::Save(LootBoxInfo info) {
    // The text is made before the definitions are moved into the member; the other way round it
    // would be written from emptied lists.
    Preferences::SetString(Key, CacheText(info));
    Preferences::Save();
    _currentCache = std::move(info);
}

LootBoxService::LootBoxService(metagame::IMetagameCommunication& communication, store::Store& store,
                               metagame::IMetagameStatus& status)
    : _store(store),
      _metagameStatus(status),
      _lootBoxHandler(MakeHandler(communication, _lootBoxInfoCache)),
      _claimableHandler(communication),
      _retryDataFetcher(_logger, *_lootBoxHandler, _routineRunner),
      _lootBoxBundleProvider(App::Bundles()),
      _analytics(analytics::Analytics::ToolsAnalytics()),
      _lootBoxAssetTable(Resources::Load<LootBoxAssetTable>(LootBoxAssetTable::Path)) {
    _retryDataFetcher.FetchSucceeded().Subscribe(this, &LootBoxService::OnLootBoxFetch);
    App::User().RankChanged.Subscribe(this, [this](int, int) { FetchInfo(); });
    // The record reads its section first, since it subscribed first.
    LootBoxRemoteConfig::DefaultFactory();
    remoteconfig::BackendSections::Refreshing().Subscribe(this, &LootBoxService::FetchInfo);
    // If the section is already there, the service does not wait for the next refresh to make its
    // first fetch.
    if (remoteconfig::BackendSections::Find(LootBoxRemoteConfig::ConfigKey)) FetchInfo();
}

LootBoxService::~LootBoxService() {
    _lootBoxHandler->Dispose();
    _metagameStatus.Connected.UnsubscribeAll(this);
    // The profile is looked up and tested here, so the service can also be destroyed when there is
    // none.
    if (profile::Profile* user = app::Holdings::Find<profile::Profile>()) user->RankChanged.UnsubscribeAll(this);
    remoteconfig::BackendSections::Refreshing().UnsubscribeAll(this);
}

// A handler that comes after the boxes were accepted is called at once, and stays subscribed, so
// it must bear being called again with each new set of definitions.
void LootBoxService::SubscribeOnLootBoxAvailable(const Tracked* owner, std::function<void()> handler) {
    OnLootBoxAvailable.Subscribe(owner, handler);
    if (IsValid()) handler();
}

bool LootBoxService::IsValid() const {
    // The config is read at each call, so switching the boxes off takes effect even after
    // definitions were accepted.
    return _isInfoFetched && LootBoxRemoteConfig::Get().IsEnabled;
}

void LootBoxService::OnMetagameConnectOnce() {
    FetchInfo();
    _metagameStatus.Connected.Subscribe(this, &LootBoxService::FetchInfo);
}

void LootBoxService::FetchInfo() {
    if (!LootBoxRemoteConfig::Get().IsEnabled) return;
    // With nothing held there is no hash to compare, so the definitions are fetched in full.
    if (!_lootBoxHandler->Info()) return _retryDataFetcher.Fetch();
    _lootBoxHandler->RequestHash(Guard(this, [this](const std::string& hash, bool exact) {
        // Matching definitions are accepted without a download: held "a1" and answered "a1" goes
        // straight to OnLootBoxFetch, while "b2", or an answer not marked exact, fetches them. The
        // held definitions are tested again because the answer comes later than the check above.
        if (exact && _lootBoxHandler->Info() && hash == _lootBoxHandler->Info()->hash) {
            OnLootBoxFetch();
        } else {
            _retryDataFetcher.Fetch();
        }
    }));
}

// A free box counts as invalid. Whether the box is enabled is not judged here but by the caller,
// so a disabled box is not reported as invalid.
bool LootBoxService::IsLootBoxValid(const LootBox& lootBox) {
    const bool valid = lootBox.price > 0 && !lootBox.lootBoxID.empty() && HasItemsInfo(lootBox);
    if (!valid) Breadcrumb("Invalid loot box in " + lootBox.lootBoxID);
    return valid;
}

std::string LootBoxService::LootBoxName(const LootBoxItemData* itemData) {
    // Only an empty asset table gives no look, and with it no name to show.
    if (!itemData) return {};
    std::string name = localization::Localization::Get(itemData->LootBoxLocalizationKey);
    // The colour tag is removed with its unfilled placeholder, and before the change to upper
    // case, after which the tags would no longer match: "<color=#{0}>Gold</color> Box" gives "GOLD
    // BOX".
    name = RemoveAll(RemoveAll(std::move(name), "<color=#{0}>"), "</color>");
    return ToUpper(name);
}

void LootBoxService::OnLootBoxFetch() {
    std::optional<LootBoxInfo>& held = _lootBoxHandler->EditInfo();
    // Both callers hold definitions when they get here; a handler that lost them has nothing to accept.
    if (!held) return;
    const std::optional<LootBoxInfo>& cache = _lootBoxInfoCache.CurrentCache();
    // Equal hashes alone are not enough to stop: at the start the handler holds the very
    // definitions from the cache, and they still have to be put in the store once. The list of all
    // boxes is empty until that first pass.
    if (cache && cache->hash == held->hash && !_allLootBoxes.empty()) return;
    _allLootBoxes = held->lootBoxes;
    // Both copies are taken before the filter below moves boxes out of the held list. The cache
    // keeps the hidden boxes too, so they are judged afresh when it is next read.
    LootBoxInfo toCache{held->segmentationID, held->lootBoxes, held->hash};

    // Each box is checked once, so that each invalid one is reported once.
    std::vector<bool> isShown;
    isShown.reserve(held->lootBoxes.size());
    for (const LootBox& box : held->lootBoxes) isShown.push_back(IsLootBoxValid(box) && box.isEnable);
    // With nothing to show, the buyables, the saved cache and the fetched flag stay as they were,
    // and nobody is notified.
    if (std::ranges::none_of(isShown, std::identity())) {
        Breadcrumb("There isn't valid loot box to display.");
        return;
    }
    if (!std::ranges::all_of(isShown, std::identity())) {
        std::vector<LootBox> shown;
        for (std::size_t index = 0; index < isShown.size(); ++index) {
            // The order of the boxes is kept: with the flags true, false, true, the first and
            // third remain. Moving them out is fine, as the held list is replaced right after.
            if (isShown[index]) shown.push_back(std::move(held->lootBoxes[index]));
        }
        held->lootBoxes = std::move(shown);
    }
    const std::vector<LootBox>& kept = held->lootBoxes;

    // The old buyables are replaced in the store before they are released.
    std::vector<std::unique_ptr<LootBoxData>> data;
    for (const LootBox& box : kept) {
        LootBoxItemData* itemData =
            _lootBoxAssetTable ? _lootBoxAssetTable->GetLootBoxVisualItemData(box.visualID) : nullptr;
        data.push_back(std::make_unique<LootBoxData>(box, itemData, LootBoxName(itemData), held->segmentationID));
    }
    for (const std::unique_ptr<LootBoxData>& buyable : data) {
        if (_store.FindItemById(buyable->UniqueId())) {
            _store.UpdateItemById(*buyable, buyable->UniqueId());
        } else {
            _store.Register(*buyable);
        }
    }
    // This destroys the earlier buyables, so a LootBoxData pointer taken from this service must
    // not be kept across a fetch.
    _lootBoxData = std::move(data);

    // The same setting makes OnBought request the bundles of a receipt once its claim has
    // succeeded.
    if (LootBoxRemoteConfig::Get().DownloadAssetsInRewardScreen) {
        _lootBoxBundleProvider.RequestPossibleRewards(*held);
    } else {
        _lootBoxBundleProvider.RequestAllBundleDependencies(*held);
    }
    // The flag is set before the signal, so that handlers asking IsValid get the new answer. The
    // definitions are saved only here, once they have been accepted.
    _isInfoFetched = true;
    _lootBoxInfoCache.Save(std::move(toCache));
    OnLootBoxAvailable();
}

// `onResult` is called only when both the purchase and the claim succeed; a failure is told
// through OnLootBoxBuyFail or OnLootBoxClaimFail instead.
void LootBoxService::BuyLootBox(const std::string& lootBoxID,
                                std::function<void(const ClaimableHandler::ApplyClaimResponse&)> onResult) {
    OnLootBoxRequestSent();
    _lootBoxHandler->RequestBuy(lootBoxID, Guard(this, [this, lootBoxID, onResult](const LootBoxBuyResponse& answer) {
                                    OnBought(answer, lootBoxID, onResult);
                                }));
}

void LootBoxService::OnBought(const LootBoxBuyResponse& answer, const std::string& requestedID,
                              const std::function<void(const ClaimableHandler::ApplyClaimResponse&)>& onResult) {
    // A success without a claimable id counts as a failed purchase, since there is nothing to
    // claim.
    if (!answer.IsSuccess() || answer.claimableID.empty()) {
        OnLootBoxBuyFail(answer.code);
        return;
    }
    const std::string claimableID = answer.claimableID;
    const std::string boxID = answer.lootBoxID;
    const std::string visualID = answer.lootBoxVisualID;
    // The claim's answer may come after this method has returned, so the lambda holds copies of
    // the ids and of the callback, not references to the arguments.
    _claimableHandler.ApplyClaim(
        claimableID, Guard(this, [=, this](bool success, const ClaimableHandler::ApplyClaimResponse& claim) {
            // A claim that succeeds with a missing or empty receipt is treated as failed, so the
            // code below can rely on there being rewards.
            if (!success || !claim.receipt || claim.receipt->IsEmpty()) {
                OnLootBoxClaimFail(claim.msg);
                return;
            }
            const ClaimableReceipt& receipt = *claim.receipt;
            if (LootBoxRemoteConfig::Get().DownloadAssetsInRewardScreen) {
                _lootBoxBundleProvider.RequestBundleDependencies(receipt);
            }
            OnLootBoxSuccessfulClaimed(claimableID, receipt, boxID, visualID);
            // The caller takes the price from the wallet when it hears of the success, so it hears first: the
            // purchase's economy transaction reads the balances as it is logged, and logged before the charge it
            // would tell a balance that the price has not yet left.
            if (onResult) onResult(claim);
            _analytics.LogLootBoxPurchased(receipt, GetLootBoxDataById(requestedID), "Store");
            Breadcrumb("Player Claimed Supply Cache with success. ClaimID: " + claimableID);
        }));
}

void LootBoxAnalytics::LogLootBoxPurchased(const ClaimableReceipt& receipt, const LootBoxData* data,
                                           const std::string& location) {
    // The data are missing only when no definitions were ever accepted, and then there is neither id nor price to
    // report; the purchase itself has gone through all the same.
    if (!data) return;
    analytics::EconomyAnalytics& economy = analytics::Analytics::Economy();
    // Everything up to EndTransaction belongs to one economy transaction. Its id is added to the
    // parameters while it is still open, which lets the event sent at the end be matched with it.
    economy.StartTransaction();
    economy.Setup("LootBox", "LootBoxPurchase", "LootBox", true);
    const int price = data->HardCurrencyCost().value_or(0);
    analytics::Parameters parameters;
    parameters["lootBoxId"] = data->lootBox.lootBoxID;
    // The buyable's title key: a box is made without one, its name coming from the asset table.
    parameters["name"] = std::string();
    parameters["segmentId"] = data->segmentId;
    parameters["purchasedAt"] = App::DateTime().UtcNow().ToString("MM/dd/yyyy HH:mm:ss");
    parameters["distributedAt"] = location;
    parameters["price"] = price;
    parameters["currency"] = "Hard";
    parameters["reward"] = Indented(receipt.ToAnalyticsFormat().ToJson());
    parameters["possibleRewards"] = Indented(ToJson(data->lootBox.rewardTableInstances, {.omitNull = true}));
    analytics::EconomyVariation variation = analytics::EconomyVariation::FromClaimableReceipt(receipt);
    // The variation starts from what the receipt gave, and the price is added as a loss: a box for
    // 80 adds -80 of "Hard", the same currency name the event carries.
    variation.AddCurrencyVariation("Hard", -price);
    economy.AddVariation(variation);
    economy.AddEconomyTransactionId(parameters);
    economy.EndTransaction();
    _analytics.LogEvent("LootBoxPurchased", parameters);
}

// An unknown id gives the first box, not null: with boxes A and B, asking for C returns A. A
// result therefore does not prove that the id exists; null means only that there are no buyables.
LootBoxData* LootBoxService::GetLootBoxDataById(const std::string& lootBoxID) const {
    if (_lootBoxData.empty()) return nullptr;
    for (const std::unique_ptr<LootBoxData>& data : _lootBoxData) {
        if (data->lootBox.lootBoxID == lootBoxID) return data.get();
    }
    return _lootBoxData.front().get();
}

// Unlike the search by id, this has no fallback: an unknown visual gives null. Of several boxes
// with the same visual, the first is returned.
LootBoxData* LootBoxService::GetLootBoxDataByVisualId(const std::string& visualID) const {
    for (const std::unique_ptr<LootBoxData>& data : _lootBoxData) {
        if (data->lootBox.visualID == visualID) return data.get();
    }
    return nullptr;
}

// Searches all the boxes the server sent, so it also finds disabled and invalid ones that have no
// buyable. The pointer leads into the list and holds only until OnLootBoxFetch replaces it.
const LootBox* LootBoxService::GetLootBoxById(const std::string& lootBoxID) const {
    const auto found = std::ranges::find(_allLootBoxes, lootBoxID, &LootBox::lootBoxID);
    return found == _allLootBoxes.end() ? nullptr : &*found;
}

// The session queue keeps the receipt with its box and visual ids, while the pending cache is
// given the receipt alone.
void LootBoxService::AddLootBoxReceipt(const ClaimableReceipt& receipt, const std::string& lootBoxID,
                                       const std::string& lootBoxVisualID) {
    _currentSessionClaimableReceipts.push_back({receipt, lootBoxID, lootBoxVisualID});
    _lootBoxPendingReceiptCache.Add(_currentSessionClaimableReceipts.back().receipt);
}

std::optional<PendingLootBox> LootBoxService::GetClaimableFromCurrentSession() {
    if (_currentSessionClaimableReceipts.empty()) return std::nullopt;
    // The receipt is removed from the pending cache while the queue's entry is still whole; after
    // the move there would be no receipt left to match. Boxes come out in the order they were
    // added, and each is handed out once.
    _lootBoxPendingReceiptCache.Remove(_currentSessionClaimableReceipts.front().receipt);
    PendingLootBox next = std::move(_currentSessionClaimableReceipts.front());
    _currentSessionClaimableReceipts.pop_front();
    return next;
}

}  // namespace karvex::economy
