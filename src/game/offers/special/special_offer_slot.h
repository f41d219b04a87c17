#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "base/time_span.h"
#include "engine/widgets/sprite.h"
#include "game/home/slots/base_slot_controller.h"
#include "game/home/slots/slot_table.h"
#include "game/offers/special/special_offer_item.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/store/special_offer_data.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::home {
class LoadingComponentView;
class OfflineComponentView;
class PipNotificationComponentView;
class TabComponentView;
class TimerComponentView;
}  // namespace karvex::home

namespace karvex::metagame {
class IMetagameStatus;
}

namespace karvex::store {
class StoreService;
}

namespace karvex::offers {

class SpecialOfferDependenciesHolder;

/// The special offers' home card: up to three of the store's offers, one at a time, with the time each has left.
class SpecialOfferSlotView : public home::BaseSlotView {
public:
    /// What the card shows of one offer.
    struct SpecialOfferInfo {
        Ref<Label> specialOfferLabel;
        Ref<Label> specialOfferItem;
        Ref<Label> offerQuantity;
        Ref<Image> offerCurrencyIcon;
        Ref<Image> weaponRawImage;
        Ref<Image> gearRawImage;
        Ref<Image> currencyRawImage;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    void Setup(std::function<void()> onButtonClicked);
    void OnConnect();
    void OnBundleReady(int specialOfferCount);
    void OnDisconnected();
    /// Marks the tab and shows the offer's title, item name and quantity: the texts of the controller's entry, which
    /// is declared after this view and so is handed over as what the card shows of it.
    void SelectOfferTab(int tabSelectionIndex, const std::string& title, const std::string& itemName,
                        const std::string& quantity, bool isWeapon, bool isGear, const std::optional<Sprite>& picture,
                        const std::optional<Sprite>& coinIcon);
    void SetTimerValue(TimeSpan timeLeft);

private:
    void ShowOffer(bool show);

    SpecialOfferInfo _specialOfferInfo;
    Ref<home::OfflineComponentView> _offlineComponentView;
    Ref<home::TimerComponentView> _timerComponentView;
    Ref<home::TabComponentView> _tabComponentView;
    Ref<home::LoadingComponentView> _loadingComponentView;
    Ref<home::PipNotificationComponentView> _pipNotificationComponentView;
};

/// "special-offer-slot": the store's special offers on the home screen; a tap opens the store. The card leaves the
/// home screen when the store has no offer to show.
class SpecialOfferSlotController : public home::BaseSlotController<SpecialOfferSlotView> {
public:
    static constexpr int maxOfferCount = 3;
    static constexpr float eventsTabSwitchTimer = 5;

    /// One offer as the card shows it.
    struct SpecialOfferInfo {
        std::string id;
        std::string layoutLocalizedName;
        std::string itemName;
        OfferItem offerItem;
        store::SpecialOfferData specialOfferData;
        TimeSpan expirationTimeSpan;

        std::string GetOfferQuantity() const;
    };

    SpecialOfferSlotController(const std::string& slotID, const home::SlotInputs& inputs);
    ~SpecialOfferSlotController() override;

    bool IsValid() const override;
    void Present() override;
    void Dismiss() override;
    core::IRoutineHelper& RoutineHelper() const override { return *_routineHelper; }
    /// The card waits for no server data.
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override { return {}; }

    const std::vector<SpecialOfferInfo>& Offers() const { return _specialOfferInfos; }
    /// The offers the card would show of the store's list, in order: main offers first, at most three.
    static std::vector<SpecialOfferInfo> SelectOffers(const std::vector<store::SpecialOfferData>& offers);

protected:
    void OnButtonClick() override;

private:
    void OnConnected();
    void OnDisconnected();
    void OnOffersFinishedSync();
    void OnBundleReady();
    void OnOfferBought(const SpecialOfferBuyer::BoughtSpecialOfferInfo& info);
    void IncrementOfferTabSelection();
    void RefreshTimer();
    void DropFetchRegistration();
    Routine CountDown();
    Routine SwitchTabs();

    SpecialOfferDependenciesHolder* _specialOfferDependenciesHolder;
    core::IRoutineHelper* _routineHelper;
    metagame::IMetagameStatus* _metagameStatus;
    std::vector<SpecialOfferInfo> _specialOfferInfos;
    /// Taken when the card is presented; a card dropped before that has none.
    store::StoreService* _storeService = nullptr;
    /// One of the offers above; none before the first selection.
    SpecialOfferInfo* _selectedOffer = nullptr;
    int _tabSelectionIndex = -1;
    /// The registration for the store's fetch-succeeded event while the card waits for the offers; none otherwise.
    Subscription _onOffersFinishedSync = Subscription::None;
    bool _followsPurchases = false;
};

}  // namespace karvex::offers
