#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "game/store/packstore/helpers.h"
#include "game/store/packstore/views/card_views.h"

namespace karvex {
class ProgressBar;
}

namespace karvex::offers {
class DezivesVaultItem;
class DezivesVaultRewardData;
}  // namespace karvex::offers

namespace karvex {
class RectTransform;
}

namespace karvex::store {

class ItemToImageMap;

/// The vault's card in the store: its tier, how full it is, what it holds, its price, and its time left once full.
/// The card's title and the weapon reward's block are the template's: no step writes them.
class DezivesVaultCardView : public CardView {
public:
    static constexpr std::string_view weaponTierTextKey = "ac_tier_weapon";
    static constexpr std::string_view formatWeaponAmount = "x{0}";
    static constexpr std::string_view formatFillingAmount = "{0}%";
    /// The localized text of the vault's tier.
    static constexpr std::string_view formatLevel = "CurrentUpgradeLevel";

    void Describe(Fields& fields) override;
    void SetData() override;

    /// Where the controller places the countdown of a full vault, and the template it makes it from.
    const Ref<RectTransform>& TimeFieldAnchoringAid() const { return _timeFieldAnchoringAid; }
    const std::string& TimeCounterWidget() const { return _timeCounterWidget; }

    void SetTitle(const offers::DezivesVaultItem& item);
    void SetFillAmount(const offers::DezivesVaultItem& item);
    void SetWeapon(const offers::DezivesVaultRewardData& reward);
    void SetCurrencies(const offers::DezivesVaultRewardData& reward);
    void SetPrice(const IBuyable& item);
    void UpdateView();

protected:
    void OnUpdate() override;

private:
    Ref<Label> _cardTitle;
    Ref<Label> _levelText;
    Ref<RectTransform> _weaponArea;
    Ref<Label> _weaponAmount;
    Ref<SceneObject> _goldArea;
    Ref<SceneObject> _gemsArea;
    Ref<SceneObject> _tokenArea;
    Ref<Label> _goldAmount;
    Ref<Label> _gemsAmount;
    Ref<Label> _tokenAmount;
    Ref<ProgressBar> _fillAmount;
    Ref<Label> _fillPercentage;
    Ref<RectTransform> _timeFieldAnchoringAid;
    Ref<SceneObject> _timedArea;
    Ref<SceneObject> _priceArea;
    Ref<Label> _price;
    Ref<SceneObject> _notBuyableVaultArea;
    Ref<Image> _background;
    Ref<SceneObject> _notificationDot;
    Ref<SceneObject> _border;
    Ref<SceneObject> _borderFull;
    Ref<SceneObject> _flares;
    Ref<SceneObject> _flaresFull;
    Color _emptyColor{0.2F, 0.24F, 0.3F, 1};
    Color _halfColor{0.23F, 0.43F, 0.6F, 1};
    Color _fullColor{0.9F, 0.64F, 0.23F, 1};
    float _fillSpeed = 5;
    Ref<ItemToImageMap> _itemImageMap;
    std::string _timeCounterWidget = "store/packstore/TimedElement";

public:
    /// Set by the controller: whether the vault is full.
    std::function<bool()> isFull;

private:
    float _fillPoints = 0;
};

}  // namespace karvex::store
