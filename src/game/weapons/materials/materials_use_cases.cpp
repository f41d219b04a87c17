/*
 * Answers questions about weapon materials and carries an assembly from its price to the reward
 * popup. Reads go to the materials repository, and a weapon's rarity and modifiers are both worked
 * out from the materials it returns. AssembleWeapon asks for the cost first, then starts an
 * AssembleUseCase, which moves through confirmation, purchase and result by callbacks. When the
 * player is short of currency, it goes through the store's currency flow and back to the
 * confirmation. The factory hands out one shared set of use cases and makes a new one when the
 * user's profile it was tied to is gone.
 */
#include "game/weapons/materials/materials_use_cases.h"

#include "base/guard.h"
#include "base/log.h"
#include "engine/scene/global.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/profile/profile.h"
#include "game/store/buy_result.h"
#include "game/store/panel/buy_options.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/model/weapon_repository.h"

namespace karvex::weapons {

// Looks the id up without inserting it. An empty result means the answer did not name the player,
// which is not the same as a player listed with Rarity::None.
std::optional<Rarity> OpponentWeaponRarityResponse::GetRarity(const std::string& publicID) const {
    const auto found = rarityByPublicID.find(publicID);
    return found == rarityByPublicID.end() ? std::nullopt : std::optional(found->second);
}

// The result can be shorter than the list: three weapons with the middle one unloaded give two
// ids, so an index here must not be used to look up the weapon in the original list. Duplicates
// are kept.
std::vector<std::string> WeaponIdsExtractor::ExtractIds() const {
    std::vector<std::string> ids;
    for (const Ref<WeaponData>& weapon : _weapons) {
        // A weapon asset unloaded since the list was made has no id left to give.
        if (weapon) ids.push_back(weapon->UniqueId());
    }
    return ids;
}

// The two shared repositories are owned jointly, but the weapon repository is held by plain
// reference and must outlive this object.
MaterialsUseCases::MaterialsUseCases(std::shared_ptr<IWeaponMaterialsRepository> weaponMaterialsRepository,
                                     IWeaponRepository& weaponRepository,
                                     std::shared_ptr<IWeaponModifiersRepository> weaponModifiersRepository)
    : _weaponModifiersRepository(std::move(weaponModifiersRepository)),
      _weaponMaterialsRepository(std::move(weaponMaterialsRepository)),
      _weaponRepository(weaponRepository) {}

// Wraps the repository's answer in the response record. An empty success callback is allowed and
// the answer is then dropped; failure goes to the repository as it is.
void MaterialsUseCases::GetMaterialsForWeapon(const std::string& weaponId,
                                              std::function<void(const WeaponMaterialsResponse&)> success,
                                              Action failure) {
    _weaponMaterialsRepository->RequestMaterialsForWeapon(
        weaponId,
        [success = std::move(success)](const WeaponMaterials& materials) {
            if (success) success({materials});
        },
        std::move(failure));
}

// The batch form of the call above. Its failure callback is a MissedIdsCallback rather than a
// plain Action, so callers of the two forms cannot share one handler.
void MaterialsUseCases::GetMaterialsForWeapons(const std::vector<std::string>& weaponIds,
                                               std::function<void(const WeaponsMaterialsResponse&)> success,
                                               MissedIdsCallback failure) {
    _weaponMaterialsRepository->RequestMaterialsForWeapons(
        weaponIds,
        [success = std::move(success)](const std::vector<WeaponMaterials>& list) {
            if (success) success({list});
        },
        std::move(failure));
}

// Nothing is stored here: the rarity is derived from the materials on each call, so it follows
// whatever the repository currently returns.
void MaterialsUseCases::GetWeaponRarity(const std::string& weaponId, std::function<void(Rarity)> success,
                                        Action failure) {
    GetMaterialsForWeapon(
        weaponId,
        [success = std::move(success)](const WeaponMaterialsResponse& response) {
            if (success) success(response.weaponMaterials.GetWeaponRarity());
        },
        std::move(failure));
}

void MaterialsUseCases::GetWeaponModifiers(const std::string& weaponId, ModifierCallback success, Action failure) {
    // A shared copy goes into the callback, so the modifiers repository stays alive until the
    // materials arrive even if these use cases are replaced meanwhile.
    std::shared_ptr<IWeaponModifiersRepository> modifiers = _weaponModifiersRepository;
    GetMaterialsForWeapon(
        weaponId,
        [modifiers, success, failure](const WeaponMaterialsResponse& response) {
            modifiers->GetModifiers(response.weaponMaterials, success, failure);
        },
        [success] {
            // Unreadable materials count as a success with a modifier that changes nothing. The
            // caller's failure is therefore reached only through GetModifiers.
            if (success) success(std::make_shared<NullModifier>());
        });
}

void MaterialsUseCases::GetAssemblyCost(const std::string& weaponId, CostCallback success, Action failure) {
    _weaponMaterialsRepository->GetAssemblyCost(weaponId, std::move(success), std::move(failure));
}

void MaterialsUseCases::AssembleWeapon(const AssembleWeaponRequest& request, Action success, Action failure) {
    // The callback takes the repository rather than this object, so a late answer does not depend
    // on these use cases still existing, only on the repository.
    IWeaponRepository& weapons = _weaponRepository;
    _weaponMaterialsRepository->GetAssemblyCost(
        request.WeaponId,
        [&weapons, request, success = std::move(success), failure](const metagame::Cost& cost) {
            const Ref<WeaponData> weapon = weapons.GetById(request.WeaponId);
            // A weapon the catalogue lacks has nothing to assemble.
            if (!weapon) {
                if (failure) failure();
                return;
            }
            WeaponAssemblyBuyable& buyable = WeaponAssemblyBuyableFactory::GetBuyableFor(*weapon, cost);
            const auto useCase = std::make_shared<AssembleUseCase>(buyable, request.PopupFactory);
            // It lives as long as its purchase: its own steps hold it.
            useCase->Success.Subscribe([success](AssembleUseCase&) {
                // The handler must not capture useCase: the use case would then hold a reference
                // to itself through its own signal and never be freed.
                if (success) success();
            });
            useCase->AskForPurchaseConfirmation();
        },
        std::move(failure));
}

Global<MaterialUseCasesFactory::Instance> MaterialUseCasesFactory::_instance;

IMaterialsUseCases& MaterialUseCasesFactory::Get() {
    // True on the first call and again once the profile is gone. Callers should fetch the use
    // cases anew instead of keeping the reference, since a rebuild destroys the object it points
    // to.
    if (!_instance->useCases || !_instance->profile.IsAlive()) {
        _instance->useCases = std::make_unique<MaterialsUseCases>(WeaponMaterialsRepositoryFactory::Get(),
                                                                  WeaponRepositoryFactory::GetAllWeapons(),
                                                                  WeaponModifiersRepositoryFactory::Get());
        // Ties the new set to the current user; without this the next call would rebuild it again
        // and lose what it holds.
        _instance->profile = Lifeline(&App::User());
    }
    return *_instance->useCases;
}

AssembleUseCase::AssembleUseCase(WeaponAssemblyBuyable& buyable, Ref<ui::PopupFactory> popupFactory)
    : _buyable(&buyable), _popupFactory(std::move(popupFactory)) {}

std::optional<store::Currency> AssembleUseCase::StoreCurrency() const {
    if (!_buyable) return std::nullopt;
    // A missing price and a zero price are treated alike, and gems win when both are set: 5 gems
    // and 20 tokens sell for gems, 0 gems and 20 tokens for tokens.
    if (_buyable->HardCurrencyCost().value_or(0) >= 1) return store::Currency::Hard;
    // Tokens otherwise; coins are never offered. With no price in either the assembly is not sold at all, rather
    // than handed over for nothing.
    if (_buyable->PVPCurrencyCost().value_or(0) >= 1) return store::Currency::PVP;
    return std::nullopt;
}

std::int64_t AssembleUseCase::PurchasePrice() const {
    // The price in the currency charged rather than the larger of the gem and token prices: the larger one would
    // ask the player, when short, for 20 gems where the assembly costs 5.
    const std::optional<store::Currency> currency = StoreCurrency();
    if (!currency) return 0;
    return *currency == store::Currency::Hard ? _buyable->HardCurrencyCost().value_or(0)
                                              : _buyable->PVPCurrencyCost().value_or(0);
}

// Entry point of the purchase, and also where it returns after currency is bought. The object must
// be owned by a shared_ptr, because shared_from_this keeps it alive while the popup waits for an
// answer.
void AssembleUseCase::AskForPurchaseConfirmation() {
    const std::optional<store::Currency> currency = StoreCurrency();
    const Ref<store::BuyConfirmation> confirmation =
        _popupFactory ? _popupFactory->GetPreloaded<store::BuyConfirmation>() : nullptr;
    // Without a screen's popups, or once the item has gone with a restart, there is no one to ask: the attempt fails.
    if (!currency || !confirmation || !_buyable) {
        if (!currency) Log::Warning("An assembly with no price is not for sale");
        Fail(*this);
        return;
    }
    const store::BuyOptions option =
        *currency == store::Currency::Hard ? store::BuyOptions::Hard : store::BuyOptions::Pvp;
    confirmation->Show(*_buyable, 1, option,
                       [self = shared_from_this()](bool confirmed) { self->OnPurchaseConfirmationResult(confirmed); });
}

void AssembleUseCase::OnPurchaseConfirmationResult(bool confirmed) {
    if (confirmed) {
        TryToPurchase();
    } else {
        Fail(*this);
    }
}

void AssembleUseCase::TryToPurchase() {
    const std::optional<store::Currency> currency = StoreCurrency();
    // Checked again because the item may have been replaced while the confirmation was open.
    if (!currency || !_buyable) return Fail(*this);
    App::Store().Buy(
        _buyable.Get(), [self = shared_from_this()](store::BuyResult result) { self->OnPurchaseResult(result); },
        *currency, 1);
}

void AssembleUseCase::OnPurchaseResult(store::BuyResult result) {
    switch (result) {
        case store::BuyResult::FailedNotEnoughCurrency: NotEnoughCurrency(); break;
        case store::BuyResult::Succeeded: PurchaseSuccess(); break;
        // Any result other than success or a lack of currency ends the attempt.
        default: Fail(*this); break;
    }
}

void AssembleUseCase::NotEnoughCurrency() {
    const std::optional<store::Currency> currency = StoreCurrency();
    if (!currency) return Fail(*this);
    // AmountNeeded is the full price, not the part the player lacks: for a price of 5 with 3 in
    // hand, 5 is passed.
    App::Store().ShowNotEnoughCurrency({.Currency = *currency,
                                        .AmountNeeded = PurchasePrice(),
                                        .Trigged = "",
                                        .CurrencyBought = [self = shared_from_this()] { self->CurrencyPurchased(); }});
}

void AssembleUseCase::CurrencyPurchased() {
    // Asks again instead of buying at once, so the currency and the item are checked anew and the
    // player confirms the spending.
    AskForPurchaseConfirmation();
}

void AssembleUseCase::PurchaseSuccess() {
    // The weapon is the player's by now; without a screen's popups there is only no reward popup to show it in.
    if (_popupFactory && _buyable && _buyable->WeaponToAssemble()) {
        economy::CollectRewardsPopupPlayer::Of(*_popupFactory)
            .CollectWeaponReward({_buyable->WeaponToAssemble()->UniqueId()}, false)
            .Play("");
    }
    // Raised after the popup has been started, and also when there was none to start, so
    // subscribers hear of each completed purchase.
    Success(*this);
}

}  // namespace karvex::weapons
