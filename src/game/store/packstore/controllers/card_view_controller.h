#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/ordered_map.h"
#include "base/ref.h"
#include "base/tracked.h"
#include "base/type_name.h"
#include "framework/core/logging/tag_logger.h"
#include "game/economy/lootboxes/loot_box_info_popup.h"
#include "game/economy/lootboxes/loot_box_records.h"
#include "game/store/packstore/helpers.h"
#include "game/store/packstore/pack_store_types.h"
#include "game/store/packstore/views/card_views.h"
#include "game/store/packstore/views/special_offer_views.h"

namespace karvex::ui {
class IBundleDownloadUtilView;
class PopupFactory;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::bundles {
class BundleDownloadUtilViewController;
class IBundleDownloader;
}  // namespace karvex::bundles

namespace karvex::economy {
class CompositeBundleContainer;
class LootBoxBundleProvider;
class LootBoxData;
class LootBoxService;
class LootBoxInfoPopupViewController;
}  // namespace karvex::economy

namespace karvex::store {

class Card;
class CardView;
class LootBoxCard;
class PricedCardView;
struct CardInfo;

/// Joins a card's model to its view: taps buy, purchases tell the screen, the card says when it has been seen. Kinds
/// of card add what they need on top. They live with the pack store's cards and views, which they join.
class CardViewController : public std::enable_shared_from_this<CardViewController> {
public:
    /// What every card controller is handed.
    struct CardInjectedElems {
        ui::PopupFactory* PopupFactory = nullptr;
        std::function<void()> OnItemBought;
        ui::WindowFactory* WindowFactory = nullptr;
    };

    /// Makes the controller of each card type; every type has one.
    class Creator {
    public:
        Creator();
        std::shared_ptr<CardViewController> Create(const CardInfo& info) const;

    private:
        std::map<CardType, std::function<std::shared_ptr<CardViewController>()>> _cardDictionary;
    };

    virtual ~CardViewController() = default;

    /// Once, right after the view was made from its template.
    void Init(CardView& cardView, std::shared_ptr<Card> cardModel, const CardInjectedElems& injections);
    const std::shared_ptr<Card>& GetCard() const { return _card; }
    CardView& GetCardView() const { return *_view; }
    /// The card, or the view, as `T`: none without one, an InvalidCastError for one of another type.
    template <class T>
    T* GetCard() const {
        return As<T>(_card.get());
    }
    template <class T>
    T* GetCardView() const {
        return As<T>(_view.Get());
    }
    ui::PopupFactory* PopupFactory() const { return _popupFactory; }
    ui::WindowFactory* WindowFactory() const { return _windowFactory; }

protected:
    virtual void OnLateInitialize() {}
    virtual void InstantiateViewElements() {}
    virtual void OnCardSeen();

private:
    template <class T, class Held>
    static T* As(Held* held) {
        if (!held) return nullptr;
        T* typed = dynamic_cast<T*>(held);
        if (!typed) throw InvalidCastError("A card view controller holds no " + TypeName<T>());
        return typed;
    }
    void ConnectViewEventsToBusinessLogic(const CardInjectedElems& injections);

    Ref<CardView> _view;
    std::shared_ptr<Card> _card;
    ui::PopupFactory* _popupFactory = nullptr;
    ui::WindowFactory* _windowFactory = nullptr;
};

/// A card whose picture or content comes with a content bundle: a download bar stands over the picture until it is
/// here. The bar's controller must have an owner here, where nothing else holds it once it is set going, so the card
/// controllers that download (weapon, gear, mods, boost, wonder pack and its deal) keep it through this one base.
class BundledPictureCardViewController : public CardViewController {
public:
    ~BundledPictureCardViewController() override;

protected:
    /// Starts the download of what the picture needs; `onReady` runs once it is here, at once when it already is. The
    /// download may end after the card's view is gone, so each `onReady` checks its view. The download bar is made
    /// from `widgetTemplate` when given, else from the view's own template, and anchored at the view's aid.
    void DownloadPicture(PricedCardView& view, std::shared_ptr<bundles::IBundleDownloader> downloader,
                         std::function<void()> onReady, std::string_view featureName,
                         const Ref<SceneObject>& widgetTemplate = nullptr);

private:
    /// None until the first picture is asked for.
    std::unique_ptr<bundles::BundleDownloadUtilViewController> _download;
};

/// A card of decals or patterns, whose picture comes with the first boost's content.
class BoostCardViewController : public BundledPictureCardViewController {
protected:
    void InstantiateViewElements() override;
};

/// A weapon among the daily deals, shown with the weapon's standardized picture.
class WeaponCardViewController : public BundledPictureCardViewController {
protected:
    void InstantiateViewElements() override;
};

/// Gear among the daily deals, shown with its store icon.
class GearCardViewController : public BundledPictureCardViewController {
protected:
    void InstantiateViewElements() override;
};

/// Mods among the daily deals, shown with the first mod's icon.
class ModsCardViewController : public BundledPictureCardViewController {
protected:
    void InstantiateViewElements() override;
};

/// The wonder pack among the packs: it waits for the mods' content, with a download bar over its picture.
class WonderPackCardViewController : public BundledPictureCardViewController {
protected:
    void InstantiateViewElements() override;
};

/// A wonder pack among the daily deals: like the wonder pack, it waits for the mods' content.
class WonderPackDealCardViewController : public BundledPictureCardViewController {
protected:
    void InstantiateViewElements() override;
};

/// A pack of special bullets: it redraws whenever one of its bullets' amounts changes or the server's bullet
/// configuration arrives; the card's model does the buying.
class SpecialBulletsCardViewController : public CardViewController {
public:
    ~SpecialBulletsCardViewController() override;

protected:
    void OnLateInitialize() override;

private:
    void OnBulletAmountChange(int oldAmount, int newAmount);
    void RefreshCardView();

    /// Owns the subscriptions: the controller is shared, not tracked, and the events drop them with this member.
    Tracked _subscriber;
};

/// What the info button of a loot box in a special offer opens: the box's odds. The box is bought with the offer, so
/// its own price and purchase are not offered there.
class SpecialOfferButtonInfoViewController {
public:
    explicit SpecialOfferButtonInfoViewController(
        economy::LootBoxPopupInfoViewController lootBoxPopupInfoViewController)
        : _lootBoxPopupInfoViewController(std::move(lootBoxPopupInfoViewController)) {}

    /// The application's loot box service, which knows the boxes by id.
    static economy::LootBoxService& LootBoxService();
    /// Nothing opens for a box that the loot box service does not know.
    void OpenLootBoxPopupInfo(const std::string& itemId);

private:
    economy::LootBoxPopupInfoViewController _lootBoxPopupInfoViewController;
};

/// A special offer's card: its countdown to the offer's end, whose end is told to `OnTimeExpired`, and its info taps.
class SpecialOfferCardViewController : public CardViewController {
public:
    /// Raised when the card stops being available, and when its countdown ends.
    std::function<void()> OnTimeExpired;

    /// The card's item as a special offer's pack, or null.
    const SpecialOfferPackBuyable* OfferBuyable() const;
    /// Made at the first info tap of a loot box, and kept for the later ones.
    SpecialOfferButtonInfoViewController* GetOrCreateSpecialOfferButtonInfoController();

protected:
    void OnLateInitialize() override;
    void InstantiateViewElements() override;
    /// The product's sighting is reported only for a card that holds a special offer's pack.
    void OnCardSeen() override;

private:
    void CreateTimer();
    void OnOpenInfoButtonClicked(helper::SpecialOfferType offerType, const std::string& itemId);

    std::unique_ptr<SpecialOfferButtonInfoViewController> _specialOfferButtonInfoViewController;
    /// The countdown to the offer's end, made with its timer. Its view holds it only through a callback, so the one
    /// that made it keeps it, for as long as the card.
    std::optional<TimedElementViewController> _timer;
};

/// The vault's card: whether it is full, and a full vault's countdown, whose end is told to `OnTimeExpired`.
class DezivesVaultCardViewController : public CardViewController {
public:
    /// Raised when the card stops being available, and when its countdown ends.
    std::function<void()> OnTimeExpired;

protected:
    void OnLateInitialize() override;
    void InstantiateViewElements() override;

private:
    /// The countdown of a full vault, made with its timer. Its view holds it only through a callback, so the one that
    /// made it keeps it, for as long as the card.
    std::optional<TimedElementViewController> _timer;
};

/// The piggy bank's card: whether it is full, and a full bank's countdown, whose end is told to `OnTimeExpired`.
class PiggyBankCardViewController : public CardViewController {
public:
    /// Raised when the card stops being available, and when its countdown ends.
    std::function<void()> OnTimeExpired;

protected:
    void OnLateInitialize() override;
    void InstantiateViewElements() override;

private:
    /// The countdown of a full bank, made with its timer. Its view holds it only through a callback, so the one that
    /// made it keeps it, for as long as the card.
    std::optional<TimedElementViewController> _timer;
};

/// The offer wall's card, whose tap does nothing.
class OfferWallCardViewController : public CardViewController {
protected:
    void OnLateInitialize() override;
};

/// A loot box of the game server: its name, price and best possible rewards; its info button opens the box's odds,
/// from which it can be bought too. What a purchase gives is shown by the store's loot box controller. Its tagged
/// logger is handed to the thumbnail controllers of its patterns and decals.
class LootBoxCardViewController : public CardViewController {
public:
    LootBoxCardViewController();
    ~LootBoxCardViewController() override;

    /// One description for each entry of the box's reward table, in order, with its true chance and the container of
    /// its pictures when there is one.
    std::vector<economy::LootBoxInfoPopupView::LootBoxItemInfo> BuildLootBoxItemInfos() const;

protected:
    void OnLateInitialize() override;

private:
    void OnInitialized();
    std::vector<LootBoxCardView::PossibleRewardInfo> CreatePossibleRewardInfos() const;
    void RequestBundles(const std::vector<LootBoxCardView::PossibleRewardInfo>& infos);
    void RequestLootBoxBundle();
    void OnLootBoxBundleReady();
    void OnBundleReady(const std::string& itemID, const Ref<ui::IBundleDownloadUtilView>& shown);
    void OnInfoButtonClicked();
    /// The container of the bundle key in `_bundleDownloaders`, or none.
    economy::CompositeBundleContainer* BundleContainer(const std::string& key) const;

    Ref<LootBoxCardView> _lootBoxCardView;
    std::shared_ptr<LootBoxCard> _lootBoxCard;
    const economy::LootBoxData* _lootBoxData = nullptr;
    /// Taken from the application's services when the controller is made.
    economy::LootBoxService& _lootBoxService;
    std::unique_ptr<economy::LootBoxInfoPopupViewController> _lootBoxInfoPopupViewController;
    /// Over the popup factory's item info popup; the contents' info popups are shown through it.
    std::optional<ui::PopupInfoViewController> _popupInfoViewController;
    std::optional<economy::LootBoxPopupInfoViewController> _lootBoxPopupInfoViewController;
    std::map<std::string, economy::LootBoxItemType> _lootBoxItems;
    /// The loot box bundle provider's containers, by bundle key.
    const OrderedMap<std::string, std::unique_ptr<economy::CompositeBundleContainer>>* _bundleDownloaders = nullptr;
    core::TagLogger _logger{"LootBoxCardViewController"};
};

}  // namespace karvex::store
