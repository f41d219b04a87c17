/*
 * Builds the briefing, win and lost texts of generated missions. The common base looks texts up by
 * mission code and suffix, and the briefings put counts, times and drawn words into them. Some
 * words drawn for a briefing are kept in fields, because a later win or lost message names them
 * again, so the briefing has to be created before that message is asked for. Draws from the
 * mission's seeded source advance it, so their number and order decide what later draws return.
 */
#include "game/campaign/random/mission_briefings.h"

#include <utility>

#include "base/format.h"
#include "base/strings.h"
#include "framework/core/random/random_generator.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/campaign/random/spot_managers.h"
#include "game/level/controller/level_controller.h"
#include "game/level/scripting/target_counter.h"
#include "game/level/scripting/timed_spawner.h"
#include "game/level/scripting/timers.h"

namespace karvex::campaign {
namespace {

using localization::Localization;

std::string FormatText(std::string_view text, const std::vector<FormatArgument>& arguments) {
    return FormatList(App::GetCurrentCulture(), text, arguments);
}

// Wraps loose values into a list. A call that already holds a vector of arguments goes to the
// overload above, since a non-template wins over an equally good template, so the list is not
// wrapped a second time.
template <class... Args>
std::string FormatText(std::string_view text, const Args&... args) {
    return FormatText(text, std::vector<FormatArgument>{FormatArgument(args)...});
}

}  // namespace

KARVEX_COMPONENT(WantedBriefing);
KARVEX_COMPONENT(MultiKillBriefing);
KARVEX_COMPONENT(BarrelShootBriefing);
KARVEX_COMPONENT(OktoberfestBriefing);
KARVEX_COMPONENT(HeadShooterBriefing);
KARVEX_COMPONENT(PrisonBreakBriefing);
KARVEX_COMPONENT(ShootingRangeBriefing);
KARVEX_COMPONENT(BomberMenBriefing);
KARVEX_COMPONENT(ChristmasBriefing);
KARVEX_COMPONENT(HalloweenBriefing);
KARVEX_COMPONENT(TournamentBriefing);
KARVEX_COMPONENT(AndroidRescue);

// The common rules

std::string RandomMissionBriefing::Text(std::string_view suffix) {
    // For a mission code "X", the suffix "Win" looks up "XWin".
    return Localization::Get(MissionCode() + std::string(suffix));
}

std::vector<std::string> RandomMissionBriefing::List(const std::string& text) {
    return Split(text, '|');
}

std::string RandomMissionBriefing::Draw(const std::vector<std::string>& list) {
    return core::RandomUtils::Sample(list, SpotManager::Random());
}

std::string RandomMissionBriefing::Upper(std::string_view text) {
    return ToUpper(text, Culture::Current());
}

std::string RandomMissionBriefing::GetWinMessage() {
    return Upper(Text("Win"));
}

std::string RandomMissionBriefing::GetLostMessage() {
    return Text("Lost");
}

std::string RandomMissionBriefing::GetLostTipMessage(int recentFails) {
    // With 0 or 1 recent fails this is "LostTip", from 2 on "LostTip2". Neither is formatted here;
    // a mission whose second tip takes arguments overrides this method and uses TipByFails.
    return Text(recentFails < 2 ? "LostTip" : "LostTip2");
}

std::string RandomMissionBriefing::TipByFails(int recentFails, const std::vector<FormatArgument>& arguments) {
    // Only the second tip goes through the formatter; the first is returned as it is written.
    return recentFails < 2 ? Text("LostTip") : FormatText(Text("LostTip2"), arguments);
}

// Wanted

void WantedBriefing::Describe(Fields& fields) {
    MissionBriefing::Describe(fields);
    fields("_crimesCommited", _crimesCommited);
    fields("_ageRange", _ageRange);
    fields("_selectedTargetType", _selectedTargetType);
}

std::string WantedBriefing::CreateBriefingShort() {
    // Kept for GetLostMessage, which names the same type. The list is shared by key, not looked up
    // under the mission code.
    _selectedTargetType = Draw(List(Localization::Get("IdentifyTargetTypes")));
    // A briefing built with no level running (a scene opened on its own) speaks of a single target.
    const Ref<level::LevelController> level = level::LevelController::Instance();
    const int count = level ? level->TargetCount() : 1;
    // Upper case comes after formatting, so the drawn type is raised along with the text around
    // it.
    if (count == 1) return Upper(FormatText(Text("Brief"), _selectedTargetType));
    return Upper(FormatText(Text("Briefs"), count, _selectedTargetType));
}

std::string WantedBriefing::CreateBriefingFull() {
    // The poster differs on every start: it draws from the engine's source.
    core::IRandom& random = core::RandomGenerator::Engine();
    const int age = _ageRange.RandomInt();
    const int crimes = _crimesCommited.RandomInt();
    const std::vector<std::string> names = List(Localization::Get("RandomNames"));
    const std::vector<std::string> lastNames = List(Localization::Get("RandomLastNames"));
    // A copy that the loop below may shorten.
    std::vector<std::string> crimeList = List(Localization::Get("RandomCrimes"));
    const std::vector<std::string> streets = List(Localization::Get("RandomStreet"));

    const std::string firstName = core::RandomUtils::Sample(names, random);
    const std::string lastName = core::RandomUtils::Sample(lastNames, random);
    std::string lines = FormatText(Localization::Get("NameFormat"), firstName, lastName) + "\n";
    // The upper bound is exclusive, as the index draw below also relies on, so the day is 1 to 28
    // and exists in every month.
    const int day = random.Range(1, 29);
    const int month = random.Range(1, 11);
    lines += FormatText(Localization::Get("AgeFormat"), day, month, age) + "\n";
    // No line break follows, so the crimes continue on the headline's own line. The break comes
    // with the last-seen line.
    lines += Localization::Get("CrimesHeadline");
    // A language whose list holds fewer crimes than the count names each of them once rather than reading past its
    // end.
    for (int n = 0; n < crimes && !crimeList.empty(); ++n) {
        // With 4 crimes left the index is 0 to 3.
        const int index = random.Range(0, static_cast<int>(crimeList.size()));
        lines += (n > 0 ? ", " : "") + crimeList[index];
        // Taken out once named, so no entry is drawn twice.
        crimeList.erase(crimeList.begin() + index);
    }
    lines += "\n" + FormatText(Localization::Get("LastSeenFormat"), core::RandomUtils::Sample(streets, random));
    return lines;
}

std::string WantedBriefing::GetLostMessage() {
    return FormatText(Text("Lost"), _selectedTargetType);
}

// Multi-kill

void MultiKillBriefing::Describe(Fields& fields) {
    MissionBriefing::Describe(fields);
    fields("_timedSpawner", _timedSpawner);
    fields("_selectedLocation", _selectedLocation);
    fields("_selectedTargetType", _selectedTargetType);
}

std::string MultiKillBriefing::CreateBriefingShort() {
    const int count = _timedSpawner->TotalCount();
    // Kept for the lost tip, which passes it to "LostTip2".
    _selectedTargetType = Draw(List(Text("TargetTypes")));
    if (count == 1) return Upper(FormatText(Text("Brief"), _selectedTargetType));
    return Upper(FormatText(Text("Briefs"), count, _selectedTargetType));
}

std::string MultiKillBriefing::CreateBriefingFull() {
    // A local draw: the field keeps the short briefing's type for the lost tip. The location drawn
    // next is stored, because the win message names it.
    const std::string targetType = Draw(List(Text("TargetTypes")));
    _selectedLocation = Draw(List(Localization::Get("LocationTypes")));
    return FormatText(Text("BriefsFull"), _timedSpawner->TotalCount(), targetType, _selectedLocation);
}

std::string MultiKillBriefing::GetWinMessage() {
    return Upper(FormatText(Text("Win"), _selectedLocation));
}

std::string MultiKillBriefing::GetLostTipMessage(int recentFails) {
    return TipByFails(recentFails, {FormatArgument(_selectedTargetType)});
}

// Barrels

void BarrelShootBriefing::Describe(Fields& fields) {
    MissionBriefing::Describe(fields);
    fields("_timer", _timer);
    fields("_selectedProp", _selectedProp);
    fields("_selectedTargetType", _selectedTargetType);
}

const std::string& BarrelShootBriefing::SelectedTargetType() {
    // An empty entry is an entry like the others: once drawn it stays, so the full briefing names the short one's
    // type and draws nothing more from the mission's source.
    if (!std::exchange(_targetTypeDrawn, true)) _selectedTargetType = Draw(List(Text("TargetTypes")));
    return _selectedTargetType;
}

int BarrelShootBriefing::Time() const {
    // Cut to a whole number, so 45.9 is shown as 45.
    return static_cast<int>(_timer->GetTime(0));
}

std::string BarrelShootBriefing::CreateBriefingShort() {
    return Upper(FormatText(Text("Brief"), SelectedTargetType(), Time()));
}

std::string BarrelShootBriefing::CreateBriefingFull() {
    // Drawn in a statement of its own, so that it comes before a type draw that may still be due
    // below. C++ leaves the order in which arguments are evaluated open, and two draws among them
    // could change places.
    _selectedProp = Draw(List(Text("Props")));
    return FormatText(Text("BriefFull"), SelectedTargetType(), _selectedProp, Time());
}

std::string BarrelShootBriefing::GetWinMessage() {
    return Upper(Text("Win"));
}

// Neither text draws a word or reads the timer, so the seeded source stays where it was. The win
// message is still the one of BarrelShootBriefing.
std::string OktoberfestBriefing::CreateBriefingShort() {
    return Text("Brief");
}

std::string OktoberfestBriefing::CreateBriefingFull() {
    return Text("BriefFull");
}

// Headshots

void HeadShooterBriefing::Describe(Fields& fields) {
    MissionBriefing::Describe(fields);
    fields("_targetCounter", _targetCounter);
    fields("_selectedProp", _selectedProp);
    fields("_selectedTargetType", _selectedTargetType);
}

std::string HeadShooterBriefing::CreateBriefingShort() {
    const int time = static_cast<int>(_targetCounter->TotalTime());
    return Upper(FormatText(Text("Brief"), _targetCounter->TotalTargets(), time));
}

std::string HeadShooterBriefing::CreateBriefingFull() {
    _selectedTargetType = Draw(List(Text("TargetTypes")));
    const int time = static_cast<int>(_targetCounter->TotalTime());
    // The order of arguments differs from the short briefing: type, time, targets here, but
    // targets, time there. The localized texts depend on these positions.
    return FormatText(Text("BriefFull"), _selectedTargetType, time, _targetCounter->TotalTargets());
}

std::string HeadShooterBriefing::GetWinMessage() {
    return Upper(Text("Win"));
}

// The same tip after any number of fails, so "LostTip2" is not looked up for this mission.
std::string HeadShooterBriefing::GetLostTipMessage(int /*recentFails*/) {
    return Text("LostTip");
}

// Counted targets

void PrisonBreakBriefing::Describe(Fields& fields) {
    MissionBriefing::Describe(fields);
    fields("_targetCounter", _targetCounter);
}

std::string PrisonBreakBriefing::CreateBriefingShort() {
    // The time is passed on as the counter gives it, without the cut to a whole number that the
    // headshot briefing makes. ShootingRangeBriefing inherits all of this unchanged.
    return Upper(FormatText(Text("Brief"), _targetCounter->TotalTargets(), _targetCounter->TotalTime()));
}

std::string PrisonBreakBriefing::CreateBriefingFull() {
    return FormatText(Text("BriefFull"), _targetCounter->TotalTargets(), _targetCounter->TotalTime());
}

std::string PrisonBreakBriefing::GetWinMessage() {
    return Upper(Text("Win"));
}

// Fixed texts

std::string FixedFormatBriefing::CreateBriefingShort() {
    // The suffix comes from a virtual method, so TournamentBriefing reads "Briefs" and
    // "BriefsFull" while the other missions keep "Brief" and "BriefFull". The empty list sends the
    // text through the formatter even though it has nothing to fill in.
    return Upper(FormatText(Text(BriefSuffix()), std::vector<FormatArgument>()));
}

std::string FixedFormatBriefing::CreateBriefingFull() {
    return FormatText(Text(BriefFullSuffix()), std::vector<FormatArgument>());
}

std::string FixedFormatBriefing::GetWinMessage() {
    return Upper(FormatText(Text("Win"), std::vector<FormatArgument>()));
}

std::string FixedFormatBriefing::GetLostTipMessage(int recentFails) {
    return TipByFails(recentFails, {});
}

void BomberMenBriefing::Describe(Fields& fields) {
    MissionBriefing::Describe(fields);
    fields("_timedSpawner", _timedSpawner);
}

std::string BomberMenBriefing::CreateBriefingFull() {
    // Replaces only the full text, which needs the spawner's count; the short one, the win message
    // and the tips stay those of FixedFormatBriefing. The suffix is fixed here, so BriefFullSuffix
    // has no effect on this mission.
    return FormatText(Text("BriefFull"), _timedSpawner->TotalCount());
}

// Both briefings are returned as written, without formatter or upper case; only the win message is
// raised. The lost message and tips follow the common rules.
std::string AndroidRescue::CreateBriefingShort() {
    return Text("Brief");
}

std::string AndroidRescue::CreateBriefingFull() {
    return Text("BriefFull");
}

std::string AndroidRescue::GetWinMessage() {
    return Upper(Text("Win"));
}

}  // namespace karvex::campaign
