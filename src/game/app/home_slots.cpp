#include "game/app/home_slots.h"

#include "game/achievements/loginrewards/daily_bonus_slot.h"
#include "game/challenges/hitlist/hit_list_slot.h"
#include "game/challenges/tournament/zivaz_aru_slot.h"
#include "game/clans/squadwars/squad_wars_slot.h"
#include "game/home/slots/campaign_slot.h"
#include "game/home/slots/character_preview_slot.h"
#include "game/home/slots/store_slots.h"
#include "game/home/slots/subscription_slot.h"
#include "game/liveevents/hub/events_slot.h"
#include "game/offers/piggybank/piggy_bank_slot.h"
#include "game/offers/special/special_offer_slot.h"
#include "game/pvp/hub/slot/pvp_slot.h"
#include "game/shootingrange/shooting_range_slot.h"

namespace karvex::app {
namespace {

home::SlotTable ListHomeSlots() {
    home::SlotTable table;
    table.Add<home::CharacterPreviewSlotController>("character-preview-slot");
    table.Add<home::CampaignSlotController>("campaign-slot");
    table.Add<liveevents::EventsSlotController>("events-slot");
    table.Add<home::PacksSlotController>("packs-slot");
    table.Add<home::DailyDealSlotController>("daily-deal-slot");
    table.Add<challenges::hitlist::HitListSlotController>("hit-list-slot");
    table.Add<shootingrange::ShootingRangeSlotController>("shooting-range-slot");
    table.Add<clans::SquadWarsSlotController>("squad-wars-slot");
    table.Add<challenges::ZivazAruSlotController>("zaru-slot");
    table.Add<pvp::PvpSlotController>("pvp-slot");
    table.Add<offers::PiggyBankSlotController>("piggybank-slot");
    table.Add<offers::SpecialOfferSlotController>("special-offer-slot");
    table.Add<home::SubscriptionSlotController>("subscription-slot");
    table.Add<achievements::DailyBonusSlotController>("daily-bonus-slot");
    return table;
}

}  // namespace

const home::SlotTable& HomeSlots() {
    static const home::SlotTable table = ListHomeSlots();
    return table;
}

}  // namespace karvex::app
