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
    void OnDestroy() override;

    Ref<Label> _iapLabel;
    // The keys that every label of ours is set with, so that the templates name only the keys that differ.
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
    /// The price in the format of `textKey`.
    virtual std::string GetText(const std::string& textKey, const std::string& price) const;
    /// What stands while the shop knows no price; the key is the label's own.
    virtual std::string GetText(const std::string& textKey) const;

protected:
    // As the pack label's: the keys that every label of ours is set with, so that the templates name only the others.
    std::string _iapText = "BuyIAPButton";

private:
    Ref<Label> _iapLabel;
    std::string _iapValueFormatText = "IAPValueFormat";
};

/// The price of a subscription that may start with a free trial: with one, the format gets the trial's days as "{0}"
/// and the price as "{1}" (the price alone with "dontIncludeDays"); without one, the plain price format.
class FreeTrialPurchasePriceShowBehaviour final : public PurchasePriceShowBehaviour {
public:
    void Describe(Fields& fields) override;

    std::string GetText(const IapId* iapId, int quantity) const override;
    std::string GetText(const std::string& textKey, const std::string& price) const override;
    using PurchasePriceShowBehaviour::GetText;

private:
    std::string _noFreeTrialKey = "IAPValueFormat";
    bool _isMultiplayer = false;
    bool _dontIncludeDays = false;
};

/// The days of a subscription's free trial, in a format whose "{0}" is their number.
class FreeTrialNdaysShowBehaviour final : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateUi();

private:
    void OnCreate() override;
    void OnEnable() override { UpdateUi(); }
    void OnDestroy() override;

    std::string _formatedTextKey;
    bool _isMultiplayer = false;
    Ref<Label> _label;
};

/// Of the multiplayer subscription, or else the single-player one.
int FreeTrialDays(bool isMultiplayer);

}  // namespace karvex::store
