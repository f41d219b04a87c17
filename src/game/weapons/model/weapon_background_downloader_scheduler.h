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

    /// Any of them may be empty. Their content is also spared when the cache is tidied.
    static std::array<Ref<WeaponData>, 6> GetImportantWeapons();

private:
    class WeaponBackgroundDownloader;

    void OnUpdate() override;

    std::vector<std::unique_ptr<WeaponBackgroundDownloader>> _registered;
};

}  // namespace karvex::weapons
