#include "game/store/packstore/pack_store_module.h"

#include <algorithm>

#include "base/guard.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/offers/battle_tokens_interactor.h"
#include "game/store/packstore/fixed_offer_spot.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/panel_providers.h"
#include "game/store/packstore/purchase/purchase_pipeline.h"
#include "game/store/packstore/store_service.h"
#include "game/weapons/model/special_bullets_config.h"

namespace karvex::store {

PackStoreModule::PackStoreModule(DailyDealsRepository& repository) : _repository(&repository) {
    Init(repository);
    App::MenusLoaded().Subscribe(this, [this] {
        _packStorePanelProvider.reset();
        Init(*_repository);
    });
}

PackStoreModule::~PackStoreModule() = default;

void PackStoreModule::Init(DailyDealsRepository& repository) {
    const bool displayBattleTokens = App::BattleTokensInteractor().ShouldShow();
    const auto loginRewards = std::make_shared<LoginRewardsOfferCandidate>();
    const auto specialOffers = std::make_shared<SpecialOfferCandidate>(&App::ServicesProvider().GetStoreService());
    const auto piggyBank = std::make_shared<PiggyBankCandidate>();
    const auto vault = std::make_shared<DezivesVaultCandidate>();
    const auto fallback = std::make_shared<FallbackOfferCandidate>(displayBattleTokens);
    _fixedOfferCardProvider =
        std::make_shared<FixedOfferCardProvider>(std::vector<std::shared_ptr<IFixedOfferSpotCandidate>>{
            loginRewards, specialOffers, piggyBank, vault, fallback});
    _multipleSpecialOffersCardProvider = std::make_shared<MultipleSpecialOffersCardProvider>(
        std::vector<std::shared_ptr<IFixedOfferSpotCandidate>>{loginRewards, piggyBank, vault}, specialOffers,
        fallback);

    _dailyDeals.emplace(App::MetagameStatus(), std::make_shared<PackStoreHandler>(App::MetagameCommunication()),
                        repository);
    const auto cardFactory = std::make_shared<CardFactory>(std::make_shared<PurchasePipelineFactory>(), *_dailyDeals);
    _panelFactory = std::make_shared<PanelFactory>(cardFactory, *_dailyDeals, _fixedOfferCardProvider, App::Store());

    _dailyDealsPanelProvider = std::make_shared<DailyDealsPanelProvider>();
    _packsPanelProvider = std::make_shared<PacksPanelProvider>();
    _limitedOfferPanelProvider = std::make_shared<SpecialPanelProvider>(_fixedOfferCardProvider);
    _currenciesPanelProvider = std::make_shared<CurrenciesPanelProvider>(displayBattleTokens);
    _multipleSpecialOffersPanelProvider =
        std::make_shared<MultipleSpecialOffersPanelProvider>(_multipleSpecialOffersCardProvider);
    _lootBoxPanelProvider = std::make_shared<LootBoxPanelProvider>(App::ServicesProvider().GetLootBoxService());
    _specialBulletsPanelProvider = std::make_shared<SpecialBulletsProvider>();
    _specialAttentionOfferFixedOfferPanelProvider = std::make_shared<FixedOfferPanelProvider>();
}

PackStorePanelProvider& PackStoreModule::PanelsProvider() {
    if (!_packStorePanelProvider) {
        std::vector<std::shared_ptr<IPanelProvider>> providers = {_dailyDealsPanelProvider, _packsPanelProvider,
                                                                  _lootBoxPanelProvider, _limitedOfferPanelProvider,
                                                                  _currenciesPanelProvider};
        if (StoreMode() == Mode::WithTabs) providers.insert(providers.begin(), _multipleSpecialOffersPanelProvider);
        _packStorePanelProvider = std::make_unique<PackStorePanelProvider>(
            _panelFactory, std::move(providers), _specialAttentionOfferFixedOfferPanelProvider);
    }
    // Once on, the special bullets stay until the next load of the menus.
    if (weapons::SpecialBulletsConfig::Get().Enabled() &&
        !_packStorePanelProvider->Contains(_specialBulletsPanelProvider)) {
        const int dailyDeals = std::max(0, _packStorePanelProvider->IndexOf(_dailyDealsPanelProvider));
        _packStorePanelProvider->AddProvider(_specialBulletsPanelProvider, dailyDeals);
    }
    return *_packStorePanelProvider;
}

PackStoreModule::Mode PackStoreModule::StoreMode() {
    return PackStoreConfig::Get().Mode();
}

}  // namespace karvex::store
