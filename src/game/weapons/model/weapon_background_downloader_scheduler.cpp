/*
 * On each update, once the bundles' manifest is ready, this code walks six weapons taken from the
 * player's selection, the offers and the daily mission, and registers those still to be
 * downloaded. A registered weapon is wrapped in a source that presents it as the downloader and
 * gives its priority. The sources live in `_weaponsBundles`, while the bundles' manager is handed
 * plain pointers to them.
 */
#include "game/weapons/model/weapon_background_downloader_scheduler.h"

#include <algorithm>

#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/bundles/bundles.h"
#include "game/campaign/daily/daily_mission.h"
#include "game/offers/offers.h"
#include "game/offers/onetime/one_time_offer.h"
#include "game/offers/onetime/pvp_one_time_offer.h"
#include "game/offers/onetime/zivaz_aru_one_time_offer.h"
#include "game/offers/sale/weapon_sale.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {

KARVEX_COMPONENT(WeaponBackgroundDownloaderScheduler);

/// One weapon as a source of background downloads.
class WeaponBackgroundDownloaderScheduler::WeaponBackgroundDownloader : public Tracked,
                                                                        public bundles::IBackgroundDownloadScheduler {
public:
    explicit WeaponBackgroundDownloader(Ref<WeaponData> weapon) : Weapon(std::move(weapon)) {}

    bundles::IBundleDownloader& Downloader() override { return *Weapon; }
    // Worked out anew on each call, so a weapon registered because of an offer rises from 50 to 60
    // once the player selects it, and falls back when another is selected. Without a profile it is
    // 50.
    int Priority() const override {
        const auto* user = app::Holdings::Find<profile::Profile>();
        return user && user->SelectedWeapon() == Weapon ? SelectedPriority : OtherPriority;
    }
    bool ShouldScheduleDownload() const override { return true; }

    const Ref<WeaponData> Weapon;

private:
    static constexpr int SelectedPriority = 60;
    static constexpr int OtherPriority = 50;
};

// Both are defined here, where the nested class is complete: the list's `unique_ptr` elements
// cannot be destroyed where the class is merely declared.
WeaponBackgroundDownloaderScheduler::WeaponBackgroundDownloaderScheduler() = default;
WeaponBackgroundDownloaderScheduler::~WeaponBackgroundDownloaderScheduler() = default;

WeaponBackgroundDownloaderScheduler::ImportantWeapons WeaponBackgroundDownloaderScheduler::GetImportantWeapons() {
    // Must match the cases of `ImportantWeapon`: a seventh weapon needs both a case 6 and a count
    // of 7.
    constexpr int count = 6;
    return std::views::iota(0, count) | std::views::transform(&WeaponBackgroundDownloaderScheduler::ImportantWeapon);
}

Ref<WeaponData> WeaponBackgroundDownloaderScheduler::ImportantWeapon(int index) {
    offers::Offers& offers = App::Offers();
    switch (index) {
        case 0: return App::User().SelectedWeapon();
        case 1: return offers.WeaponSale().GetBestDiscountWeapon();
        case 2: return offers.OneTimeOffer().CurrentOffer();
        case 3: return offers.ZivazAruOneTimeOffer().CurrentOffer();
        case 4: return offers.PvpOneTimeOffer().CurrentOffer();
        case 5: return App::DailyMission().CurrentDailyWeapon();
        default: return nullptr;
    }
}

void WeaponBackgroundDownloaderScheduler::OnUpdate() {
    // Until the bundles' manifest has been read every weapon reads as not cached: a fully cached one would be
    // registered, and, being listed, would stay so.
    if (!App::IsValid() || !App::Bundles().ManifestReady()) return;
    for (const Ref<WeaponData>& weapon : GetImportantWeapons()) {
        const auto isForWeapon = [&weapon](const auto& source) { return source->Weapon == weapon; };
        // The empty test comes first because `IsCached` is called through the reference. Two
        // places may name one weapon, say the selected one that is also on sale; the second is
        // dropped, since the first is already listed by then.
        if (!weapon || std::ranges::any_of(_weaponsBundles, isForWeapon) || weapon->IsCached()) continue;
        _weaponsBundles.push_back(std::make_unique<WeaponBackgroundDownloader>(weapon));
        App::Bundles().AddBackgroundDownloadScheduler(_weaponsBundles.back().get());
    }
}

}  // namespace karvex::weapons
