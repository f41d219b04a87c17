#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace karvex {
class Image;
class Label;
class LayoutGroup;
class ProgressBar;
}  // namespace karvex

namespace karvex::store {
class BuyItemHardCurrency;
class DotNotification;
}  // namespace karvex::store

namespace karvex::offers {

class DezivesVaultInteractor;
class DezivesVaultPopup;
class DezivesVaultRewardToDeliver;
class PiggyBankGlow;

/// The vault's card among the older packs store's packages: how full it is, what it holds, its tier, its opening
/// price and, once full, its time left. Its open button buys the vault's current tier for gems.
class DezivesVaultCard final : public Component {
public:
    static constexpr std::string_view Location = "DezivesVaultCard";

    void Describe(Fields& fields) override;

    void OnPressedCard();
    /// The dots on the way to the card follow the offers' feedback on their own; the popup's closing changes none.
    void ShowPathToCard(bool show);
    void SetBuyItemHardCurrency();
    void UpdateUi();

    float ProgressFill() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    DezivesVaultInteractor& Interactor();
    void UpdateTimeLeft();
    void OnBrokePiggy(const DezivesVaultRewardToDeliver& reward);
    void OnFillPointsChangedNormalized(float before, float after);

    Ref<LayoutGroup> _labelsGrid;
    Ref<Label> _weaponRewardLabel;
    Ref<Label> _softCurrencyLabel;
    Ref<Label> _pvpCurrencyLabel;
    Ref<Label> _hardCurrencyLabel;
    Ref<SceneObject> _titleLabel;
    Ref<SceneObject> _titleLabelFull;
    Ref<Label> _hardCurrencyCost;
    Ref<Label> _timeLeftLabel;
    Ref<Label> _levelLabel;
    Ref<SceneObject> _timeLeftContainer;
    Ref<ProgressBar> _progressBarSprite;
    Ref<Label> _progressBarPercentLabel;
    float _speed = 5;
    Ref<SceneObject> _frameFull;
    Ref<SceneObject> _frameNotFull;
    Ref<Image> _backgroundSprite;
    Color _emptyColor = Color::Gray;
    Color _halfColor = Color::White;
    Color _fullColor = Color::Yellow;
    Ref<SceneObject> _openButton;
    Ref<PiggyBankGlow> _glow;
    std::vector<Ref<store::DotNotification>> _path;
    Ref<DezivesVaultPopup> _dezivesVaultPopup;
    /// The App's vault, found on first use and again once it is gone.
    Ref<DezivesVaultInteractor> _cachedInteractor;
    Ref<store::BuyItemHardCurrency> _buyItemHardCurrency;
    float _expiresTimerRefresh = 0.4F;
    float _timer = 0;
};

}  // namespace karvex::offers
