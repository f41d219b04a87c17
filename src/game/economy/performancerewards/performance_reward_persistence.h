#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/tracked.h"
#include "game/economy/performancerewards/performance_reward_offer.h"
#include "game/metagame/core/handler.h"

namespace karvex::economy {

using PerformanceRewardRecord = PerformanceRewardOfferMetagamedata;
using PerformanceRewardRecords = std::vector<PerformanceRewardRecord>;

/// A source of offer records. Each operation calls one of its callbacks once; either may be empty.
class IPerformanceRewardOfferPersistenceConnection {
public:
    virtual ~IPerformanceRewardOfferPersistenceConnection() = default;

    virtual void GetAll(std::function<void(const PerformanceRewardRecords&)> success,
                        PerformanceRewardErrorCallback error = {}) = 0;
    virtual void Create(int regionNumber, std::function<void(const PerformanceRewardRecord&)> success,
                        PerformanceRewardErrorCallback error = {}) = 0;
    virtual void Sync(const PerformanceRewardRecord& record,
                      std::function<void(const PerformanceRewardRecord&)> success,
                      PerformanceRewardErrorCallback error = {}) = 0;
    virtual void SyncList(const PerformanceRewardRecords& records,
                          std::function<void(const PerformanceRewardRecords&)> success,
                          PerformanceRewardErrorCallback error = {}) = 0;
};

/// The game server's "performanceRewardHandler". Its requests are queued, so they reach the server in order.
class PerformanceRewardOfferHandler final : public IPerformanceRewardOfferPersistenceConnection {
public:
    /// Every route is "metagame.performanceRewardHandler.<action>".
    explicit PerformanceRewardOfferHandler(metagame::IMetagameCommunication& communication);

    static constexpr const char* HandlerName = "performanceRewardHandler";

    void GetAll(std::function<void(const PerformanceRewardRecords&)> success,
                PerformanceRewardErrorCallback error = {}) override;
    void Create(int regionNumber, std::function<void(const PerformanceRewardRecord&)> success,
                PerformanceRewardErrorCallback error = {}) override;
    /// A record that the server has confirmed goes nowhere and comes straight back.
    void Sync(const PerformanceRewardRecord& record, std::function<void(const PerformanceRewardRecord&)> success,
              PerformanceRewardErrorCallback error = {}) override;
    /// Sends only the unconfirmed records; a failure is not reported.
    void SyncList(const PerformanceRewardRecords& records, std::function<void(const PerformanceRewardRecords&)> success,
                  PerformanceRewardErrorCallback error = {}) override;

    static PerformanceRewardPlayerOffer CreatePlayerOfferFromOfferMetagamedata(const PerformanceRewardRecord& record);
    static PerformanceRewardRecord CreateOfferMetagamedataFromPlayerOffer(const PerformanceRewardPlayerOffer& offer);
    /// The entries that are not null, in order; anything but an array reads as empty.
    static PerformanceRewardRecords RecordsOf(const JsonValue& offers);

private:
    metagame::HandlerSender Sender() const { return {*_socketHandler, _routesBuilder}; }

    Ref<metagame::IMetagameCommunication> _socketHandler;
    net::RouteBuilder _routesBuilder{metagame::ServerNames::Metagame, HandlerName};
};

/// Where the device keeps its offer records.
class IPerformanceRewardOfferPersistence {
public:
    virtual ~IPerformanceRewardOfferPersistence() = default;

    virtual void SaveOffer(const PerformanceRewardRecord* record) = 0;
    virtual PerformanceRewardRecord LoadOffer(const std::string& weaponId) const = 0;
    virtual PerformanceRewardRecords LoadAllOffers() const = 0;
    virtual bool HasWeaponUniqueId(const std::string& weaponId) const = 0;
};

/// The records in the preferences, every key under the user's id: the list of weapon ids under
/// "<user>-PerformanceRewardDALOffer", each value under "<user>-<weapon>-<name>".
class PerformanceRewardPersistOfferMetagamedataOnPlayerPrefs final : public IPerformanceRewardOfferPersistence {
public:
    void SaveOffer(const PerformanceRewardRecord* record) override;
    PerformanceRewardRecord LoadOffer(const std::string& weaponId) const override;
    PerformanceRewardRecords LoadAllOffers() const override;
    bool HasWeaponUniqueId(const std::string& weaponId) const override;

    /// The preference key of the weapon ids, which the store's tests write to and read.
    static std::string IdListKey();

private:
    static void WriteValues(const PerformanceRewardRecord& record);
    static bool AddToList(const std::string& weaponId);
};

/// Makes a new device record from the remote configuration's offer of a region.
class PerformanceRewardOfferMetagamedataCreator {
public:
    void GetOfferInfoByRegionNumber(int regionNumber,
                                    const std::function<void(const PerformanceRewardOfferInfo&)>& success,
                                    const PerformanceRewardErrorCallback& error) const;
    PerformanceRewardRecord CreateOfferMetagameDataByInfo(const PerformanceRewardOfferInfo& info) const;
    void Create(int regionNumber, const std::function<void(const PerformanceRewardRecord&)>& success,
                const PerformanceRewardErrorCallback& error) const;
};

/// The device's own source of records: it answers from the preferences at once, and creates an offer by itself from
/// the remote configuration, at most once per weapon.
class PerformanceRewardOfferLocalLogic final : public IPerformanceRewardOfferPersistenceConnection {
public:
    PerformanceRewardOfferLocalLogic();
    ~PerformanceRewardOfferLocalLogic() override;

    void GetAll(std::function<void(const PerformanceRewardRecords&)> success,
                PerformanceRewardErrorCallback error = {}) override;
    void Create(int regionNumber, std::function<void(const PerformanceRewardRecord&)> success,
                PerformanceRewardErrorCallback error = {}) override;
    void Sync(const PerformanceRewardRecord& record, std::function<void(const PerformanceRewardRecord&)> success,
              PerformanceRewardErrorCallback error = {}) override;
    void SyncList(const PerformanceRewardRecords& records, std::function<void(const PerformanceRewardRecords&)> success,
                  PerformanceRewardErrorCallback error = {}) override;

    void RefuseActiveOffers();
    void CanCreatePlayerOfferWithThisWeaponId(const std::string& weaponId, const std::function<void()>& success,
                                              const PerformanceRewardErrorCallback& error) const;
    void GetWeaponIdForCompletedRegion(int regionNumber, const std::function<void(const std::string&)>& success,
                                       const PerformanceRewardErrorCallback& error) const;

private:
    PerformanceRewardOfferMetagamedataCreator _creator;
    /// Always the preferences store.
    std::unique_ptr<IPerformanceRewardOfferPersistence> _store;
};

}  // namespace karvex::economy
