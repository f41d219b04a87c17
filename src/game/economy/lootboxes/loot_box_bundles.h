#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "base/ref.h"
#include "engine/widgets/sprite.h"
#include "game/bundles/manifest.h"

namespace karvex {
class Texture;
}

namespace karvex::bundles {
class Bundles;
class CompositeBundleDownloader;
class BundleDownloadUtilViewController;
}  // namespace karvex::bundles

namespace karvex::ui {
class IBundleDownloadUtilView;
}

namespace karvex::economy {

struct ClaimableReceipt;
struct LootBoxInfo;
struct LootBoxItemType;

/// Bundles that are downloaded and waited for as one, under a key: a bundle, an item id or "loot-box".
class CompositeBundleContainer : public Tracked {
public:
    explicit CompositeBundleContainer(std::string bundleID);
    ~CompositeBundleContainer() override;

    const std::string& BundleID() const { return _bundleID; }
    const bundles::BundleSet& Bundles() const { return *_bundleSet; }
    /// Once; a bundle already there, or none, is passed over. Two rewards of one item, or of one kind that shares a
    /// bundle, name it again: listed twice, it would count twice in the download size that the container's views show.
    void AddBundle(bundles::IBundle* bundle);
    /// A new downloader over the set itself, so bundles added later take part as well.
    void Init(bundles::Bundles& control);

    // These need the downloader that Init makes; both owners call Init as they make a container.
    /// Whether every bundle of the set is in.
    bool isReady() const;
    bool IsCached() const;
    float Progress() const;
    void Cache();
    /// Shows the download on the view, and calls back with the key once the bundles are ready. Either may be empty.
    void Request(
        const Ref<ui::IBundleDownloadUtilView>& view,
        std::function<void(const std::string& bundleID, const Ref<ui::IBundleDownloadUtilView>&)> onBundleReady);
    std::shared_ptr<bundles::CompositeBundleDownloader> Downloader() const { return _bundleDownloader; }

private:
    std::string _bundleID;
    std::shared_ptr<bundles::BundleSet> _bundleSet = std::make_shared<bundles::BundleSet>();
    std::shared_ptr<bundles::CompositeBundleDownloader> _bundleDownloader;
    /// Each request's binding of its view to the download, kept while the view waits and let go with the container.
    std::vector<std::unique_ptr<bundles::BundleDownloadUtilViewController>> _requests;
};

/// The bundles that loot boxes need: the box pictures in "loot-box", and the pictures of each possible reward.
class LootBoxBundleProvider {
public:
    static constexpr const char* LootBoxBundleName = "loot-box";

    explicit LootBoxBundleProvider(bundles::Bundles& bundles) : _bundles(bundles) {}

    const OrderedMap<std::string, std::unique_ptr<CompositeBundleContainer>>& CompositeBundleDownloaders() const {
        return _compositeBundleDownloaders;
    }
    CompositeBundleContainer* Container(const std::string& key) const;
    void AddEntryInCompositeBundleDownloaders(const std::string& key, bundles::IBundle* bundle);

    /// The box bundle and the headline rewards' bundles.
    void RequestPossibleRewards(const LootBoxInfo& info);
    /// The box bundle and the bundles of every possible reward.
    void RequestAllBundleDependencies(const LootBoxInfo& info);
    /// The bundles of what a box gave.
    void RequestBundleDependencies(const ClaimableReceipt& receipt);

    /// Nothing until the bundle is ready. Every asset of the box bundle that the game reads is a texture.
    template <class T = Texture>
    Ref<T> GetAssetFromLootBoxBundle(const std::string& assetName) const;
    /// The picture of a weapon, gear, pattern, decal or special bullet by its id; none for other kinds. It comes back
    /// as a sprite whatever its kind: our images draw sprites, and a sprite holds a whole texture (a weapon's, a
    /// gear's, a pattern's) as well as an atlas region (a bullet's), so one result serves every caller.
    Sprite GetItemTexture(const std::string& itemID, const LootBoxItemType& itemType) const;
    float GetLootboxBundleDownloadProgress() const;

    /// The gear composite, which holds every gear's bundle.
    bundles::BundleSet GetGearBundle() const;
    /// The content of the player's weapon of that id; empty for a weapon the inventory does not hold.
    bundles::BundleSet GetWeaponBundle(const std::string& weaponID) const;
    bundles::IBundle* GetPatternAndDecalBundle() const;
    bundles::IBundle* GetSpecialBulletBundle() const;

private:
    void AddItem(const std::string& itemID, const LootBoxItemType& itemType);
    void RenewAndCache();

    bundles::Bundles& _bundles;
    OrderedMap<std::string, std::unique_ptr<CompositeBundleContainer>> _compositeBundleDownloaders;
};

}  // namespace karvex::economy
