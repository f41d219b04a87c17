#include "game/remoteconfig/player_segmentation.h"

#include "base/guard.h"

namespace karvex::remoteconfig {

namespace {

struct GetPlayerSegmentationResponse : metagame::BasePayloadResponse {
    PlayerSegmentation result;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("segmentation", result.segments);
        fields("user_properties", result.userProperties);
    }
};

}  // namespace

PlayerSegmentationService::PlayerSegmentationService(metagame::IMetagameCommunication& communication,
                                                     metagame::IMetagameStatus& status)
    : _sender(communication, "segmentationHandler") {
    status.Connected.Subscribe(this, &PlayerSegmentationService::Fetch);
    if (status.IsConnected()) Fetch();
}

void PlayerSegmentationService::Fetch() {
    if (std::exchange(_isFetching, true)) return;
    const auto onAnswer = [this](bool success, const GetPlayerSegmentationResponse& answer) {
        _isFetching = false;
        if (!success) return;
        _playerSegmentation = answer.result;
        PlayerSegmentationRetrieved();
    };
    _sender.SendRequest<GetPlayerSegmentationResponse>("getSegmentation", metagame::EmptyRequest(),
                                                       Guard(this, onAnswer));
}

void Criterion::Describe(Fields& fields) {
    fields("field", field);
    fields("op", op);
    fields("value", value);
}

void Segments::Describe(Fields& fields) {
    fields("id", id);
    fields("criteria", criteria);
}

void UserProperties::Describe(Fields& fields) {
    fields("dsi", dsi);
    fields("dslp", dslp);
    fields("pu", pu);
}

}  // namespace karvex::remoteconfig
