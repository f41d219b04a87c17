#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "game/economy/performancerewards/performance_reward_persistence.h"

namespace karvex::economy {

using PerformanceRewardOfferPtr = std::shared_ptr<PerformanceRewardOffer>;
using PerformanceRewardOfferCallback = std::function<void(const PerformanceRewardOfferPtr&)>;

/// Turns records into offers and back.
class PerformanceRewardOfferConverter {
public:
    /// Fails for a record whose weapon the profile does not have as an available weapon.
    void ToOffer(const PerformanceRewardRecord& record, const PerformanceRewardOfferCallback& success = {},
                 const PerformanceRewardErrorCallback& error = {}) const;
    /// Leaves out, without a word, the records whose weapon is not found.
    std::vector<PerformanceRewardOfferPtr> ToOfferList(const PerformanceRewardRecords& records) const;
    PerformanceRewardRecord ToOfferMetagamedata(const PerformanceRewardOffer& offer) const;
};

/// The one owner of the player's performance-reward offers while the game runs: it loads them, keeps the current one,
/// creates a new one when asked, and reconciles the device's records with the game server's. Until its first
/// reconciliation it answers from the device; afterwards it asks the server first, and the device whenever the server
/// cannot be reached.
class PerformanceRewardOfferMetagameClient : public Component {
public:
    PerformanceRewardOfferMetagameClient();
    ~PerformanceRewardOfferMetagameClient() override;

    /// Each time an update finds a current offer.
    Signal<const PerformanceRewardOfferPtr&> ChangeCurrentOffer;

    void SetHandler(std::unique_ptr<IPerformanceRewardOfferPersistenceConnection> handler);
    IPerformanceRewardOfferPersistenceConnection* Handler() const { return _handler.get(); }
    /// The device's records, made with the client.
    IPerformanceRewardOfferPersistenceConnection& LocalLogic() { return _localLogic; }
    /// The server once reconciled with it, else the device.
    IPerformanceRewardOfferPersistenceConnection& PersistenceConnection();

    const std::optional<std::vector<PerformanceRewardOfferPtr>>& Offers() const { return _offers; }
    const PerformanceRewardOfferPtr& CurrentOffer() const { return _currentOffer; }
    bool IsSyncedWithServer() const { return _isSyncedWithServer; }

    void GetAll(std::function<void(const std::vector<PerformanceRewardOfferPtr>&)> success = {},
                PerformanceRewardErrorCallback error = {});
    void UpdateCurrentOffer(PerformanceRewardOfferCallback success = {}, PerformanceRewardErrorCallback error = {});
    /// An update under another name. Nothing in the game calls it: the controller takes the current offer from
    /// `ChangeCurrentOffer` and from its own `UpdateCurrentOffer`.
    void GetCurrent(PerformanceRewardOfferCallback success = {}, PerformanceRewardErrorCallback error = {});
    void CreateOffer(PerformanceRewardOfferCallback success = {}, PerformanceRewardErrorCallback error = {});
    void RefuseCurrentOffer();
    void PurchaseCurrentOffer();
    void ClearOffers();
    void PrepareInitialization();
    void Initialize();
    void SyncWithServer();
    void LocalSaveOffer(const PerformanceRewardOffer& offer);

private:
    void OnStart() override;
    void OnDestroy() override;
    Routine InitializeAfterTutorialPopups();
    void SelectCurrentOffer(const std::vector<PerformanceRewardOfferPtr>& offers,
                            const PerformanceRewardOfferCallback& success, const PerformanceRewardErrorCallback& error);
    void AddCreated(const PerformanceRewardRecord& record, const PerformanceRewardOfferCallback& success,
                    const PerformanceRewardErrorCallback& error);
    void EndCurrentOffer(bool purchased);

    bool _isSyncedWithServer = false;
    PerformanceRewardOfferConverter _offerConverter;
    PerformanceRewardOfferLocalLogic _localLogic;
    std::unique_ptr<IPerformanceRewardOfferPersistenceConnection> _handler;
    std::optional<std::vector<PerformanceRewardOfferPtr>> _offers;
    PerformanceRewardOfferPtr _currentOffer;
};

}  // namespace karvex::economy
