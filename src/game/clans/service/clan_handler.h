/*
 * Declares the two classes that send clan requests to the metagame server, and the bodies and
 * answers those requests use. A method belongs to one route under the server handler's name; its
 * arguments fill a request struct, and the answer struct supplies what the callback is given.
 * Describe pairs members with the keys they travel under, so renaming a member leaves its key
 * alone. Requests hold text where the methods take enums, and several answers hold message types
 * where the callbacks take model records, so both directions need a conversion.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/fields.h"
#include "game/clans/model/clan_records.h"
#include "game/metagame/core/handler.h"

namespace karvex::clans {

/// The game server's "clanHandler": searches, clans, the player's clan record and every membership action. Each
/// callback is called once, with the answer or with the failure that the request queue gives when offline. Callers must
/// give one; an empty one is skipped rather than called, which would throw.
class ClanHandler {
public:
    // Must stay declared above routesBuilder: the initializer of a static member sees only the
    // members declared before it.
    static constexpr std::string_view handlerName = "clanHandler";
    /// The server refused the name or the description.
    static constexpr std::string_view CodeClanDataNotAllowed = "KVX-CLAN-002";
    // The route texts have to match the server's names, which are not always the method's:
    // TransferOwnership goes with "transferClanOwnership" and GetPlayerClanInfo with
    // "getPlayerClanInfo". Renaming a method is no reason to change its route.
    static constexpr std::string_view CreateClanRoute = "createClan";
    static constexpr std::string_view UpdateClanRoute = "updateClan";
    static constexpr std::string_view ApplyForMembershipRoute = "applyForMembership";
    static constexpr std::string_view DeleteMembershipRoute = "deleteMembership";
    static constexpr std::string_view ChangeMemberRoleRoute = "changeMemberRole";
    static constexpr std::string_view TransferClanOwnershipRoute = "transferClanOwnership";
    static constexpr std::string_view GetClanInfoRoute = "getClanInfo";
    static constexpr std::string_view SearchClansRoute = "searchClans";
    static constexpr std::string_view GetPlayerClanInfoRoute = "getPlayerClanInfo";
    static constexpr std::string_view ResolveApplicationRoute = "resolveApplication";
    static constexpr std::string_view ResolveInvitationRoute = "resolveInvitation";
    static constexpr std::string_view InviteForMembershipRoute = "inviteForMembership";

    /// The clan's editable data as sent.
    struct ClanData {
        std::string name;
        bool autoJoin = false;
        bool allowApplication = false;
        std::string emblem;
        std::string color;
        std::string country;
        std::string description;

        // Declaring the constructor below removes the implicit default one, and the requests that
        // hold a ClanData need it to be default-constructed themselves.
        ClanData() = default;
        // Explicit, so a whole clan record does not turn into sent data unnoticed. ClanData has no
        // member for the clan's id, so an update has to carry the id beside it.
        explicit ClanData(const ClanInfo& clan);
        void Describe(Fields& fields);
    };

    explicit ClanHandler(metagame::IMetagameCommunication& communication);

    // Three strings, two ints and two bools stand side by side, so swapped arguments of one type
    // still compile. SearchClansRequest keeps the same order.
    void SearchClans(const std::string& clanName, const std::string& country, const std::string& autoJoin, int from,
                     int limit, bool fallbackOnMiss, bool useTre,
                     std::function<void(bool, std::vector<ClanInfo>)> callback) const;
    /// None when the answer holds no clan.
    void GetClanInfo(const std::string& clanId,
                     std::function<void(bool, std::shared_ptr<ClanInfoFull>)> callback) const;
    /// The empty record when the answer holds none.
    void GetPlayerClanInfo(const std::string& playerPublicId,
                           std::function<void(bool, ClanPlayerDataFull)> callback) const;
    // Only what ClanData holds is sent; an id already set in newClan does not reach the server.
    // The id of the created clan comes back in CreateClanResponse.
    void CreateClan(const ClanInfo& newClan, std::function<void(CreateClanResult)> callback) const;
    // The clanId argument alone says which clan changes, whatever id newClan carries.
    void UpdateClan(const std::string& clanId, const ClanInfo& newClan,
                    std::function<void(UpdateClanResult)> callback) const;
    /// The text is the answer's "msg".
    void ApplyForMembership(const std::string& clanId, const std::string& message,
                            std::function<void(bool, std::string)> callback) const;
    void InviteForMembership(const std::string& clanId, const std::string& inviteePublicId, ClanRoles role,
                             metagame::SuccessCallback callback) const;
    // ClansClient lets only Approve and Deny through to this call; the enum itself also has
    // Promote and Demote.
    void ResolveApplication(const std::string& clanId, ClanMemberShipActions action,
                            const std::string& applicantPublicId,
                            std::function<void(bool, std::string)> callback) const;
    // Takes no player id, unlike ResolveApplication, which has to say whose application is meant.
    void ResolveInvitation(const std::string& clanId, ClanMemberShipActions action,
                           metagame::SuccessCallback callback) const;
    void DeleteMembership(const std::string& clanId, const std::string& memberToRemovePublicId,
                          metagame::SuccessCallback callback) const;
    // The request carries a step, not a target role. ClansClient passes on only Promote and
    // Demote.
    void ChangeMemberRole(const std::string& clanId, const std::string& publicId, ClanMemberShipActions action,
                          metagame::SuccessCallback callback) const;
    void TransferOwnership(const std::string& clanId, const std::string& newOwnerPublicId,
                           metagame::SuccessCallback callback) const;

private:
    /// The step that the actions whose callback takes only the verdict share.
    static void RaiseDefaultCallback(const metagame::BasePayloadResponse& answer,
                                     const metagame::SuccessCallback& callback);
    // Built at compile time and shared by all instances, as the server and the handler name do not
    // vary.
    static constexpr net::RouteBuilder routesBuilder{metagame::ServerNames::Metagame, handlerName};
    Ref<metagame::IMetagameCommunication> _socketHandler;
};

// The bodies and answers of the clan actions and of the developer commands.

struct SearchClansRequest {
    std::string name;
    std::string country;
    // Text here but a bool in ClanData, so a clan's own setting cannot be assigned to the search
    // filter directly.
    std::string autoJoin;
    int from = 0;
    int limit = 0;
    bool fallbackOnMiss = false;
    bool useTre = false;

    void Describe(Fields& fields) {
        fields("name", name);
        fields("country", country);
        fields("autoJoin", autoJoin);
        fields("from", from);
        fields("limit", limit);
        fields("fallbackOnMiss", fallbackOnMiss);
        fields("useTre", useTre);
    }
};

struct SearchClansResponse : metagame::BasePayloadResponse {
    // Summaries rather than the ClanInfo records that the search callback takes, so each has to be
    // converted before it is handed on.
    std::vector<ClanSummary> clansSummaries;

    void Describe(Fields& fields) {
        // Named in full because this Describe hides the base's. Without the call the base
        // payload's own fields would be left out; the other answers below follow the same pattern.
        BasePayloadResponse::Describe(fields);
        fields("clansSummaries", clansSummaries);
    }
};

struct GetClanInfoResponse : metagame::BasePayloadResponse {
    // Optional, so that an answer without a clan can be told from a clan whose fields are all
    // empty. GetClanInfo passes that difference on as a null pointer.
    std::optional<ClanInfoForMessage> clanInfo;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("clanInfo", clanInfo);
    }
};

struct GetPlayerClanInfoResponse : metagame::BasePayloadResponse {
    // GetPlayerClanInfo hands its record over by value and has no null to give, so an absent value
    // here becomes an empty record there.
    std::optional<ClanPlayerDataForMessage> playerInfo;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("playerInfo", playerInfo);
    }
};

struct CreateClanRequest {
    // No clan id goes with it, since the clan has none until the server answers.
    ClanHandler::ClanData clanData;

    void Describe(Fields& fields) { fields("clanData", clanData); }
};

struct UpdateClanRequest {
    std::string clanId;
    ClanHandler::ClanData clanData;

    void Describe(Fields& fields) {
        fields("clanId", clanId);
        fields("clanData", clanData);
    }
};

struct UpdateClanResponse : metagame::BasePayloadResponse {
    // The name and the description are judged apart: true here with false below means that only
    // the description has to change. Both start at false, so neither counts as allowed until an
    // answer says so.
    bool nameAllowed = false;
    bool descriptionAllowed = false;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("nameAllowed", nameAllowed);
        fields("descriptionAllowed", descriptionAllowed);
    }
};

struct CreateClanResponse : metagame::BasePayloadResponse {
    std::string clanId;  // empty when the answer has none
    bool nameAllowed = false;
    bool descriptionAllowed = false;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("clanId", clanId);
        fields("nameAllowed", nameAllowed);
        fields("descriptionAllowed", descriptionAllowed);
    }
};

struct GetClanInfoRequest {
    std::string clanId;

    void Describe(Fields& fields) { fields("clanId", clanId); }
};

struct GetPlayerClanInfoRequest {
    std::string publicId;

    void Describe(Fields& fields) { fields("publicId", publicId); }
};

struct ApplyForMembershipRequest {
    std::string clanId;
    std::string message;

    void Describe(Fields& fields) {
        fields("clanId", clanId);
        fields("message", message);
    }
};

struct ApplyForMembershipResponse : metagame::BasePayloadResponse {
    // False until an answer sets it, so a default-constructed answer never reads as an approval.
    bool approved = false;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("approved", approved);
    }
};

struct InviteForMembershipRequest {
    std::string clanId;
    std::string inviteePublicId;
    // InviteForMembership takes a ClanRoles, so the enum has to be turned into the server's text
    // before this is filled.
    std::string role;

    void Describe(Fields& fields) {
        fields("clanId", clanId);
        fields("inviteePublicId", inviteePublicId);
        fields("role", role);
    }
};

struct ResolveApplicationRequest {
    std::string clanId;
    std::string applicantPublicId;
    // Text made from a ClanMemberShipActions. The invitation and role requests below have the same
    // kind of field, so all three need the same spelling of the actions.
    std::string action;

    void Describe(Fields& fields) {
        fields("clanId", clanId);
        fields("applicantPublicId", applicantPublicId);
        fields("action", action);
    }
};

struct ResolveInvitationRequest {
    std::string clanId;
    std::string action;

    void Describe(Fields& fields) {
        fields("clanId", clanId);
        fields("action", action);
    }
};

struct DeleteMembershipRequest {
    std::string clanId;
    std::string memberToRemovePublicId;

    void Describe(Fields& fields) {
        fields("clanId", clanId);
        fields("memberToRemovePublicId", memberToRemovePublicId);
    }
};

struct ChangeMemberRoleRequest {
    std::string clanId;
    // The key is "memberPublicId", although ChangeMemberRole calls its argument publicId.
    std::string memberPublicId;
    std::string action;

    void Describe(Fields& fields) {
        fields("clanId", clanId);
        fields("memberPublicId", memberPublicId);
        fields("action", action);
    }
};

struct TransferClanOwnershipRequest {
    std::string clanId;
    std::string newOwnerPublicId;

    void Describe(Fields& fields) {
        fields("clanId", clanId);
        fields("newOwnerPublicId", newOwnerPublicId);
    }
};

struct AddGhostUsersRequest {
    std::string clanId;

    void Describe(Fields& fields) { fields("clanId", clanId); }
};

struct UpdateEloRequest {
    std::string clanId;
    int elo = 0;

    void Describe(Fields& fields) {
        fields("clanId", clanId);
        fields("elo", elo);
    }
};

// Adds no field, but as a type of its own it keeps this request distinct from other empty ones.
struct TakeClanOwnershipRequest : metagame::EmptyRequest {};

/// Developer commands on the same server handler: ghost members for a clan, a clan's Elo, and the ownership of the
/// player's own clan. Nothing in the game makes one; a server that is not a test server refuses them. Each callback
/// may be empty.
class ClanCheatsHandler {
public:
    // The same text as ClanHandler's: both classes address one server handler and differ in their
    // routes.
    static constexpr std::string_view handlerName = "clanHandler";
    static constexpr std::string_view addGhostUsers = "addGhostUsers";
    static constexpr std::string_view updateElo = "updateElo";
    static constexpr std::string_view takeClanOwnership = "takeClanOwnership";

    explicit ClanCheatsHandler(metagame::IMetagameCommunication& communication);

    // The default is an empty callback, so a command can be sent without waiting for its verdict.
    void AddGhostUsers(const std::string& clanID, metagame::SuccessCallback callback = {}) const;
    void UpdateElo(const std::string& clanID, int elo, metagame::SuccessCallback callback = {}) const;
    /// The request names no clan.
    void TakeClanOwnership(metagame::SuccessCallback callback = {}) const;

private:
    Ref<metagame::IMetagameCommunication> _socketHandler;
    // Held by each instance, where ClanHandler shares a static one. As a default member
    // initializer it may use handlerName wherever that is declared in the class.
    net::RouteBuilder _routesBuilder{metagame::ServerNames::Metagame, handlerName};
};

}  // namespace karvex::clans
