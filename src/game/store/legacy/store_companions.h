#pragma once

#include <string>

#include "base/ref.h"
#include "engine/scene/component.h"
#include "game/analytics/pack_store_analytics.h"

namespace karvex {
class LayoutGroup;
}

namespace karvex::store {

class BuyPanel;
class OneTimeOfferPopup;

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

/// Starts a visit of the store's analytics each time its object appears, with the previous screen, the player's top
/// region and the last selected level.
class PackStoreStartAnalyticsHelper final : public Component {
private:
    void OnEnable() override;
};

/// Ends the cheap-packs test of the store screen for everyone: each time it appears it hides the one- and two-dollar
/// packs and lays their table out again without them. The packs store carries it over its packages; they list no such
/// packs, so there it only lays the table out again.
class NonPayerPacksABTestChooser final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;

    Ref<SceneObject> _oneDollarPack;
    Ref<SceneObject> _twoDollarPack;
    Ref<LayoutGroup> _table;
};

/// Holds the older one-time offer popup of its screen and hands it out. No screen of ours places it: our levels ask
/// their popup list for that popup.
class OneTimeOfferSelector final : public Component {
public:
    void Describe(Fields& fields) override;

    const Ref<OneTimeOfferPopup>& Popup() const { return _popup; }

private:
    Ref<OneTimeOfferPopup> _popup;
};

}  // namespace karvex::store
