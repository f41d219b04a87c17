/*
 * Checks consent handling against a scripted vendor and then with the local service alone. A test
 * installs the vendor first and creates the consumer second, since the consumer hands over its
 * callbacks while it is constructed. From then on the test plays the vendor by calling those
 * callbacks, and reads back which events came out and which status the raw numbers became.
 * Destroying the consumer has to take the callbacks back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/sdk/player_consent.h"
#include "engine/sdk/sdk.h"
#include "framework/platform/consent/player_consent.h"
#include "support/engine/engine_test.h"

namespace karvex::platform {
namespace {

/// A vendor whose callbacks the test makes.
class ScriptedConsent : public sdk::PlayerConsent {
public:
    // Stores the callbacks without calling any, so an event occurs at the moment a test chooses. A
    // second Init replaces the first set.
    void Init(Callbacks given) override { callbacks = std::move(given); }
    void GrantConsent() override { ++granted; }
    bool ShouldAskForConsent() const override { return true; }
    bool IsInRegulatedRegion() const override { return true; }
    int GetCurrentConsentStatus() const override { return status; }

    Callbacks callbacks;
    int granted = 0;
    int status = 0;
};

using PlayerConsentTest = EngineTest;

TEST_F(PlayerConsentTest, OnlyAResolvedConsentRaisesAnEventAndAnswersComeFromTheVendor) {
    auto owned = std::make_unique<ScriptedConsent>();
    // Taken before ownership moves to the SDK. The reference stays usable because the vendor
    // object itself is not moved, just the pointer to it.
    ScriptedConsent& vendor = *owned;
    sdk::Install<sdk::PlayerConsent>(std::move(owned));
    auto consent = std::make_unique<PlayerConsent>();

    vendor.callbacks.onConsentResolved(2);  // nobody listens yet: dropped
    std::vector<PlayerConsentStatus> resolved;
    std::vector<bool> shouldAsk;
    consent->ConsentResolved().Subscribe([&](PlayerConsentStatus status) { resolved.push_back(status); });
    consent->ShouldAskForConsentUpdated().Subscribe([&](bool flag) { shouldAsk.push_back(flag); });
    // A status update alone raises no resolved event, so this 3 is missing from the list below.
    vendor.callbacks.onConsentStatusUpdated(3);
    vendor.callbacks.onShouldAskForConsentUpdated(true);
    vendor.callbacks.onConsentResolved(3);
    // A number outside the known statuses still raises the event, as Unknown: 3 and 9 give
    // NotGranted and Unknown.
    vendor.callbacks.onConsentResolved(9);
    EXPECT_EQ(resolved, (std::vector{PlayerConsentStatus::NotGranted, PlayerConsentStatus::Unknown}));
    EXPECT_EQ(shouldAsk, std::vector{true});

    consent->GrantConsent();
    // Set after the grant because the scripted vendor merely counts grants. The status is asked
    // from the vendor at the time of the call, so 2 reads as Granted.
    vendor.status = 2;
    EXPECT_EQ(vendor.granted, 1);
    EXPECT_EQ(consent->GetConsentStatus(), PlayerConsentStatus::Granted);
    EXPECT_TRUE(consent->ShouldAskForConsent());
    EXPECT_TRUE(consent->IsInRegulatedRegion());

    // The vendor outlives the consumer, so its callbacks have to be empty afterwards; a late call
    // would otherwise reach a destroyed object.
    consent.reset();
    EXPECT_FALSE(vendor.callbacks.onConsentResolved);
}

TEST_F(PlayerConsentTest, TheBindingHandsTheVendorItsBridgeAndRaisesOnlyWhatIsHeard) {
    auto owned = std::make_unique<ScriptedConsent>();
    ScriptedConsent& vendor = *owned;
    sdk::Install<sdk::PlayerConsent>(std::move(owned));
    // Construction alone connects the binding to the vendor; no further call is needed before
    // callbacks arrive.
    auto binding = std::make_unique<PlayerConsentAndroidBinding>();
    ASSERT_TRUE(vendor.callbacks.onConsentResolved);
    vendor.callbacks.onConsentResolved(2);  // nobody listens yet: dropped

    std::vector<PlayerConsentStatus> resolved;
    std::vector<bool> shouldAsk;
    binding->OnConsentResolvedBindingAction().Subscribe(
        [&](PlayerConsentStatus status) { resolved.push_back(status); });
    binding->OnShouldAskForConsentUpdatedBindingAction().Subscribe([&](bool flag) { shouldAsk.push_back(flag); });
    // As with the service, the status update is not passed on: the list holds just the 1, as
    // NotApplicable.
    vendor.callbacks.onConsentStatusUpdated(2);
    vendor.callbacks.onConsentResolved(1);
    vendor.callbacks.onShouldAskForConsentUpdated(false);
    EXPECT_EQ(resolved, std::vector{PlayerConsentStatus::NotApplicable});
    EXPECT_EQ(shouldAsk, std::vector{false});

    vendor.status = 3;
    EXPECT_EQ(binding->GetCurrentConsentStatus(), PlayerConsentStatus::NotGranted);
    binding->GrantConsent();
    EXPECT_EQ(vendor.granted, 1);
    binding.reset();
    EXPECT_FALSE(vendor.callbacks.onShouldAskForConsentUpdated);
}

TEST_F(PlayerConsentTest, TheLocalServiceAppliesNoRulesUntilConsentIsGranted) {
    // This test installs no vendor, so the answers come from the service itself. Constructing it
    // does not make it the instance; Initialize does.
    PlayerConsent consent;
    EXPECT_EQ(consent.Instance(), nullptr);
    consent.Initialize();
    EXPECT_EQ(consent.Instance(), &consent);
    EXPECT_TRUE(consent.IsInitialized());
    EXPECT_FALSE(consent.IsInRegulatedRegion());
    EXPECT_FALSE(consent.ShouldAskForConsent());
    EXPECT_EQ(consent.GetConsentStatus(), PlayerConsentStatus::NotApplicable);
    std::vector<PlayerConsentStatus> resolved;
    consent.ConsentResolved().Subscribe([&](PlayerConsentStatus status) { resolved.push_back(status); });
    // The grant changes the status and raises the event before it returns, so the listener has to
    // be subscribed beforehand.
    consent.GrantConsent();
    EXPECT_EQ(consent.GetConsentStatus(), PlayerConsentStatus::Granted);
    EXPECT_EQ(resolved, std::vector{PlayerConsentStatus::Granted});
}

}  // namespace
}  // namespace karvex::platform
