/*
 * Decides whether a player may take a new name and passes an accepted one on to the server.
 * `NamePolicy` holds the rules and reaches the profile, server, preferences and blacklist through
 * `INamePolicyDAL`. A change passes the cooldown, sameness, length and blacklist checks in turn,
 * and only the server's success starts the next cooldown. `TryGetDeviceUserName` stands apart from
 * this and proposes a name for a player without one.
 */
#include "game/profilehub/name_policy.h"

#include <regex>
#include <stdexcept>
#include <string>

#include "base/culture.h"
#include "base/strings.h"
#include "engine/device/preferences.h"
#include "engine/sdk/sdk.h"
#include "engine/sdk/social.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/random/random_generator.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/text_utils.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/compliance/china_name_policy.h"
#include "game/metagame/profile/player_holder.h"
#include "game/profile/profile.h"
#include "game/profilehub/facebook.h"
#include "game/profilehub/names/blacklist.h"

namespace karvex::profilehub {

namespace {

// Used for both writing and reading the cooldown date, so a change here affects dates already
// stored on devices.
std::string GeneralDateTimePattern(const Culture& culture) {
    return culture.shortDatePattern + " " + culture.longTimePattern;
}

}  // namespace

std::string PlayerNamePolicyDAL::GetName() const {
    return App::User().PlayerName();
}

void PlayerNamePolicyDAL::SetName(const std::string& sanitizedName, std::function<void(NamePolicyResult)> callback) {
    App::MetagamePlayerHolder().ChangeName(sanitizedName, std::move(callback));
}

std::optional<DateTime> PlayerNamePolicyDAL::NextChangeDate() const {
    const std::string text = Preferences::GetString(nextChangeDateKey, "");
    if (text.empty()) return std::nullopt;
    // Written in the device's culture; after the culture changed it may not read back, and then there is no cooldown.
    if (auto parsed = DateTime::TryParseExact(text, GeneralDateTimePattern(Culture::Current())))
        return parsed->WithKind(DateTimeKind::Utc);
    if (auto parsed = DateTime::TryParse(text)) return parsed->WithKind(DateTimeKind::Utc);
    return std::nullopt;
}

// Stores the end of the cooldown, not its start: 60 minutes set at 10:00 UTC are kept as 11:00.
void PlayerNamePolicyDAL::SetNextNameChangeDate(int minutesBeforeNextChange) {
    const DateTime next = App::DateTime().UtcNow().AddMinutes(minutesBeforeNextChange);
    Preferences::SetString(nextChangeDateKey,
                           next.ToString(GeneralDateTimePattern(Culture::Current()), Culture::Current()));
    Preferences::Save();
}

void PlayerNamePolicyDAL::FetchBlackList(std::function<void(const std::vector<std::string>&)> callback) {
    BlacklistFactory::FetchNameBlackList(callback);
}

bool PlayerNamePolicyDAL::EnforceNamePolicy() const {
    return NamePolicyConfig::Get().EnforcePlayerNamePolicy;
}

NamePolicy::NamePolicy(std::shared_ptr<INamePolicyDAL> namePolicyDAL) : _namePolicyDAL(std::move(namePolicyDAL)) {
    LoadNameBlacklist();
}

// Defined here because the header only declares `BlacklistChecker` ahead, and destroying the
// `unique_ptr` needs the complete type.
NamePolicy::~NamePolicy() = default;

void NamePolicy::LoadNameBlacklist() {
    _namePolicyDAL->FetchBlackList([this](const std::vector<std::string>& entries) {
        // Each load starts with a new checker, since `Init` appends to the patterns a checker
        // already has.
        _nameBlacklistChecker = std::make_unique<BlacklistChecker>();
        _nameBlacklistChecker->Init(entries);
    });
}

std::string NamePolicy::CleanName(const std::string& name) {
    // Trimmed first, so white space before a dropped character at the end stays.
    return core::KarvexUtils::FilterSurrogateCharacters(Trim(name));
}

// Measures only; the markup stays in the name that is sent. "[ff0000]Bob[-]" counts as 3 and so
// just meets the minimum.
int NamePolicy::CountedLength(const std::string& cleanName) {
    static const std::regex colour(R"(\[([a-f0-9A-F]{6,8})\]([^\[]*)(\[-\])?)");
    static const std::regex bold(R"(\[b\]([^\[]*)(\[/b\])?)");
    // Colour goes before bold, because the bold pattern stops at the next bracket.
    // "[b][ff0000]Bob[-][/b]" first becomes "[b]Bob[/b]", then "Bob"; the other way round "[/b]"
    // would be left over and the length would be 7.
    std::string stripped = std::regex_replace(cleanName, colour, "$2");
    stripped = std::regex_replace(stripped, bold, "$1");
    return static_cast<int>(ToUtf16(stripped).size());
}

std::string NamePolicy::SanitizeName(const std::string& name) const {
    if (!_nameBlacklistChecker) return name;
    return _nameBlacklistChecker->ReplaceText(CleanName(name), "*");
}

bool NamePolicy::IsNameValid(const std::string& name) const {
    // A name is valid when masking changes nothing in it. Both sides are cleaned once the
    // blacklist is loaded, so outer white space alone doesn't make a name invalid.
    return SanitizeName(name) == CleanName(name);
}

bool NamePolicy::CanChangeName() const {
    const std::optional<DateTime> next = _namePolicyDAL->NextChangeDate();
    if (!next) return true;
    // With a cooldown stored, an unvalidated clock means no, because the current time can't be
    // relied on to show that it has ended.
    if (!App::DateTime().Validated()) return false;
    // At the exact moment stored the cooldown still holds; it ends just after.
    return *next < App::DateTime().UtcNow();
}

void NamePolicy::ChangeName(const std::string& newName, bool ignoreTime,
                            std::function<void(PlayerNameErrors)> callback) {
    // Refers to the caller's callback, which is moved away for the server call below, so it must
    // not be used from there on.
    const auto answer = [&callback](PlayerNameErrors error) {
        if (callback) callback(error);
    };
    if (!ignoreTime && !CanChangeName()) return answer(PlayerNameErrors::CantChangeOnCooldown);
    const std::string current = GetName();
    const std::string cleaned = CleanName(newName);
    // The cleaned names are compared as well, so "Bob" to " Bob " is no change and uses up neither
    // a server call nor a cooldown.
    if (newName == current || cleaned == CleanName(current)) return answer(PlayerNameErrors::SameNameNoDifference);
    const int length = CountedLength(cleaned);
    if (length < minCharacters) return answer(PlayerNameErrors::NotEnoughChars);
    if (length > MaxCharacters) return answer(PlayerNameErrors::ExceedsMaximumChars);
    const std::string sanitized = SanitizeName(newName);
    // A blacklisted name is refused, not sent with its masks, so what reaches the server is always
    // the cleaned name.
    if (sanitized != cleaned) return answer(PlayerNameErrors::CaughtOnBlackList);
    // The answer may come after this policy is gone. The lambda shares ownership of the data layer
    // and doesn't capture `this`, so it can still store the cooldown.
    const std::shared_ptr<INamePolicyDAL> dal = _namePolicyDAL;
    dal->SetName(sanitized, [dal, callback = std::move(callback)](NamePolicyResult success) {
        PlayerNameErrors result = PlayerNameErrors::ServerError;
        switch (success) {
            case NamePolicyResult::Success:
                // Only a success starts the cooldown, so a refused name can be followed by another
                // try at once. `ignoreTime` skips the check above but not this step.
                dal->SetNextNameChangeDate(MinutesBeforeNextChange);
                result = PlayerNameErrors::NoError;
                break;
            case NamePolicyResult::NameNotAllowed: result = PlayerNameErrors::NameNotAllowed; break;
            case NamePolicyResult::ServerError: result = PlayerNameErrors::ServerError; break;
            default: throw std::out_of_range("success");
        }
        if (callback) callback(result);
    });
}

std::string NamePolicy::TryGetDeviceUserName() {
    // Comes first, so that under Chinese compliance no name from a social account is ever
    // proposed.
    if (core::RuntimeInfo::IsChineseCompliant()) return compliance::ChinaNamePolicy::GeneratePlayerName();
    if (App::IsValid()) {
        const profilehub::Facebook& facebook = App::Facebook();
        // The name is fetched after the login, so a logged-in player may still have an empty one;
        // the next source is tried then.
        if (facebook.IsLoggedIn() && !facebook.LocalUserName().empty()) return facebook.LocalUserName();
    }
    // The game services' account is there only while its local user is signed in.
    const auto gameService = sdk::Get<sdk::SocialSignIn>().Account(sdk::SignInProvider::GameService);
    if (gameService && !gameService->name.empty()) return gameService->name;
    // The digits are part of the name, not a number to group.
    return localization::Localization::Format("DefaultPlayerName",
                                              std::to_string(core::RandomGenerator::Engine().Range(1, 9999)));
}

}  // namespace karvex::profilehub
