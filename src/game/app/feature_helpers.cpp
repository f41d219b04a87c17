// What App does for single features, because only it holds all that they need.

#include "framework/net/rest/certificate_validation_factory.h"
#include "framework/platform/social/social_interactor.h"
#include "game/achievements/loginrewards/login_rewards_service.h"
#include "game/app/app.h"
#include "game/app/app_parts.h"
#include "game/app/holdings.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/campaign/model/save_records.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/chat/chat_config.h"
#include "game/chat/chat_service.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/profile/player_holder.h"
#include "game/profile/cloud/cloud_save_reminder_scheduler.h"
#include "game/profile/profile.h"
#include "game/pvp/arenachallenge/arena_challenge_notification.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/subscriptions/perks/subscription_service.h"

namespace karvex::app {

std::vector<Ref<support::INotificationScheduler>> App::NotificationSchedulers() {
    // A feature that is missing leaves its entry null, and the list keeps its eight places.
    return {
        Holdings::Find<challenges::TimeLimitedEventInteractor>(),
        Holdings::Find<profile::CloudSaveReminderScheduler>(),
        Holdings::Find<challenges::TournamentManager>(),
        Holdings::Find<pvp::MultiplayerManager>(),
        Holdings::Find<pvp::ArenaChallengeNotification>(),
        &liveevents::LiveEventsService::GetNotificationScheduler(),
        &achievements::LoginRewardsService::GetNotificationScheduler(),
        &subscriptions::SubscriptionService::GetNotificationScheduler(),
    };
}

namespace {

Global<Subscription> chatRetry;

/// Trusts a broker whose key is one of the certificates shipped on the application's factory.
chat::CertificateValidation PinnedCertificateCheck() {
    std::shared_ptr<const net::SslCertificateValidator> validator =
        App::CertificateValidationFactory().CreateSslValidator();
    return [validator](const std::string& sender, std::string_view certificate, const std::vector<std::string>& chain,
                       const std::string& sslPolicyErrors) {
        return validator->ValidateServerCertificate(sender, certificate, chain, sslPolicyErrors);
    };
}

}  // namespace

// Tried again at each load of the menus until PvP can show, chat is on and the player is known to the game server.
chat::ChatService* App::ChatService() {
    return IsValid() ? Holdings::Find<chat::ChatService>() : nullptr;
}

void App::CreateChatServiceIfAvailable() {
    if (ChatService()) return;
    App::MenusLoaded().Unsubscribe(*chatRetry);
    const pvp::MultiplayerPlayerData& player = App::MetagamePlayerHolder().Player();
    // A player record that the game server has not filled yet has no chat login: the broker would be asked for the
    // user "karvex:" with an empty password. The chat waits for a later menus load, as it does while it is off.
    if (!App::PvpManager().CanShow() || !chat::ChatConfig::Get().IsEnabled || player.publicId.empty() ||
        player.userId.empty()) {
        *chatRetry = App::MenusLoaded().Subscribe([] { CreateChatServiceIfAvailable(); });
        return;
    }
    chat::ChatCredentials credentials{
        .Username = player.publicId, .Password = player.userId, .GameId = std::string(App::ProductName)};
    // The service runs its routines through a routine helper, which App is not: the shared one hosts them, and the
    // service ends its connection and its chats itself when App's holdings destroy it.
    AppParts::Current().holdings.Own(
        std::make_shared<chat::ChatService>(std::move(credentials), App::RoutineHelper(), PinnedCertificateCheck(),
                                            App::MetagameCommunication(), App::MetagameStatus()));
}

chat::ChatService* App::GetOrCreateChatService() {
    // The top bar asks also while App is being destroyed or made again by a restart, when there is no one to make it.
    if (!IsValid()) return nullptr;
    CreateChatServiceIfAvailable();
    return ChatService();
}

void App::GuaranteeMetagameConnection() {
    if (!IsValid()) return;
    const metagame::IMetagameStatus* status = Holdings::Find<metagame::IMetagameStatus>();
    if (status && !status->IsConnected()) MetagameConnection().Connect();
}

void App::SocialConnect(std::function<void(bool signedIn)> callback) {
    SocialInteractor().Connect(std::move(callback));
}

bool App::ShowVideoBonusOnMenu() {
    constexpr int NinthMission = 8;
    campaign::RegionData& firstRegion = User().Regions()[0];
    return firstRegion.NormalLevels().IsLevelComplete(NinthMission) || firstRegion.SpecialLevels().IsLevelComplete(0);
}

int App::GetNumberOfLevelsWon() {
    int wins = 0;
    for (const auto& [id, region] : SinglePlayerProgressionRepository().Regions()) {
        if (!region->IsUnlocked) break;
        for (const auto* levels : {&region->PrimarySaveInfos, &region->SpecialSaveInfos, &region->RepetitionSaveInfos,
                                   &region->DailyLevelSaveInfos}) {
            for (const campaign::LevelSaveInfo& level : *levels) wins += level.NumberOfWins;
        }
    }
    return wins;
}

}  // namespace karvex::app
