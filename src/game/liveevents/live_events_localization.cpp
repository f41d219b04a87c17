/*
 * Finds the texts of live events by trying keys from the most specific to the most general, and
 * maps weapon categories and game modes to fixed keys. Only the eligibility texts go through the
 * event's own key; categories and modes are looked up directly. Two event titles also have their
 * colour and bold marks removed.
 */
#include "game/liveevents/live_events_localization.h"

#include "framework/localization/localization.h"

namespace karvex::liveevents {
namespace {

using localization::Localization;

}  // namespace

// A lookup that returns the key itself counts as a miss. For the event key "Abc" and the key
// "Title" the order is "LiveEventAbcTitle", "LiveEventTitle", "Title"; if the last misses too, the
// caller gets what that lookup returns.
std::string LiveEventsLocalization::Get(std::string_view eventLocalizationKey, std::string_view key) {
    std::string composed = "LiveEvent";
    composed += eventLocalizationKey;
    composed += key;
    std::string text = Localization::Get(composed);
    if (text != composed) return text;
    composed = "LiveEvent";
    composed += key;
    text = Localization::Get(composed);
    if (text != composed) return text;
    return Localization::Get(key);
}

std::string LiveEventsLocalization::WithoutColourAndBold(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[') {
            // Without a closing bracket nothing can be a mark, so the bracket is copied as plain
            // text.
            const std::size_t end = text.find(']', i);
            if (end != std::string::npos) {
                const std::string_view inner(text.data() + i + 1, end - i - 1);
                const bool colour =
                    inner == "-" || ((inner.size() == 6 || inner.size() == 8) &&
                                     inner.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos);
                if (colour || inner == "b" || inner == "/b") {
                    // Moves to the closing bracket; the loop's increment then steps past it.
                    i = end;
                    continue;
                }
            }
        }
        // Only the one character is copied, even when a bracket opens no known mark, and the scan
        // goes on right behind it. "[x[b]" therefore gives "[x", and "[ff8800]Go[-]" gives "Go".
        plain += text[i];
    }
    return plain;
}

std::string LiveEventsLocalization::LocalizePlayEligibility(std::string_view eventLocalizationKey,
                                                            LiveEventPlayEligibility playEligibility) {
    // The enumerator's name is the key, so renaming one changes which text is found.
    return Get(eventLocalizationKey, EnumName(playEligibility));
}

std::string LiveEventsLocalization::LocalizeWeaponCategory(weapons::Category category) {
    switch (category) {
        case weapons::Category::DeziveRifle: return Localization::Get("WeaponCategoryDezive");
        case weapons::Category::AssaultRifle: return Localization::Get("WeaponCategoryAssault");
        case weapons::Category::Shotgun: return Localization::Get("WeaponCategoryShotgun");
        case weapons::Category::Pistol: return Localization::Get("WeaponCategoryPistol");
        // Categories without a text of their own share the general word for a weapon.
        default: return Localization::Get("WeaponNameSingular");
    }
}

std::string LiveEventsLocalization::LocalizeGameModes(PointProcessorFilter::LiveEventGameMode gameMode) {
    switch (gameMode) {
        case PointProcessorFilter::LiveEventGameMode::Arena: return Localization::Get("ArenaTitle");
        case PointProcessorFilter::LiveEventGameMode::Halloween:
            return WithoutColourAndBold(Localization::Get("LiveEventHalloweenTitle"));
        case PointProcessorFilter::LiveEventGameMode::Xmas:
            return WithoutColourAndBold(Localization::Get("LiveEventChristmasTitle"));
        case PointProcessorFilter::LiveEventGameMode::ZivazAru: return Localization::Get("TournamentTitle");
        default: return Localization::Get("MissionsButton");
    }
}

}  // namespace karvex::liveevents
