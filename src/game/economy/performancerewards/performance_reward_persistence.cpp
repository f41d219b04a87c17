/*
 * Keeps offer records in two places that offer the same four operations: the game server, reached
 * by messages, and the device's preferences. The server side translates records to and from the
 * message format and may answer later; the device side builds new offers from the remote config
 * and answers before the call returns. IsOnServer links the two: records read from a server answer
 * carry true, and the sync calls send those that carry false. On the device, an id list says which
 * weapons have an offer, and the values of each offer lie under keys made from user and weapon id.
 */
#include "game/economy/performancerewards/performance_reward_persistence.h"

#include "base/strings.h"
#include "engine/device/preferences.h"
#include "framework/core/time/app_date_time.h"
#include "framework/core/utils/time_utils.h"
#include "game/app/app.h"

namespace karvex::economy {
namespace {

bool IsEnabled() {
    return PerformanceRewardRemoteConfig::Get().IsEnabled;
}

void Report(const PerformanceRewardErrorCallback& error, PerformanceRewardError value) {
    if (error) error(value);
}

// The client acts on this result: ServerNotFounded makes it fall back to the device, while other
// errors end the request.
PerformanceRewardError ErrorOf(const metagame::BasePayloadResponse& answer) {
    return PerformanceRewardErrorMessages::GetErrorByMessage(answer.msg);
}

DateTime UtcNow() {
    return App::DateTime().UtcNow();
}

}  // namespace

PerformanceRewardOfferHandler::PerformanceRewardOfferHandler(metagame::IMetagameCommunication& communication)
    : _socketHandler(&communication) {}

// IsOnServer has no counterpart in the message, so it stays behind; the way back sets it anew.
// Times travel as Unix seconds.
PerformanceRewardPlayerOffer PerformanceRewardOfferHandler::CreatePlayerOfferFromOfferMetagamedata(
    const PerformanceRewardRecord& record) {
    return {
        .weaponId = record.WeaponId,
        .rewardHardCurrencyMultiplier = record.RewardHardCurrencyMultiplier,
        .isActive = record.IsActive,
        .refused = record.Refused,
        .purchased = record.Purchased,
        .unixStartTime = record.StartTime.ToUnixSeconds(),
        .unixExpireTime = record.ExpireTime.ToUnixSeconds(),
        .unixRefusedAt = record.RefusedAt.ToUnixSeconds(),
        .unixPurchasedAt = record.PurchasedAt.ToUnixSeconds(),
    };
}

PerformanceRewardRecord PerformanceRewardOfferHandler::CreateOfferMetagamedataFromPlayerOffer(
    const PerformanceRewardPlayerOffer& offer) {
    // Whatever the server sends is by definition known to it. With the flag at true, Sync and
    // SyncList will not send this record back.
    return {
        .IsOnServer = true,
        .IsActive = offer.isActive,
        .Refused = offer.refused,
        .Purchased = offer.purchased,
        .WeaponId = offer.weaponId,
        .RewardHardCurrencyMultiplier = offer.rewardHardCurrencyMultiplier,
        .StartTime = DateTime::FromUnixSeconds(offer.unixStartTime),
        .ExpireTime = DateTime::FromUnixSeconds(offer.unixExpireTime),
        .RefusedAt = DateTime::FromUnixSeconds(offer.unixRefusedAt),
        .PurchasedAt = DateTime::FromUnixSeconds(offer.unixPurchasedAt),
    };
}

// A server's success without its array reads as no offers, and entries that are not offers (null ones included) are
// skipped.
PerformanceRewardRecords PerformanceRewardOfferHandler::RecordsOf(const JsonValue& offers) {
    PerformanceRewardRecords records;
    if (!offers.IsArray()) return records;
    for (const JsonValue& entry : offers.Items()) {
        if (!entry.IsObject()) continue;
        records.push_back(CreateOfferMetagamedataFromPlayerOffer(FromJson<PerformanceRewardPlayerOffer>(entry)));
    }
    return records;
}

void PerformanceRewardOfferHandler::GetAll(std::function<void(const PerformanceRewardRecords&)> success,
                                           PerformanceRewardErrorCallback error) {
    if (!IsEnabled()) return Report(error, PerformanceRewardError::FeatureNotEnabled);
    // The lambdas hold copies of the callbacks and not this, so an answer that comes late touches
    // no member of the handler. Guarding the receiver is left to the caller, as the client does
    // with Guard.
    Sender().Send<GetAllPlayerOffersResponse>(
        GetAllPlayerOffersRequest{}, "getAllPlayerOffers",
        [success](const GetAllPlayerOffersResponse& answer) {
            if (success) success(RecordsOf(answer.allPlayerOffers));
        },
        [error](const GetAllPlayerOffersResponse& answer) { Report(error, ErrorOf(answer)); });
}

void PerformanceRewardOfferHandler::Create(int regionNumber,
                                           std::function<void(const PerformanceRewardRecord&)> success,
                                           PerformanceRewardErrorCallback error) {
    if (!IsEnabled()) return Report(error, PerformanceRewardError::FeatureNotEnabled);
    // Nothing but the region number is sent; weapon, reward and times are taken from the answer.
    // The record is not stored here, the client does that through its local logic.
    Sender().Send<CreatePlayerOfferResponse>(
        CreatePlayerOfferRequest{regionNumber}, "createPlayerOffer",
        [success, error](const CreatePlayerOfferResponse& answer) {
            // A success without an offer cannot be shown; it is the server's fault, as any other.
            if (!answer.playerOffer.IsObject()) return Report(error, PerformanceRewardError::ServerNotFounded);
            if (success) {
                success(
                    CreateOfferMetagamedataFromPlayerOffer(FromJson<PerformanceRewardPlayerOffer>(answer.playerOffer)));
            }
        },
        [error](const CreatePlayerOfferResponse& answer) { Report(error, ErrorOf(answer)); });
}

void PerformanceRewardOfferHandler::Sync(const PerformanceRewardRecord& record,
                                         std::function<void(const PerformanceRewardRecord&)> success,
                                         PerformanceRewardErrorCallback error) {
    if (!IsEnabled()) return Report(error, PerformanceRewardError::FeatureNotEnabled);
    // Already known to the server, so it counts as synced and success runs at once, before the
    // call returns. For other records success waits for the answer and receives the server's
    // version of the record, not the one passed in.
    if (record.IsOnServer) {
        if (success) success(record);
        return;
    }
    Sender().Send<SyncPlayerOfferResponse>(
        SyncPlayerOfferRequest{CreatePlayerOfferFromOfferMetagamedata(record)}, "syncPlayerOffer",
        [success, error](const SyncPlayerOfferResponse& answer) {
            // As for a creation: a success without the synced offer is the server's fault.
            if (!answer.syncedPlayerOffer.IsObject()) return Report(error, PerformanceRewardError::ServerNotFounded);
            if (success) {
                success(CreateOfferMetagamedataFromPlayerOffer(
                    FromJson<PerformanceRewardPlayerOffer>(answer.syncedPlayerOffer)));
            }
        },
        [error](const SyncPlayerOfferResponse& answer) { Report(error, ErrorOf(answer)); });
}

void PerformanceRewardOfferHandler::SyncList(const PerformanceRewardRecords& records,
                                             std::function<void(const PerformanceRewardRecords&)> success,
                                             PerformanceRewardErrorCallback error) {
    if (!IsEnabled()) return Report(error, PerformanceRewardError::FeatureNotEnabled);
    SyncPlayerOfferListRequest request;
    // Filters out what the server already has: of three records with one marked IsOnServer, two
    // are sent. The request goes out even when nothing is left to send, and success then gets
    // whatever list the server answers with.
    for (const PerformanceRewardRecord& record : records) {
        if (!record.IsOnServer) request.playerOffers.push_back(CreatePlayerOfferFromOfferMetagamedata(record));
    }
    Sender().Send<SyncPlayerOfferListResponse>(request, "syncPlayerOfferList",
                                               [success](const SyncPlayerOfferListResponse& answer) {
                                                   if (success) success(RecordsOf(answer.syncedPlayerOffers));
                                               });
}

// The preferences.

namespace {

constexpr const char* IdListSuffix = "-PerformanceRewardDALOffer";

// Builds one key per user, weapon and value: user "u1", weapon "w7" and name "StartTime" give
// "u1-w7-StartTime". The user id in front keeps accounts on one device apart, and the weapon id
// means that a weapon has a single stored offer per user.
std::string ValueKey(const std::string& weaponId, std::string_view name) {
    return App::UserId() + "-" + weaponId + "-" + std::string(name);
}

// An empty or unreadable text gives a default DateTime instead of an exception, so one damaged
// value does not stop the other offers from loading.
DateTime ReadTime(const std::string& key) {
    const std::string text = Preferences::GetString(key);
    if (text.empty()) return {};
    // What was not written in the round-trip form counts as never set.
    try {
        return core::KarvexUtils::ToDateTime(text);
    } catch (const std::exception&) {
        return {};
    }
}

// Cuts at each semicolon: "w1;w7" gives "w1" with start moving to 3, then "w7" as no further
// semicolon is found. Weapon ids must therefore not contain one. An empty text gives one empty id,
// not an empty vector.
std::vector<std::string> SplitIds(const std::string& text) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        ids.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return ids;
}

}  // namespace

std::string PerformanceRewardPersistOfferMetagamedataOnPlayerPrefs::IdListKey() {
    return App::UserId() + IdListSuffix;
}

// The key names are the storage format and must match those in LoadOffer; two differ from the
// field names, as Refused is kept under "WasRefused" and the multiplier under
// "RewardHardCurrency". Renaming one here would cut off the values already stored. Nothing is
// flushed here, SaveOffer does that.
void PerformanceRewardPersistOfferMetagamedataOnPlayerPrefs::WriteValues(const PerformanceRewardRecord& record) {
    const std::string& id = record.WeaponId;
    Preferences::SetInt(ValueKey(id, "IsOnServer"), record.IsOnServer ? 1 : 0);
    Preferences::SetInt(ValueKey(id, "IsActive"), record.IsActive ? 1 : 0);
    Preferences::SetInt(ValueKey(id, "WasRefused"), record.Refused ? 1 : 0);
    Preferences::SetInt(ValueKey(id, "WasPurchased"), record.Purchased ? 1 : 0);
    Preferences::SetFloat(ValueKey(id, "RewardHardCurrency"), record.RewardHardCurrencyMultiplier);
    Preferences::SetString(ValueKey(id, "StartTime"), core::KarvexUtils::Serialize(record.StartTime));
    Preferences::SetString(ValueKey(id, "ExpireTime"), core::KarvexUtils::Serialize(record.ExpireTime));
    Preferences::SetString(ValueKey(id, "RefusedAt"), core::KarvexUtils::Serialize(record.RefusedAt));
    Preferences::SetString(ValueKey(id, "PurchasedAt"), core::KarvexUtils::Serialize(record.PurchasedAt));
}

// Appends the id unless it is listed, so saving an offer again neither duplicates it nor moves it.
// The result tells SaveOffer whether the list changed and needs another flush.
bool PerformanceRewardPersistOfferMetagamedataOnPlayerPrefs::AddToList(const std::string& weaponId) {
    PerformanceRewardPersistOfferMetagamedataOnPlayerPrefs store;
    if (store.HasWeaponUniqueId(weaponId)) return false;
    const std::string list = Preferences::GetString(IdListKey());
    Preferences::SetString(IdListKey(), list.empty() ? weaponId : list + ";" + weaponId);
    return true;
}

// Values are flushed before the id is listed. If the game stops between the two, the values are
// left without a list entry and are not loaded, whereas the reverse order could list an offer that
// has no values. A null record is ignored.
void PerformanceRewardPersistOfferMetagamedataOnPlayerPrefs::SaveOffer(const PerformanceRewardRecord* record) {
    if (!record) return;
    WriteValues(*record);
    Preferences::Save();
    if (AddToList(record->WeaponId)) Preferences::Save();
}

// Does not check that the id is listed; for a weapon without stored values the record is made of
// the preferences' defaults. A flag reads as true when its stored number is exactly 1, as
// WriteValues writes it.
PerformanceRewardRecord PerformanceRewardPersistOfferMetagamedataOnPlayerPrefs::LoadOffer(
    const std::string& weaponId) const {
    PerformanceRewardRecord record;
    record.WeaponId = weaponId;
    record.IsOnServer = Preferences::GetInt(ValueKey(weaponId, "IsOnServer")) == 1;
    record.IsActive = Preferences::GetInt(ValueKey(weaponId, "IsActive")) == 1;
    record.Refused = Preferences::GetInt(ValueKey(weaponId, "WasRefused")) == 1;
    record.Purchased = Preferences::GetInt(ValueKey(weaponId, "WasPurchased")) == 1;
    record.RewardHardCurrencyMultiplier = Preferences::GetFloat(ValueKey(weaponId, "RewardHardCurrency"));
    record.StartTime = ReadTime(ValueKey(weaponId, "StartTime"));
    record.ExpireTime = ReadTime(ValueKey(weaponId, "ExpireTime"));
    record.RefusedAt = ReadTime(ValueKey(weaponId, "RefusedAt"));
    record.PurchasedAt = ReadTime(ValueKey(weaponId, "PurchasedAt"));
    return record;
}

PerformanceRewardRecords PerformanceRewardPersistOfferMetagamedataOnPlayerPrefs::LoadAllOffers() const {
    const std::string list = Preferences::GetString(IdListKey());
    PerformanceRewardRecords records;
    // SplitIds would turn an empty list into one empty id, and a record without a weapon would be
    // loaded for it.
    if (list.empty()) return records;
    // Records come in the order in which their weapons were first saved. The client picks the
    // first valid offer, so this order decides between two valid ones.
    for (const std::string& id : SplitIds(list)) records.push_back(LoadOffer(id));
    return records;
}

// Compares whole ids. A plain text search in the list would find "w1" inside "w12" and report an
// offer that does not exist.
bool PerformanceRewardPersistOfferMetagamedataOnPlayerPrefs::HasWeaponUniqueId(const std::string& weaponId) const {
    for (const std::string& id : SplitIds(Preferences::GetString(IdListKey()))) {
        if (id == weaponId) return true;
    }
    return false;
}

// The device's offers.

void PerformanceRewardOfferMetagamedataCreator::GetOfferInfoByRegionNumber(
    int regionNumber, const std::function<void(const PerformanceRewardOfferInfo&)>& success,
    const PerformanceRewardErrorCallback& error) const {
    // The map's key plays no part: the region number inside the entry decides, and the first match
    // ends the search. The not-found error is reported when the loop runs out, or when the config
    // holds no offers.
    for (const auto& [key, info] : PerformanceRewardRemoteConfig::Get().OfferInfos) {
        if (info.RegionNumber != regionNumber) continue;
        if (success) success(info);
        return;
    }
    Report(error, PerformanceRewardError::NotFoundOfferWithTheGivenRegionNumber);
}

// Builds the record without storing it. An entry with a duration of 24 hours, created at 10:00
// UTC, expires at 10:00 UTC the next day. Fields not set here, such as the refusal and purchase
// times, keep the record's defaults.
PerformanceRewardRecord PerformanceRewardOfferMetagamedataCreator::CreateOfferMetagameDataByInfo(
    const PerformanceRewardOfferInfo& info) const {
    PerformanceRewardRecord record;
    record.WeaponId = info.WeaponId;
    record.RewardHardCurrencyMultiplier = info.RewardHardCurrencyMultiplier;
    record.IsActive = true;
    record.StartTime = UtcNow();
    record.ExpireTime = UtcNow().AddHours(info.DurationInHours);
    return record;
}

void PerformanceRewardOfferMetagamedataCreator::Create(
    int regionNumber, const std::function<void(const PerformanceRewardRecord&)>& success,
    const PerformanceRewardErrorCallback& error) const {
    GetOfferInfoByRegionNumber(
        regionNumber,
        [&](const PerformanceRewardOfferInfo& info) {
            if (success) success(CreateOfferMetagameDataByInfo(info));
        },
        error);
}

PerformanceRewardOfferLocalLogic::PerformanceRewardOfferLocalLogic()
    : _store(std::make_unique<PerformanceRewardPersistOfferMetagamedataOnPlayerPrefs>()) {}

PerformanceRewardOfferLocalLogic::~PerformanceRewardOfferLocalLogic() = default;

// Has no failure to report and runs success before it returns. The client depends on that: it
// reads what the callback filled right after the call. There is no check of IsEnabled in the
// device's operations, unlike in the server handler's.
void PerformanceRewardOfferLocalLogic::GetAll(std::function<void(const PerformanceRewardRecords&)> success,
                                              PerformanceRewardErrorCallback) {
    if (success) success(_store->LoadAllOffers());
}

// Works as a chain in which each step runs the next from its success callback: find the region's
// weapon, check that it has no offer yet, refuse the active offers, build the record, save it. All
// of it finishes before Create returns, so the lambdas may capture by reference. The first step
// that fails reports through error and stops the rest.
void PerformanceRewardOfferLocalLogic::Create(int regionNumber,
                                              std::function<void(const PerformanceRewardRecord&)> success,
                                              PerformanceRewardErrorCallback error) {
    GetWeaponIdForCompletedRegion(
        regionNumber,
        [&](const std::string& weaponId) {
            CanCreatePlayerOfferWithThisWeaponId(
                weaponId,
                [&] {
                    // Placed after both checks, so a region without an entry or a weapon already
                    // offered leaves the running offer active.
                    RefuseActiveOffers();
                    _creator.Create(
                        regionNumber,
                        [&](const PerformanceRewardRecord& record) {
                            _store->SaveOffer(&record);
                            if (success) success(record);
                        },
                        error);
                },
                error);
        },
        error);
}

// Writes the record as it is, IsOnServer included, so the caller decides whether the next server
// sync will send it. An offer stored earlier for the same weapon is overwritten.
void PerformanceRewardOfferLocalLogic::Sync(const PerformanceRewardRecord& record,
                                            std::function<void(const PerformanceRewardRecord&)> success,
                                            PerformanceRewardErrorCallback) {
    _store->SaveOffer(&record);
    if (success) success(record);
}

void PerformanceRewardOfferLocalLogic::SyncList(const PerformanceRewardRecords& records,
                                                std::function<void(const PerformanceRewardRecords&)> success,
                                                PerformanceRewardErrorCallback) {
    // Adds and overwrites but removes nothing: a stored offer that is missing from the given
    // records stays on the device, and an empty list changes nothing.
    for (const PerformanceRewardRecord& record : records) _store->SaveOffer(&record);
    if (success) success(records);
}

void PerformanceRewardOfferLocalLogic::RefuseActiveOffers() {
    // LoadAllOffers returns its own vector, so saving inside the loop does not disturb the
    // iteration. Each record is a copy, and the change lasts because SaveOffer writes it back.
    // ExpireTime is not looked at, so an offer that has run out but is still marked active is
    // refused too.
    for (PerformanceRewardRecord record : _store->LoadAllOffers()) {
        if (!record.IsActive) continue;
        record.IsActive = false;
        record.Refused = true;
        record.RefusedAt = UtcNow();
        _store->SaveOffer(&record);
    }
}

void PerformanceRewardOfferLocalLogic::CanCreatePlayerOfferWithThisWeaponId(
    const std::string& weaponId, const std::function<void()>& success,
    const PerformanceRewardErrorCallback& error) const {
    // Refused, purchased and expired offers count as well, since their ids stay in the list. A
    // weapon that has had an offer on this device therefore does not get a second one for the same
    // user through Create.
    if (_store->HasWeaponUniqueId(weaponId)) return Report(error, PerformanceRewardError::OfferAlreadyExists);
    if (success) success();
}

// Reads the same config entries as the creator's lookup but comes first in Create, so a region
// without an entry is reported with this method's error and not with the creator's. The weapon id
// is needed this early for the duplicate check.
void PerformanceRewardOfferLocalLogic::GetWeaponIdForCompletedRegion(
    int regionNumber, const std::function<void(const std::string&)>& success,
    const PerformanceRewardErrorCallback& error) const {
    for (const auto& [key, info] : PerformanceRewardRemoteConfig::Get().OfferInfos) {
        if (info.RegionNumber != regionNumber) continue;
        if (success) success(info.WeaponId);
        return;
    }
    Report(error, PerformanceRewardError::NotFoundWeaponIdForCompletedRegion);
}

}  // namespace karvex::economy
