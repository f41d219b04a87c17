/*
 * Loads the player's weapon offers, picks the current one and records its outcome, drawing on
 * either the game server or the device's stored records. A load fills the cached list in _offers,
 * SelectCurrentOffer picks from it, and ChangeCurrentOffer announces the pick. The list and
 * _currentOffer share the same offer objects, so ending the current offer also changes the cached
 * entry. The device answers until Initialize switches to the server, empties the cache and loads
 * again. Server callbacks may arrive later and go through Guard, while the device's run before the
 * call returns.
 */
#include "game/economy/performancerewards/performance_reward_offer_client.h"

#include "base/guard.h"
#include "framework/core/time/app_date_time.h"
#include "game/app/app.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::economy {

KARVEX_COMPONENT(PerformanceRewardOfferMetagameClient);

namespace {

bool IsEnabled() {
    return PerformanceRewardRemoteConfig::Get().IsEnabled;
}

void Report(const PerformanceRewardErrorCallback& error, PerformanceRewardError value) {
    if (error) error(value);
}

}  // namespace

// Runs one of the two callbacks, if given, before it returns; callers rely on this when they pass
// lambdas that capture locals by reference. The offer is a fresh object, and the record's
// IsOnServer flag is not carried into it.
void PerformanceRewardOfferConverter::ToOffer(const PerformanceRewardRecord& record,
                                              const PerformanceRewardOfferCallback& success,
                                              const PerformanceRewardErrorCallback& error) const {
    const Ref<weapons::WeaponData> weapon = PerformanceRewardsUtils::GetWeaponDataById(record.WeaponId);
    if (!weapon) return Report(error, PerformanceRewardError::NotFoundWeaponDataWithGivenWeaponId);
    auto offer = std::make_shared<PerformanceRewardOffer>(PerformanceRewardOffer{
        .IsActive = record.IsActive,
        .WasRefused = record.Refused,
        .WasPurchased = record.Purchased,
        .RewardHardCurrencyMultiplier = record.RewardHardCurrencyMultiplier,
        .StartTime = record.StartTime,
        .ExpireTime = record.ExpireTime,
        .RefusedAt = record.RefusedAt,
        .PurchasedAt = record.PurchasedAt,
        .WeaponData = weapon,
    });
    if (success) success(offer);
}

std::vector<PerformanceRewardOfferPtr> PerformanceRewardOfferConverter::ToOfferList(
    const PerformanceRewardRecords& records) const {
    std::vector<PerformanceRewardOfferPtr> offers;
    for (const PerformanceRewardRecord& record : records) {
        ToOffer(record, [&](const PerformanceRewardOfferPtr& offer) { offers.push_back(offer); }, {});
    }
    return offers;
}

PerformanceRewardRecord PerformanceRewardOfferConverter::ToOfferMetagamedata(
    const PerformanceRewardOffer& offer) const {
    // IsOnServer is false because a record built from an offer may hold a change made on the
    // device. The server handler skips records marked true, so this flag is what gets a refusal or
    // purchase sent at the next SyncWithServer.
    return {
        .IsOnServer = false,
        .IsActive = offer.IsActive,
        .Refused = offer.WasRefused,
        .Purchased = offer.WasPurchased,
        .WeaponId = offer.WeaponData ? offer.WeaponData->UniqueId() : std::string(),
        .RewardHardCurrencyMultiplier = offer.RewardHardCurrencyMultiplier,
        .StartTime = offer.StartTime,
        .ExpireTime = offer.ExpireTime,
        .RefusedAt = offer.RefusedAt,
        .PurchasedAt = offer.PurchasedAt,
    };
}

PerformanceRewardOfferMetagameClient::PerformanceRewardOfferMetagameClient() = default;
PerformanceRewardOfferMetagameClient::~PerformanceRewardOfferMetagameClient() = default;

void PerformanceRewardOfferMetagameClient::SetHandler(
    std::unique_ptr<IPerformanceRewardOfferPersistenceConnection> handler) {
    _handler = std::move(handler);
}

IPerformanceRewardOfferPersistenceConnection& PerformanceRewardOfferMetagameClient::PersistenceConnection() {
    // Until the metagame initializer hands over the server's handler, the device is the only source.
    if (_isSyncedWithServer && _handler) return *_handler;
    return LocalLogic();
}

void PerformanceRewardOfferMetagameClient::OnStart() {
    UpdateCurrentOffer();
    App::BackendRemoteConfig().ConfigUpdated.Subscribe(this,
                                                       &PerformanceRewardOfferMetagameClient::PrepareInitialization);
}

void PerformanceRewardOfferMetagameClient::OnDestroy() {
    // The application object may already be gone when this component is destroyed, hence the check
    // before reaching for its config.
    if (App::IsValid()) App::BackendRemoteConfig().ConfigUpdated.UnsubscribeAll(this);
}

void PerformanceRewardOfferMetagameClient::GetAll(
    std::function<void(const std::vector<PerformanceRewardOfferPtr>&)> success, PerformanceRewardErrorCallback error) {
    if (!IsEnabled()) return Report(error, PerformanceRewardError::FeatureNotEnabled);
    // A filled cache answers without asking either source, and an empty list counts as filled. The
    // caller gets its own vector, so it may run code that alters _offers, but the offers inside
    // are shared.
    if (_offers) {
        if (success) success(std::vector(*_offers));
        return;
    }
    IPerformanceRewardOfferPersistenceConnection& connection = PersistenceConnection();
    // Noted now, since a sync may change what PersistenceConnection returns before the answer
    // comes.
    const bool fromServer = &connection != &_localLogic;
    connection.GetAll(
        Guard(this,
              [this, success, fromServer](const PerformanceRewardRecords& records) {
                  // Stored before the conversion, so records whose weapon is not found here are
                  // still kept on the device.
                  if (fromServer) _localLogic.SyncList(records, {}, {});
                  _offers = _offerConverter.ToOfferList(records);
                  if (success) success(std::vector(*_offers));
              }),
        Guard(this, [this, success, error](PerformanceRewardError failure) {
            // This one error switches to the device's records; any other goes to the caller and
            // leaves _offers as it was. The device's GetAll calls back before it returns, so
            // _offers is set by the time it is copied below.
            if (failure != PerformanceRewardError::ServerNotFounded) return Report(error, failure);
            _localLogic.GetAll(
                [&](const PerformanceRewardRecords& records) { _offers = _offerConverter.ToOfferList(records); }, {});
            if (success) success(std::vector(*_offers));
        }));
}

void PerformanceRewardOfferMetagameClient::UpdateCurrentOffer(PerformanceRewardOfferCallback success,
                                                              PerformanceRewardErrorCallback error) {
    if (!IsEnabled()) return Report(error, PerformanceRewardError::FeatureNotEnabled);
    GetAll(Guard(this,
                 [this, success, error](const std::vector<PerformanceRewardOfferPtr>& offers) {
                     SelectCurrentOffer(offers, success, error);
                 }),
           error);
}

void PerformanceRewardOfferMetagameClient::SelectCurrentOffer(const std::vector<PerformanceRewardOfferPtr>& offers,
                                                              const PerformanceRewardOfferCallback& success,
                                                              const PerformanceRewardErrorCallback& error) {
    // Cleared before the search, so an update that finds nothing leaves no stale offer behind and
    // fires no signal. The first valid offer in list order wins: with A invalid and B and C valid,
    // B becomes current.
    _currentOffer = nullptr;
    for (const PerformanceRewardOfferPtr& offer : offers) {
        if (offer->IsValid()) {
            _currentOffer = offer;
            break;
        }
    }
    if (!_currentOffer) return Report(error, PerformanceRewardError::NotExistsCurrentOffer);
    // A listener of ChangeCurrentOffer may refuse or buy the offer, which sets _currentOffer to
    // null; this copy keeps the offer alive for the signal and for success.
    const PerformanceRewardOfferPtr current = _currentOffer;
    ChangeCurrentOffer(current);
    if (success) success(current);
}

void PerformanceRewardOfferMetagameClient::GetCurrent(PerformanceRewardOfferCallback success,
                                                      PerformanceRewardErrorCallback error) {
    if (!IsEnabled()) return Report(error, PerformanceRewardError::FeatureNotEnabled);
    UpdateCurrentOffer(std::move(success), std::move(error));
}

void PerformanceRewardOfferMetagameClient::CreateOffer(PerformanceRewardOfferCallback success,
                                                       PerformanceRewardErrorCallback error) {
    if (!IsEnabled()) return Report(error, PerformanceRewardError::FeatureNotEnabled);
    // Read once, so that the server request and the device fallback ask for the same region.
    const int regionNumber = PerformanceRewardsUtils::GetNextRegionToUnlockNumber();
    // The loaded list is not used here. Loading it first fills _offers, so that AddCreated has a
    // list to append to, and a failed load ends the creation through error.
    GetAll(Guard(this,
                 [this, regionNumber, success, error](const std::vector<PerformanceRewardOfferPtr>&) {
                     IPerformanceRewardOfferPersistenceConnection& connection = PersistenceConnection();
                     const bool fromServer = &connection != &_localLogic;
                     connection.Create(
                         regionNumber,
                         Guard(this,
                               [this, fromServer, success, error](const PerformanceRewardRecord& record) {
                                   if (fromServer) _localLogic.Sync(record, {}, {});
                                   AddCreated(record, success, error);
                               }),
                         Guard(this, [this, regionNumber, success, error](PerformanceRewardError failure) {
                             if (failure != PerformanceRewardError::ServerNotFounded) return Report(error, failure);
                             // The device's Create runs its callbacks before it returns, so the
                             // lambda can capture by reference, while the server callbacks above
                             // copy what they need.
                             _localLogic.Create(
                                 regionNumber,
                                 [&](const PerformanceRewardRecord& record) { AddCreated(record, success, error); },
                                 error);
                         }));
                 }),
           error);
}

void PerformanceRewardOfferMetagameClient::AddCreated(const PerformanceRewardRecord& record,
                                                      const PerformanceRewardOfferCallback& success,
                                                      const PerformanceRewardErrorCallback& error) {
    // Has to come before the append: the new offer goes last in the list and SelectCurrentOffer
    // takes the first valid one, so the outgoing offer must be ended first.
    RefuseCurrentOffer();
    _offerConverter.ToOffer(
        record,
        [&](const PerformanceRewardOfferPtr& offer) {
            // A load cleared the list meanwhile; the next one brings the offer back from its source.
            if (_offers) _offers->push_back(offer);
        },
        error);
    UpdateCurrentOffer(success, error);
}

void PerformanceRewardOfferMetagameClient::EndCurrentOffer(bool purchased) {
    if (!IsEnabled() || !_currentOffer) return;
    PerformanceRewardOffer& offer = *_currentOffer;
    offer.IsActive = false;
    if (purchased) {
        offer.WasPurchased = true;
        offer.PurchasedAt = App::DateTime().UtcNow();
    } else {
        offer.WasRefused = true;
        offer.RefusedAt = App::DateTime().UtcNow();
    }
    // Saved while _currentOffer still holds the offer. After ClearOffers it may be the last owner,
    // and resetting it first would leave the reference dangling.
    LocalSaveOffer(offer);
    _currentOffer = nullptr;
}

void PerformanceRewardOfferMetagameClient::RefuseCurrentOffer() {
    EndCurrentOffer(false);
}

void PerformanceRewardOfferMetagameClient::PurchaseCurrentOffer() {
    EndCurrentOffer(true);
}

void PerformanceRewardOfferMetagameClient::ClearOffers() {
    if (!IsEnabled()) return;
    // Drops the cache alone: _currentOffer stays until the next update, and the stored records are
    // untouched.
    _offers.reset();
}

void PerformanceRewardOfferMetagameClient::PrepareInitialization() {
    if (!IsEnabled()) return;
    if (menus::TutorialPopups::Instance()) {
        StartRoutine(InitializeAfterTutorialPopups());
    } else {
        Initialize();
    }
}

Routine PerformanceRewardOfferMetagameClient::InitializeAfterTutorialPopups() {
    co_await NextFrame();
    // The instance is fetched again on each pass, so the wait also ends when the popups are
    // destroyed meanwhile.
    while (const Ref<menus::TutorialPopups> popups = menus::TutorialPopups::Instance()) {
        if (!popups->IsShowingPopup()) break;
        co_await NextFrame();
    }
    Initialize();
}

void PerformanceRewardOfferMetagameClient::Initialize() {
    SyncWithServer();
    // Without this, GetAll would answer the update below from the list loaded before the sync.
    ClearOffers();
    UpdateCurrentOffer();
}

void PerformanceRewardOfferMetagameClient::SyncWithServer() {
    // Set even when there is no handler yet. PersistenceConnection checks for both, so a handler
    // given later takes over without another sync.
    _isSyncedWithServer = true;
    // Without the server's handler there is nothing to send the device's records to.
    if (!_handler) return;
    PerformanceRewardRecords records;
    _localLogic.GetAll([&](const PerformanceRewardRecords& stored) { records = stored; }, {});
    // The handler marks the records of its answer as being on the server, so storing them keeps
    // the same ones from being sent again at the next sync.
    _handler->SyncList(
        records, Guard(this, [this](const PerformanceRewardRecords& synced) { _localLogic.SyncList(synced, {}, {}); }),
        {});
}

void PerformanceRewardOfferMetagameClient::LocalSaveOffer(const PerformanceRewardOffer& offer) {
    _localLogic.Sync(_offerConverter.ToOfferMetagamedata(offer), {}, {});
}

}  // namespace karvex::economy
