/*
 * Turns moments in the application's life, such as rating prompts, Facebook logins, cloud saves,
 * load times and clock checks, into named analytics events. The methods store nothing themselves
 * and pass each event straight to ToolsAnalytics. Two helpers build shared parameters: one numbers
 * the steps of the rating flow, the other adds the current level. The Facebook login state is also
 * reported as a user property, apart from the events.
 */
#include "game/analytics/analytics.h"
#include "game/analytics/analytics_user_properties.h"

namespace karvex::analytics {
namespace {

/// Where an event stands in the rating flow.
enum class RatingStep { PrePopup = 1, Display = 2, Answer = 3 };

// The step goes out as its number, so an answer carries order 3; renumbering RatingStep would
// change the reported data.
Parameters RatingParameters(RatingStep step) {
    return {{"order", static_cast<int>(step)}, {"rating_exp_id", 0}};
}

// Takes the parameters by value, so a caller can hand over its own and get them back with the
// level added, or pass none to send the level alone.
Parameters WithCurrentLevel(Parameters parameters = {}) {
    Analytics::AddCurrentLevelDesc(parameters);
    return parameters;
}

}  // namespace

void Analytics::LikeGameYesSelected() {
    ToolsAnalytics().LogEvent("PrePopupRating:Yes", RatingParameters(RatingStep::PrePopup));
}

void Analytics::LikeGameNoSelected() {
    ToolsAnalytics().LogEvent("PrePopupRating:No", RatingParameters(RatingStep::PrePopup));
}

void Analytics::ShowReviewPopup(bool /*showPrePopup*/, bool useNativePrePopup) {
    Parameters parameters = RatingParameters(RatingStep::Display);
    parameters["use_native_pre_popup"] = useNativePrePopup;
    ToolsAnalytics().LogEvent("PopupRating:Display", parameters);
}

// Logs two events in a fixed order: the bare store event, then the answer with order 3 and the
// chosen option.
void Analytics::ReviewAppSelected(std::string_view option) {
    ToolsAnalytics().LogEvent("PopupRating:OffAppStore");
    Parameters parameters = RatingParameters(RatingStep::Answer);
    parameters["option"] = option;
    ToolsAnalytics().LogEvent("PopupRating:Yes", parameters);
}

void Analytics::CancelReviewSelected(std::string_view option, std::string_view feedback) {
    Parameters parameters = RatingParameters(RatingStep::Answer);
    parameters["option"] = option;
    // The key is left out when there is no feedback, so its absence, not an empty text, marks an
    // answer without any.
    if (!feedback.empty()) parameters["feedback"] = feedback;
    ToolsAnalytics().LogEvent("PopupRating:No", parameters);
}

void Analytics::SilencerReminderShow() {
    ToolsAnalytics().LogEvent("SilencerReminderShow", WithCurrentLevel());
}

void Analytics::SilencerReminderAccepted() {
    ToolsAnalytics().LogEvent("SilencerReminderAccepted", WithCurrentLevel());
}

void Analytics::SilencerReminderRejected() {
    ToolsAnalytics().LogEvent("SilencerReminderRejected", WithCurrentLevel());
}

void Analytics::FacebookLoginStart() {
    ToolsAnalytics().LogEvent("FacebookLoginStart", WithCurrentLevel());
}

void Analytics::FacebookLoginSucceeded(std::string_view facebookId) {
    // Sets the login property first, so it has been reported as true before the success event is
    // logged.
    FacebookLoginStatus(true);
    Parameters parameters = WithCurrentLevel();
    parameters["FacebookId"] = facebookId;
    ToolsAnalytics().LogEvent("FacebookLoginSucceeded", parameters);
}

// Reports only the reason: a failed attempt does not go through FacebookLoginStatus, so the login
// property is not touched here.
void Analytics::FacebookLoginFailed(FacebookLoginFailReason reason) {
    ToolsAnalytics().LogEvent("FacebookLoginFailed", WithCurrentLevel({{"Reason", reason}}));
}

void Analytics::FacebookLogOut() {
    FacebookLoginStatus(false);
}

void Analytics::FacebookLoginStatus(bool loggedIn) {
    ToolsAnalytics().SetUserProperty(AnalyticsUserProperties::LoginFacebook, loggedIn);
}

void Analytics::CreatedNewGame() {
    ToolsAnalytics().LogEvent("CreatedNewGame");
}

void Analytics::SaveGameReset(std::string_view reason) {
    ToolsAnalytics().LogEvent("SaveGameReset", {{"Reason", reason}});
}

void Analytics::RestoredLostProgress() {
    ToolsAnalytics().LogEvent("RestoredLostProgress");
}

void Analytics::SaveRestoredFromCloud() {
    ToolsAnalytics().LogEvent("CloudSaveRestore", {{std::string(Constants::TOP_LEVEL_DESC_KEY), TopLevelsDesc()}});
}

void Analytics::CloudSavePressedFacebookLogin() {
    ToolsAnalytics().LogEvent("CloudSaveFacebookRestore_AfterLogin");
}

void Analytics::CloudSavePressedFacebookRestore() {
    ToolsAnalytics().LogEvent("CloudSaveFacebookRestore_OptionsButton");
}

void Analytics::CloudSavePressedGooglePlayRestore() {
    ToolsAnalytics().LogEvent("CloudSaveGooglePlayRestore_OptionsButton");
}

// Both outcomes share one event name, so a failure shows only as a false Result.
void Analytics::CloudSaveFacebookRestoreResponse(bool success) {
    ToolsAnalytics().LogEvent("CloudSaveFacebookRestore_Response", {{"Result", success}});
}

void Analytics::CloudSaveDownloadProfile() {
    ToolsAnalytics().LogEvent("CloudSaveDownloadProfile");
}

void Analytics::CloudSaveDownloadProfileResponse(bool success) {
    ToolsAnalytics().LogEvent("CloudSaveDownloadProfile_Response", {{"Result", success}});
}

// This and the two load-time events below share the key Time, in seconds, and are told apart by
// name alone.
void Analytics::LogStartupTime(float seconds) {
    ToolsAnalytics().LogEvent("StartupTime", {{"Time", seconds}});
}

void Analytics::LogLevelLoadedTime(float seconds) {
    ToolsAnalytics().LogEvent("LevelLoadTime", {{"Time", seconds}});
}

void Analytics::LogMenuLoadedTime(float seconds) {
    ToolsAnalytics().LogEvent("MenusLoadTime", {{"Time", seconds}});
}

// A pause is reported through the end-of-session events, while a resume logs a single event of its
// own.
void Analytics::DoPauseEvents() {
    LogEndSessionEvents();
}

void Analytics::DoResumeEvents() {
    ToolsAnalytics().LogEvent("Resumed");
}

void Analytics::StartedTutorial3() {
    ToolsAnalytics().LogEvent("StartedTutorial3_StartRecording");
}

// The event's name says that the player did not try to buy, which is not checked here, so the
// caller has to know it.
void Analytics::StartedTutorial4() {
    ToolsAnalytics().LogEvent("StartedTutorial4WithoutTryingToBuy_AbortRecording");
}

void Analytics::LogError(std::string_view error, std::string_view extraData) {
    ToolsAnalytics().LogEvent("KarvexErrorWithExtraData", {{"ErrorMessage", error}, {"ExtraData", extraData}});
}

// The name comes from the EventType value through EnumName, not from a literal, so a change to
// that enumerator can reach the reported name.
void Analytics::AppDateTimeNtpValidation(bool successful) {
    ToolsAnalytics().LogEvent(EnumName(EventType::AppDateTimeNtpValidation), {{"Successful", successful}});
}

void Analytics::AppDateTimeHttpValidation(bool successful) {
    ToolsAnalytics().LogEvent(EnumName(EventType::AppDateTimeHttpValidation), {{"Successful", successful}});
}

void Analytics::LogMusicAudioOptions(bool isInGameMusicMute, bool isInGameAudioMute, bool isDeviceMute,
                                     bool isHeadphonePlugged, float volume) {
    ToolsAnalytics().LogEvent("MusicAudioOptions", {{"IsInGameMusicMute", isInGameMusicMute},
                                                    {"IsInGameAudioMute", isInGameAudioMute},
                                                    {"IsDeviceMute", isDeviceMute},
                                                    {"IsHeadphonePlugged", isHeadphonePlugged},
                                                    {"Volume", volume}});
}

// Sends the caller's parameters as they are, so the keys are chosen where the settings are
// gathered.
void Analytics::LogDeviceSettings(const Parameters& parameters) {
    ToolsAnalytics().LogEvent("DeviceSettings", parameters);
}

// The message goes under the key error, where LogError uses ErrorMessage, so a query over both
// events needs both keys.
void Analytics::LogAdsError(std::string_view error) {
    ToolsAnalytics().LogEvent("LogAdsError", {{"error", error}});
}

void Analytics::LogForceDisplayLiveOpsPopup(std::string_view type) {
    ToolsAnalytics().LogEvent("ForceDisplayLiveOpsPopup", {{"type", type}});
}

}  // namespace karvex::analytics
