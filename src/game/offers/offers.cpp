/*
 * Owns the game's offers and passes the component's start, pause, resume, destroy, save and load
 * on to them. Each accessor makes its offer on the first call and returns the same object
 * afterwards, so loading, saving and starting may come in any order. The pause and destroy
 * handlers act only once OnStart has set `_started`. The weapon offers talk to the server through
 * syncs from NewOffersSync, which share one handler.
 */
#include "game/offers/offers.h"

#include "game/ads/video_bonus.h"
#include "game/app/app.h"
#include "game/offers/ingame/weapon_in_game_offer.h"
#include "game/offers/onetime/one_time_offer.h"
#include "game/offers/onetime/pvp_one_time_offer.h"
#include "game/offers/onetime/pvp_weapon_one_time_offer.h"
#include "game/offers/onetime/zivaz_aru_one_time_offer.h"
#include "game/offers/sale/weapon_sale.h"

namespace karvex::offers {

KARVEX_COMPONENT(Offers);

// Constructor and destructor are defined here because the header only forward-declares the offers,
// and a unique_ptr needs the complete type to delete its object.
Offers::Offers() = default;
Offers::~Offers() = default;

offers::OneTimeOffer& Offers::OneTimeOffer() {
    // This offer gets a function that makes syncs, where the other weapon offers get one finished
    // sync. The function captures the hub, which owns the offer.
    if (!_oneTimeOffer) _oneTimeOffer = std::make_unique<offers::OneTimeOffer>([this] { return NewOffersSync(); });
    return *_oneTimeOffer;
}

offers::ZivazAruOneTimeOffer& Offers::ZivazAruOneTimeOffer() {
    if (!_zivazAruOneTimeOffer) _zivazAruOneTimeOffer = std::make_unique<offers::ZivazAruOneTimeOffer>(NewOffersSync());
    return *_zivazAruOneTimeOffer;
}

offers::PvpOneTimeOffer& Offers::PvpOneTimeOffer() {
    if (!_pvpOneTimeOffer) _pvpOneTimeOffer = std::make_unique<offers::PvpOneTimeOffer>(NewOffersSync());
    return *_pvpOneTimeOffer;
}

offers::WeaponInGameOffer& Offers::WeaponInGameOffer() {
    if (!_weaponInGameOffer) _weaponInGameOffer = std::make_unique<offers::WeaponInGameOffer>(NewOffersSync());
    return *_weaponInGameOffer;
}

offers::WeaponSale& Offers::WeaponSale() {
    if (!_weaponSale) _weaponSale = std::make_unique<offers::WeaponSale>(NewOffersSync());
    return *_weaponSale;
}

ads::VideoBonus& Offers::VideoBonus() {
    if (!_videoBonus) _videoBonus = std::make_unique<ads::VideoBonus>();
    return *_videoBonus;
}

PvpWeaponOneTimeOffer& Offers::PvpWeaponOffer() {
    if (!_pvpWeaponOffer) _pvpWeaponOffer = std::make_unique<offers::PvpWeaponOneTimeOffer>(NewOffersSync());
    return *_pvpWeaponOffer;
}

const std::array<IOffer*, 7>& Offers::CurrentOffers() {
    // The first slot stands for the whole array, as all seven are filled in one assignment. The
    // pointers stay good because no accessor replaces an offer once it is made.
    if (!_currentOffers[0]) {
        _currentOffers = {&OneTimeOffer(), &ZivazAruOneTimeOffer(), &PvpOneTimeOffer(), &WeaponInGameOffer(),
                          &WeaponSale(),   &VideoBonus(),           &PvpWeaponOffer()};
    }
    return _currentOffers;
}

std::unique_ptr<WeaponOffersSync> Offers::NewOffersSync() {
    // The handler is made on first need; each call then returns a new sync around that same
    // handler.
    if (!_handler) _handler = std::make_shared<OneTimeOfferHandler>(App::MetagameCommunication());
    return std::make_unique<WeaponOffersSync>(_handler);
}

Ref<weapons::WeaponData> Offers::GetCurrentActiveOffer() {
    // The order of the list is the priority: if two of these have a current weapon, the earlier
    // one is returned. The in-game offer and the sale are not consulted.
    for (const Ref<weapons::WeaponData>& weapon : {OneTimeOffer().CurrentOffer(), ZivazAruOneTimeOffer().CurrentOffer(),
                                                   PvpOneTimeOffer().CurrentOffer(), PvpWeaponOffer().CurrentOffer()}) {
        if (weapon) return weapon;
    }
    return nullptr;
}

Ref<weapons::WeaponData> Offers::WeaponOneTimeOffer() {
    return OneTimeOffer().WeaponOneTimeOffer();
}

Ref<weapons::WeaponData> Offers::ZivazAruWeaponOneTimeOffer() {
    return ZivazAruOneTimeOffer().WeaponOneTimeOffer();
}

Ref<weapons::WeaponData> Offers::PvpWeaponOneTimeOffer() {
    return PvpOneTimeOffer().WeaponOneTimeOffer();
}

void Offers::ClearOneTimeOffers() {
    // These are the same four that GetCurrentActiveOffer looks through; the in-game offer keeps
    // its current weapon.
    PvpWeaponOffer().ClearOffer();
    OneTimeOffer().ClearOffer();
    ZivazAruOneTimeOffer().ClearOffer();
    PvpOneTimeOffer().ClearOffer();
}

void Offers::OnStart() {
    // Two passes, so every offer is set up before the first session starts.
    for (IOffer* offer : CurrentOffers()) offer->Init();
    for (IOffer* offer : CurrentOffers()) offer->OnStartSession();
    _started = true;
}

void Offers::OnApplicationPause(bool paused) {
    // A pause that comes before the hub has started its offers has no session to end.
    if (!_started) return;
    for (IOffer* offer : CurrentOffers()) {
        if (paused) {
            offer->OnEndSession();
        } else {
            offer->OnStartSession();
        }
    }
}

void Offers::OnDestroy() {
    // A hub dropped before it started has nothing to tear down.
    if (!_started || !App::IsValid()) return;
    // A started hub has already filled the list, so no offer is made during tear-down.
    for (IOffer* offer : CurrentOffers()) offer->DeInit();
}

core::SaveValue Offers::Save(const core::SaveDocument&) {
    core::SaveObject save;
    save.Set(SaveTag::OneTimeOffer, OneTimeOffer().Save());
    save.Set(SaveTag::ZivazAruOneTimeOffer, ZivazAruOneTimeOffer().Save());
    save.Set(SaveTag::WeaponInGameOffer, WeaponInGameOffer().Save());
    save.Set(SaveTag::PvpOneTimeOffer, PvpOneTimeOffer().Save());
    // The sale is written only when it has something to save. The video bonus has no entry here.
    if (const core::SaveValue sale = WeaponSale().Save(); !sale.IsNone()) save.Set(SaveTag::WeaponSale, sale);
    // Without it every launch made the daily PvP weapon offer due again.
    save.Set(SaveTag::PvpWeaponOffer, PvpWeaponOffer().Save());
    return save;
}

void Offers::Load(const core::SaveValue& value, const core::SaveDocument&) {
    if (!value.IsObject()) return;
    const core::SaveObject& save = value.AsObject();
    // Loading through the accessors makes the offers if they do not exist yet, and a later OnStart
    // finds these same objects with their state restored.
    OneTimeOffer().Load(save[SaveTag::OneTimeOffer]);
    ZivazAruOneTimeOffer().Load(save[SaveTag::ZivazAruOneTimeOffer]);
    WeaponInGameOffer().Load(save[SaveTag::WeaponInGameOffer]);
    WeaponSale().Load(save[SaveTag::WeaponSale]);
    PvpOneTimeOffer().Load(save[SaveTag::PvpOneTimeOffer]);
    PvpWeaponOffer().Load(save[SaveTag::PvpWeaponOffer]);
}

}  // namespace karvex::offers
