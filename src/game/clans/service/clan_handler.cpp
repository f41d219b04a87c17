/*
 * Sends clan actions as JSON requests and hands the answers to callbacks. Each method picks a
 * route, turns a request object into JSON and passes SendRequest an answer adapter that owns the
 * caller's callback. Nothing is returned directly: the outcome comes through the callback, as a
 * bare flag, a message, or a record built from the answer. Methods that report only a flag share
 * RaiseDefaultCallback in ClanHandler, while ClanCheatsHandler leaves that to SuccessAnswer.
 * Neither class changes clan data held by the caller.
 */
#include "game/clans/service/clan_handler.h"

#include <memory>
#include <utility>

#include "base/fields.h"

namespace karvex::clans {
namespace {

/// The creation's answer and the edit's carry the same two flags.
template <class Answer>
CreateClanResult ResultOf(bool success, const Answer& answer) {
    // On success, or on a failure with any other code, the two flags keep the defaults of
    // CreateClanResult. They say something about the name and the description only after this
    // particular refusal.
    CreateClanResult result;
    result.Success = success;
    if (!success && answer.code == ClanHandler::CodeClanDataNotAllowed) {
        result.NameAllowed = answer.nameAllowed;
        result.DescriptionAllowed = answer.descriptionAllowed;
    }
    return result;
}

}  // namespace

// Copies just the editable settings out of the clan. The id is not among them, which is why
// UpdateClan sends it beside this object. Emblem and colour travel as enumerator names, so
// renaming an enumerator changes what is sent.
ClanHandler::ClanData::ClanData(const ClanInfo& clan)
    : name(clan.Name()),
      autoJoin(clan.AutoJoin),
      allowApplication(clan.AllowApplication),
      emblem(EnumName(clan.Emblem)),
      color(EnumName(clan.Color)),
      country(clan.CountryCode),
      description(clan.Description) {}

// The strings are the keys of the JSON object and are independent of the member names; changing
// one changes the message format.
void ClanHandler::ClanData::Describe(Fields& fields) {
    fields("name", name);
    fields("autoJoin", autoJoin);
    fields("allowApplication", allowApplication);
    fields("emblem", emblem);
    fields("color", color);
    fields("country", country);
    fields("description", description);
}

// Keeps only the address of the communication object, which must therefore outlive this handler.
ClanHandler::ClanHandler(metagame::IMetagameCommunication& communication) : _socketHandler(&communication) {}

void ClanHandler::SearchClans(const std::string& clanName, const std::string& country, const std::string& autoJoin,
                              int from, int limit, bool fallbackOnMiss, bool useTre,
                              std::function<void(bool, std::vector<ClanInfo>)> callback) const {
    // The braces fill the request by position. The first three values are all strings, so swapping
    // them would still compile and send the wrong search.
    const SearchClansRequest request{clanName, country, autoJoin, from, limit, fallbackOnMiss, useTre};
    _socketHandler->SendRequest(routesBuilder.RouteForAction(SearchClansRoute),
                                net::JsonObjectInterfaceAdapter::FromClass(request),
                                metagame::TypedAnswer<SearchClansResponse>(
                                    [callback = std::move(callback)](bool success, const SearchClansResponse& answer) {
                                        // The list is built from whatever summaries the answer
                                        // holds, without looking at the flag. An empty list can
                                        // thus mean no match or a failure, and the callback has to
                                        // check success to tell them apart.
                                        std::vector<ClanInfo> clans;
                                        clans.reserve(answer.clansSummaries.size());
                                        for (const auto& summary : answer.clansSummaries) clans.emplace_back(summary);
                                        // An empty callback is allowed: calling an empty
                                        // std::function would throw, hence the test here and in
                                        // the other answers.
                                        if (callback) callback(success, std::move(clans));
                                    }));
}

void ClanHandler::GetClanInfo(const std::string& clanId,
                              std::function<void(bool, std::shared_ptr<ClanInfoFull>)> callback) const {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(GetClanInfoRoute),
                                net::JsonObjectInterfaceAdapter::FromClass(GetClanInfoRequest{clanId}),
                                metagame::TypedAnswer<GetClanInfoResponse>(
                                    [callback = std::move(callback)](bool success, const GetClanInfoResponse& answer) {
                                        // Stays null when the answer carries no clan, whatever the
                                        // flag says, so callers must test the pointer as well as
                                        // success. Otherwise it is a copy that the receiver may
                                        // keep after the answer is gone.
                                        std::shared_ptr<ClanInfoFull> clan;
                                        if (answer.clanInfo) clan = std::make_shared<ClanInfoFull>(*answer.clanInfo);
                                        if (callback) callback(success, std::move(clan));
                                    }));
}

void ClanHandler::GetPlayerClanInfo(const std::string& playerPublicId,
                                    std::function<void(bool, ClanPlayerDataFull)> callback) const {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(GetPlayerClanInfoRoute),
        net::JsonObjectInterfaceAdapter::FromClass(GetPlayerClanInfoRequest{playerPublicId}),
        metagame::TypedAnswer<GetPlayerClanInfoResponse>(
            [callback = std::move(callback)](bool success, const GetPlayerClanInfoResponse& answer) {
                // The record is constructed on failure too, so its contents mean something only
                // once success has been checked.
                if (callback) callback(success, ClanPlayerDataFull(answer.playerInfo));
            }));
}

void ClanHandler::CreateClan(const ClanInfo& newClan, std::function<void(CreateClanResult)> callback) const {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(CreateClanRoute),
                                net::JsonObjectInterfaceAdapter::FromClass(CreateClanRequest{ClanData(newClan)}),
                                metagame::TypedAnswer<CreateClanResponse>(
                                    [callback = std::move(callback)](bool success, const CreateClanResponse& answer) {
                                        // The shared part of the result comes first, then the id,
                                        // which only a creation reports. The id is copied on
                                        // failure as well, so Success decides whether it may be
                                        // used.
                                        CreateClanResult result = ResultOf(success, answer);
                                        result.ClanId = answer.clanId;
                                        if (callback) callback(std::move(result));
                                    }));
}

// Sends the full set of settings, not just the changed ones: newClan must also hold the current
// values of those that should stay. The clan is chosen by clanId alone; an id inside newClan is
// not read.
void ClanHandler::UpdateClan(const std::string& clanId, const ClanInfo& newClan,
                             std::function<void(UpdateClanResult)> callback) const {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(UpdateClanRoute),
        net::JsonObjectInterfaceAdapter::FromClass(UpdateClanRequest{clanId, ClanData(newClan)}),
        metagame::TypedAnswer<UpdateClanResponse>(
            [callback = std::move(callback)](bool success, const UpdateClanResponse& answer) {
                if (callback) callback(ResultOf(success, answer));
            }));
}

void ClanHandler::ApplyForMembership(const std::string& clanId, const std::string& message,
                                     std::function<void(bool, std::string)> callback) const {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(ApplyForMembershipRoute),
        net::JsonObjectInterfaceAdapter::FromClass(ApplyForMembershipRequest{clanId, message}),
        metagame::TypedAnswer<ApplyForMembershipResponse>(
            [callback = std::move(callback)](bool success, const ApplyForMembershipResponse& answer) {
                // The message is passed on for success and failure alike, so the caller can show
                // the reason for a refusal.
                if (callback) callback(success, answer.msg);
            }));
}

// Takes success from the answer itself rather than from the flag given to the lambda, which its
// callers leave unnamed. It needs no handler object, so those lambdas capture the callback alone
// and never reach back into the handler.
void ClanHandler::RaiseDefaultCallback(const metagame::BasePayloadResponse& answer,
                                       const metagame::SuccessCallback& callback) {
    if (callback) callback(answer.IsSuccess());
}

// The role is sent as text through LowerName, unlike the emblem and colour in ClanData, which use
// EnumName. The two spellings belong to different requests and are not interchangeable.
void ClanHandler::InviteForMembership(const std::string& clanId, const std::string& inviteePublicId, ClanRoles role,
                                      metagame::SuccessCallback callback) const {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(InviteForMembershipRoute),
        net::JsonObjectInterfaceAdapter::FromClass(
            InviteForMembershipRequest{clanId, inviteePublicId, LowerName(role)}),
        metagame::TypedAnswer<metagame::BasePayloadResponse>(
            [callback = std::move(callback)](bool, const metagame::BasePayloadResponse& answer) {
                RaiseDefaultCallback(answer, callback);
            }));
}

// Answers a player's application from the clan's side. Unlike ResolveInvitation it reports the
// flag it was given together with the answer's message, so it does not go through
// RaiseDefaultCallback.
void ClanHandler::ResolveApplication(const std::string& clanId, ClanMemberShipActions action,
                                     const std::string& applicantPublicId,
                                     std::function<void(bool, std::string)> callback) const {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(ResolveApplicationRoute),
        net::JsonObjectInterfaceAdapter::FromClass(
            ResolveApplicationRequest{clanId, applicantPublicId, LowerName(action)}),
        metagame::TypedAnswer<metagame::BasePayloadResponse>(
            [callback = std::move(callback)](bool success, const metagame::BasePayloadResponse& answer) {
                if (callback) callback(success, answer.msg);
            }));
}

// The invited player's side of the exchange. The request names the clan and the action but no
// player id.
void ClanHandler::ResolveInvitation(const std::string& clanId, ClanMemberShipActions action,
                                    metagame::SuccessCallback callback) const {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(ResolveInvitationRoute),
        net::JsonObjectInterfaceAdapter::FromClass(ResolveInvitationRequest{clanId, LowerName(action)}),
        metagame::TypedAnswer<metagame::BasePayloadResponse>(
            [callback = std::move(callback)](bool, const metagame::BasePayloadResponse& answer) {
                RaiseDefaultCallback(answer, callback);
            }));
}

// Takes the member's id explicitly and makes no distinction between removing another player and
// removing oneself. A clan record the caller already holds still lists the member after success.
void ClanHandler::DeleteMembership(const std::string& clanId, const std::string& memberToRemovePublicId,
                                   metagame::SuccessCallback callback) const {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(DeleteMembershipRoute),
        net::JsonObjectInterfaceAdapter::FromClass(DeleteMembershipRequest{clanId, memberToRemovePublicId}),
        metagame::TypedAnswer<metagame::BasePayloadResponse>(
            [callback = std::move(callback)](bool, const metagame::BasePayloadResponse& answer) {
                RaiseDefaultCallback(answer, callback);
            }));
}

// Sends the action to perform, not the role to reach. The callback gets only a flag, so the
// resulting role has to be worked out or fetched separately, for example with GetClanInfo.
void ClanHandler::ChangeMemberRole(const std::string& clanId, const std::string& publicId, ClanMemberShipActions action,
                                   metagame::SuccessCallback callback) const {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(ChangeMemberRoleRoute),
        net::JsonObjectInterfaceAdapter::FromClass(ChangeMemberRoleRequest{clanId, publicId, LowerName(action)}),
        metagame::TypedAnswer<metagame::BasePayloadResponse>(
            [callback = std::move(callback)](bool, const metagame::BasePayloadResponse& answer) {
                RaiseDefaultCallback(answer, callback);
            }));
}

// Has its own route and names the new owner by id, with neither a role nor an action in the
// request.
void ClanHandler::TransferOwnership(const std::string& clanId, const std::string& newOwnerPublicId,
                                    metagame::SuccessCallback callback) const {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(TransferClanOwnershipRoute),
        net::JsonObjectInterfaceAdapter::FromClass(TransferClanOwnershipRequest{clanId, newOwnerPublicId}),
        metagame::TypedAnswer<metagame::BasePayloadResponse>(
            [callback = std::move(callback)](bool, const metagame::BasePayloadResponse& answer) {
                RaiseDefaultCallback(answer, callback);
            }));
}

// Like ClanHandler, it stores the address without owning the object, so the communication must
// live longer than this handler.
ClanCheatsHandler::ClanCheatsHandler(metagame::IMetagameCommunication& communication)
    : _socketHandler(&communication) {}

// The callback moves straight into SuccessAnswer. Only a flag is reported, so no typed answer or
// lambda is needed, here or in the two methods below.
void ClanCheatsHandler::AddGhostUsers(const std::string& clanID, metagame::SuccessCallback callback) const {
    _socketHandler->SendRequest(_routesBuilder.RouteForAction(addGhostUsers),
                                net::JsonObjectInterfaceAdapter::FromClass(AddGhostUsersRequest{clanID}),
                                metagame::SuccessAnswer(std::move(callback)));
}

void ClanCheatsHandler::UpdateElo(const std::string& clanID, int elo, metagame::SuccessCallback callback) const {
    _socketHandler->SendRequest(_routesBuilder.RouteForAction(updateElo),
                                net::JsonObjectInterfaceAdapter::FromClass(UpdateEloRequest{clanID, elo}),
                                metagame::SuccessAnswer(std::move(callback)));
}

// The request is built without arguments: the caller names neither a clan nor a player, in
// contrast to TransferOwnership.
void ClanCheatsHandler::TakeClanOwnership(metagame::SuccessCallback callback) const {
    _socketHandler->SendRequest(_routesBuilder.RouteForAction(takeClanOwnership),
                                net::JsonObjectInterfaceAdapter::FromClass(TakeClanOwnershipRequest()),
                                metagame::SuccessAnswer(std::move(callback)));
}

}  // namespace karvex::clans
