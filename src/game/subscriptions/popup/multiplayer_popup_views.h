/*
 * Declares the two components that write the multiplayer subscription popup's perk lines and its
 * title. The perk lines exist in two sets, default and Android, and the static update methods work
 * on whichever set they are handed.
 */
#pragma once

#include "base/ref.h"
#include "base/signal.h"
#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::subscriptions {

/// Writes the energy perks that the game server gives the multiplayer subscription into its popup.
class PremiumPlusPopupUpdater final : public Component {
public:
    // One platform's set of lines. The template names the line objects and the disclaimer label;
    // `SetupLineTexts` finds the two line labels beneath their objects, so it must run before any
    // update.
    struct LinesSetup {
        Ref<SceneObject> firstLine;
        Ref<Label> firstLineText;
        Ref<SceneObject> secondLine;
        Ref<Label> secondLineText;
        Ref<Label> disclaimerLineText;

        void Describe(Fields& fields);
    };

    static constexpr const char* extraEnergyLineRechargeKey = "MultiplayerSubscriptionPopupExtraEnergyLineRecharge";
    static constexpr const char* extraEnergyLineKey = "MultiplayerSubscriptionPopupExtraEnergyLine";
    static constexpr const char* freeRefillLineKey = "MultiplayerSubscriptionPopupFreeRefillLine";
    static constexpr const char* rechargeRateDisclaimerKey = "MultiplayerSubscriptionPopupRechargeRateDisclaimer";
    static constexpr const char* freeRefillDisclaimerKey = "MultiplayerSubscriptionPopupFreeRefillDisclaimer";

    void Describe(Fields& fields) override;

    static void SetupLineTexts(LinesSetup& setup);
    static void UpdateFirstLine(const LinesSetup& setup, float chargeRate);
    // Zero or fewer refills hide the line; `refillPeriod` is in days.
    static void UpdateSecondLine(const LinesSetup& setup, int refillPerPeriod, int refillPeriod);
    static void UpdateDisclaimer(const LinesSetup& setup, int refillPerPeriod, float chargeRate);

private:
    void OnCreate() override;
    void OnEnable() override;

    LinesSetup _defaultLineSetup;
    LinesSetup _androidLineSetup;
};

/// The multiplayer offer's title: an upgrade for a Premium subscriber.
class MultiplayerSubscriptionTitleLabelSetter final : public Component {
public:
    // Raised after each `OnLocalize`, once the new text is in the label, so a listener can measure
    // or copy the finished title.
    Signal<> OnTextChanged;

    void OnLocalize();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

    Ref<Label> _title;
    // Set in `OnStart`; until then `OnEnable` leaves the title alone, so that it is not written
    // twice at the first showing.
    bool _wasStarted = false;
};

}  // namespace karvex::subscriptions
