#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/enum.h"
#include "framework/core/items/item_data.h"

namespace karvex::store {

/// A right that lasts until a moment of the trusted clock, such as a subscription.
class TemporaryItemData : public core::ItemData {
public:
    /// The preference that holds the product id under which the subscription was bought; one for all such items.
    static constexpr std::string_view subscriptionIdKey = "SubscriptionIapIdKey";

    void Describe(Fields& fields) override;

    /// Also while the clock is not validated.
    bool IsExpired() const;
    bool IsValid() const { return !IsExpired(); }
    bool IsSubscriber() const { return IsValid(); }
    /// The maximum of the energies that list it, while it is valid.
    int MaxEnergy() const { return _maxEnergy; }

    DateTime ExpiresAt() const { return _expiresAt; }
    /// Never shortens it. The first expiry is stored without the event, as loading the save stores it.
    void SetExpiresAt(DateTime expiresAt);
    void SetExpiresAtHard(DateTime expiresAt);
    /// Raises the event even for the same value.
    void OverrideExpiration(DateTime newExpirationTime);

    /// The product id under which it was bought, while it is valid.
    std::optional<std::string> IapId() const;
    void SetIapId(DateTime expiresAt, const std::string& id);

    void Clear() override;

private:
    /// The keys of its save object.
    KARVEX_ENUM(SaveTag, ExpiresAt, WasValidOnLastSession, IapId);

    void SaveTo(core::SaveObject& save, const core::SaveDocument& document) override;
    void LoadFrom(const core::SaveObject& save, const core::SaveDocument& document) override;

    int _maxEnergy = 0;
    DateTime _expiresAt;

public:
    /// The item, and whether it is valid now.
    Signal<TemporaryItemData&, bool> ExpirationChanged;
    /// Whether it was valid when the game was last saved.
    bool WasValid = false;
};

}  // namespace karvex::store
