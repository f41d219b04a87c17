#include "game/offers/special/special_offer_card.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/fields.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/motion/tween_groups.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/bundles/bundle_downloader.h"
#include "game/bundles/bundles.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/bundles/views/downloadable_textures.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/items/pack_tables.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {

using localization::Localization;

KARVEX_COMPONENT(TimerCountdown);
KARVEX_COMPONENT(SpecialOfferCurrencyCardPopulator);
KARVEX_COMPONENT(SpecialOfferWeaponCardPopulator);
KARVEX_COMPONENT(SpecialOfferGearCardPopulator);
KARVEX_COMPONENT(InnerCardSpawner);
KARVEX_COMPONENT(OfferPopup);

// The countdown

void TimerCountdown::Initialize(TimeSpan timeRemaining, std::function<void()> onCompleted) {
    if (_running) return;
    _target = GetComponent<Label>();
    _onCompletedCallback = std::move(onCompleted);
    _timeLeft = timeRemaining < TimeSpan::Zero() ? TimeSpan::Zero() : timeRemaining;
    UpdateLabel();
    _running = true;
    _countdown = StartRoutine(CountDown());
}

void TimerCountdown::Stop() {
    _countdown.Stop();
    _running = false;
}

void TimerCountdown::UpdateLabel() {
    if (_target) _target->SetText(ui::WidgetUtils::FormatTimeSpan(_timeLeft));
}

Routine TimerCountdown::CountDown() {
    // Counted from the time given: the clock is not read again.
    while (static_cast<std::int64_t>(_timeLeft.TotalSeconds()) > 0) {
        co_await Seconds(1);
        _timeLeft -= TimeSpan::FromSeconds(1);
        UpdateLabel();
    }
    // Marked as stopped before the callback, so that a callback that starts the next countdown is not ignored.
    _running = false;
    if (_onCompletedCallback) _onCompletedCallback();
}

// The item cards

void SpecialOfferCurrencyCardPopulator::Describe(Fields& fields) {
    fields.Required("CurrencyQuantity", _currencyQuantity);
    fields("ItemIcon", _itemIcon);
    fields("CurrencyRangeProperties", _currencyRangeProperties);
    fields("Currencies", _currencies);
}

void SpecialOfferCurrencyCardPopulator::Populate(store::Currency currency, std::int64_t amount) {
    // The picture follows the pack's size as it was made: coins before the player's progress multiplied them.
    std::int64_t rangeValue = amount;
    std::int64_t shown = amount;
    if (currency == store::Currency::Soft) {
        const float multiplier = App::IapSoftCurrencyMultiplier().GetMultiplier();
        // A multiplier of zero would divide by nothing; the amount is then looked up as it stands.
        if (multiplier > 0) rangeValue = static_cast<std::int64_t>(static_cast<float>(amount) / multiplier);
    } else if (currency == store::Currency::Hard) {
        shown = App::UiHardCurrencyMultiplier().GetDisplayValue(amount);
    }
    const int type = static_cast<int>(currency);
    // A card may leave out an icon or the picture (an entry or the field left empty): it shows the rest.
    for (std::size_t i = 0; i < _currencies.size(); ++i) {
        if (_currencies[i]) _currencies[i]->SetActive(type == static_cast<int>(i) + 1);
    }
    if (_itemIcon) {
        const auto index = static_cast<std::size_t>(type - 1);
        const store::CurrencyRangeData* range = nullptr;
        if (type >= 1 && index < _currencyRangeProperties.size() && _currencyRangeProperties[index]) {
            // The ranges hold 32-bit amounts: a larger one is looked up as the largest they can hold.
            range = _currencyRangeProperties[index]->FindMatchingRange(
                static_cast<int>(std::clamp<std::int64_t>(rangeValue, 0, std::numeric_limits<int>::max())));
        }
        if (range && range->Thumbnail) {
            _itemIcon->SetSprite(range->Thumbnail);
        } else if (const Ref<Image> icon = type >= 1 && index < _currencies.size() && _currencies[index]
                                               ? _currencies[index]->GetComponent<Image>()
                                               : nullptr) {
            // An amount that no range holds shows the currency's own icon in the heap's place.
            _itemIcon->SetSprite(icon->GetSprite());
        }
        _itemIcon->GetSceneObject().SetActive(static_cast<bool>(_itemIcon->GetSprite()));
    }
    _currencyQuantity->SetText(core::FormattedString(shown));
}

void SpecialOfferWeaponCardPopulator::Describe(Fields& fields) {
    fields.Required("WeaponName", _weaponName);
    fields.Required("WeaponTier", _weaponTier);
}

void SpecialOfferWeaponCardPopulator::Populate(const weapons::WeaponData& weaponData) {
    _weaponName->SetText(weaponData.Title());
    _weaponTier->SetText(
        ToUpper(weaponData.PureWeaponCategoryText() + " - " + Localization::Format("WeaponTier", weaponData.Tier())));
    // The downloadable picture among the card's children, switched off until now. Switched on with its weapon, it
    // requests the weapon's textures and shows them once they are here.
    const Ref<bundles::DownloadableTexture> picture = GetComponentInChildren<bundles::DownloadableTexture>(true);
    picture->SetWeaponData(Ref(const_cast<weapons::WeaponData*>(&weaponData)));
    picture->GetSceneObject().SetActive(true);
}

void SpecialOfferGearCardPopulator::Describe(Fields& fields) {
    fields.Required("GearName", _gearName);
    fields("GearTier", _gearTier);
    fields("gearTexture", _gearTexture);
    fields.Required("downloadView", _downloadView);
}

void SpecialOfferGearCardPopulator::Populate(const gear::GearData& gearData) {
    _gearName->SetText(gearData.Title());
    const int rating = gearData.Rating();
    // A card authored without the tier line shows the name alone.
    if (_gearTier) {
        // The rating is grouped as every number on screen is ("1,250", "1 250").
        _gearTier->SetText(rating == 0
                               ? std::string("--")
                               : ToUpper(Localization::Format("GearStoreDefensePoints", localization::Number(rating))));
    }
    _gear = Ref(const_cast<gear::GearData*>(&gearData));
    _textureRoutine.Stop();
    _startWhenShown = false;
    if (GetSceneObject().ActiveInHierarchy()) {
        _textureRoutine = StartRoutine(LoadTexture(_gear));
    } else {
        _startWhenShown = true;
    }
}

void SpecialOfferGearCardPopulator::OnEnable() {
    if (!_startWhenShown) return;
    _startWhenShown = false;
    _textureRoutine = StartRoutine(LoadTexture(_gear));
}

void SpecialOfferGearCardPopulator::OnDisable() {
    // A routine stopped here is dropped: it does not start again when the card shows.
    _textureRoutine.Stop();
}

Routine SpecialOfferGearCardPopulator::LoadTexture(Ref<gear::GearData> gear) {
    while (!App::Bundles().ManifestReady()) co_await NextFrame();
    const std::shared_ptr<bundles::IBundleDownloader> downloader = App::GearManager().Downloader();
    _downloadView->SetSelectedBundle(bundles::DownloaderHandle(downloader));
    // Gear content that is not loaded yet is fetched and loaded only when asked for: without the request the card
    // would wait for it for ever.
    downloader->Request();
    while (!downloader->IsReady()) co_await NextFrame();
    // A card authored without a picture shows no icon; gear taken out of the game meanwhile has none to show.
    if (!gear || !_gearTexture) co_return;
    if (const Ref<Texture> texture = gear->StoreIcon()) {
        // The image keeps the texture's proportions.
        _gearTexture->SetFit(ImageFit::Contain);
        _gearTexture->SetTexture(texture);
        // The stand-in icon is tinted with the gear's rarity; the gear's own picture shows in its own colours.
        _gearTexture->SetColor(Color::White);
    }
}

// The row of items

void InnerCardSpawner::Describe(Fields& fields) {
    fields("minWidth", _minWidth);
    fields("padding", _padding);
    fields.Required("currencyCardTemplate", _currencyCardTemplate);
    fields.Required("weaponCardTemplate", _weaponCardTemplate);
    fields.Required("gearCardTemplate", _gearCardTemplate);
    fields.Required("plusSignTemplate", _plusSignTemplate);
    fields.Required("offerItemsContainer", _offerItemsContainer);
    fields("targetResizableWidget", _targetResizableWidget);
}

float InnerCardSpawner::WidthOf(const Ref<SceneObject>& original) {
    const Ref<RectTransform> rect = original ? original->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->Width() : 0;
}

float InnerCardSpawner::CalculateCardItemsWidth() const {
    int weapons = 0;
    int currencies = 0;
    int others = 0;
    for (const OfferItem& item : _offerItems) {
        if (item.IsWeapon()) {
            ++weapons;
        } else if (item.IsCurrency()) {
            ++currencies;
        } else {
            ++others;
        }
    }
    const int count = weapons + currencies + others;
    // An empty row has no plus sign rather than minus one.
    return static_cast<float>(currencies) * CurrencyCardWidth() + static_cast<float>(weapons) * WeaponCardWidth() +
           static_cast<float>(others) * GearCardWidth() + static_cast<float>(std::max(0, count - 1)) * PlusSignWidth();
}

int InnerCardSpawner::TotalWidth() const {
    return static_cast<int>(CalculateCardItemsWidth()) + 2 * _padding;
}

Ref<SceneObject> InnerCardSpawner::Place(const Ref<SceneObject>& original, float& x) {
    const Ref<SceneObject> copy = Instantiate(original, Ref(&_offerItemsContainer->GetTransform()));
    copy->SetActive(true);
    const float width = WidthOf(original);
    if (const Ref<RectTransform> rect = copy->GetComponent<RectTransform>()) {
        rect->SetAnchoredPosition(Vector2(x + width / 2, 0));
    }
    x += width;
    _spawnedCards.push_back(copy);
    return copy;
}

void InnerCardSpawner::SpawnOfferItems(std::vector<OfferItem> items) {
    _offerItems = std::move(items);
    const float itemsWidth = CalculateCardItemsWidth();
    // A row laid out in a frame of fixed size (the offer popup's, the performance rewards') names no widget to resize.
    if (_targetResizableWidget) {
        _targetResizableWidget->SetSize(
            Axis::Horizontal, static_cast<float>(std::max(_minWidth, static_cast<int>(itemsWidth) + 2 * _padding)));
    }
    float x = 0;
    for (std::size_t i = 0; i < _offerItems.size(); ++i) {
        const OfferItem& item = _offerItems[i];
        if (const auto* currency = item.GetItemData<store::CurrencyItemData>()) {
            Place(_currencyCardTemplate, x)
                ->GetComponent<SpecialOfferCurrencyCardPopulator>()
                ->Populate(currency->Type(), item.Quantity);
        } else if (const auto* weapon = item.GetItemData<weapons::WeaponData>()) {
            Place(_weaponCardTemplate, x)->GetComponent<SpecialOfferWeaponCardPopulator>()->Populate(*weapon);
        } else if (const auto* gear = item.GetItemData<gear::GearData>()) {
            Place(_gearCardTemplate, x)->GetComponent<SpecialOfferGearCardPopulator>()->Populate(*gear);
        } else {
            // An item that is none of these gets no card, but the row's width counts it as a gear card: its room
            // is left empty so that the row stays centred on the width it was sized for.
            x += GearCardWidth();
        }
        if (i + 1 < _offerItems.size()) Place(_plusSignTemplate, x);
    }
    _offerItemsContainer->SetAnchoredPosition(Vector2(-itemsWidth / 2, _offerItemsContainer->AnchoredPosition().y));
}

void InnerCardSpawner::OnDisable() {
    for (const Ref<SceneObject>& card : _spawnedCards) {
        if (card) Destroy(Ref<Object>(card));
    }
    _spawnedCards.clear();
}

// The popup

void OfferPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("offerTitle", _offerTitle);
    fields.Required("priceLabel", _priceLabel);
    fields.Required("remainingTime", _remainingTime);
    fields.Required("orchestrator", _orchestrator);
    fields.Required("innerCardsSpawner", _innerCardsSpawner);
    fields.Required("closeButton", _closeButton);
    fields.Method("OnGoToStoreClicked", &OfferPopup::OnGoToStoreClicked);
    fields.Method("OnBuyClicked", &OfferPopup::OnBuyClicked);
    fields.Method("Close", &OfferPopup::Close);
}

void OfferPopup::Initialize(std::vector<OfferItem> offerItems, const std::string& price,
                            const std::string& localizedTitle, TimeSpan remainingTimeSpan, bool showCloseButton) {
    _remainingTimeSpan = remainingTimeSpan;
    _orchestrator->ResetTweens();
    _innerCardsSpawner->SpawnOfferItems(std::move(offerItems));
    _offerTitle->SetText(ToUpper(localizedTitle));
    _priceLabel->SetText(price);
    _closeButton->SetActive(showCloseButton);
}

void OfferPopup::OnLateEnable() {
    PopupView::OnLateEnable();
    _remainingTime->Initialize(_remainingTimeSpan, Guard(this, [this] { OfferExpired(); }));
}

void OfferPopup::OnGoToStoreClicked() {
    _orchestrator->ResetTweens();
    _orchestrator->OnTweensEnded.UnsubscribeAll(this);
    _orchestrator->OnTweensEnded.Subscribe(this, [this](bool) {
        _orchestrator->OnTweensEnded.UnsubscribeAll(this);
        GoToStoreClicked();
    });
    _orchestrator->PlayTweens(true);
}

void OfferPopup::OnBuyClicked() {
    BuyOfferClicked();
}

void OfferPopup::Close() {
    CloseButtonClicked();
}

}  // namespace karvex::offers
