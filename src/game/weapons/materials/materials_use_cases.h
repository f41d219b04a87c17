#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "engine/scene/global.h"
#include "game/store/buy_result.h"
#include "game/store/currency.h"
#include "game/weapons/materials/materials_repositories.h"

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::weapons {

class IWeaponRepository;
class WeaponData;

struct AssembleWeaponRequest {
    std::string WeaponId;
    Ref<ui::PopupFactory> PopupFactory;
};

// The two answers name their member in lower case: a member named as its type would hide the type in the record.
struct WeaponMaterialsResponse {
    WeaponMaterials weaponMaterials;
};

struct WeaponsMaterialsResponse {
    std::vector<WeaponMaterials> weaponsMaterials;
};

/// The vocabulary of the use cases that no flow sends yet: a change of a weapon's materials, and the rarities of
/// the weapons of other players.
struct UpdateMaterialsRequest {
    std::string WeaponId;
    MaterialsSet SetToUpdate;
};

struct OpponentWeaponRarityRequest {
    std::vector<std::string> PublicIDs;
};

struct OpponentWeaponRarityResponse {
    std::map<std::string, Rarity> rarityByPublicID;

    /// None for a player that the answer does not name.
    std::optional<Rarity> GetRarity(const std::string& publicID) const;
};

/// The unique ids of weapons, in their order.
class WeaponIdsExtractor {
public:
    explicit WeaponIdsExtractor(std::vector<Ref<WeaponData>> weapons) : _weapons(std::move(weapons)) {}

    std::vector<std::string> ExtractIds() const;

private:
    std::vector<Ref<WeaponData>> _weapons;
};

/// Where the game reads weapon materials and assembles weapons from them.
class IMaterialsUseCases {
public:
    virtual ~IMaterialsUseCases() = default;

    virtual void AssembleWeapon(const AssembleWeaponRequest& request, Action success, Action failure) = 0;
    virtual void GetMaterialsForWeapon(const std::string& weaponId,
                                       std::function<void(const WeaponMaterialsResponse&)> success, Action failure) = 0;
    virtual void GetMaterialsForWeapons(const std::vector<std::string>& weaponIds,
                                        std::function<void(const WeaponsMaterialsResponse&)> success,
                                        MissedIdsCallback failure) = 0;
    virtual void GetWeaponRarity(const std::string& weaponId, std::function<void(Rarity)> success, Action failure) = 0;
    /// A weapon whose materials cannot be read keeps its numbers.
    virtual void GetWeaponModifiers(const std::string& weaponId, ModifierCallback success, Action failure) = 0;
    virtual void GetAssemblyCost(const std::string& weaponId, CostCallback success, Action failure) = 0;
};

class MaterialsUseCases final : public IMaterialsUseCases {
public:
    MaterialsUseCases(std::shared_ptr<IWeaponMaterialsRepository> weaponMaterialsRepository,
                      IWeaponRepository& weaponRepository,
                      std::shared_ptr<IWeaponModifiersRepository> weaponModifiersRepository);

    void AssembleWeapon(const AssembleWeaponRequest& request, Action success, Action failure) override;
    void GetMaterialsForWeapon(const std::string& weaponId, std::function<void(const WeaponMaterialsResponse&)> success,
                               Action failure) override;
    void GetMaterialsForWeapons(const std::vector<std::string>& weaponIds,
                                std::function<void(const WeaponsMaterialsResponse&)> success,
                                MissedIdsCallback failure) override;
    void GetWeaponRarity(const std::string& weaponId, std::function<void(Rarity)> success, Action failure) override;
    void GetWeaponModifiers(const std::string& weaponId, ModifierCallback success, Action failure) override;
    void GetAssemblyCost(const std::string& weaponId, CostCallback success, Action failure) override;

private:
    std::shared_ptr<IWeaponModifiersRepository> _weaponModifiersRepository;
    std::shared_ptr<IWeaponMaterialsRepository> _weaponMaterialsRepository;
    IWeaponRepository& _weaponRepository;
};

/// The one set of use cases of the running game, and so one cache of materials and one of modifiers.
class MaterialUseCasesFactory {
public:
    static IMaterialsUseCases& Get();

private:
    struct Instance {
        std::unique_ptr<MaterialsUseCases> useCases;
        /// The game that they were made for; a restart makes new ones.
        Lifeline profile;
    };

    static Global<Instance> _instance;
};

/// The purchase of one assembly: confirmation, payment, the reward popup. It is sold in the currency that has a
/// price: gems, else tokens; an assembly with no price in either is not for sale.
class AssembleUseCase : public Tracked, public std::enable_shared_from_this<AssembleUseCase> {
public:
    // Raising a signal with no subscriber does nothing, so neither needs a placeholder subscriber to be raised safely.
    Signal<AssembleUseCase&> Success;
    Signal<AssembleUseCase&> Fail;

    AssembleUseCase(WeaponAssemblyBuyable& buyable, Ref<ui::PopupFactory> popupFactory);

    void Execute() { AskForPurchaseConfirmation(); }
    void AskForPurchaseConfirmation();
    /// None when neither gems nor tokens have a price.
    std::optional<store::Currency> StoreCurrency() const;
    /// In the currency charged.
    std::int64_t PurchasePrice() const;

private:
    void OnPurchaseConfirmationResult(bool confirmed);
    void TryToPurchase();
    void OnPurchaseResult(store::BuyResult result);
    void NotEnoughCurrency();
    /// The player bought currency in the store's flow: the same confirmation again.
    void CurrencyPurchased();
    void PurchaseSuccess();

    /// The store's assembly item, which is replaced when the weapon is loaded anew (the game restarted within the
    /// process): a use case left holding the old one finds it gone and fails.
    Ref<WeaponAssemblyBuyable> _buyable;
    Ref<ui::PopupFactory> _popupFactory;
};

}  // namespace karvex::weapons
