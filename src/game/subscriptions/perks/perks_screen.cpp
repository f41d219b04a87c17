/*
 * Runs the subscription perks screen, from its bundle's download to a purchase and its thanks. The
 * screen controller presents in two passes: the first starts the download, and once the bundle is
 * there the view is spawned and a second pass fills it. The view gathers what its panels need into
 * one data record, shows the face that matches the player's subscription and opens the purchase
 * panel over it on request. Subscription changes, fetched check-ins and finished purchases ask for
 * a rebuild, so setup must bear being repeated on panels already drawn.
 */
#include "game/subscriptions/perks/perks_screen.h"

#include <algorithm>
#include <cmath>

#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/device/screen.h"
#include "engine/scene/transform.h"
#include "engine/sdk/reporting.h"
#include "engine/sdk/sdk.h"
#include "engine/tween/tween.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/popups/popup_info_view.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/analytics/analytics.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/economy/lootboxes/loot_box_info_popup.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/liveevents/hub/async_loading.h"
#include "game/liveevents/screens/event_info.h"
#include "game/menus/menu_music.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/remoteconfig/apple_test.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/panel/buy_item.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/store/popups/buy_thanks.h"
#include "game/store/popups/buy_weapon_thanks.h"
#include "game/store/store.h"
#include "game/subscriptions/perks/loot_box_claim.h"
#include "game/subscriptions/perks/subscription_service.h"
#include "game/subscriptions/purchase/subscription_thanks.h"
#include "game/subscriptions/state/subscription_packs.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::subscriptions {

using localization::Localization;

KARVEX_ASSET(SubscriptionAssetHelper);
KARVEX_COMPONENT(SubscriptionReferenceManager);
KARVEX_COMPONENT(PremiumUnsubedPanelView);
KARVEX_COMPONENT(SubscriberPanelView);
KARVEX_COMPONENT(SubscriberPlusPanelView);
KARVEX_COMPONENT(SubscriptionCardView);
KARVEX_COMPONENT(PremiumPurchasePanelView);
KARVEX_COMPONENT(SubscriptionPerksView);

namespace {

void PlayButtonSound() {
    // A view opened without a running game (a preview) has no menu music to play it.
    if (App::IsValid()) App::MenuMusic().PlayButtonPressClip();
}

constexpr std::string_view LootBoxId = "loot-box-premiumplus";

/// Lays out at once the layout group of the object, if it has one.
void ForceRebuildLayout(SceneObject& object) {
    // An object without a layout group is left as it is, so callers need not know what the content
    // has put on it.
    if (const Ref<LayoutGroup> group = object.GetComponent<LayoutGroup>()) group->Reposition();
}

}  // namespace

void SubscriptionAssetHelper::SubscriptionAssets::Describe(Fields& fields) {
    fields("type", type);
    fields("perksLocalizationKeyList", perksLocalizationKeyList);
    fields("bulletListIcon", bulletListIcon);
}

void SubscriptionAssetHelper::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("subscriptionAssets", _subscriptionAssets);
}

// Returns a copy of the first entry with this type. A type without an entry gives an empty record,
// whose key list has no elements, so BuildPerks then adds no lines instead of failing.
SubscriptionAssetHelper::SubscriptionAssets SubscriptionAssetHelper::GetSubscriptionAssets(
    view::SubscriptionType type) const {
    const auto found = std::ranges::find(_subscriptionAssets, type, &SubscriptionAssets::type);
    return found == _subscriptionAssets.end() ? SubscriptionAssets{} : *found;
}

void SubscriptionReferenceManager::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("weekly7DaysIap", _weekly7DaysIap);
    fields("weeklyFreeTrial7DaysIap", _weeklyFreeTrial7DaysIap);
    fields("monthlyIap", _monthlyIap);
    fields("yearlyIap", _yearlyIap);
    fields("weeklyPlus7DaysIap", _weeklyPlus7DaysIap);
    fields("monthlyPlusIap", _monthlyPlusIap);
    fields("yearlyPlusIap", _yearlyPlusIap);
}

// A missing "AppleTest" section counts as switched on: no section gives _weekly7DaysIap, and so
// does Enabled = true, while Enabled = false gives _weeklyFreeTrial7DaysIap. The null test stands
// first so that an absent record is not indexed. The section is read on each call, not kept.
Ref<store::StoreItemPackData> SubscriptionReferenceManager::WeeklyIap() const {
    const JsonValue record = remoteconfig::RemoteConfig::Section("AppleTest");
    const bool testOn = record.IsNull() || record["Enabled"].AsBool();
    return testOn ? _weekly7DaysIap : _weeklyFreeTrial7DaysIap;
}

// Five of the six choices are fixed fields; only the weekly plan without Plus goes through
// WeeklyIap and so depends on the remote config. The result may be null when the content leaves a
// field empty, which the purchase panel checks before it draws a card.
Ref<store::StoreItemPackData> SubscriptionReferenceManager::GetSubscriptionData(CardType cardType,
                                                                                bool isPremiumPlus) const {
    switch (cardType) {
        case CardType::Yearly: return isPremiumPlus ? _yearlyPlusIap : _yearlyIap;
        case CardType::Monthly: return isPremiumPlus ? _monthlyPlusIap : _monthlyIap;
        case CardType::Weekly: return isPremiumPlus ? _weeklyPlus7DaysIap : WeeklyIap();
    }
    // Each named card type returns above, so this is reached only by a number outside the enum,
    // such as a bad value converted to it.
    throw OutOfRangeError("cardType");
}

// Faces.

void SubscriptionPanelView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("infoComponentViewTemplate", _infoComponentViewTemplate);
    fields("assetHelper", _assetHelper);
}

// The upper case is applied after the translation, so it is the localized text that changes and
// not the key, which has to match as written.
void SubscriptionPanelView::SetUpper(const Ref<Label>& label, const std::string& key) {
    label->SetText(ToUpper(Localization::Get(key)));
}

// Adds one line per perk key to the container, starting at index `first`; a negative `count` means
// up to the last key. It only appends and removes nothing, so a second call for the same container
// would double the lines. Callers therefore go through StartBuilding first.
void SubscriptionPanelView::BuildPerks(view::SubscriptionType type, const Ref<SceneObject>& container, int first,
                                       int count) {
    // The line's template is named by the panel and may be missing from the content: no lines then.
    const Ref<SceneObject> lineTemplate = Resources::Load<SceneObject>(_infoComponentViewTemplate);
    if (!lineTemplate) return;
    const std::size_t keys = _assetHelper->GetSubscriptionAssets(type).perksLocalizationKeyList.size();
    const int end = count < 0 ? static_cast<int>(keys) : std::min<int>(first + count, static_cast<int>(keys));
    const SubscriptionAssetHelper::SubscriptionAssets assets = _assetHelper->GetSubscriptionAssets(type);
    for (int i = first; i < end; ++i) {
        const Ref<SceneObject> line = Instantiate(lineTemplate, container->GetTransform());
        // The copy is switched on here, so the template itself may be kept switched off in the
        // content.
        line->SetActive(true);
        const std::string text = Localization::Get(assets.perksLocalizationKeyList[static_cast<std::size_t>(i)]);
        line->GetComponent<liveevents::InfoComponentView>()->Setup({text, Sprite(assets.bulletListIcon)});
    }
}

// Claims the one build of the perk lines. It answers true once; later calls get false, both while
// the layout is still pending (_building) and after it (_built). Without the first flag, a second
// setup within the same frame would add the lines again.
bool SubscriptionPanelView::StartBuilding() {
    if (_built || _building) return false;
    _building = true;
    return true;
}

// Ends what StartBuilding began: a frame later the containers are laid out again and the panel
// counts as built. The list is taken by value and moved into the action, because the action runs
// after the caller's own list is gone.
void SubscriptionPanelView::FinishBuilding(std::vector<Ref<SceneObject>> containers) {
    StartRoutine(core::KarvexUtils::WaitForFramesAndExecutAction(1, [this, containers = std::move(containers)] {
        for (const Ref<SceneObject>& container : containers) {
            // The check covers a container that the content left out or that went away during the
            // frame's wait.
            if (container) ForceRebuildLayout(*container);
        }
        _building = false;
        _built = true;
    }));
}

void PremiumUnsubedPanelView::Describe(Fields& fields) {
    // The base's fields come first: among them are the line template and the asset helper, which
    // BuildPerks needs.
    SubscriptionPanelView::Describe(fields);
    fields("premiumTitle", _premiumTitle);
    fields("premiumPlusTitle", _premiumPlusTitle);
    fields("getPremiumButton", _getPremiumButton);
    fields("getPremiumPlusButton", _getPremiumPlusButton);
    fields("bestOffer", _bestOffer);
    fields.Required("energyDisclaimerText", _energyDisclaimerText);
    fields("perksPremiumContainer", _perksPremiumContainer);
    fields("perksPremiumPlusContainer", _perksPremiumPlusContainer);
    fields.Method("PurchasePremiumSubscription", &PremiumUnsubedPanelView::PurchasePremiumSubscription);
    fields.Method("PurchasePremiumPlusSubscription", &PremiumUnsubedPanelView::PurchasePremiumPlusSubscription);
}

// The texts are set on every call, but the perk lines only on the first, since StartBuilding turns
// later calls away. New work that must follow a rebuild belongs above that check.
void PremiumUnsubedPanelView::SetupUI(const SubscriptionPanelViewData& viewData) {
    SubscriptionPanelView::SetupUI(viewData);
    SetUpper(_premiumTitle, "CurrencyChoosingScreenSubscriptionTitle");
    SetUpper(_premiumPlusTitle, "MultiplayerSubscriptionPopupBadge");
    SetUpper(_getPremiumButton, "GetPremium");
    SetUpper(_getPremiumPlusButton, "GetPremiumPlus");
    SetUpper(_bestOffer, "SubscriptionBestOffer");
    _energyDisclaimerText->SetText("*" + Localization::Get("MultiplayerSubscriptionPopupRechargeRateDisclaimer"));
    if (!StartBuilding()) return;
    BuildPerks(view::SubscriptionType::Singleplayer, _perksPremiumContainer);
    BuildPerks(view::SubscriptionType::Multiplayer, _perksPremiumPlusContainer);
    FinishBuilding({_perksPremiumContainer, _perksPremiumPlusContainer});
}

// Asks the view for the purchase panel with the plain premium plans. Singleplayer stands here for
// the offer to show, not for what the player already has. A panel set up without its view only
// plays the sound.
void PremiumUnsubedPanelView::PurchasePremiumSubscription() {
    PlayButtonSound();
    if (ViewData().subscriptionPerksView)
        ViewData().subscriptionPerksView->ShowPurchasePanel(view::SubscriptionType::Singleplayer);
}

void PremiumUnsubedPanelView::PurchasePremiumPlusSubscription() {
    PlayButtonSound();
    if (ViewData().subscriptionPerksView)
        ViewData().subscriptionPerksView->ShowPurchasePanel(view::SubscriptionType::Multiplayer);
}

void SubscriberPanelView::Describe(Fields& fields) {
    SubscriptionPanelView::Describe(fields);
    fields("premiumTitle", _premiumTitle);
    fields("premiumPlusTitle", _premiumPlusTitle);
    fields("benefitsListTitle", _benefitsListTitle);
    fields("getPremiumPlusButton", _getPremiumPlusButton);
    fields("perksPremiumContainer", _perksPremiumContainer);
    fields("perksUpgradeContainer", _perksUpgradeContainer);
    fields.Method("PurchasePremiumPlusSubscription", &SubscriberPanelView::PurchasePremiumPlusSubscription);
}

// The first list repeats what the player's premium already gives, the second is built from the
// Upgrade entry and so holds what Plus would add under its own set of keys. As on the other faces,
// the lines are built once and the titles on each call.
void SubscriberPanelView::SetupUI(const SubscriptionPanelViewData& viewData) {
    SubscriptionPanelView::SetupUI(viewData);
    SetUpper(_premiumTitle, "YouArePremium");
    SetUpper(_premiumPlusTitle, "MultiplayerSubscriptionPopupBadge");
    SetUpper(_benefitsListTitle, "PremiumPlusNewPerksTitle");
    SetUpper(_getPremiumPlusButton, "GetPremiumPlus");
    if (!StartBuilding()) return;
    BuildPerks(view::SubscriptionType::Singleplayer, _perksPremiumContainer);
    BuildPerks(view::SubscriptionType::Upgrade, _perksUpgradeContainer);
    FinishBuilding({_perksPremiumContainer, _perksUpgradeContainer});
}

// A premium subscriber is offered the Plus plans only, so there is no counterpart here for the
// plain ones.
void SubscriberPanelView::PurchasePremiumPlusSubscription() {
    PlayButtonSound();
    if (ViewData().subscriptionPerksView)
        ViewData().subscriptionPerksView->ShowPurchasePanel(view::SubscriptionType::Multiplayer);
}

void SubscriberPlusPanelView::Describe(Fields& fields) {
    SubscriptionPanelView::Describe(fields);
    fields("headerTitle", _headerTitle);
    fields("perksTitle", _perksTitle);
    fields.Required("energyDisclaimerText", _energyDisclaimerText);
    fields("newPerksLeftContainer", _newPerksLeftContainer);
    fields.Required("newPerksRightContainer", _newPerksRightContainer);
    fields.Required("lootBoxContainerView", _lootBoxContainerView);
    fields("buttonClaimView", _buttonClaimView);
}

void SubscriberPlusPanelView::SetupUI(const SubscriptionPanelViewData& viewData) {
    SetUpper(_headerTitle, "YouArePremiumPlus");
    SetUpper(_perksTitle, "PremiumPlusNewPerksTitle");
    _energyDisclaimerText->SetText("*" + Localization::Get("MultiplayerSubscriptionPopupRechargeRateDisclaimer"));
    // The loot box and the claim button are set up before the build check, so that they follow
    // each new check-in, while the perk lines below are made only once.
    _lootBoxContainerView->SetupUi(viewData.lootboxViewInfo);
    // The controller is the screen's and comes as a bare pointer, null when none was made. It has
    // the claim button's state worked out anew from the held check-in.
    if (viewData.subscriptionPerksLootBoxViewController) viewData.subscriptionPerksLootBoxViewController->OnPresent();
    if (!StartBuilding()) return;
    const int keys = static_cast<int>(
        _assetHelper->GetSubscriptionAssets(view::SubscriptionType::Multiplayer).perksLocalizationKeyList.size());
    if (viewData.useTwoColumns) {
        // The odd line goes to the left column. With 7 keys, left = (7 + 1) / 2 = 4, so the left
        // column takes keys 0 to 3 and the right one 7 - 4 = 3 keys from index 4; with 6 keys both
        // take 3.
        const int left = (keys + 1) / 2;
        BuildPerks(view::SubscriptionType::Multiplayer, _newPerksLeftContainer, 0, left);
        BuildPerks(view::SubscriptionType::Multiplayer, _newPerksRightContainer, left, keys - left);
    } else {
        // In one column the whole list goes left, and the right container is switched off so that
        // it takes no part on the screen.
        BuildPerks(view::SubscriptionType::Multiplayer, _newPerksLeftContainer);
        _newPerksRightContainer->SetActive(false);
    }
    FinishBuilding({_newPerksLeftContainer, _newPerksRightContainer});
}

// The purchase panel.

void SubscriptionCardView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("cardType", _cardType);
    fields.Required("icon", _icon);
    fields.Required("subscriptionType", _subscriptionType);
    fields.Required("pricing", _pricing);
    fields.Required("freeTrial", _freeTrial);
    fields.Required("selectedBackground", _selectedBackground);
    fields.Required("selectedFreeTrial", _selectedFreeTrial);
    fields.Required("selectedDefault", _selectedDefault);
    fields("freeBadge", _freeBadge);
    fields.Required("bestOfferBadge", _bestOfferBadge);
    fields("premiumSprite", _premiumSprite);
    fields("premiumPlusSprite", _premiumPlusSprite);
    fields("layoutGroupTransform", _layoutGroupTransform);
    fields.Required("rectTransform", _rectTransform);
    fields("sizeScaleAnimation", _sizeScaleAnimation);
    fields("animationDuration", _animationDuration);
    fields.Method("OnClick", &SubscriptionCardView::OnClick);
}

// Fills the card from its product record, which must not be null; the panel skips cards without
// one. A record without a store id counts as having no trial. Size and selection are set at once
// here, without the animation that a tap gives.
void SubscriptionCardView::SetCardData(SubscriptionPopup::ISubscriptionLogger* /*logger*/,
                                       const Ref<store::StoreItemPackData>& itemData, bool isPremiumPlus,
                                       bool selected) {
    using enum SubscriptionReferenceManager::CardType;
    _data = itemData;
    const store::IapId* id = itemData->IapId();
    const bool freeTrial = id && id->HasFreeTrial();
    const std::string price = store::PriceTextOf(id, 1);
    _icon->SetSprite(isPremiumPlus ? _premiumPlusSprite : _premiumSprite);
    // Only the weekly plan has a trial text. A monthly or yearly product sold with a trial keeps its price line: with
    // the price line hidden for it, as for the weekly trial, its card would state no price at all.
    const bool weeklyTrial = _cardType == Weekly && freeTrial;
    _pricing->GetSceneObject().SetActive(!weeklyTrial);
    _freeTrial->GetSceneObject().SetActive(weeklyTrial);
    _selectedBackground->SetActive(selected);
    // The badge belongs to one card of the six combinations: the yearly plan of Premium Plus.
    _bestOfferBadge->SetActive(_cardType == Yearly && isPremiumPlus);
    _selectedFreeTrial->SetActive(weeklyTrial);
    _selectedDefault->SetActive(!weeklyTrial);
    ApplySize(selected);
    // The order of the tests matters: the trial is looked at only once yearly and monthly are
    // ruled out. A yearly product with a trial thus reads "SubscriptionPeriodYearly", and a weekly
    // one with a trial "SubscriptionFreeTrialNoFree".
    const char* period = _cardType == Yearly    ? "SubscriptionPeriodYearly"
                         : _cardType == Monthly ? "SubscriptionPeriodMonthly"
                         : freeTrial            ? "SubscriptionFreeTrialNoFree"
                                                : "SubscriptionPeriodWeekly";
    _subscriptionType->SetText(ToUpper(Localization::Get(period)));
    if (weeklyTrial) {
        // The localized text may hold a line break as two characters, a backslash and an n; they
        // are turned into a real line break after the price is put in.
        _freeTrial->SetText(ReplaceAll(Localization::Format("SubscriptionPlansTryDescNoFree", price), "\\n", "\n"));
    } else {
        const char* key = _cardType == Yearly    ? "SubscriptionYearlyCostInfoNoFreeTrial"
                          : _cardType == Monthly ? "SubscriptionMonthlyCostInfoNoFreeTrial"
                                                 : "SubscriptionWeeklyCostInfoNoFreeTrial";
        _pricing->SetText(Localization::Format(key, price));
    }
}

// Sets the size without animation. A running tween is stopped first, as it would go on writing its
// own sizes over this one.
void SubscriptionCardView::ApplySize(bool selected) {
    tween::Kill(this);
    // The unselected size is measured once, with the zero vector meaning "not measured yet". It
    // has to be taken before the first scaling: with a factor of 1.2, a card 200 wide becomes 240,
    // and measuring that again would give 288 at the next selection.
    if (_size == Vector2()) _size = _rectTransform->Size();
    _rectTransform->SetSize(selected ? _size * _sizeScaleAnimation : _size);
    RebuildLayout();
}

void SubscriptionCardView::RebuildLayout() {
    if (_layoutGroupTransform) ForceRebuildLayout(_layoutGroupTransform->GetSceneObject());
}

// Animates to the selected or the plain size. The target is derived from the stored plain size and
// the start from the current one, so a tap in the middle of an animation carries on from where the
// card stands instead of jumping.
void SubscriptionCardView::TweenSize(bool selected) {
    if (_size == Vector2()) _size = _rectTransform->Size();
    const Ref<RectTransform> rect = _rectTransform;
    const Vector2 from = rect->Size();
    const Vector2 to = selected ? _size * _sizeScaleAnimation : _size;
    tween::Kill(this);
    tween::Progress(this, _animationDuration, [this, rect, from, to](float progress) {
        rect->SetSize(tween::Blend(from, to, progress));
        // The card's content is laid out on every step, so that it keeps to the frame while the
        // frame changes size.
        RebuildLayout();
    });
}

// Marks the card as chosen and hands its record to the panel, which keeps it as the item to buy.
// The record is null if SetCardData has not run for this card.
Ref<store::StoreItemPackData> SubscriptionCardView::SelectCard() {
    PlayButtonSound();
    TweenSize(true);
    _selectedBackground->SetActive(true);
    return _data;
}

void SubscriptionCardView::DeselectCard() {
    TweenSize(false);
    _selectedBackground->SetActive(false);
}

// The card does not select itself: it passes the tap to the panel above it, since the other cards
// must be deselected in the same step. A card outside a purchase panel ignores the tap.
void SubscriptionCardView::OnClick() {
    if (const Ref<PremiumPurchasePanelView> panel = GetComponentInParent<PremiumPurchasePanelView>(true)) {
        panel->OnSelectCard(*this);
    }
}

void PremiumPurchasePanelView::SubscriptionCard::Describe(Fields& fields) {
    fields("view", view);
    fields("type", type);
}

void PremiumPurchasePanelView::Describe(Fields& fields) {
    SubscriptionPanelView::Describe(fields);
    fields("subscriptionOfferCards", _subscriptionOfferCards);
    fields.Required("premiumPerks", _premiumPerks);
    fields.Required("premiumPlusPerks", _premiumPlusPerks);
    fields("panelTitle", _panelTitle);
    fields("backButton", _backButton);
    fields("purchaseButton", _purchaseButton);
    fields.Required("privacyPolicy", _privacyPolicy);
    fields.Required("termsOfService", _termsOfService);
    fields.Method("PurchaseSubscription", &PremiumPurchasePanelView::PurchaseSubscription);
    fields.Method("ClosePanel", &PremiumPurchasePanelView::ClosePanel);
}

// The print is logged each time the panel is enabled, not on each setup, so a rebuild of an open
// panel does not log it again here.
void PremiumPurchasePanelView::OnEnable() {
    analytics::Analytics::LogSubscriptionPrint();
}

void PremiumPurchasePanelView::OnDisable() {
    analytics::Analytics::SetLastSubscriptionPopupName(analytics::SubscriptionPopupName::NotSpecified);
}

// Draws the plans for the offer named by viewData.subscriptionType: Multiplayer means Premium
// Plus, any other type plain premium. Each setup makes the weekly card the chosen one again,
// whatever the player had tapped before.
void PremiumPurchasePanelView::SetupUI(const SubscriptionPanelViewData& viewData) {
    SubscriptionPanelView::SetupUI(viewData);
    _buyItemIap = viewData.buyItemIap;
    SetUpper(_panelTitle, "SubscriptionPlansChoose");
    SetUpper(_backButton, "SubscriptionPlansBackButton");
    SetUpper(_purchaseButton, "BuyIAPButton");
    _privacyPolicy->SetText(Localization::Get("gdpr_privacy_policy_link_option2"));
    _termsOfService->SetText(Localization::Get("gdpr_terms_of_service"));
    _isPremiumPlusOffer = viewData.subscriptionType == view::SubscriptionType::Multiplayer;
    _premiumPlusPerks->SetActive(_isPremiumPlusOffer);
    _premiumPerks->SetActive(!_isPremiumPlusOffer);
    // A panel set up without the screen's product records has no plans to draw.
    if (!viewData.subscriptionReferenceManager) return;
    for (const SubscriptionCard& card : _subscriptionOfferCards) {
        if (!card.view) continue;
        const Ref<store::StoreItemPackData> record =
            viewData.subscriptionReferenceManager->GetSubscriptionData(card.type, _isPremiumPlusOffer);
        const bool weekly = card.type == SubscriptionReferenceManager::CardType::Weekly;
        // Set before the null check below, so a missing weekly record also clears an earlier
        // choice. The purchase button then has nothing to buy until another card is tapped.
        if (weekly) _selectedItem = record;
        if (!record) continue;
        card.view->SetCardData(nullptr, record, _isPremiumPlusOffer, weekly);
        OfferImpression impression =
            OfferImpression::Of(*record, _isPremiumPlusOffer, viewData.offerImpressionTrigger,
                                static_cast<int>(card.type) + 1, analytics::ImpressionKind::Other);
        // Kept under the record's address, which PurchaseSubscription uses to find the impression
        // of the chosen item. A later setup replaces the entry for the same record.
        _impressionDataMapping[record.Get()] = impression;
        impression.Send();
    }
}

// Goes through all the cards so that exactly the tapped one ends up selected; the others are sent
// back to their plain size and lose their background.
void PremiumPurchasePanelView::OnSelectCard(SubscriptionCardView& card) {
    for (const SubscriptionCard& entry : _subscriptionOfferCards) {
        if (!entry.view) continue;
        if (entry.view.Get() == &card) {
            _selectedItem = entry.view->SelectCard();
        } else {
            entry.view->DeselectCard();
        }
    }
}

// Reports the start of the purchase, then hands the chosen item to the buy component and waits for
// its answer. The impression, the log entry and the analytics calls come before Buy, so they are
// in place whatever the answer is and however soon it comes.
void PremiumPurchasePanelView::PurchaseSubscription() {
    PlayButtonSound();
    if (!_selectedItem) return;
    const store::IapId* id = _selectedItem->IapId();
    const std::string defaultId = id ? id->DefaultId() : std::string();
    // A missing impression is reported but does not stop the purchase: only the analytics go
    // without it.
    if (const auto found = _impressionDataMapping.find(_selectedItem.Get()); found != _impressionDataMapping.end()) {
        found->second.SaveOnGlobalCache();
    } else {
        sdk::Get<sdk::CrashReporter>().Report(
            sdk::Severity::Error,
            "PremiumPurchasePanelView.PurchaseSubscription: Couldn't find an offer impression cached",
            {{"product_id", defaultId}});
    }
    // An item without a store id is logged with tier "0" and empty names, so the log calls need no
    // case of their own.
    const std::string tier = id ? std::to_string(id->ExpectedPriceTier()) : std::string("0");
    _logger->Started(defaultId, id ? id->Name().value_or("") : std::string(), tier);
    analytics::Analytics::SetLastSubscriptionSKU(id ? (*id)[1] : std::string());
    analytics::Analytics::LogSubscriptionClick();
    // Nothing to buy with: a view made without its purchase component.
    if (!_buyItemIap) return;
    _buyItemIap->Set(_selectedItem.Get(), 1);
    // `defaultId` and `tier` are copied into the callback, because the answer may come after this
    // method has returned. Every answer other than Succeeded is turned into FailedIap, so the
    // failure log does not tell one cause from another.
    _buyItemIap->Buy(
        store::PurchaseProcessor::Default, Guard(this, [this, defaultId, tier](store::IapBuyResult answer) {
            // The billing layer's answer as the store tells it to its buyers.
            const store::BuyResult result =
                answer == store::IapBuyResult::Succeeded ? store::BuyResult::Succeeded : store::BuyResult::FailedIap;
            const std::string name = _selectedItem ? _selectedItem->Title() : std::string();
            if (static_cast<int>(result) < 1) {
                _logger->Failed(defaultId, name, tier, std::string(EnumName(result)));
                return;
            }
            analytics::Analytics::LogSubscriptionAccepted();
            _logger->Succeeded(defaultId, name, tier);
            // The panel goes first, then the screen is rebuilt, and the thanks come last, so that
            // they open over the new state. An item that is not a subscription pack, or a panel
            // with no presenter above it, ends without thanks.
            Dismiss();
            if (_viewData.RebuildUI) _viewData.RebuildUI();
            // The purchase is celebrated, as a buy panel's would be.
            const auto* pack = _selectedItem.As<SubscriptionStoreItemPackData>();
            const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
            if (pack && presenter) ThankForSubscription(*pack, presenter->PopupFactory(), nullptr, {});
        }));
}

// The way out without a purchase: it is logged as declined, and the view is told to fade the tint
// and bring back the face. A successful purchase does not pass here; it dismisses the panel and
// rebuilds the screen instead.
void PremiumPurchasePanelView::ClosePanel() {
    // As for the button sound: no menu music without a running game.
    if (App::IsValid()) App::MenuMusic().PlayBackButtonClip();
    analytics::Analytics::PackStoreAnalytics().PremiumPopupClosed();
    analytics::Analytics::LogSubscriptionDeclined();
    Dismiss();
    if (_viewData.subscriptionPerksView) _viewData.subscriptionPerksView->ClosePurchasePanel();
}

// The view.

void SubscriptionPerksView::SubscriptionPanel::Describe(Fields& fields) {
    fields("type", type);
    fields("view", view);
}

void SubscriptionPerksView::Describe(Fields& fields) {
    DestructableComponentView::Describe(fields);
    fields("panelViewList", _panelViewList);
    fields.Required("premiumPurchasePanel", _premiumPurchasePanel);
    fields.Required("characterImageObject", _characterImageObject);
    fields.Required("backgroundTint", _backgroundTint);
    fields("buyItemIap", _buyItemIap);
    fields("overlayColor", _overlayColor);
    fields("transitionDuration", _transitionDuration);
}

// Gathers everything the panels may need into one record, then shows the face for the player's
// subscription. It runs again on each rebuild and replaces the whole record. The reference
// manager, the loot box controller and the logger are kept as bare pointers, so they must outlive
// their use by the panels.
void SubscriptionPerksView::SetupUi(const SubscriptionReferenceManager* subscriptionReferenceManager,
                                    std::string localizedStateMessage, bool readyToClaim,
                                    std::function<void()> onInfoButtonClicked, bool useTwoColumns,
                                    view::SubscriptionType subscriptionType,
                                    SubscriptionPerksLootBoxViewController* subscriptionPerksLootBoxViewController,
                                    const BuyIAPDependencies& buyIapDependencies, std::function<void()> rebuildUi,
                                    const core::TagLogger* logger, std::string offerImpressionTrigger) {
    // The buyer gets its popups before any panel is set up, so they are in place when a purchase
    // can first be started.
    if (_buyItemIap) {
        _buyItemIap->SetPopupDependencies(buyIapDependencies.popupFactory, buyIapDependencies.buyConfirmation,
                                          buyIapDependencies.buyThanks, buyIapDependencies.buyWeaponThanks,
                                          buyIapDependencies.buttonDialogPopup);
    }
    SubscriptionPanelViewData data;
    data.RebuildUI = std::move(rebuildUi);
    data.subscriptionPerksView = this;
    data.lootboxViewInfo = {std::move(localizedStateMessage), readyToClaim, std::move(onInfoButtonClicked)};
    data.subscriptionPerksLootBoxViewController = subscriptionPerksLootBoxViewController;
    data.useTwoColumns = useTwoColumns;
    data.subscriptionType = subscriptionType;
    data.buyItemIap = _buyItemIap;
    data.logger = logger;
    data.subscriptionReferenceManager = subscriptionReferenceManager;
    data.offerImpressionTrigger = std::move(offerImpressionTrigger);
    _subscriptionViewData = std::move(data);
    // The character picture is shown only in the two-column layout. From here on the stored record
    // is read, as `data` has been moved from.
    _characterImageObject->SetActive(_subscriptionViewData.useTwoColumns);
    // Clears at once, without a fade, any tint that an open purchase panel has left.
    FadeTint(0, 0);
    EnablePanelView(_subscriptionViewData.subscriptionType);
}

// Shows the face of this type and dismisses the other listed ones. With no entry for the type, the
// remembered active panel stays what it was. The purchase panel is a field of its own and is not
// touched unless the list names it too.
void SubscriptionPerksView::EnablePanelView(view::SubscriptionType type) {
    for (const SubscriptionPanel& entry : _panelViewList) {
        if (!entry.view) continue;
        if (entry.type == type) {
            _activePanelView = entry.view;
            // Shown before it is set up, in the same order as in ShowPurchasePanel, so the panel
            // is already up when its setup starts the routine that lays out the lines.
            entry.view->Show();
            entry.view->SetupUI(_subscriptionViewData);
        } else {
            entry.view->Dismiss();
        }
    }
}

Ref<SubscriptionPanelView> SubscriptionPerksView::GetPanelView(view::SubscriptionType type) const {
    const auto found = std::ranges::find(_panelViewList, type, &SubscriptionPanel::type);
    return found == _panelViewList.end() ? nullptr : found->view;
}

// Opens the purchase panel over the current face and dims what lies behind it. The face is
// dismissed but stays remembered in _activePanelView, which lets ClosePurchasePanel bring it back
// without another setup.
void SubscriptionPerksView::ShowPurchasePanel(view::SubscriptionType type) {
    // From here the stored type names the offer and no longer the player's subscription; the
    // purchase panel reads it to choose between the premium and Plus plans. The next SetupUi
    // writes the player's own type again.
    _subscriptionViewData.subscriptionType = type;
    _premiumPurchasePanel->Show();
    _premiumPurchasePanel->SetupUI(_subscriptionViewData);
    FadeTint(_overlayColor.a, _transitionDuration);
    _activePanelView->Dismiss();
}

void SubscriptionPerksView::ClosePurchasePanel() {
    FadeTint(0, _transitionDuration);
    _activePanelView->Show();
}

// Moves the tint to `alpha`, at once when `seconds` is zero or less. The colour is taken from
// _overlayColor and only the alpha differs. An earlier fade is stopped first, or two of them would
// write the colour in turn.
void SubscriptionPerksView::FadeTint(float alpha, float seconds) {
    tween::Kill(this);
    Color to = _overlayColor;
    to.a = alpha;
    const Ref<Image> tint = _backgroundTint;
    // The tint is hidden at alpha 0, so that it does not take the taps meant for the face under it.
    if (seconds <= 0) {
        tint->SetColor(to);
        tint->GetSceneObject().SetActive(alpha > 0);
        return;
    }
    Color from = _overlayColor;
    // A hidden tint starts from 0, whatever alpha it last had; a visible one starts from its
    // current alpha. If the panel is closed when a fade to 0.8 has reached 0.4, the way back runs
    // from 0.4 to 0 without a jump.
    from.a = tint->GetSceneObject().ActiveSelf() ? tint->GetColor().a : 0;
    // The starting colour is set before the tint is switched on, so that it does not appear for a
    // moment with its old one.
    tint->SetColor(from);
    tint->GetSceneObject().SetActive(true);
    // The fade ends with the view, but the tint, an object of the view's tree, may be destroyed before it while the
    // view is torn down.
    tween::Progress(this, seconds, [tint, from, to](float progress) {
        if (tint) tint->SetColor(tween::Blend(from, to, progress));
    }).OnComplete([tint, alpha] {
        if (tint && alpha <= 0) tint->GetSceneObject().SetActive(false);
    });
}

// The screen.

SubscriptionPerksScreenViewController::SubscriptionPerksScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::SubscriptionPremiumPlusPerks, input),
      _logger({"subscription", "new perks screen"}),
      _viewSpawner(input.WindowRepository()->GetRootViewSpawner()),
      _lootBoxPopupInfoViewController(ui::PopupInfoViewController(input.PopupRepository()->Get<ui::PopupInfoView>())),
      _windowFactory(input.WindowRepository()),
      _popupFactory(input.PopupRepository()),
      _asyncLoadingView(input.WindowRepository()->GetOrCreateView<liveevents::AsyncLoadingView>()),
      _subscriptionReferenceManager(&App::SubscriptionReferenceManager()),
      _buyIapDependencies{.popupFactory = input.PopupRepository(),
                          .buyConfirmation = input.PopupRepository()->Get<store::BuyConfirmation>(),
                          .buyThanks = input.PopupRepository()->Get<store::BuyThanks>(),
                          .buyWeaponThanks = input.PopupRepository()->Get<store::BuyWeaponThanks>(),
                          .buttonDialogPopup = input.PopupRepository()->Get<menus::ButtonDialogPopup>()} {
    // Over a mission the screen has the mission's top bar, with the way back to it; in the menus, the menus' own.
    if (App::State() == AppState::Level) {
        _topBarViewController =
            home::TopBarViewControllerFactory::GetInGameTopBarViewController(app::GameMode::Default, input, true);
        AddWindowViewController(_topBarViewController);
    } else {
        _topBarViewController = AddTopBar();
    }
}

// A second call after OnDismiss does nothing, since Unsubscribe clears its flag on the first one.
// This one matters when the screen is destroyed without having been dismissed.
SubscriptionPerksScreenViewController::~SubscriptionPerksScreenViewController() {
    Unsubscribe();
}

// Plus is tested first, so a player with both subscriptions gets the Plus face. Upgrade stands for
// a player who has premium but not Plus, and Singleplayer is also the answer for one with no
// subscription at all.
view::SubscriptionType SubscriptionPerksScreenViewController::GetSubscriptionType() {
    if (MultiplayerSubscriptionInteractor().IsSubscriber()) return view::SubscriptionType::Multiplayer;
    if (SinglePlayerSubscriptionInteractor().IsSubscriber()) return view::SubscriptionType::Upgrade;
    return view::SubscriptionType::Singleplayer;
}

SubscriptionService& SubscriptionPerksScreenViewController::SubscriptionService() {
    return App::ServicesProvider().GetSubscriptionService();
}

MultiplayerSubscriptionInteractor& SubscriptionPerksScreenViewController::MultiplayerSubscriptionInteractor() {
    return App::MultiplayerSubscriptionInteractor();
}

SinglePlayerSubscriptionInteractor& SubscriptionPerksScreenViewController::SinglePlayerSubscriptionInteractor() {
    return App::SinglePlayerSubscriptionInteractor();
}

// Has two roles, chosen by _isLoading. While it is set, the base is presented and the bundle's
// download started; OnBundleReady then clears it, spawns the view and calls this method again,
// which fills the view. The base is thus presented only in the first role.
void SubscriptionPerksScreenViewController::OnPresent() {
    if (_isLoading) {
        MenuScreenViewController::OnPresent();
        // Over a mission the way home is not offered while the perks come in.
        const bool overLevel = App::State() == AppState::Level;
        if (_topBarViewController) _topBarViewController->ToggleHomeButton(!overLevel);
        bundles::BundleSet set;
        if (bundles::IBundle* bundle = SubscriptionBundle()) set.push_back(bundle);
        _downloader = std::make_unique<liveevents::AsyncBundleDownloaderViewController>(
            _logger, _asyncLoadingView->GetBundleDownloadView(),
            std::make_shared<bundles::CompositeBundleDownloader>(App::Bundles(), set), "subscription-new-perks");
        // Both results are subscribed to before Present, so that one raised during that call would
        // still be heard.
        _downloader->BundleReady.Subscribe(this, &SubscriptionPerksScreenViewController::OnBundleReady);
        _downloader->BundleFailed.Subscribe(this, &SubscriptionPerksScreenViewController::OnBundleFailed);
        _asyncLoadingView->Show(overLevel);
        _downloader->Present();
        return;
    }
    // The view is null here when its template was not found or could not be made; the screen then
    // stays without its faces.
    if (!_view) return;
    // The filling part may run many times for one view. The exchange lets only the first run
    // subscribe; otherwise each change would call the rebuild once for every earlier run.
    // Unsubscribe resets the flag.
    if (!std::exchange(_eventsRegistered, true)) {
        SinglePlayerSubscriptionInteractor().OnChanged.Subscribe(this, [this] { RebuildScreen(); });
        MultiplayerSubscriptionInteractor().OnChanged.Subscribe(this, [this] { RebuildScreen(); });
        SubscriptionService().OnFetchSucceeded.Subscribe(this, [this] { RebuildScreen(); });
    }
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // Strictly wider than 3:2. A 1920 x 1080 screen gives 1.78 and two columns, a 1024 x 768 one
    // 1.33 and one column, and exactly 1.5 still gives one. The cast to float keeps the division
    // from being cut to a whole number.
    const bool useTwoColumns = width / height > 1.5F;
    // Before the first check-in there is no response; that counts as "not ready", and the caption
    // is the one for a box still to come.
    const auto& checkin = SubscriptionService().GetCheckinResponse();
    const bool ready = checkin && checkin->hasLootBoxToClaim;
    _view->SetupUi(_subscriptionReferenceManager.Get(),
                   ToUpper(Localization::Get(ready ? TapToCollectKey : AvailableInKey)), ready,
                   Guard(this, [this] { OnInfoButtonClicked(); }), useTwoColumns, GetSubscriptionType(),
                   _subscriptionPerksLootBoxViewController.get(), _buyIapDependencies,
                   Guard(this, [this] { RebuildScreen(); }), &_logger, OfferImpressionTrigger);
}

// The flag must be cleared before OnPresent, which would otherwise start the download over again.
// The downloader that raised this is left in place until the dismissal, so it is not destroyed in
// the middle of its own signal.
void SubscriptionPerksScreenViewController::OnBundleReady() {
    _isLoading = false;
    _asyncLoadingView->Dismiss();
    SpawnView();
    OnPresent();
}

// _isLoading stays set, so presenting the screen again starts a new download instead of trying to
// fill a view that is not there.
void SubscriptionPerksScreenViewController::OnBundleFailed() {
    _asyncLoadingView->ShowErrorCode(Localization::Get("DownloadRegionErrorNoConnection"));
    sdk::Get<sdk::CrashReporter>().AddBreadcrumb("Could not download bundle subscription.");
}

// Creates the view from the bundle's template and the loot box controller that belongs to it. It
// needs the bundle to be loaded, as the template is fetched synchronously, and it leaves _view
// null when there is no template.
void SubscriptionPerksScreenViewController::SpawnView() {
    bundles::Bundles& bundles = App::Bundles();
    const Ref<SceneObject> viewTemplate = bundles.LoadAssetSync<SceneObject>(ViewTemplate, SubscriptionBundle());
    if (!viewTemplate) return;
    _view = _viewSpawner.InstantiateView<SubscriptionPerksView>(viewTemplate);
    if (!_view) return;
    // Behind the screen's windows, so that the top bar stays above the faces.
    _view->GetTransform().SetAsFirstSibling();
    _view->Show();
    // The claim button lives on the Plus face, so that face is looked up whatever the player's
    // subscription is. If it is missing or of another type, the controller is given no button.
    const Ref<SubscriptionPanelView> face = _view->GetPanelView(view::SubscriptionType::Multiplayer);
    const auto* plus = face.As<SubscriberPlusPanelView>();
    _subscriptionPerksLootBoxViewController = std::make_unique<SubscriptionPerksLootBoxViewController>(
        SubscriptionService(), plus ? plus->ButtonClaimView() : nullptr, *_windowFactory, *_popupFactory);
}

bundles::IBundle* SubscriptionPerksScreenViewController::SubscriptionBundle() const {
    return App::Bundles().GetBundle(BundleName);
}

// Takes back the three subscriptions made in OnPresent. The flag is cleared even when the
// application is already gone, so a repeated call does nothing.
void SubscriptionPerksScreenViewController::Unsubscribe() {
    // At the application's end, its interactors and services may already be gone with it.
    if (!std::exchange(_eventsRegistered, false) || !App::IsValid()) return;
    SinglePlayerSubscriptionInteractor().OnChanged.UnsubscribeAll(this);
    MultiplayerSubscriptionInteractor().OnChanged.UnsubscribeAll(this);
    SubscriptionService().OnFetchSucceeded.UnsubscribeAll(this);
}

// The dismissal's steps run in this hook, not in an override of `Dismiss`: the view container lets its screens go by
// calling this hook alone, so steps placed in `Dismiss` would be skipped on that way out, leaving the rebuild handlers
// subscribed and the view up. Every way out runs the hook, and the steps end with the base's.
void SubscriptionPerksScreenViewController::OnDismiss() {
    // A later presentation starts from the download pass again, which is needed because the view
    // is given up below.
    _isLoading = true;
    // Comes before the teardown, so that a subscription change or a fetched check-in cannot ask
    // for a rebuild of a view on its way out.
    Unsubscribe();
    if (_downloader) {
        _downloader->BundleReady.UnsubscribeAll(this);
        _downloader->BundleFailed.UnsubscribeAll(this);
        _downloader.reset();
    }
    // Released while the view still stands, because the controller works on that view's claim
    // button.
    _subscriptionPerksLootBoxViewController.reset();
    // Dismissed while the bundle still comes in, the screen has no view yet; at the application's end the shared
    // loading view may already be gone.
    if (_view) _view->Dismiss();
    _view = nullptr;
    if (_asyncLoadingView) _asyncLoadingView->Dismiss();
    // The callback is taken out of its field before it is called, so it runs once per dismissal
    // that set it, even if it leads back into this screen.
    if (const auto dismissed = std::exchange(_onDismissView, nullptr)) dismissed();
    MenuScreenViewController::OnDismiss();
}

// Opens the description of the loot box. If the loot box service does not know the id, the tap
// gives only the sound.
void SubscriptionPerksScreenViewController::OnInfoButtonClicked() {
    PlayButtonSound();
    const economy::LootBox* box = App::ServicesProvider().GetLootBoxService().GetLootBoxById(std::string(LootBoxId));
    if (box) _lootBoxPopupInfoViewController.OpenPopupInfo(box);
}

}  // namespace karvex::subscriptions
