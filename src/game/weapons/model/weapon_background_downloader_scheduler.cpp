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

WeaponBackgroundDownloaderScheduler::WeaponBackgroundDownloaderScheduler() = default;
WeaponBackgroundDownloaderScheduler::~WeaponBackgroundDownloaderScheduler() = default;

std::array<Ref<WeaponData>, 6> WeaponBackgroundDownloaderScheduler::GetImportantWeapons() {
    offers::Offers& offers = App::Offers();
    return {App::User().SelectedWeapon(),
            offers.WeaponSale().GetBestDiscountWeapon(),
            offers.OneTimeOffer().CurrentOffer(),
            offers.ZivazAruOneTimeOffer().CurrentOffer(),
            offers.PvpOneTimeOffer().CurrentOffer(),
            App::DailyMission().CurrentDailyWeapon()};
}

void WeaponBackgroundDownloaderScheduler::OnUpdate() {
    // Until the bundles' manifest has come, no weapon can be told cached, and each would be registered for nothing.
    if (!App::IsValid() || !App::Bundles().ManifestReady()) return;
    for (const Ref<WeaponData>& weapon : GetImportantWeapons()) {
        const auto isForWeapon = [&weapon](const auto& source) { return source->Weapon == weapon; };
        if (!weapon || std::ranges::any_of(_weaponsBundles, isForWeapon) || weapon->IsCached()) continue;
        _weaponsBundles.push_back(std::make_unique<WeaponBackgroundDownloader>(weapon));
        App::Bundles().AddBackgroundDownloadScheduler(_weaponsBundles.back().get());
    }
}

}  // namespace karvex::weapons
