/*
 * Turns a typed 18-character identity number into a birth date, keeps that date in the preferences
 * and sorts the player into an age tier from it. A verification runs as a chain of popups: entry,
 * then review, which leads either back to entry or on to saving, and for a player under 18 a
 * closing notice. One flag spans the whole chain, so a second request cannot start another. The
 * number itself is not stored; the tier is worked out again from the saved date and the day passed
 * in.
 */
#include "game/compliance/age_verification.h"

#include <algorithm>
#include <utility>

#include "base/guard.h"
#include "engine/device/preferences.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"

namespace karvex::compliance {
namespace {

/// The birth date of the verified player, as "yyyyMMdd".
constexpr std::string_view BirthDateKey = "RealNameBirthDate";

// The weights of the id number's first 17 digits, and the check character that the weighted sum modulo 11 gives.
constexpr int Weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
// Indexed by the remainder, 0 to 10: a weighted sum of 189 leaves 2 and so calls for 'X'.
constexpr std::string_view CheckCharacters = "10X98765432";

// Expects eight characters already known to be digits; both callers check that first. The month is
// tested before the day because DaysInMonth needs a valid month.
std::optional<DateTime> ReadDate(std::string_view digits) {
    const auto number = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (const char c : digits.substr(from, count)) value = value * 10 + (c - '0');
        return value;
    };
    const int year = number(0, 4);
    const int month = number(4, 2);
    const int day = number(6, 2);
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month)) return {};
    return DateTime(year, month, day);
}

// Pads month and day to two digits, so 5 March 2010 becomes "20100305", the eight digits that
// BirthDate insists on.
std::string WriteDate(DateTime date) {
    const auto two = [](int value) { return std::string(1, char('0' + value / 10)) + char('0' + value % 10); };
    return std::to_string(date.Year()) + two(date.Month()) + two(date.Day());
}

}  // namespace

// The offset is added before the time is cut off: 17:00 UTC on 1 May is already 2 May here.
DateTime ChinaToday() {
    constexpr int ChinaUtcOffsetHours = 8;
    return (App::DateTime().UtcNow() + TimeSpan::FromHours(ChinaUtcOffsetHours)).Date();
}

std::optional<RealNameIdentity> RealNameIdentity::Read(std::string name, std::string idNumber, DateTime today) {
    // The length comes first because the fixed positions read below rely on it.
    if (idNumber.size() != 18) return {};
    int sum = 0;
    for (std::size_t index = 0; index < 17; ++index) {
        const char c = idNumber[index];
        if (c < '0' || c > '9') return {};
        sum += (c - '0') * Weights[index];
    }
    const char check = idNumber[17] == 'x' ? 'X' : idNumber[17];
    if (check != CheckCharacters[sum % 11]) return {};
    const std::optional<DateTime> birthDate = ReadDate(std::string_view(idNumber).substr(6, 8));
    // A birth date of today passes; a later one is refused.
    if (!birthDate || *birthDate > today.Date()) return {};
    // A typed 'x' is kept as 'X', so one number has one spelling.
    idNumber[17] = check;
    return RealNameIdentity{std::move(name), std::move(idNumber), *birthDate};
}

// Counts completed years. Someone born 10 June 2010 is 15 on 9 June 2026, a Teen, and 16 the next
// day, a Young. A 29 February birthday counts from 1 March in a common year.
AgeTier RealNameIdentity::TierOf(DateTime birthDate, DateTime today) {
    int age = today.Year() - birthDate.Year();
    if (today.Month() < birthDate.Month() || (today.Month() == birthDate.Month() && today.Day() < birthDate.Day()))
        --age;
    if (age < 8) return AgeTier::Child;
    if (age < 16) return AgeTier::Teen;
    if (age < 18) return AgeTier::Young;
    return AgeTier::Adult;
}

std::string RealNameIdentity::MaskedIdNumber() const {
    // The size is unsigned, so subtracting 2 from a shorter one would wrap to a huge count of
    // asterisks.
    if (idNumber.size() < 2) return idNumber;
    return idNumber.front() + std::string(idNumber.size() - 2, '*') + idNumber.back();
}

std::optional<DateTime> AgeTierDataAccess::BirthDate() const {
    const std::string stored = Preferences::GetString(BirthDateKey);
    // Anything but eight digits counts as no date, so the player is asked again.
    if (stored.size() != 8 || !std::ranges::all_of(stored, [](char c) { return c >= '0' && c <= '9'; })) return {};
    return ReadDate(stored);
}

void AgeTierDataAccess::Save(DateTime birthDate) {
    Preferences::SetString(BirthDateKey, WriteDate(birthDate));
    Preferences::Save();
}

void AgeTierDataAccess::Clear() {
    Preferences::DeleteKey(BirthDateKey);
    Preferences::Save();
}

std::optional<AgeTier> AgeTierDataAccess::Tier(DateTime today) const {
    const std::optional<DateTime> birthDate = BirthDate();
    if (!birthDate) return {};
    return RealNameIdentity::TierOf(*birthDate, today);
}

ChinaAgeVerifier::ChinaAgeVerifier(std::unique_ptr<IRealNameReviewPopupView> reviewPopup,
                                   std::unique_ptr<IRealNameVerificationPopupView> verificationPopup,
                                   std::unique_ptr<INotAdultPopupView> notAdultPopup,
                                   AgeTierDataAccess ageTierDataAccess)
    : _reviewPopup(std::move(reviewPopup)),
      _verificationPopup(std::move(verificationPopup)),
      _notAdultPopup(std::move(notAdultPopup)),
      _ageTierDataAccess(ageTierDataAccess) {}

// Stays true during a forced repeat, even though an earlier date is stored.
bool ChinaAgeVerifier::NeedsVerification() const {
    return _isVerifying || !_ageTierDataAccess.BirthDate();
}

// Force overrides a stored date but not a verification already under way.
void ChinaAgeVerifier::RequestVerification(bool force) {
    if (_isVerifying || (!force && _ageTierDataAccess.BirthDate())) return;
    _isVerifying = true;
    ShowVerification();
}

void ChinaAgeVerifier::ShowVerification() {
    _verificationPopup->Show(Guard(this, [this](const RealNameIdentity& identity) { OnEntered(identity); }));
}

void ChinaAgeVerifier::OnEntered(const RealNameIdentity& identity) {
    _verificationPopup->Dismiss();
    // The identity is captured by copy because the reference may be gone by the time the player
    // confirms.
    _reviewPopup->Show(identity, identity.Tier(ChinaToday()), Guard(this, [this, identity] { OnConfirmed(identity); }),
                       Guard(this, [this] {
                           _reviewPopup->Dismiss();
                           ShowVerification();
                       }));
}

void ChinaAgeVerifier::OnConfirmed(const RealNameIdentity& identity) {
    _reviewPopup->Dismiss();
    _ageTierDataAccess.Save(identity.birthDate);
    // Worked out afresh, since midnight may have passed while the review was open.
    const AgeTier tier = identity.Tier(ChinaToday());
    if (tier == AgeTier::Adult) {
        _isVerifying = false;
        return;
    }
    // The date is already saved here, but the verification counts as running until this notice is
    // dismissed.
    _notAdultPopup->Show(tier, Guard(this, [this] {
                             _notAdultPopup->Dismiss();
                             _isVerifying = false;
                         }));
}

AgeVerifierFactory::AgeVerifierFactory(const core::IRuntimeInfo& runtime,
                                       std::unique_ptr<IRealNameReviewPopupView> reviewPopup,
                                       std::unique_ptr<IRealNameVerificationPopupView> verificationPopup,
                                       std::unique_ptr<INotAdultPopupView> notAdultPopup,
                                       AgeTierDataAccess ageTierDataAccess)
    : _isChineseCompliant(runtime.IsChineseCompliant()),
      _reviewPopup(std::move(reviewPopup)),
      _verificationPopup(std::move(verificationPopup)),
      _notAdultPopup(std::move(notAdultPopup)),
      _ageTierDataAccess(ageTierDataAccess) {}

// Only the compliant case hands over the popups and the date store; the other verifier is built
// without them.
std::unique_ptr<IChinaAgeVerifier> AgeVerifierFactory::GetAgeVerifier() {
    if (!_isChineseCompliant) return std::make_unique<NeverAskingAgeVerifier>();
    return std::make_unique<ChinaAgeVerifier>(std::move(_reviewPopup), std::move(_verificationPopup),
                                              std::move(_notAdultPopup), _ageTierDataAccess);
}

}  // namespace karvex::compliance
