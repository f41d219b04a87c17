#include "game/chat/chat_infos.h"

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/chat/chat.h"
#include "game/chat/chat_message.h"
#include "game/clans/service/clans_interactor.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::chat {

using app::App;

GlobalChatInfo::GlobalChatInfo(chat::Chat& chat, ChatsData::ChatId id) : _chat(&chat), _id(id) {
    _chat->SetRoomName("global");
}

std::string RegionChatInfo::CountryCode() {
    // The flag's code, or the device's region while the player has none; in one case so that a country has one room
    // whichever of the two names it.
    return ToUpper(App::PvpManager().Player().Flag());
}

RegionChatInfo::RegionChatInfo(chat::Chat& chat, ChatsData::ChatId id) : _chat(&chat), _id(id) {
    _chat->SetRoomName("region-" + CountryCode());
}

LeagueChatInfo::LeagueChatInfo(chat::Chat& chat, ChatsData::ChatId type, ChatLogger leagueLogger)
    : _chat(&chat), _id(type), _leagueLogger(std::move(leagueLogger)) {
    if (App::OnDependenciesConfiguredExecuted()) {
        _leagueLogger.Log("Dependencies already configured");
        SetupLeagueEvents();
    } else {
        _leagueLogger.Log("Schedule SetupLeagueEvents when OnDependenciesConfigured");
        App::OnDependenciesConfigured().Subscribe(this, &LeagueChatInfo::SetupLeagueEvents);
    }
}

// The league service is made again with the menus, while the holder lives as long as the chat; a holder that is gone
// must not be left listening to a service that goes on.
LeagueChatInfo::~LeagueChatInfo() {
    if (!App::IsValid()) return;
    if (auto* leagues = app::Holdings::Find<pvp::LeagueInteractor>()) leagues->OnLeagueChanged.UnsubscribeAll(this);
}

void LeagueChatInfo::SetupLeagueEvents() {
    if (std::exchange(_setUp, true)) return;
    _leagueLogger.Log("SetupLeagueEvents... This should happen only once");
    // A game whose PvP cannot show makes no league service; its league room then keeps the name it has.
    if (auto* leagues = app::Holdings::Find<pvp::LeagueInteractor>())
        leagues->OnLeagueChanged.Subscribe(this, &LeagueChatInfo::OnLeagueChanged);
    // The room is named here and subscribed by the chat service once the chat is connected.
    App::MetagameStatus().ExecuteOnConnect(Guard(this, [this] {
        auto* leagues = App::IsValid() ? app::Holdings::Find<pvp::LeagueInteractor>() : nullptr;
        if (!leagues) return;
        leagues->GetLocalPlayerInfo(
            Guard(this,
                  [this](bool success, const pvp::LeaguePlayerInfo* info) {
                      _leagueLogger.Log(std::string("GetLocalPlayerInfo ") + (success ? "True" : "False"));
                      if (success && info) SetLeagueTopic(static_cast<int>(info->CurrentLeague()));
                  }),
            true);
    }));
}

void LeagueChatInfo::SetLeagueTopic(int pvpLeague) {
    if (_chat) _chat->SetRoomName("league-" + std::to_string(pvpLeague));
}

void LeagueChatInfo::OnLeagueChanged(pvp::PvpLeague oldLeague, pvp::PvpLeague newLeague) {
    _leagueLogger.Log(Format("OnLeagueChanged from {0} to {1}", oldLeague, newLeague));
    if (!_chat) return;
    if (_chat->IsSubscribed()) _chat->Unsubscribe();
    SetLeagueTopic(static_cast<int>(newLeague));
    _chat->Subscribe();
}

ClanChatInfo::ClanChatInfo(chat::Chat& chat, ChatsData::ChatId id) : _chat(&chat), _id(id) {
    if (App::OnDependenciesConfiguredExecuted()) {
        SetupClan();
    } else {
        App::OnDependenciesConfigured().Subscribe(this, &ClanChatInfo::SetupClan);
    }
    _chat->MessageReceived.Subscribe(this, &ClanChatInfo::HasPlayerLeftClan);
}

void ClanChatInfo::SetChat(chat::Chat* chat) {
    if (chat == _chat) return;
    if (_chat) _chat->MessageReceived.UnsubscribeAll(this);
    _chat = chat;
    if (_chat) _chat->MessageReceived.Subscribe(this, &ClanChatInfo::HasPlayerLeftClan);
}

ClanChatInfo::~ClanChatInfo() {
    Dispose();
}

const clans::ClanPlayerDataFull* ClanChatInfo::PlayerClanInfo() {
    auto* service = app::Holdings::Find<clans::ClansInteractor>();
    return service ? &service->ClanPlayer() : nullptr;
}

std::string ClanChatInfo::ClanId() {
    const clans::ClanPlayerDataFull* player = PlayerClanInfo();
    return player ? player->Clan().Id() : std::string();
}

void ClanChatInfo::SetupClan() {
    auto* service = app::Holdings::Find<clans::ClansInteractor>();
    // Without the clans service there is nothing to listen to yet: the set-up stays registered and runs again when the
    // dependencies are next configured.
    if (!service) return;
    App::OnDependenciesConfigured().UnsubscribeAll(this);
    // Listening twice would rename and resubscribe the room twice for each clan change.
    if (std::exchange(_listening, true)) return;
    service->OnMembershipChanged.Subscribe(this,
                                           [this](const std::string&, const std::string&, const std::string& clanName) {
                                               if (!clanName.empty() && PlayerClanInfo() && _chat)
                                                   _chat->SetRoomName(ClanId());
                                           });
    service->OnPlayerMembershipRequestResolved.Subscribe(
        this, [this](bool approved, const std::string& clanName, const std::string&) {
            if (approved && !clanName.empty()) RefreshChat();
        });
    service->OnPlayerRoleChanged.Subscribe(this, [this](const std::string& clanName, clans::ClanRoles,
                                                        clans::PlayerRoleChangeStatus status) {
        if (status == clans::PlayerRoleChangeStatus::CreatedClan && !clanName.empty()) RefreshChat();
        // The server's word that the player is out, after a kick or leaving: the room goes with the clan.
        if ((status == clans::PlayerRoleChangeStatus::LeftClan || status == clans::PlayerRoleChangeStatus::Kicked) &&
            _chat) {
            _chat->Unsubscribe();
            _chat->SetRoomName({});
        }
    });
    if (HasClan() && _chat) _chat->SetRoomName(ClanId());
}

void ClanChatInfo::RefreshChat() {
    if (!_chat) return;
    if (!_chat->IsSubscribed()) {
        Subscribe();
        return;
    }
    _chat->Unsubscribed.Subscribe(this, &ClanChatInfo::Subscribe);
    _chat->Unsubscribe();
}

void ClanChatInfo::Subscribe() {
    if (!_chat) return;
    _chat->Unsubscribed.UnsubscribeAll(this);
    if (!PlayerClanInfo()) return;
    _chat->SetRoomName(ClanId());
    _chat->Subscribe();
}

void ClanChatInfo::HasPlayerLeftClan(const ChatMessage& message) {
    const std::optional<ChatMessage::Player>* named = nullptr;
    if (message.Type() == ChatMessage::ChatMessageType::ClanOwnerLeft) named = &message.previousOwner;
    if (message.Type() == ChatMessage::ChatMessageType::MemberLeft) named = &message.player;
    if (!named || !*named || !App::IsValid()) return;
    if ((*named)->publicID != App::PvpManager().Player().publicId) return;
    auto* service = app::Holdings::Find<clans::ClansInteractor>();
    if (!service) return;
    // Any member of the room can publish such a message, so it is only a hint: the clans service asks the game server
    // and leaves the clan only on its word. The room follows once the membership has changed.
    service->OnLocalPlayerKickedFromClan();
}

void ClanChatInfo::AcceptRequest(const std::string& publicId, std::function<void(bool)> callback) {
    ResolveRequest(publicId, clans::ClanMemberShipActions::Approve, std::move(callback));
}

void ClanChatInfo::DenyRequest(const std::string& publicId, std::function<void(bool)> callback) {
    ResolveRequest(publicId, clans::ClanMemberShipActions::Deny, std::move(callback));
}

void ClanChatInfo::ResolveRequest(const std::string& publicId, clans::ClanMemberShipActions action,
                                  std::function<void(bool)> callback) {
    auto* service = app::Holdings::Find<clans::ClansInteractor>();
    // Without the clans service no answer comes, and like a failed one it calls nothing back: the request stays open.
    if (!service) return;
    service->ResolveMembershipRequest(
        publicId, action, [action, callback = std::move(callback)](bool wasSuccessful, const std::string& message) {
            const bool alreadyAnswered =
                message.find("membership that was already approved or denied") != std::string::npos;
            if (!wasSuccessful && !alreadyAnswered) return;
            if (!callback) return;
            callback(action == clans::ClanMemberShipActions::Approve ? wasSuccessful : true);
        });
}

void ClanChatInfo::Dispose() {
    if (!App::IsValid()) return;
    App::OnDependenciesConfigured().UnsubscribeAll(this);
    if (auto* service = app::Holdings::Find<clans::ClansInteractor>(); service && _listening) {
        service->OnMembershipChanged.UnsubscribeAll(this);
        service->OnPlayerMembershipRequestResolved.UnsubscribeAll(this);
        service->OnPlayerRoleChanged.UnsubscribeAll(this);
        _listening = false;
    }
}

SquadWarsLiveEventChat::SquadWarsLiveEventChat(chat::Chat& chat) : _chat(&chat) {
    App::OnDependenciesConfigured().UnsubscribeAll(this);
    if (App::OnDependenciesConfiguredExecuted()) {
        SetupListeners();
    } else {
        App::OnDependenciesConfigured().Subscribe(this, &SquadWarsLiveEventChat::SetupListeners);
    }
}

void SquadWarsLiveEventChat::SetupListeners() {
    auto* service = app::Holdings::Find<clans::ClansInteractor>();
    // No clans service, no war: the set-up runs again at the next configuration of the dependencies.
    if (!service) return;
    const auto clear = [this] { Clear(); };
    service->OnGetClanInfoFinished.UnsubscribeAll(this);
    service->OnMembershipChanged.UnsubscribeAll(this);
    service->OnLocalPlayerLeftClanEvent.UnsubscribeAll(this);
    service->OnGetClanInfoFinished.Subscribe(this, [clear](bool success) {
        if (success) clear();
    });
    service->OnMembershipChanged.Subscribe(
        this, [clear](const std::string&, const std::string&, const std::string& clanName) {
            if (!clanName.empty()) clear();
        });
    service->OnLocalPlayerLeftClanEvent.Subscribe(this, [clear](bool) { clear(); });
}

void SquadWarsLiveEventChat::Clear() {
    if (!_chat) return;
    _chat->Unsubscribe();
    _chat->SetRoomName({});
}

void SquadWarsLiveEventChat::SetChatRoomName(const std::string& chatRoomName) {
    if (!_chat) return;
    _chat->SetRoomName(chatRoomName);
    if (!_chat->IsSubscribed()) _chat->Subscribe();
}

void SquadWarsLiveEventChat::ClearChatRoomName() {
    Clear();
}

std::string ChatLocalizationHelper::GetLocalizedChatName(ChatsData::ChatId id) {
    switch (id) {
        case ChatsData::ChatId::Global: return localization::Localization::Get("ChatGlobalName");
        case ChatsData::ChatId::Region: return localization::Localization::Get("ChatRegionName");
        case ChatsData::ChatId::League: return localization::Localization::Get("ChatLeagueName");
        case ChatsData::ChatId::Clan: return localization::Localization::Get("ClanChatTab");
        case ChatsData::ChatId::War: return localization::Localization::Get("ChatWarName");
        default: return {};
    }
}

}  // namespace karvex::chat
