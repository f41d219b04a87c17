#pragma once

#include "game/offers/offer.h"

namespace karvex::ads {

/// The bonus that a rewarded video adds after a level, proposed among the offers.
// TODO(ads): its rules; until they are built it never shows.
class VideoBonus : public offers::IOffer {
public:
    bool CanShowOffer() const override { return false; }
};

}  // namespace karvex::ads
