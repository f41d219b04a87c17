/*
 * Wires the pack store together from the application's services: candidates for the offer spot,
 * card and panel factories, and the panel providers of the areas. Init runs in the constructor and
 * again at each load of the menus, replacing those parts, while the combined provider is built on
 * the first call of PanelsProvider after that. It is made from the parts of its time, so it has to
 * be dropped whenever they are replaced.
 */
#include "game/store/packstore/pack_store_module.h"

#include <algorithm>

#include "base/guard.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/offers/battle_tokens_interactor.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/special/special_offer_dependencies_holder.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/store/packstore/fixed_offer_spot.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/panel_providers.h"
#include "game/store/packstore/purchase/purchase_pipeline.h"
#include "game/store/packstore/store_service.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/special_bullets_config.h"

namespace karvex::store {

PackStoreModule::PackStoreModule(DailyDealsRepository& repository) : _repository(&repository) {
    Init(repository);
    App::MenusLoaded().Subscribe(this, [this] {
        // While this pointer is set, PanelsProvider goes on returning the provider made from the
        // old parts. A reference taken from PanelsProvider earlier ends here, so callers have to
        // ask again after a load of the menus.
        _packStorePanelProvider.reset();
        Init(*_repository);
    });
}

// Defined here rather than in the header, where PackStorePanelProvider is only declared:
// unique_ptr needs the complete type to delete its object.
PackStoreModule::~PackStoreModule() = default;

void PackStoreModule::Init(DailyDealsRepository& repository) {
    offers::SpecialOfferPackBinder& offerPackBinder = App::SpecialOfferDependenciesHolder().OfferPackBinder();
    offers::NewPiggyBankInteractor& piggyBank = App::NewPiggyBankInteractor();
    offers::DezivesVaultInteractor& vault = App::DezivesVaultInteractor();
    offers::BattleTokensInteractor& battleTokens = App::BattleTokensInteractor();
    offers::FirstIapDoubleClient& firstIapDouble = App::FirstIapDoubleClient();
    subscriptions::SinglePlayerSubscriptionInteractor& singlePlayer = App::SinglePlayerSubscriptionInteractor();
    subscriptions::MultiplayerSubscriptionInteractor& multiplayer = App::MultiplayerSubscriptionInteractor();

    // Both card providers below share these candidate objects. The single spot gets all five in
    // one list, whereas the multiple one gets the special offers and the fallback apart from the
    // other three.
    const auto specialOffers = std::make_shared<SpecialOfferCandidate>(offerPackBinder);
    const auto piggyBankCandidate = std::make_shared<PiggyBankCandidate>(piggyBank);
    const auto vaultCandidate = std::make_shared<DezivesVaultCandidate>(vault, piggyBank);
    const auto fallback = std::make_shared<FallbackOfferCandidate>(battleTokens, firstIapDouble);
    const auto loginRewards =
        std::make_shared<LoginRewardsOfferCandidate>(App::ServicesProvider().GetLoginRewardsService(), offerPackBinder);
    _fixedOfferCardProvider =
        std::make_shared<FixedOfferCardProvider>(std::vector<std::shared_ptr<IFixedOfferSpotCandidate>>{
            loginRewards, specialOffers, piggyBankCandidate, vaultCandidate, fallback});
    _multipleSpecialOffersCardProvider = std::make_shared<MultipleSpecialOffersCardProvider>(
        std::vector<std::shared_ptr<IFixedOfferSpotCandidate>>{loginRewards, piggyBankCandidate, vaultCandidate},
        specialOffers, fallback);

    // Replaces the DailyDeals of the previous load. It has to come before the two factories, which
    // are given *_dailyDeals: on the first run the optional is still empty, and reading it then
    // would be undefined.
    _dailyDeals.emplace(App::MetagameStatus(), std::make_shared<PackStoreHandler>(App::MetagameCommunication()),
                        repository);
    const auto cardFactory =
        std::make_shared<CardFactory>(std::make_shared<PurchasePipelineFactory>(), piggyBank, vault, *_dailyDeals);
    _panelFactory = std::make_shared<PanelFactory>(cardFactory, *_dailyDeals, singlePlayer, multiplayer, battleTokens,
                                                   _fixedOfferCardProvider, App::Store(), firstIapDouble);

    _dailyDealsPanelProvider = std::make_shared<DailyDealsPanelProvider>(singlePlayer, multiplayer);
    _packsPanelProvider = std::make_shared<PacksPanelProvider>(App::User());
    _limitedOfferPanelProvider = std::make_shared<SpecialPanelProvider>(vault, piggyBank, _fixedOfferCardProvider);
    // ShouldShow is asked once here, so this provider keeps the answer until the next Init. The
    // panel factory holds the interactor and asks again for each daily deals panel it creates.
    _currenciesPanelProvider = std::make_shared<CurrenciesPanelProvider>(firstIapDouble, battleTokens.ShouldShow());
    _multipleSpecialOffersPanelProvider =
        std::make_shared<MultipleSpecialOffersPanelProvider>(_multipleSpecialOffersCardProvider);
    _lootBoxPanelProvider = std::make_shared<LootBoxPanelProvider>(App::ServicesProvider().GetLootBoxService());
    _specialBulletsProvider = std::make_shared<SpecialBulletsProvider>();
    _specialAttentionOfferFixedOfferPanelProvider = std::make_shared<FixedOfferPanelProvider>();
}

PackStorePanelProvider& PackStoreModule::PanelsProvider() {
    if (!_packStorePanelProvider) {
        std::vector<std::shared_ptr<IPanelProvider>> providers = {_dailyDealsPanelProvider, _packsPanelProvider,
                                                                  _lootBoxPanelProvider, _limitedOfferPanelProvider,
                                                                  _currenciesPanelProvider};
        // The mode counts only while the provider is being built. If UseVerticalTabButtons changes
        // later, StoreMode reports it at once, but this list stays as it is until the menus load
        // again.
        if (StoreMode() == Mode::WithTabs) providers.insert(providers.begin(), _multipleSpecialOffersPanelProvider);
        _packStorePanelProvider = std::make_unique<PackStorePanelProvider>(
            _panelFactory, std::move(providers), _specialAttentionOfferFixedOfferPanelProvider);
    }
    // Once on, the special bullets stay until the next load of the menus.
    if (weapons::SpecialBulletsConfig::Get().Enabled() && !_packStorePanelProvider->Contains(_specialBulletsProvider)) {
        // The position given is that of the daily deals, which are first in the normal list and
        // second with tabs. The Contains check above keeps repeated calls from adding the provider
        // twice.
        _packStorePanelProvider->AddProvider(_specialBulletsProvider,
                                             _packStorePanelProvider->IndexOf(_dailyDealsPanelProvider));
    }
    return *_packStorePanelProvider;
}

PackStoreModule::Mode PackStoreModule::StoreMode() {
    return PackStoreConfig::Get().UseVerticalTabButtons ? Mode::WithTabs : Mode::Normal;
}

}  // namespace karvex::store
