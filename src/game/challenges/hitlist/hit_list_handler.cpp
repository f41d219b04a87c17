/*
 * Sends the hit list's requests over the metagame socket and turns the server's pushes into a
 * signal. A list arrives by two paths, as the answer to a request or as a push, and both
 * specialize it before handing it on. Heart-beat and claim answers go to the caller's callback
 * without that step. The push listener is registered for the handler's whole lifetime.
 */
#include "game/challenges/hitlist/hit_list_handler.h"

#include "base/fields.h"
#include "base/guard.h"
#include "framework/net/socket/json_adapter.h"
#include "game/challenges/hitlist/hit_list_constants.h"

namespace karvex::challenges::hitlist {

void HitListHandler::ApplyClaimRequest::Describe(Fields& fields) {
    fields("claimableId", claimableId);
}

HitListHandler::HitListHandler(metagame::IMetagameCommunication& handler) : _socketHandler(handler) {
    // The subscription is kept because the destructor passes it back, with this same route, to
    // remove the listener.
    _push = handler.RegisterPushListener(
        hitListRoutesBuilder.RouteForAction(pushHitListState), Guard(this, [this](const JsonValue& push) {
            // A pushed state carries no verdict of its own.
            auto response = net::JsonObjectInterfaceAdapter::ToClass<HitListResponse>(push);
            HitListConstants::ApplyHitListSpecializations(response);
            OnReceivePushHitListStateEvent(response);
        }));
}

HitListHandler::~HitListHandler() {
    // The communication object is held by reference and used here, so it must outlive this
    // handler.
    _socketHandler.DeregisterPushListener(hitListRoutesBuilder.RouteForAction(pushHitListState), _push);
}

void HitListHandler::RequestHitList(std::function<void(bool, const HitListResponse*)> callback) {
    _socketHandler.SendRequest(hitListRoutesBuilder.RouteForAction(getHitList),
                               net::JsonObjectInterfaceAdapter::FromClass(metagame::EmptyRequest()),
                               metagame::TypedAnswer<HitListResponse>(
                                   [callback = std::move(callback)](bool success, const HitListResponse& answer) {
                                       // Calling an empty std::function would throw, so a request
                                       // made without a callback ends here.
                                       if (!callback) return;
                                       if (!success) return callback(false, nullptr);
                                       // The answer is const and the specializations edit their
                                       // argument, so they work on a copy.
                                       HitListResponse response = answer;
                                       HitListConstants::ApplyHitListSpecializations(response);
                                       // The pointer is to this lambda's local copy: a receiver
                                       // that needs the list after its callback returns must copy
                                       // it.
                                       callback(true, &response);
                                   }));
}

void HitListHandler::RequestDoHeartBeat(std::function<void(bool)> callback) {
    _socketHandler.SendRequest(hitListRoutesBuilder.RouteForAction(doHeartBeat), JsonValue::Object(),
                               metagame::SuccessAnswer(std::move(callback)));
}

void HitListHandler::RequestClaimReward(const Challenge& challenge,
                                        std::function<void(bool, const ApplyClaimResponse&)> callback) {
    // Only the challenge's claimableId is sent, on the claim route rather than the list's.
    _socketHandler.SendRequest(claimRoutesBuilder.RouteForAction(applyClaim),
                               net::JsonObjectInterfaceAdapter::FromClass(ApplyClaimRequest{challenge.claimableId}),
                               metagame::TypedAnswer<ApplyClaimResponse>(std::move(callback)));
}

}  // namespace karvex::challenges::hitlist
