#pragma once

#include "base/ref.h"

namespace karvex::profile {
class Profile;
}

namespace karvex::store {

/// The two reminders that a silencer can be fitted to a dezive rifle: after some progress in the first city, and again
/// in a later city once the player owns a dezive rifle of a higher tier. Their state is kept in the profile.
class SilencerReminders : public Tracked {
public:
    bool ShouldShowSilencerOffer();
    /// Marks the first reminder, or once that is marked, the second.
    void OnSilencerOfferShown();

    bool SatifiesFirstOfferProgressCondition() const;
    bool SatifiesSecondOfferProgressCondition() const;
    bool HasDeziveSelected() const;
    bool HasTier2Dezive() const;

private:
    /// App's profile, taken on first use; taken again should a restart of the game have replaced it.
    profile::Profile& User() const;

    mutable Ref<profile::Profile> _user;
};

}  // namespace karvex::store
