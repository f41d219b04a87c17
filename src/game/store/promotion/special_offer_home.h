#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/offers/sale/weapon_sale.h"

namespace karvex {
class Label;
}

namespace karvex::weapons {
class Arsenal;
}

namespace karvex::store {

/// One promotion banner of the arsenal's entrance: a weapon sale's title, best discount and time left, and a way
/// into the arsenal on the promoted weapons.
class SpecialOfferView : public Component {
public:
    void Describe(Fields& fields) override;

    void Init(std::function<void()> onSpecialOfferButtonPressed);
    const std::optional<offers::WeaponSale::Promotion>& Promotion() const { return _promotion; }
    /// None clears the banner. Either way it is drawn again.
    void SetPromotion(std::optional<offers::WeaponSale::Promotion> promotion);
    void UpdateUI();
    void OnGetItPressed();

protected:
    void OnUpdate() override;

private:
    Ref<Label> _labelTitle;
    Ref<Label> _labelDiscount;
    Ref<Label> _labelTimeLeft;
    Ref<weapons::Arsenal> _arsenal;
    std::string _location;
    std::function<void()> _specialOfferButtonPressed;
    std::optional<offers::WeaponSale::Promotion> _promotion;
};

/// The row of promotion banners of the arsenal's entrance. It keeps every banner empty and hidden.
class SpecialOfferHomeController : public Component {
public:
    void Describe(Fields& fields) override;

    void Init(std::function<void()> onSpecialOfferButtonPressed);
    void UpdateUI();

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnUpdate() override;

private:
    std::vector<Ref<SpecialOfferView>> _views;
};

}  // namespace karvex::store
