/*
 * Builds the table that pairs each home screen slot id with the controller type for its card. The
 * ids come from the slot container's view controller, while the controllers come from several
 * features, which is why their headers meet here. The table is filled once and then shared by
 * reference.
 */
#include "game/app/home_slots.h"

#include "game/achievements/loginrewards/daily_bonus_slot.h"
#include "game/challenges/hitlist/hit_list_slot.h"
#include "game/challenges/shootingrange/shooting_range_slot.h"
#include "game/challenges/tournament/zivaz_aru_slot.h"
#include "game/clans/squadwars/squad_wars_slot.h"
#include "game/home/slots/campaign_slot.h"
#include "game/home/slots/character_preview_slot.h"
#include "game/home/slots/home_screen_slot_container.h"
#include "game/home/slots/store_slots.h"
#include "game/home/slots/subscription_slot.h"
#include "game/liveevents/hub/events_slot.h"
#include "game/offers/piggybank/piggy_bank_slot.h"
#include "game/offers/special/special_offer_slot.h"
#include "game/pvp/hub/slot/pvp_slot.h"

namespace karvex::app {
namespace {

// Returns the table by value, so it is complete before HomeSlots keeps it. A new card needs its
// controller's header above and one Add here, with the type as template argument and the slot id
// as the call's argument.
home::SlotTable ListHomeSlots() {
    home::SlotTable table;
    using Slots = home::HomeScreenSlotContainerViewController;
    table.Add<home::CharacterPreviewSlotController>(Slots::characterPreviewSlot);
    table.Add<home::CampaignSlotController>(Slots::campaignSlot);
    table.Add<liveevents::EventsSlotController>(Slots::eventsSlot);
    table.Add<challenges::hitlist::HitListSlotController>(Slots::hitListSlot);
    table.Add<clans::SquadWarsSlotController>(Slots::squadWarsSlot);
    table.Add<pvp::PvpSlotController>(Slots::pvpSlot);
    table.Add<home::DailyDealSlotController>(Slots::dailyDealSlot);
    table.Add<shootingrange::ShootingRangeSlotController>(Slots::shootingRangeSlot);
    table.Add<offers::PiggyBankSlotController>(Slots::piggyBankSlot);
    table.Add<challenges::ZivazAruSlotController>(Slots::zivazAruSlot);
    table.Add<offers::SpecialOfferSlotController>(Slots::specialOfferSlot);
    table.Add<home::PacksSlotController>(Slots::packsSlot);
    table.Add<home::SubscriptionSlotController>(Slots::subscriptionSlot);
    table.Add<achievements::DailyBonusSlotController>(Slots::dailyBonusSlot);
    return table;
}

}  // namespace

const home::SlotTable& HomeSlots() {
    // Built on the first call, and by one thread only even if several arrive together. Later calls
    // return the same object, so callers may keep the reference while the program runs.
    static const home::SlotTable table = ListHomeSlots();
    return table;
}

}  // namespace karvex::app
