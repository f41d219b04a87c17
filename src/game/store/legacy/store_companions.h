#pragma once

#include <string>

#include "base/ref.h"
#include "engine/scene/component.h"
#include "game/analytics/pack_store_analytics.h"

namespace karvex::store {

class BuyPanel;

/// Beside a buy panel of the packs store: its buy button, which reports the purchase to the store's analytics.
class PackageStoreBuyPanelClickWrapper final : public Component {
public:
    void Describe(Fields& fields) override;

    void OnPurchaseClick();
    void LogIapPurchase();
    void LogHardCurrencyPurchase();

private:
    store::BuyPanel* Panel();

    Ref<store::BuyPanel> _buyPanel;
};

/// On a button that opens the store: reports the opening and how the player came.
class StoreAnalytics final : public Component {
public:
    void Describe(Fields& fields) override;

    void ButtonClicked();

private:
    std::string _location;
    analytics::StoreOpenOption _openOption = analytics::StoreOpenOption::HomePackageStoreButton;
};

/// Starts a visit of the store's analytics each time its object appears.
class PackStoreStartAnalyticsHelper final : public Component {
private:
    void OnEnable() override;
};

}  // namespace karvex::store
