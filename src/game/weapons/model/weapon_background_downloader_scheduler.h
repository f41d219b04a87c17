#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace karvex::weapons {

class WeaponData;

/// Has the weapons that the player is likely to look at next downloaded in the background.
class WeaponBackgroundDownloaderScheduler : public Component {
public:
    WeaponBackgroundDownloaderScheduler();
    ~WeaponBackgroundDownloaderScheduler() override;

    /// Any of them may be empty. Their content is also spared when the cache is tidied. The six are read at once, as
    /// reading one changes nothing that another depends on.
    static std::array<Ref<WeaponData>, 6> GetImportantWeapons();

private:
    class WeaponBackgroundDownloader;

    void OnUpdate() override;

    /// The weapons registered so far; never emptied. Each is kept with its source, which the bundles' manager only
    /// borrows: nothing else would own it, and a weapon is looked up here by its source's `Weapon`.
    std::vector<std::unique_ptr<WeaponBackgroundDownloader>> _weaponsBundles;
};

}  // namespace karvex::weapons
