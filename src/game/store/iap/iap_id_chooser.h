#pragma once

#include <memory>

namespace karvex::store {

class BuyableInfo;
struct IapId;

/// Picks the product id under which an item with several is sold.
class IapIdChooser {
public:
    virtual ~IapIdChooser() = default;
    virtual const IapId& FindBestFitIap(const BuyableInfo& info) const = 0;
};

/// Always the main id.
class DefaultIapIdChooser final : public IapIdChooser {
public:
    const IapId& FindBestFitIap(const BuyableInfo& info) const override;
};

/// Makes the chooser that each kind of pack asks for.
class IapIdChooserFactory {
public:
    std::shared_ptr<const IapIdChooser> CreateDefault() const;
    std::shared_ptr<const IapIdChooser> CreatePremiumSubscriptionIdChooser() const;
    // No kind of pack asks for the two below: every subscription pack, the multiplayer and weekly ones too, is sold
    // under the Premium chooser.
    std::shared_ptr<const IapIdChooser> CreateMultiplayerSubscriptionIdChooser() const;
    std::shared_ptr<const IapIdChooser> CreateWeeklySubscriptionIdChooser() const;
};

}  // namespace karvex::store
