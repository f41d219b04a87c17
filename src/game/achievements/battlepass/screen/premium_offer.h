#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex

namespace karvex::achievements {

class BattlePassData;

/// The offer of the pass's premium lane beside the pass: its price while the lane is closed, the lane's mark once it
/// is open. The lane is sold as the pack of the generic packs' table with the product authored here, through the
/// battle pass's own purchase, and opens on the pass as soon as the purchase has been credited.
class BattlePassPremiumOffer : public Component {
public:
    void Describe(Fields& fields) override;

    /// Buys the lane; a tap while a purchase runs, or with nothing to sell, does nothing.
    void OnBuyClick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Follow(std::shared_ptr<BattlePassData> pass);
    void Refresh();

    std::string _premiumProductId;
    Ref<SceneObject> _closed;
    Ref<SceneObject> _open;
    Ref<Button> _buyButton;
    Ref<Label> _priceLabel;

    std::shared_ptr<BattlePassData> _pass;
    bool _isBuying = false;
};

}  // namespace karvex::achievements
