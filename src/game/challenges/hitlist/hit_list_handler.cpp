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
    _push = handler.RegisterPushListener(
        hitListRoutesBuilder.RouteForAction(pushHitListState), Guard(this, [this](const JsonValue& push) {
            // A pushed state carries no verdict of its own.
            auto response = net::JsonObjectInterfaceAdapter::ToClass<HitListResponse>(push);
            HitListConstants::ApplyHitListSpecializations(response);
            OnReceivePushHitListStateEvent(response);
        }));
}

HitListHandler::~HitListHandler() {
    _socketHandler.DeregisterPushListener(hitListRoutesBuilder.RouteForAction(pushHitListState), _push);
}

void HitListHandler::RequestHitList(std::function<void(bool, const HitListResponse*)> callback) {
    Sender(hitListRoutesBuilder)
        .SendRequest<HitListResponse>(getHitList, metagame::EmptyRequest(),
                                      [callback = std::move(callback)](bool success, const HitListResponse& answer) {
                                          if (!callback) return;
                                          if (!success) return callback(false, nullptr);
                                          HitListResponse response = answer;
                                          HitListConstants::ApplyHitListSpecializations(response);
                                          callback(true, &response);
                                      });
}

void HitListHandler::RequestDoHeartBeat(std::function<void(bool)> callback) {
    Sender(hitListRoutesBuilder).SendCommand(doHeartBeat, JsonValue::Object(), std::move(callback));
}

void HitListHandler::RequestClaimReward(const Challenge& challenge,
                                        std::function<void(bool, const ApplyClaimResponse&)> callback) {
    Sender(claimRoutesBuilder)
        .SendRequest<ApplyClaimResponse>(applyClaim, ApplyClaimRequest{challenge.claimableId}, std::move(callback));
}

}  // namespace karvex::challenges::hitlist
