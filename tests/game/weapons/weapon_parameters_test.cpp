/*
 * Checks how weapon parameters become bars and texts. Limits for the damage bar are worked out
 * from two damage figures, values become key points between 0 and 1 along a bar, and key points
 * become a gradient with hard edges. Names and formatted values come from a localization source,
 * which one test replaces with an echo of the keys. The steps are tested apart on hand-made input,
 * so the gradient test does not rest on key points computed elsewhere.
 */
#include "game/weapons/materials/weapon_parameters_panel.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "game/weapons/materials/rarity_halos.h"

namespace karvex::weapons {
namespace {

// The arguments are positional and nearly all floats, so a swapped pair still compiles. Tests
// mostly pass 0 for a parameter they do not look at.
Params Set(float damage, float range, float stability, int clip, float reload, float zoom, float rate) {
    Params params;
    params.SetDamage(damage);
    params.SetRange(range);
    params.SetStability(stability);
    params.SetClipSize(clip);
    params.SetReloadTime(reload);
    params.SetMaxZoom(zoom);
    params.SetFireRate(rate);
    return params;
}

TEST(WeaponParameters, TheBarsLimitsPutTheUpgradedDamageAtAFixedShareOfTenTimesWhatIsLeft) {
    struct Case {
        float maxDamage, currentDamage, span;
    };
    // With 1800 against 1400, 400 is left and the span is 4000. With nothing left, or a maximum
    // below the current damage, the span holds at 10, so the bar keeps a width to divide by.
    for (const Case& test : {Case{1800, 1400, 4000}, Case{1400, 1400, 10}, Case{1200, 1400, 10}}) {
        const float lo = WeaponParametersLimitsGenerator().CalculateMinDamage(test.maxDamage, test.currentDamage);
        const float hi = WeaponParametersLimitsGenerator().CalculateMaxDamage(test.maxDamage, test.currentDamage);
        EXPECT_FLOAT_EQ(hi - lo, test.span) << test.maxDamage;
        // The share follows the current damage alone: (1400 + 1000) / 5600 is about 0.4286. In the
        // first case that puts the lower limit at 1400 - 0.4286 * 4000, about -314, and the upper
        // at about 3686, so a limit may lie below zero.
        EXPECT_NEAR((test.currentDamage - lo) / (hi - lo), (test.currentDamage + 1000) / 5600, 1e-4) << test.maxDamage;
    }
    const Params upper = WeaponParametersLimitsGenerator().GetMaxParametersForDisplay(1800, 1400);
    EXPECT_EQ(upper.Range(), 2600);
    EXPECT_EQ(upper.ClipSize(), 32);
    EXPECT_FLOAT_EQ(upper.NormalizedStability(), 1);
}

TEST(WeaponParameters, KeyPointsAreOrangeToTheUpgradesAndGreenForWhatTheMaterialsAdd) {
    // The reload limit starts at 0.1 because a reload time of 0 would read back as the largest
    // float.
    const Params lower = Set(0, 0, 0, 0, 0.1F, 0, 0);
    // A key point is the value's share of the way between the limits: with clip sizes from 0 to
    // 40, 10 gives 0.25 and 20 gives 0.5.
    const Params upper = Set(100, 100, 10, 40, 10.1F, 20, 10);
    const ParameterEntryColours colours = ParameterEntryColours::Default();
    struct Case {
        Param param;
        Params upgraded, materials;
        std::vector<ColorAndKeyPointPair> expected;
    };
    const std::vector<Case> cases{
        // The materials add damage: orange to 0.4, green to 0.6.
        {Param::Damage,
         Set(40, 0, 0, 0, 0, 0, 0),
         Set(60, 0, 0, 0, 0, 0, 0),
         {{colours.Upgrades, 0.4F}, {colours.MaterialsBoost, 0.6F}}},
        // Nothing added, or no more than a thousandth: one orange segment.
        {Param::Range, Set(0, 50, 0, 0, 0, 0, 0), Set(0, 50.05F, 0, 0, 0, 0, 0), {{colours.Upgrades, 0.5F}}},
        // Lowered by the materials: orange ends at the lower value, green up to the upgraded one.
        {Param::ClipSize,
         Set(0, 0, 0, 20, 0, 0, 0),
         Set(0, 0, 0, 10, 0, 0, 0),
         {{colours.Upgrades, 0.25F}, {colours.MaterialsBoost, 0.5F}}},
        // Outside the limits, clamped to the bar's ends.
        {Param::FireRate,
         Set(0, 0, 0, 0, 0, 0, -3),
         Set(0, 0, 0, 0, 0, 0, 30),
         {{colours.Upgrades, 0}, {colours.MaterialsBoost, 1}}},
        // A reload time of none reads as the largest float: a full bar.
        {Param::ReloadTime, Set(0, 0, 0, 0, 0, 0, 0), Set(0, 0, 0, 0, 0, 0, 0), {{colours.Upgrades, 1}}},
    };
    for (const Case& test : cases) {
        const MaterialsParameterDisplayInfo info(lower, upper, test.upgraded, test.materials,
                                                 WeaponParametersViewControllerFactory::localization);
        const std::vector<ColorAndKeyPointPair> points = info.GetParameterProgressKeyPoints(test.param);
        // The sizes must match before the loop indexes both lists.
        ASSERT_EQ(points.size(), test.expected.size()) << EnumName(test.param);
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].color, test.expected[i].color) << EnumName(test.param) << i;
            EXPECT_NEAR(points[i].NormalizedKeyPoint, test.expected[i].NormalizedKeyPoint, 1e-5)
                << EnumName(test.param);
        }
    }
    // Equal limits: both key points at the start.
    const MaterialsParameterDisplayInfo flat(lower, lower, Set(10, 0, 0, 0, 0, 0, 0), Set(20, 0, 0, 0, 0, 0, 0),
                                             WeaponParametersViewControllerFactory::localization);
    // Damage 10 lies above both limits, yet the answer is 0. A plain (10 - 0) / (0 - 0) would be
    // infinite and clamp to a full bar.
    EXPECT_EQ(flat.GetParameterProgressKeyPoints(Param::Damage).front().NormalizedKeyPoint, 0);
}

/// Writes the key and the arguments it is given, so that a test sees which texts were asked of it.
class KeyEcho final : public localization::ILocalization {
public:
    std::string Get(std::string_view key) const override { return "name:" + std::string(key); }
    // Only the number of values goes into the text, so the test sees that one was passed without
    // depending on how numbers are written.
    std::string FormatList(std::string_view key, std::span<const FormatArgument> values) const override {
        return "format:" + std::string(key) + "/" + std::to_string(values.size());
    }
};

TEST(WeaponParameters, TheTextsComeFromTheLanguageSourceGivenWithTheKeysOfEachParameter) {
    const KeyEcho echo;
    const Params params = Set(10, 20, 3, 4, 5, 6, 7);
    // One set serves as both limits and both values, since the texts checked here depend on keys
    // and not on the bar.
    const MaterialsParameterDisplayInfo info(params, params, params, params, echo);
    const struct {
        Param param;
        const char* name;
        const char* value;
    } table[] = {{Param::Damage, "name:Damage", "format:DamageFormat/1"},
                 {Param::NormalizedStability, "name:Stability", "format:StabilityFormat/1"},
                 {Param::ReloadTime, "name:Reload", "format:ReloadFormat/1"},
                 {Param::ClipSize, "name:ClipSize", "format:ClipSizeFormat/1"}};
    for (const auto& row : table) {
        EXPECT_EQ(info.GetDisplayName(row.param), row.name);
        EXPECT_EQ(info.GetDisplayValue(row.param), row.value);
    }
}

TEST(WeaponParameters, TheGradientHasHardEdgesBetweenItsSegmentsAndTheBackgroundAfter) {
    const Color orange{1, 0.5F, 0, 1};
    const Color green{0, 1, 0, 1};
    const Color grey{0.2F, 0.2F, 0.2F, 1};
    const Gradient empty = ParameterValueGradientGenerator().Generate(grey, {});
    EXPECT_EQ(empty.Evaluate(0), grey);
    EXPECT_EQ(empty.Evaluate(1), grey);
    const Gradient bar = ParameterValueGradientGenerator().Generate(grey, {{orange, 0.4F}, {green, 0.6F}});
    // Two keys for each of three stretches: orange to 0.4, green to 0.6, grey to 1. The probes
    // below sit mid-stretch, where any blending between neighbours would make the colours unequal.
    EXPECT_EQ(bar.keys.size(), 6U);
    EXPECT_EQ(bar.Evaluate(0.2F), orange);
    EXPECT_EQ(bar.Evaluate(0.5F), green);
    EXPECT_EQ(bar.Evaluate(0.8F), grey);
    // A segment that ends at 1 leaves no room for the background, so even 0.999 is still orange.
    const Gradient full = ParameterValueGradientGenerator().Generate(grey, {{orange, 1}});
    EXPECT_EQ(full.Evaluate(0.999F), orange);
}

TEST(WeaponParameters, EachMaterialPartEnhancesItsOwnParameter) {
    const LocalMaterialsModifiedParamSelector selector;
    // The five values the parts should pick all differ, and range and stability stay 0, so a wrong
    // pick cannot match. The reload difference keeps its minus sign.
    const Params difference = Set(12, 0, 0, 4, -0.5F, 2, 0.3F);
    const std::vector<std::pair<MaterialPart, float>> expected{{MaterialPart::Ammo, 12},
                                                               {MaterialPart::Muzzle, 0.3F},
                                                               {MaterialPart::BodyGrip, -0.5F},
                                                               {MaterialPart::Scope, 2},
                                                               {MaterialPart::Magazine, 4}};
    for (const auto& [part, value] : expected)
        EXPECT_FLOAT_EQ(selector.Select(difference, part), value) << EnumName(part);
    // A key is not simply the parameter's name: NormalizedStability becomes Stability, and
    // ReloadTime loses its Time.
    EXPECT_EQ(LocalizationUtils::KeyForParameterName(Param::NormalizedStability), "Stability");
    EXPECT_EQ(LocalizationUtils::KeyForParameterFormat(Param::ReloadTime), "ReloadFormat");
    EXPECT_EQ(LocalizationUtils::KeyForParameterFormat(Param::ClipSize), "ClipSizeFormat");
}

}  // namespace
}  // namespace karvex::weapons
