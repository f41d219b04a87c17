#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "base/signal.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "framework/core/logging/tag_logger.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/metagame/records/rewards.h"
#include "game/store/currency.h"

namespace karvex {
class Texture;
}

namespace karvex::ui {
class PopupFactory;
class WindowFactory;
class WindowView;
}  // namespace karvex::ui

namespace karvex::offers {
class DezivesVaultRewardToDeliver;
}

namespace karvex::menus {
class MenusUiControl;
}

namespace karvex::economy {

class CollectRewardsPopup;

/// Rewards by id and amount, in the order in which they are presented.
// C++ has no optional or named arguments, so the bulk collect takes its thirteen arguments as one set, written with
// designated initializers; a member that a caller does not name is left empty, as the shorter forms leave theirs
// absent. The special bullets' info is under `specialBullets`.
struct RewardSet {
    std::vector<std::string> weaponIds;
    std::vector<std::string> gearIds;
    std::vector<metagame::TemporaryBoostDataOffers> temporaryBoosts;
    std::vector<std::string> modIds;
    std::string decalId;
    std::string patternId;
    int hardCurrency = 0;
    int pvpCurrency = 0;
    std::int64_t softCurrency = 0;
    OrderedMap<std::string, int> genericCurrencies;
    std::vector<metagame::LootBoxOffer> lootBoxOffers;
    std::vector<metagame::ItemAmount> specialBullets;
};

/// Presents rewards that have already been granted, one for each press:
///     CollectRewardsPopupPlayer::Of(popups).CollectSoftCurrency(500).CollectHardCurrency(5).Play(title);
/// The popup, the menu shell, the window factory (and through it the top bar) and the popup factory are found in the
/// scene when they are needed, so nothing is handed in beforehand; without a menu shell the missions screen is not
/// opened. The weapon and mod steps hold ids and look them up when they run.
class CollectRewardsPopupPlayer : public Component {
public:
    using Ids = std::vector<std::string>;

    /// The scene's one player, which the popup factory keeps preloaded. It is asked for here rather than of the
    /// factory (as a `GetPreloadedCollectRewardsPopupPlayer`), whose framework does not know the game's types.
    static CollectRewardsPopupPlayer& Of(ui::PopupFactory& popups);

    /// Raised each time the queue runs dry.
    Signal<> OnDoneDisplayingRewards;
    Signal<ui::WindowView&>& WillDismiss();

    // These queue steps, in the order of the calls. Unknown ids and amounts of 0 or less are passed over.
    CollectRewardsPopupPlayer& CollectWeaponReward(const Ids& weaponIds, bool goToHubAfterEquip);
    /// These three follow the catalogue's order, and show each item once.
    CollectRewardsPopupPlayer& CollectGearReward(const Ids& gearIds);
    CollectRewardsPopupPlayer& CollectTemporaryReward(
        const std::vector<metagame::TemporaryBoostDataOffers>& temporaryBoosts);
    CollectRewardsPopupPlayer& CollectTemporaryRewardByIds(const Ids& temporaryBoostIds);
    CollectRewardsPopupPlayer& CollectModRewards(const Ids& modIds);
    CollectRewardsPopupPlayer& CollectDecalReward(const std::string& decalId);
    CollectRewardsPopupPlayer& CollectPatternReward(const std::string& patternId);
    CollectRewardsPopupPlayer& CollectHardCurrency(int hardCurrency);
    CollectRewardsPopupPlayer& CollectSoftCurrency(std::int64_t softCurrency);
    CollectRewardsPopupPlayer& CollectPvpCurrency(int pvpCurrency);
    /// Whatever the amount.
    CollectRewardsPopupPlayer& CollectGenericCurrency(const std::string& currencyName, int value);
    CollectRewardsPopupPlayer& CollectSpecialBullets(const std::string& id, int amount);
    /// The picture by its name: one of the theme's sprites, the icon font's or the resources'.
    CollectRewardsPopupPlayer& CollectGeneric(const std::string& title, const std::string& spriteName,
                                              const std::string& comment);
    CollectRewardsPopupPlayer& CollectGeneric(const std::string& title, const Ref<Texture>& tex,
                                              const std::string& comment);
    /// The icon is a sprite, our form of a picture (a whole texture or a region of an atlas).
    CollectRewardsPopupPlayer& CollectFeatureUnlocked(const std::string& unlockedTitle, const Sprite& featureIcon,
                                                      const std::string& featureName);
    CollectRewardsPopupPlayer& CollectPendingLootBoxes();

    /// Shows what is queued. The title is a ready text, and may be empty.
    void Play(const std::string& title);
    /// These replace the queue and play it. The amounts join the totals whatever their sign.
    void CollectRewards(const std::string& title, const RewardSet& rewards);
    void CollectRewards(const std::string& title, const Ids& weaponIds, std::int64_t softCurrency, int hardCurrency,
                        int pvpCurrency);
    /// Opens the vault first; a missing amount counts as 0.
    void CollectVaultRewards(const offers::DezivesVaultRewardToDeliver& reward);
    void ShowNextReward();
    bool IsShowingPopup() const;

    /// Hard currency in stored units.
    void PlayCurrenciesAnimations(std::int64_t hard, std::int64_t soft, std::int64_t tokens,
                                  const OrderedMap<std::string, int>* genericCurrencies, float delay);
    /// Throws OutOfRangeError for any but the profile's three currencies.
    void PlayCurrencyAnimation(std::int64_t amount, store::CurrencyType currencyType, float delay);
    /// Has the missions screen follow the last reward.
    void EnableGoToHub() { _goToHub = true; }
    /// The menu shell that opens the missions screen after the last reward; without one, the shell of the scene.
    void InjectDependencies(menus::MenusUiControl* menuControl);

private:
    using Step = std::function<void(CollectRewardsPopup&)>;

    CollectRewardsPopupPlayer& Enqueue(Step step);
    CollectRewardsPopup& Popup();
    /// The scene's window factory, which gives the top bar and the loot-box presenter's windows.
    static Ref<ui::WindowFactory> Windows();
    void Finish();
    Routine CollectAfterVaultOpens(std::string title, RewardSet rewards);
    Routine DeliverPendingLootBoxes();

    Ref<CollectRewardsPopup> _collectRewardsPopup;
    std::deque<Step> _rewardsToShow;
    core::TagLogger _logger{"CollectRewardsPopupPlayer"};
    // Since the queue last ran dry; hard currency in stored units.
    std::int64_t _softRewarded = 0;
    std::int64_t _hardRewarded = 0;
    std::int64_t _pvpRewarded = 0;
    OrderedMap<std::string, int> _genericCurrenciesRewarded;
    bool _goToHub = false;
    Ref<menus::MenusUiControl> _control;
    /// The pictures of the generic currencies.
    CurrencyBundleProvider _currencyProvider;
};

}  // namespace karvex::economy
