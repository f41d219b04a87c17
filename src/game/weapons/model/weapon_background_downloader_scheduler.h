#pragma once

#include <memory>
#include <ranges>
#include <vector>

#include "engine/scene/component.h"

namespace karvex::weapons {

class WeaponData;

/// Has the weapons that the player is likely to look at next downloaded in the background.
class WeaponBackgroundDownloaderScheduler : public Component {
public:
    WeaponBackgroundDownloaderScheduler();
    ~WeaponBackgroundDownloaderScheduler() override;

    /// The six weapons, each read as the walk reaches it; any of them may be empty.
    using ImportantWeapons = std::ranges::transform_view<std::ranges::iota_view<int, int>, Ref<WeaponData> (*)(int)>;

    /// Their content is also spared when the cache is tidied.
    static ImportantWeapons GetImportantWeapons();

private:
    class WeaponBackgroundDownloader;

    /// The selected weapon, the weapon sale's, the three one-time offers' and the daily mission's, in that order.
    static Ref<WeaponData> ImportantWeapon(int index);

    void OnUpdate() override;

    /// The weapons registered so far; never emptied. Each is kept with its source, which the bundles' manager only
    /// borrows: nothing else would own it, and a weapon is looked up here by its source's `Weapon`.
    std::vector<std::unique_ptr<WeaponBackgroundDownloader>> _weaponsBundles;
};

}  // namespace karvex::weapons
