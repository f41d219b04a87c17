/*
 * Converts daily deals, with their prices and rewards, to save values and back. The records' own
 * Save and Load methods forward to the StoreDealSaver overloads, which call one another down the
 * tree: a group saves its deals, a deal its price and reward, a reward its mods. Lists have no
 * array of their own; their entries sit beside the named keys under running tags, next to a stored
 * count. Each Load therefore has to walk the tags in the order its Save wrote them. A Load first
 * checks that its required keys are present and otherwise returns before changing the record.
 */
#include "game/store/packstore/daily_deal_records.h"

#include "base/fields.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "game/store/packstore/helpers.h"

namespace karvex::store {
namespace {

using core::SaveObject;
using core::SaveValue;

using namespace StoreDealSaver;

// These are the positions of Deals in SaveEnumGroup and Items in SaveEnumReward, where each run of
// list entries starts. A name added before either one shifts it, so the constant must change too,
// and saves already written would no longer match.
constexpr int FirstDealTag = 2;
constexpr int FirstItemTag = 7;

/// The save document's key for a tag: its name, or its number when the enumeration has none.
std::string GroupKey(int tag) {
    // Tag 2 gives "Deals", tag 3 gives "3" and tag 4 gives "4", so a group's first deal has a
    // named key and the later ones have numbers.
    return tag <= FirstDealTag ? std::string(EnumName(static_cast<SaveEnumGroup>(tag))) : std::to_string(tag);
}

std::string ItemKey(int tag) {
    // Works like GroupKey, but callers pass only tags from FirstItemTag up, so one comparison is
    // enough: 7 gives "Items", 8 gives "8".
    return tag == FirstItemTag ? std::string(EnumName(SaveEnumReward::Items)) : std::to_string(tag);
}

// Tests presence only. A key that holds the wrong kind of value still passes, and the As... call
// that reads it has to deal with that.
bool HasAll(const SaveObject& object, std::initializer_list<core::SaveKey> keys) {
    for (const core::SaveKey& key : keys) {
        if (!object.Has(key)) return false;
    }
    return true;
}

}  // namespace

// The names given to Fields are separate from the save keys, which come from the SaveEnum
// enumerations. Renaming one here does not change what Save writes.
void PurchaseInfo::Describe(Fields& fields) {
    fields("originalCost", originalCost);
    fields("discountedCost", discountedCost);
    fields("discount", discount);
}

void StoreDeal::Describe(Fields& fields) {
    fields("id", id);
    fields("packType", packType);
    fields("alreadyPurchased", alreadyPurchased);
    fields("purchaseInfo", purchaseInfo);
    fields("reward", reward);
    fields("iapId", iapId);
    fields("itemMultiplier", itemMultiplier);
}

// A group built from a list counts as loaded even when the list is empty, so Save will write it.
StoreDealGroup::StoreDealGroup(std::vector<StoreDeal> deals, DateTime expiresAt)
    : dailyDeals(std::move(deals)), utcExpiresAt(expiresAt.ToUniversalTime()), isLoaded(true) {}

DateTime StoreDealGroup::ExpirationDate() {
    // The computed expiry is stored, so later calls return the same moment instead of moving on to
    // another midnight. This write is why the method, and the group's Save that calls it, cannot
    // be const.
    if (utcExpiresAt.Ticks() == 0) utcExpiresAt = TimedElementUtil::TimedElement::GetNextDayUtc();
    return utcExpiresAt.ToUniversalTime();
}

// The pointer leads into dailyDeals, so it is valid only until that vector is changed or replaced.
// With duplicate ids the first deal wins.
StoreDeal* StoreDealGroup::GetDealById(const std::string& id) {
    for (StoreDeal& deal : dailyDeals) {
        if (deal.id == id) return &deal;
    }
    return nullptr;
}

void StoreDealGroup::Describe(Fields& fields) {
    fields("dailyDeals", dailyDeals);
    fields("utcExpiresAt", utcExpiresAt);
    fields("isLoaded", isLoaded);
}

SaveValue StoreDealGroup::Save(const core::SaveDocument& document) {
    return StoreDealSaver::Save(*this, document);
}

void StoreDealGroup::Load(const SaveValue& value, const core::SaveDocument& document) {
    StoreDealSaver::Load(*this, value, document);
}

SaveValue StoreDeal::Save(const core::SaveDocument& document) const {
    return StoreDealSaver::Save(*this, document);
}

void StoreDeal::Load(const SaveValue& value, const core::SaveDocument& document) {
    StoreDealSaver::Load(*this, value, document);
}

SaveValue PurchaseInfo::Save(const core::SaveDocument& document) const {
    return StoreDealSaver::Save(*this, document);
}

void PurchaseInfo::Load(const SaveValue& value, const core::SaveDocument& document) {
    StoreDealSaver::Load(*this, value, document);
}

}  // namespace karvex::store

// The reward records are the game server's, shared with its other answers; their save form is the deals' one.
namespace karvex::metagame {

core::SaveValue Reward::Save(const core::SaveDocument& document) const {
    return store::StoreDealSaver::Save(*this, document);
}

void Reward::Load(const core::SaveValue& value, const core::SaveDocument& document) {
    store::StoreDealSaver::Load(*this, value, document);
}

core::SaveValue ModReward::Save(const core::SaveDocument& document) const {
    return store::StoreDealSaver::Save(*this, document);
}

void ModReward::Load(const core::SaveValue& value, const core::SaveDocument& document) {
    store::StoreDealSaver::Load(*this, value, document);
}

}  // namespace karvex::metagame

namespace karvex::store {

SaveValue StoreDealSaver::Save(StoreDealGroup& group, const core::SaveDocument& document) {
    SaveObject object;
    // An unloaded group becomes an empty object. Loading that fails the key check, so the group
    // comes back still unloaded.
    if (!group.isLoaded) return object;
    // Going through ExpirationDate rather than the field means an unset expiry is filled in before
    // it is written.
    object.Set(SaveEnumGroup::ExpireAt, core::SaveUtils::SaveDateTime(group.ExpirationDate()));
    object.Set(SaveEnumGroup::DealNum, static_cast<int>(group.dailyDeals.size()));
    for (std::size_t i = 0; i < group.dailyDeals.size(); ++i) {
        // Three deals are written under "Deals", "3" and "4", with DealNum 3.
        object.Set(GroupKey(FirstDealTag + static_cast<int>(i)), Save(group.dailyDeals[i], document));
    }
    return object;
}

SaveValue StoreDealSaver::Save(const StoreDeal& deal, const core::SaveDocument& document) {
    return SaveObject()
        .Set(SaveEnumDeal::Id, deal.id)
        .Set(SaveEnumDeal::AlreadyPurchased, deal.alreadyPurchased)
        .Set(SaveEnumDeal::Reward, Save(deal.reward, document))
        .Set(SaveEnumDeal::PurchaseInfo, Save(deal.purchaseInfo, document))
        .Set(SaveEnumDeal::IapId, deal.iapId)
        .Set(SaveEnumDeal::ItemMultiplier, static_cast<double>(deal.itemMultiplier))
        .Set(SaveEnumDeal::PackType, deal.packType);
}

SaveValue StoreDealSaver::Save(const PurchaseInfo& info, const core::SaveDocument& /*document*/) {
    return SaveObject()
        .Set(SaveEnumPurchaseInfo::CostSoft, info.discountedCost.gold)
        .Set(SaveEnumPurchaseInfo::CostHard, info.discountedCost.gems)
        .Set(SaveEnumPurchaseInfo::CostPvP, info.discountedCost.tokens)
        .Set(SaveEnumPurchaseInfo::OrigCostSoft, info.originalCost.gold)
        .Set(SaveEnumPurchaseInfo::OrigCostHard, info.originalCost.gems)
        .Set(SaveEnumPurchaseInfo::OrigCostPvP, info.originalCost.tokens)
        .Set(SaveEnumPurchaseInfo::Discount, static_cast<double>(info.discount));
}

SaveValue StoreDealSaver::Save(const metagame::Reward& reward, const core::SaveDocument& document) {
    SaveObject object;
    // The four counts are the only record of where one list ends and the next begins in the shared
    // run of entries below.
    object.Set(SaveEnumReward::Hard, reward.currency.gems)
        .Set(SaveEnumReward::Soft, reward.currency.gold)
        .Set(SaveEnumReward::PvP, reward.currency.tokens)
        .Set(SaveEnumReward::WeaponNum, static_cast<int>(reward.weaponIds.size()))
        .Set(SaveEnumReward::GearNum, static_cast<int>(reward.gearIds.size()))
        .Set(SaveEnumReward::ModNum, static_cast<int>(reward.modIds.size()))
        .Set(SaveEnumReward::TempBoostNum, static_cast<int>(reward.temporaryBoostIds.size()));
    // One tag runs on through all four lists. Two weapons, one gear, one mod and one boost take
    // "Items" and "8", then "9", "10" and "11". Changing the order of these loops means changing
    // the reading order in Load as well.
    int tag = FirstItemTag;
    for (const std::string& id : reward.weaponIds) object.Set(ItemKey(tag++), id);
    for (const std::string& id : reward.gearIds) object.Set(ItemKey(tag++), id);
    for (const metagame::ModReward& mod : reward.modIds) object.Set(ItemKey(tag++), Save(mod, document));
    for (const std::string& id : reward.temporaryBoostIds) object.Set(ItemKey(tag++), id);
    return object;
}

SaveValue StoreDealSaver::Save(const metagame::ModReward& mod, const core::SaveDocument& /*document*/) {
    return SaveObject().Set(ModRewardSaveEnum::Id, mod.id).Set(ModRewardSaveEnum::Level, mod.level);
}

void StoreDealSaver::Load(StoreDealGroup& group, const SaveValue& value, const core::SaveDocument& document) {
    if (!value.IsObject()) return;
    const SaveObject& object = value.AsObject();
    // Deals is the first deal's key, so a group saved with no deals does not pass this check and
    // the target stays as it was.
    if (!HasAll(object, {SaveEnumGroup::ExpireAt, SaveEnumGroup::DealNum, SaveEnumGroup::Deals})) return;
    group.utcExpiresAt = core::SaveUtils::LoadDateTime(object[SaveEnumGroup::ExpireAt], DateTime()).ToUniversalTime();
    // Kept as a double because converting an out-of-range number to int is undefined. A negative
    // count or a NaN simply fails the loop's comparison.
    const double count = object[SaveEnumGroup::DealNum].AsDouble();
    group.dailyDeals.clear();
    // A damaged count must not drive the loop (a count of a billion would make a billion deals): reading stops at the
    // first missing entry, where a full count would go on appending deals at their defaults.
    for (int i = 0; i < count; ++i) {
        // With DealNum 5 but only "Deals", "3" and "4" present, the fourth pass looks for "5",
        // finds nothing and leaves three deals.
        const std::string key = GroupKey(FirstDealTag + i);
        if (!object.Has(key)) break;
        // The deal is appended before it is read, so an entry that is present but malformed still
        // takes a place in the list, with default values.
        Load(group.dailyDeals.emplace_back(), object[key], document);
    }
    group.isLoaded = true;
}

void StoreDealSaver::Load(StoreDeal& deal, const SaveValue& value, const core::SaveDocument& document) {
    if (!value.IsObject()) return;
    const SaveObject& object = value.AsObject();
    // Only these four keys are required. IapId, ItemMultiplier and PackType are read below without
    // being checked first.
    if (!HasAll(object,
                {SaveEnumDeal::Id, SaveEnumDeal::AlreadyPurchased, SaveEnumDeal::Reward, SaveEnumDeal::PurchaseInfo}))
        return;
    deal.id = object[SaveEnumDeal::Id].AsString();
    deal.alreadyPurchased = object[SaveEnumDeal::AlreadyPurchased].AsBool();
    Load(deal.purchaseInfo, object[SaveEnumDeal::PurchaseInfo], document);
    // Reset first because the reward's Load returns early on a bad value and does not touch the
    // members that Save leaves out, such as genericCurrencies. Without this, an old reward could
    // show through.
    deal.reward = metagame::Reward();
    deal.iapId = object[SaveEnumDeal::IapId].AsString();
    deal.itemMultiplier = object[SaveEnumDeal::ItemMultiplier].AsFloat();
    deal.packType = object[SaveEnumDeal::PackType].AsString();
    Load(deal.reward, object[SaveEnumDeal::Reward], document);
}

void StoreDealSaver::Load(PurchaseInfo& info, const SaveValue& value, const core::SaveDocument& /*document*/) {
    if (!value.IsObject()) return;
    const SaveObject& object = value.AsObject();
    using Tag = SaveEnumPurchaseInfo;
    if (!HasAll(object,
                {Tag::CostSoft, Tag::CostHard, Tag::CostPvP, Tag::OrigCostSoft, Tag::OrigCostHard, Tag::OrigCostPvP}))
        return;
    // Gold is 64 bits wide, so it is read through a double, which holds whole numbers exactly up
    // to 2^53. Gems and tokens are read as int.
    info.discountedCost.gold = static_cast<std::int64_t>(object[Tag::CostSoft].AsDouble());
    info.discountedCost.gems = object[Tag::CostHard].AsInt();
    info.discountedCost.tokens = object[Tag::CostPvP].AsInt();
    info.originalCost.gold = static_cast<std::int64_t>(object[Tag::OrigCostSoft].AsDouble());
    info.originalCost.gems = object[Tag::OrigCostHard].AsInt();
    info.originalCost.tokens = object[Tag::OrigCostPvP].AsInt();
    info.discount = object[Tag::Discount].AsFloat();
}

void StoreDealSaver::Load(metagame::Reward& reward, const SaveValue& value, const core::SaveDocument& document) {
    if (!value.IsObject()) return;
    const SaveObject& object = value.AsObject();
    using Tag = SaveEnumReward;
    if (!HasAll(object, {Tag::Hard, Tag::Soft, Tag::PvP, Tag::WeaponNum, Tag::GearNum, Tag::ModNum, Tag::TempBoostNum}))
        return;
    reward.currency = metagame::CurrencyReward();
    reward.currency.gems = object[Tag::Hard].AsInt();
    reward.currency.gold = static_cast<std::int64_t>(object[Tag::Soft].AsDouble());
    reward.currency.tokens = object[Tag::PvP].AsInt();
    // The lists are emptied because the readers below only append; loading twice into one reward
    // would otherwise double its items.
    reward.weaponIds.clear();
    reward.gearIds.clear();
    reward.modIds.clear();
    reward.temporaryBoostIds.clear();

    // The four lists share one run of entries; as with the deals, a damaged count stops at the first missing entry.
    int tag = FirstItemTag;
    // The lambda captures tag by reference, so each call goes on where the last one stopped. With
    // WeaponNum 2 and GearNum 1, the weapons take tags 7 and 8 and the gear takes 9.
    const auto readIds = [&](double count, std::vector<std::string>& ids) {
        for (int i = 0; i < count && object.Has(ItemKey(tag)); ++i) ids.push_back(object[ItemKey(tag++)].AsString());
    };
    readIds(object[Tag::WeaponNum].AsDouble(), reward.weaponIds);
    readIds(object[Tag::GearNum].AsDouble(), reward.gearIds);
    const double mods = object[Tag::ModNum].AsDouble();
    // Mods are objects rather than plain ids, so they need their own loop, but they advance the
    // same tag. It has to stay between the gear and the boosts, as in Save.
    for (int i = 0; i < mods && object.Has(ItemKey(tag)); ++i) LoadMod(reward.modIds, object, ItemKey(tag++), document);
    readIds(object[Tag::TempBoostNum].AsDouble(), reward.temporaryBoostIds);
}

void StoreDealSaver::Load(metagame::ModReward& mod, const SaveValue& value, const core::SaveDocument& /*document*/) {
    if (!value.IsObject()) return;
    const SaveObject& fields = value.AsObject();
    if (!HasAll(fields, {ModRewardSaveEnum::Id, ModRewardSaveEnum::Level})) return;
    mod.id = fields[ModRewardSaveEnum::Id].AsString();
    mod.level = fields[ModRewardSaveEnum::Level].AsInt();
}

void StoreDealSaver::LoadMod(std::vector<metagame::ModReward>& list, const SaveObject& object, const core::SaveKey& key,
                             const core::SaveDocument& document) {
    // If the value is not an object with both keys, the new entry keeps its defaults, so the list
    // still grows by one for each tag used.
    Load(list.emplace_back(), object[key], document);
}

}  // namespace karvex::store
