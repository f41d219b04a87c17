/*
 * Fills and switches the visible parts of the bundle popup. The layout selector turns on one of
 * six layout views; that view works out the original amount and the gift, and passes each to a
 * pack view, which sets title, amount labels, icon, picture and flare. A layout view must be given
 * its bundle by SetUp before UpdateUI reads it. The list of subscription benefits fills itself
 * when enabled, after which a layout view may replace its coin bonus with that of the bundle's
 * product. A test card, shown or hidden by remote config, opens the same popup with a forced
 * configuration.
 */
#include "game/store/bundle/subscription_bundle_views.h"

#include <cmath>

#include "base/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/motion/tween_groups.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/challenges/headshot/headshot_challenge.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/remoteconfig/apple_test.h"
#include "game/store/bundle/subscription_bundle_popup.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/multipliers.h"
#include "game/store/panel/buy_panel.h"
#include "game/subscriptions/popup/subscription_layouts.h"
#include "game/subscriptions/state/subscription_packs.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {

using localization::Localization;

KARVEX_ASSET(SubscriptionBundleCurrencyVisual);
KARVEX_COMPONENT(SubscriptionBundleCurrencyAmountLabel);
KARVEX_COMPONENT(SubscriptionBundleCurrencyDoubleAmountLabel);
KARVEX_COMPONENT(SubscriptionBundleCurrencyPackView);
KARVEX_COMPONENT(SubscriptionBundleLayoutView);
KARVEX_COMPONENT(SubscriptionBundleLayoutSelector);
KARVEX_COMPONENT(SubscriptionBundleVisuals);
KARVEX_COMPONENT(SubscriptionBundleDisclaimerText);
KARVEX_COMPONENT(BulletPointLinesSubscriptionContent);
KARVEX_COMPONENT(SubscriptionBundleAppleTest);

namespace {

// Accepts an empty reference, since many of the objects passed here are optional fields that a
// layout may leave out. Required objects are switched directly instead.
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetFlare(Image* flare, const Ref<Texture>& texture, Color tint) {
    if (!flare) return;
    // Without a flare picture of its own the template's glow takes the tint.
    if (texture) flare->SetTexture(texture);
    // The tint is set in both cases, so a flare with a texture of its own is tinted too.
    flare->SetColor(tint);
}

}  // namespace

void SubscriptionBundleCurrencyVisual::CurrencyVisuals::Describe(Fields& fields) {
    fields("FlareTexture", FlareTexture);
    fields("FlareTint", FlareTint);
}

void SubscriptionBundleCurrencyVisual::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("HardVisuals", HardVisuals);
    fields("SoftVisuals", SoftVisuals);
    fields("PvpVisuals", PvpVisuals);
}

// Gives a pointer into this asset, valid only as long as the asset is, and null for a currency
// that has no visuals. Callers have to check for null.
const SubscriptionBundleCurrencyVisual::CurrencyVisuals* SubscriptionBundleCurrencyVisual::For(
    CurrencyType type) const {
    switch (type) {
        case CurrencyType::HardCurrency: return &HardVisuals;
        case CurrencyType::SoftCurrency: return &SoftVisuals;
        case CurrencyType::PVPCurrency: return &PvpVisuals;
        default: return nullptr;
    }
}

void SubscriptionBundleCurrencyAmountLabel::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("label", _label);
}

// Unlike the visuals lookup, this has an answer for every type: a currency other than PVP or hard
// gets the soft currency's text. A new currency would therefore need a case here to avoid being
// labelled as soft.
std::string_view SubscriptionBundleCurrencyAmountLabel::GetCurrencyLocalizationKey(CurrencyType type) {
    switch (type) {
        case CurrencyType::PVPCurrency: return pvpCurrencyLocalizationKey;
        case CurrencyType::HardCurrency: return hardCurrencyLocalizationKey;
        default: return softCurrencyLocalizationKey;
    }
}

// Expects an amount that is ready for display. The hard currency multiplier has been applied by
// the layout view before the number gets here.
void SubscriptionBundleCurrencyAmountLabel::SetAmount(std::int64_t amount, CurrencyType type) {
    _label->SetText(Localization::Format(GetCurrencyLocalizationKey(type), core::FormattedString(amount)));
}

// Shows twice the amount it is given, so 500 is written as 1000; callers pass the single amount to
// both kinds of label. The base class is named in the call because a plain SetAmount would call
// this method again without end.
void SubscriptionBundleCurrencyDoubleAmountLabel::SetAmount(std::int64_t amount, CurrencyType type) {
    SubscriptionBundleCurrencyAmountLabel::SetAmount(amount * 2, type);
}

void SubscriptionBundleCurrencyPackView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("packTitleLabel", _packTitleLabel);
    fields("packIllustration", _packIllustration);
    fields("packFlare", _packFlare);
    fields("hardIcon", _hardIcon);
    fields("softIcon", _softIcon);
    fields("pvpIcon", _pvpIcon);
    fields("amountLabels", _amountLabels);
    fields("currencyVisuals", _currencyVisuals);
}

// The same amount goes to each label in the list, and each decides how to show it, so plain and
// doubling labels can stand in one view. Empty entries in the list are skipped.
void SubscriptionBundleCurrencyPackView::SetUp(const Ref<Texture>& illustration, const std::string& title,
                                               CurrencyType type, std::int64_t amount) {
    _packTitleLabel->SetText(title);
    for (const Ref<SubscriptionBundleCurrencyAmountLabel>& label : _amountLabels) {
        if (label) label->SetAmount(amount, type);
    }
    UpdatePackageVisuals(illustration, type);
}

void SubscriptionBundleCurrencyPackView::ResetCurrencyIcons() {
    SetActive(_hardIcon, false);
    SetActive(_softIcon, false);
    SetActive(_pvpIcon, false);
}

// Can be called again with another currency: the icons are all hidden before one is shown,
// otherwise the icon of the previous currency would stay beside the new one.
void SubscriptionBundleCurrencyPackView::UpdatePackageVisuals(const Ref<Texture>& illustration, CurrencyType type) {
    ResetCurrencyIcons();
    const SubscriptionBundleCurrencyVisual::CurrencyVisuals* visuals =
        _currencyVisuals ? _currencyVisuals->For(type) : nullptr;
    switch (type) {
        case CurrencyType::SoftCurrency: SetActive(_softIcon, true); break;
        case CurrencyType::PVPCurrency: SetActive(_pvpIcon, true); break;
        case CurrencyType::HardCurrency: SetActive(_hardIcon, true); break;
        // Another currency leaves the view without an icon and with the picture and flare it had;
        // the title and amounts have already been set by SetUp.
        default: return;
    }
    // A bundle row authored without a picture keeps the template's rather than showing an empty one.
    if (_packIllustration && illustration) _packIllustration->SetTexture(illustration);
    // With no visuals asset assigned, the flare is left as it was.
    if (visuals) SetFlare(_packFlare.Get(), visuals->FlareTexture, visuals->FlareTint);
}

// The required fields are the ones used below without a null check. Making one of them optional
// means adding a check where it is used.
void SubscriptionBundleLayoutView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("OriginalContainer", _originalContainer);
    fields.Required("BundleContainer", _bundleContainer);
    fields("BenefitLabels", _benefitLabels);
    fields("OriginalSelectionBorder", _originalSelectionBorder);
    fields("BundleSelectionBorder", _bundleSelectionBorder);
    fields.Required("originalPackageView", _originalPackageView);
    fields.Required("bundlePackageView", _bundlePackageView);
    fields("miniPopupInfo", _miniPopupInfo);
}

// The order matters: UpdateUI takes no pack or bundle of its own but reads the ones that
// InitialSetup has just stored.
void SubscriptionBundleLayoutView::SetUp(const Ref<StoreItemPackData>& original,
                                         const SubscriptionBundleSelector::SelectedBundle* bundle,
                                         std::int64_t overrideAmount) {
    InitialSetup(original, bundle);
    UpdateUI(overrideAmount);
}

// Stores the bundle as a plain pointer, not a copy, so the bundle must outlive its use by this
// view. The info object is hidden at each setup, so one left open does not carry over to the next
// showing.
void SubscriptionBundleLayoutView::InitialSetup(const Ref<StoreItemPackData>& original,
                                                const SubscriptionBundleSelector::SelectedBundle* bundle) {
    _originalItemPackData = original;
    _selectedBundlePackage = bundle;
    SetActive(_miniPopupInfo, false);
}

// Needs a bundle to have been stored, as the pointer is dereferenced at once. An original pack may
// be missing: the title is then empty and both amounts stay 0. For a pack whose first item is 100
// with a gift of 50, an override of 300 shows 300 against a gift of 300 / 100 * 50 = 150; an
// override of 0 or -1 shows 100 against 50.
void SubscriptionBundleLayoutView::UpdateUI(std::int64_t customAmountForOriginalPack) {
    const SubscriptionBundleSelector::SelectedBundle& bundle = *_selectedBundlePackage;
    const std::string bundleTitle = Localization::Get("SubscriptionBundleTitle");
    const std::string originalTitle = _originalItemPackData ? _originalItemPackData->Title() : std::string();

    std::int64_t original = 0;
    std::int64_t gift = 0;
    const std::vector<PackItem> items =
        _originalItemPackData ? _originalItemPackData->Items() : std::vector<PackItem>();
    // An empty pack skips the whole calculation, so even a positive override has no effect and
    // both cards show 0.
    if (!items.empty()) {
        // Only the first item counts as the pack's amount; further items are not added.
        const std::int64_t first = items.front().Amount();
        gift = bundle.CurrencyGiftAmount();
        // A caller that sets no amount of its own may give 0 (the pack store's cards outside the daily deals do):
        // that, like -1, shows the pack's own amount, where 0 beside a gift of 0 would be no offer at all.
        if (customAmountForOriginalPack > 0) {
            original = customAmountForOriginalPack;
            // A pack that gives nothing has no amount to scale the gift by: the gift is shown as it is.
            if (first != 0) {
                // The operands become floats before the division, because whole numbers would lose
                // the fraction: 250 / 100 would be 2 instead of 2.5. The cast back drops the
                // remainder, so a gift of 33 scaled by 2.5 is 82.5 and shows as 82. Single
                // precision holds every whole number only up to 16,777,216; above that a scaled
                // gift can be slightly off.
                gift = static_cast<std::int64_t>(static_cast<float>(customAmountForOriginalPack) /
                                                 static_cast<float>(first) * static_cast<float>(gift));
            }
        } else {
            original = first;
        }
    }
    // Applied after the scaling, so that the ratio above is taken between amounts in the same
    // unit. The other currencies are shown as they are.
    if (bundle.CurrencyType == CurrencyType::HardCurrency) {
        original = App::UiHardCurrencyMultiplier().GetDisplayValue(original);
        gift = App::UiHardCurrencyMultiplier().GetDisplayValue(gift);
    }
    // Both cards get the bundle's illustration and currency type; only the title and the amount
    // tell them apart. The currency type is the bundle row's, not one read from the original pack.
    _originalPackageView->SetUp(bundle.Illustration, originalTitle, bundle.CurrencyType, original);
    _bundlePackageView->SetUp(bundle.Illustration, bundleTitle, bundle.CurrencyType, gift);

    if (_benefitLabels && bundle.SubscriptionItemPackData) {
        const IapId* id = bundle.SubscriptionItemPackData->IapId();
        const std::string product = id ? (*id)[1] : std::string();
        // Replaces the bonus that the benefit list wrote for itself in OnEnable with the bonus of
        // this bundle's product. If the list is enabled again later, OnEnable writes its general
        // value back, so the layout should be active before SetUp runs.
        _benefitLabels->UpdateSoftCurrencyBonusLabel(
            subscriptions::SubscriptionRepetitionSoftRewardBonusTable().GetSoftBonus(product));
    }
}

// Switches the two containers only; the view's own object is switched by the layout selector.
void SubscriptionBundleLayoutView::SetActiveLayout(bool active) {
    _originalContainer->SetActive(active);
    _bundleContainer->SetActive(active);
}

// Moves the border and nothing more. Which purchase is selected is kept by the popup, so the two
// have to be changed together.
void SubscriptionBundleLayoutView::SelectedOriginalPurchase() {
    SetActive(_originalSelectionBorder, true);
    SetActive(_bundleSelectionBorder, false);
}

void SubscriptionBundleLayoutView::SelectedBundlePurchase() {
    SetActive(_originalSelectionBorder, false);
    SetActive(_bundleSelectionBorder, true);
}

// All six are required because GetCurrentLayout switches each of them without a null check,
// whichever look is chosen.
void SubscriptionBundleLayoutSelector::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("layoutDefault", _layoutDefault);
    fields.Required("layoutDefaultFirstIapDouble", _layoutDefaultFirstIapDouble);
    fields.Required("layoutOrange", _layoutOrange);
    fields.Required("layoutOrangeFirstIapDouble", _layoutOrangeFirstIapDouble);
    fields.Required("layoutOld", _layoutOld);
    fields.Required("layoutOldFirstIapDouble", _layoutOldFirstIapDouble);
}

// Picks a pair of layouts by look, then one of the pair by whether the first purchase doubling can
// be shown. The default pair is set first and serves White, Control and every look on Android. For
// example, Orange with doubling gives the doubled orange layout on other platforms, but the
// doubled default layout on Android. The layout returned is the one left active.
Ref<SubscriptionBundleLayoutView> SubscriptionBundleLayoutSelector::GetCurrentLayout(
    SubscriptionBundleABTestLayouts layout) {
    // Read once and reused, so the layout that is activated and the one that is returned cannot
    // differ.
    const bool doubled = App::FirstIapDoubleClient().CanBeShown();
    Ref<SubscriptionBundleLayoutView> plain = _layoutDefault;
    Ref<SubscriptionBundleLayoutView> twice = _layoutDefaultFirstIapDouble;
    if (!core::RuntimeInfo::IsAndroid() && layout == SubscriptionBundleABTestLayouts::Orange) {
        plain = _layoutOrange;
        twice = _layoutOrangeFirstIapDouble;
    } else if (!core::RuntimeInfo::IsAndroid() && layout == SubscriptionBundleABTestLayouts::Old) {
        plain = _layoutOld;
        twice = _layoutOldFirstIapDouble;
    }
    // The other pairs go too, so that a look chosen at an earlier showing never stays under this one.
    for (const Ref<SubscriptionBundleLayoutView>* other :
         {&_layoutDefault, &_layoutDefaultFirstIapDouble, &_layoutOrange, &_layoutOrangeFirstIapDouble, &_layoutOld,
          &_layoutOldFirstIapDouble}) {
        if (*other != plain && *other != twice) (*other)->GetSceneObject().SetActive(false);
    }
    // Within the pair one is turned on and the other off, which also undoes the choice of an
    // earlier call made when the doubling had the other state.
    plain->GetSceneObject().SetActive(!doubled);
    twice->GetSceneObject().SetActive(doubled);
    return doubled ? twice : plain;
}

void SubscriptionBundleVisuals::LayoutReferences::Describe(Fields& fields) {
    fields("OriginalIllustration", OriginalIllustration);
    fields("OriginalFlare", OriginalFlare);
    fields("OriginalHardIcon", OriginalHardIcon);
    fields("OriginalSoftIcon", OriginalSoftIcon);
    fields("OriginalPvpIcon", OriginalPvpIcon);
    fields("BundleIllustration", BundleIllustration);
    fields("BundleFlare", BundleFlare);
    fields("BundleHardIcon", BundleHardIcon);
    fields("BundleSoftIcon", BundleSoftIcon);
    fields("BundlePvpIcon", BundlePvpIcon);
}

void SubscriptionBundleVisuals::CurrencyVisuals::Describe(Fields& fields) {
    fields("CurrencyType", CurrencyType);
    fields("FlareTexture", FlareTexture);
    fields("FlareTint", FlareTint);
}

void SubscriptionBundleVisuals::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("layoutA", _layoutA);
    fields("layoutB", _layoutB);
    fields("hardVisuals", _hardVisuals);
    fields("softVisuals", _softVisuals);
    fields("pvpVisuals", _pvpVisuals);
}

// Covers the icons of both the original and the bundle card, as one layout here holds the two
// together.
void SubscriptionBundleVisuals::HideIcons(const LayoutReferences& layout) const {
    for (const Ref<SceneObject>* icon : {&layout.OriginalHardIcon, &layout.OriginalSoftIcon, &layout.OriginalPvpIcon,
                                         &layout.BundleHardIcon, &layout.BundleSoftIcon, &layout.BundlePvpIcon}) {
        SetActive(*icon, false);
    }
}

// Clears both layouts, not only the one about to be filled, so that changing from one to the other
// leaves no icon behind in the first.
void SubscriptionBundleVisuals::ResetLayout() {
    HideIcons(_layoutA);
    HideIcons(_layoutB);
}

// Dresses both cards of the chosen layout in one call, with the same currency icon, picture and
// flare.
void SubscriptionBundleVisuals::UpdatePopupVisual(CurrencyType type, const Ref<Texture>& illustration, bool isLayoutA) {
    ResetLayout();
    const LayoutReferences& layout = isLayoutA ? _layoutA : _layoutB;
    const CurrencyVisuals* visuals = nullptr;
    switch (type) {
        case CurrencyType::SoftCurrency:
            visuals = &_softVisuals;
            SetActive(layout.OriginalSoftIcon, true);
            SetActive(layout.BundleSoftIcon, true);
            break;
        case CurrencyType::PVPCurrency:
            visuals = &_pvpVisuals;
            SetActive(layout.OriginalPvpIcon, true);
            SetActive(layout.BundlePvpIcon, true);
            break;
        case CurrencyType::HardCurrency:
            visuals = &_hardVisuals;
            SetActive(layout.OriginalHardIcon, true);
            SetActive(layout.BundleHardIcon, true);
            break;
        // Leaves all icons hidden and the pictures untouched. Returning here is also what
        // guarantees that visuals is set when the flares below read it.
        default: return;
    }
    // A missing picture on either side is skipped, and without an illustration both keep the
    // texture they have.
    for (const Ref<Image>* picture : {&layout.OriginalIllustration, &layout.BundleIllustration}) {
        if (*picture && illustration) (*picture)->SetTexture(illustration);
    }
    SetFlare(layout.OriginalFlare.Get(), visuals->FlareTexture, visuals->FlareTint);
    SetFlare(layout.BundleFlare.Get(), visuals->FlareTexture, visuals->FlareTint);
}

void SubscriptionBundleDisclaimerText::Setup(bool show) {
    GetSceneObject().SetActive(show);
}

void BulletPointLinesSubscriptionContent::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("exclusiveWeaponsLine", _exclusiveWeaponsLine);
    fields("freeTrialWeaponLine", _freeTrialWeaponLine);
    fields("extraCoinsLine", _extraCoinsLine);
    fields.Required("extraEnergyLine", _extraEnergyLine);
    fields("fasterUpgradesLine", _fasterUpgradesLine);
}

// Runs again at each enabling, so the texts follow the current subscription values and prize
// weapon. The weapon line is switched in both directions, which brings it back when a prize exists
// after a time without one.
void BulletPointLinesSubscriptionContent::OnEnable() {
    // Enabled without a running App (content loaded by a check that starts none), there is no subscription to read
    // and the lines keep their template's texts.
    if (!App::IsValid()) return;
    const subscriptions::SinglePlayerSubscriptionInteractor& premium = App::SinglePlayerSubscriptionInteractor();
    _exclusiveWeaponsLine->UpdateLine("SubsPopupExclusiveWeaponLine");
    if (_freeTrialWeaponLine) {
        const Ref<weapons::WeaponData>& prize = premium.PrizeWeapon();
        // Without a prize weapon the line would name nothing.
        _freeTrialWeaponLine->GetSceneObject().SetActive(static_cast<bool>(prize));
        if (prize) {
            // Only the wording depends on the challenge's configuration; the weapon's title is the
            // argument in either case.
            _freeTrialWeaponLine->UpdateLine(challenges::HeadshotChallenge::IsEnabledOnConfig()
                                                 ? "SubsPopupInstantWeaponLine"
                                                 : "SubsPopupFreeTrialLine",
                                             {prize->Title()});
        }
    }
    // A starting value: a layout view that knows its product calls the same method later with that
    // product's bonus.
    UpdateSoftCurrencyBonusLabel(premium.UiRepetitionSoftCurrencyRewardBonus());
    // The 20 is a fixed argument, while the coin, weapon and upgrade lines take theirs from the
    // interactor.
    _extraEnergyLine->UpdateLine("SubsPopupExtraEnergyLine", {20});
    if (_fasterUpgradesLine) {
        // A whole percentage, as the coins line says why.
        _fasterUpgradesLine->UpdateLine("SubsPopupFasterUpgradesLine",
                                        {std::lround((1.0F - premium.UiUpgradeTimeMultiplier()) * 100.0F)});
    }
}

void BulletPointLinesSubscriptionContent::UpdateSoftCurrencyBonusLabel(double softBonus) {
    // A whole percentage: the bonus is a single-precision fraction, which 100 times over is not quite whole.
    if (_extraCoinsLine) _extraCoinsLine->UpdateLine("SubsPopupExtraCoinsLine", {std::lround(softBonus * 100.0)});
}

void SubscriptionBundleAppleTest::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("isLayoutA", _isLayoutA);
    fields.Required("originalBuyPanel", _originalBuyPanel);
    fields("subscriptionBundlePopup", _subscriptionBundlePopup);
    // Registered under a string, so renaming the method does not rename it for whatever refers to
    // it by that name.
    fields.Method("MockUpPackageOnClick", &SubscriptionBundleAppleTest::MockUpPackageOnClick);
}

// The subscription lasts from creation to destruction rather than from enabling to disabling.
// OnEnable can switch this object off, and it must still hear of a config change to be switched on
// again.
void SubscriptionBundleAppleTest::OnCreate() {
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &SubscriptionBundleAppleTest::TryToEnable);
}

// Drops each handler registered for this component; otherwise the event would keep calling an
// object that no longer exists.
void SubscriptionBundleAppleTest::OnDestroy() {
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

// Only ever hides the card, for the case where it is enabled by something else while the test is
// off. Showing it is left to TryToEnable.
void SubscriptionBundleAppleTest::OnEnable() {
    if (!App::AppleTest().Enabled()) GetSceneObject().SetActive(false);
}

void SubscriptionBundleAppleTest::TryToEnable() {
    GetSceneObject().SetActive(App::AppleTest().Enabled());
}

// Sets the override on the factory that belongs to the config type, not to this card, so it stays
// in place after the click and nothing in this class removes it.
void SubscriptionBundleAppleTest::OverrideConfig() {
    SubscriptionBundleConfig config;
    config.IsEnabled = true;
    config.Layout = "Control";
    SubscriptionBundleConfig::DefaultFactory().Override = config;
}

// Opens the popup for the panel's item without asking CanShowOffer first. The config override and
// the clearing of the flag come before ShowPopup, so the popup opens with both in effect. They
// also remain when no popup is found and the method returns early.
void SubscriptionBundleAppleTest::MockUpPackageOnClick() {
    // A panel that sells nothing yet has no pack to set beside the bundle.
    if (!_originalBuyPanel->Item()) return;
    OverrideConfig();
    App::SinglePlayerSubscriptionInteractor().AppleTestClearGotSubscriptionFlag();
    // The popup is the menus' own preloaded one when the card has not been given it.
    if (!_subscriptionBundlePopup) {
        // The popup found is stored in the field, so later clicks skip the search. With no
        // presenter above the card the field stays empty and the click ends below.
        if (const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true))
            _subscriptionBundlePopup = presenter->PopupFactory().GetPreloaded<SubscriptionBundlePopup>();
    }
    if (!_subscriptionBundlePopup) return;
    // The purchase may be completed after this method has returned, so the action captures its own
    // reference to the panel instead of this card, and checks it again when it runs. If the panel
    // is gone by then, nothing is bought and result is not called.
    const Ref<BuyPanel> panel = _originalBuyPanel;
    // The result callback is left empty because the card does nothing with the outcome. The amount
    // of -1 makes both cards show the pack's own amount and the unscaled gift.
    _subscriptionBundlePopup->ShowPopup(
        PurchaseProcessor::Default, *panel->Item(), {},
        [panel](std::function<void(BuyResult)> result) {
            if (panel) panel->BuyAny(std::move(result));
        },
        -1, "");
}

}  // namespace karvex::store
