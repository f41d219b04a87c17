#pragma once

#include <string>

#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::store {

class StoreItemPackData;
struct IapId;

/// Puts the real-money price of one pack on a label.
class BuyIapLabel : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateUi();
    std::string GetIapLabelString() const;

private:
    void OnStart() override;
    void OnEnable() override { UpdateUi(); }

    Ref<Label> _iapLabel;
    std::string _localizationKey = "IAPValueFormat";
    bool _enableCapsPricesOnButton = false;
    Ref<StoreItemPackData> _storeItem;
};

/// A further real-money price label, which a buy panel fills.
class PurchasePriceShowBehaviour : public Component {
public:
    void Describe(Fields& fields) override;

    void Show(const IapId* iapId, int quantity);
    virtual std::string GetText(const IapId* iapId, int quantity) const;

protected:
    virtual std::string FormatPrice(const std::string& textKey, const std::string& price) const;

private:
    Ref<Label> _iapLabel;
    std::string _iapText = "BuyIAPButton";
    std::string _iapValueFormatText = "IAPValueFormat";
};

}  // namespace karvex::store
