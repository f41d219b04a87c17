/*
 * Lists the fixed choices that analytics events can carry, such as where an offer or a
 * subscription popup came from, and the names of whole events. What is sent is the enumerator's
 * spelling, so renaming one changes the reported data, while its position in the list does not
 * show there. The subscription enums open with NotSpecified for a sender that has nothing to tell.
 */
#pragma once

#include "base/enum.h"

// All of these reach the events by name.

namespace karvex::analytics {

// There is no NotSpecified here, so a sender has to name a real source.
KARVEX_ENUM(WeaponOfferSource, OneTimeOffer, ZivazAruOffer, DailyMissionOffer, RPG7, NewRegionOffer, PvpOffer);

KARVEX_ENUM(FacebookLoginFailReason, Error, Cancelled);

KARVEX_ENUM(SubscriptionType, NotSpecified, SinglePlayerSubscription, MultiplayerSubscription);

// The popup sources come in pairs, Buy and NotEnough, for each kind of energy; a new kind needs
// both to keep them apart in the reports.
KARVEX_ENUM(SubscriptionSource, NotSpecified, Store, AfterRepetition, FirstDefeatAfterRating, BlockedWeapon,
            PartUpgrade, BuyEnergyPopup, NotEnoughEnergyPopup, BuyZivazAruEnergyPopup, NotEnoughZivazAruEnergyPopup,
            BuyPvpEnergyPopup, NotEnoughPvpEnergyPopup, PvpEnergyBoostButton,
            OneTimeShowMultiplayerSubscriptionPopupPvp, OneTimeShowMultiplayerSubscriptionPopupZivazAru,
            BuyGenericEnergyPopup, NotEnoughGenericEnergyPopup);

KARVEX_ENUM(SubscriptionPopupName, NotSpecified, Control, TwoStep);

/// The events of the facade's groups that are named after their member.
KARVEX_ENUM(EventType, TournamentMissionStartedClicked = 1, TournamentMissionStarted, TournamentMissionFinished,
            TournamentPinClicked, TournamentDifficultyChanged, TournamentFinished, TournamentStarted,
            DestroyTournamentMod, TournamentEnterModStore, ClickModStoreBuyGatcha, ClickPackStoreBuyGatcha,
            TournamentOpenGatchaBox, AppDateTimeNtpValidation, AppDateTimeHttpValidation, PvpMapPinClicked,
            PvpStartClicked, PvpMissionStarted, PvpMissionFinished, PvpEventFinished, PvpCancelClick,
            PvpMatchMakingError, PvpMatchMakingCanceled, PvpMatchFound, PvpError, PvpMatchSetupError, PvpResultReported,
            PvpPlayerDied, PvpPlayerRespawn, PvpNoTargetsLeft, PvpSpawnPointsData, PvpDisconnected,
            ShowedAvailableCrossRewardCard, ClosedWithoutClicking, ClickedCrossRewardCard, ReceivedCrossReward,
            SubscriptionPrint, SubscriptionClick, SubscriptionAccepted, SubscriptionDeclined,
            SubscriptionCollectedDailyReward, SubscriptionNextStep, TemporaryBoostEquipped);

}  // namespace karvex::analytics
