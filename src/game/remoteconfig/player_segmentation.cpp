/*
 * Requests the player's segmentation from the metagame server and keeps the latest successful
 * answer for the game to read. A handler sends the request and turns the reply into one of two
 * callbacks, a fetcher wraps it with in-flight and fetched flags, and the service copies the
 * fetcher's result and then raises its own signal. A disconnect registers another fetch for when
 * the connection is back.
 */
#include "game/remoteconfig/player_segmentation.h"

#include "base/guard.h"

namespace karvex::remoteconfig {

namespace {

// Optional members keep a part without a value distinct from an empty list or from zeroed
// properties.
struct GetPlayerSegmentationResponse : metagame::BasePayloadResponse {
    std::optional<std::vector<Segments>> segmentation;
    std::optional<UserProperties> user_properties;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("segmentation", segmentation);
        fields("user_properties", user_properties);
    }
};

}  // namespace

PlayerSegmentationHandler::PlayerSegmentationHandler(metagame::IMetagameCommunication& communication)
    : _communication(communication) {}

void PlayerSegmentationHandler::GetPlayerSegmentation(std::function<void(const PlayerSegmentation&)> onSuccess,
                                                      std::function<void()> onFail) const {
    _communication.SendRequest(
        routeBuilder.RouteForAction("getSegmentation"),
        net::JsonObjectInterfaceAdapter::FromClass(metagame::EmptyRequest()),
        metagame::TypedAnswer<GetPlayerSegmentationResponse>(
            [onSuccess = std::move(onSuccess), onFail = std::move(onFail)](
                bool success, const GetPlayerSegmentationResponse& answer) {
                if (success) return onSuccess(PlayerSegmentation{answer.segmentation, answer.user_properties});
                onFail();
            }));
}

PlayerSegmentationDataFetcher::PlayerSegmentationDataFetcher(metagame::IMetagameCommunication& communication)
    : _metagameCommunication(&communication) {}

void PlayerSegmentationDataFetcher::Fetch() {
    // Cleared even when the next line returns, so IsDataFetched is false until the pending answer
    // arrives, while GetPlayerSegmentation still hands out the previous one.
    _isDataFetched = false;
    if (_isFetching) return;
    _isFetching = true;
    PlayerSegmentationHandler(*_metagameCommunication)
        .GetPlayerSegmentation(Guard(this,
                                     [this](const PlayerSegmentation& result) {
                                         // The result and both flags are set before the signal, so
                                         // a handler that reads the fetcher sees the new data, and
                                         // one that calls Fetch again starts a new request.
                                         _playerSegmentation = result;
                                         _isDataFetched = true;
                                         _isFetching = false;
                                         FetchSucceeded();
                                     }),
                               Guard(this, [this] {
                                   _isFetching = false;
                                   FetchFailed();
                               }));
}

void PlayerSegmentationDataFetcher::Dispose() {
    // The stored segmentation stays readable; only the flag makes IsDataFetched false.
    _isDataFetched = false;
    _isFetching = false;
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

PlayerSegmentationService::PlayerSegmentationService(metagame::IMetagameCommunication& communication,
                                                     metagame::IMetagameStatus& status)
    : _metagameStatus(&status), _playerSegmentationFetcher(communication) {
    // Subscribed before the first Fetch, so that even an answer delivered during that call would
    // be heard.
    _playerSegmentationFetcher.FetchSucceeded.Subscribe(this,
                                                        &PlayerSegmentationService::OnPlayerSegmentationRetrieved);
    _playerSegmentationFetcher.Fetch();
}

PlayerSegmentationService::~PlayerSegmentationService() {
    Dispose();
}

void PlayerSegmentationService::OnPlayerSegmentationRetrieved() {
    // Copied before the signal below, so its handlers already read the new answer through
    // PlayerSegmentation().
    if (const auto& result = _playerSegmentationFetcher.GetPlayerSegmentation()) _playerSegmentation = *result;
    PlayerSegmentationRetrieved();
}

void PlayerSegmentationService::OnMetagameConnectOnce() {
    _playerSegmentationFetcher.Fetch();
}

void PlayerSegmentationService::OnMetagameDisconnect() {
    _metagameStatus->ExecuteOnConnect(Guard(this, [this] { OnMetagameConnectOnce(); }));
}

void PlayerSegmentationService::Dispose() {
    _playerSegmentationFetcher.Dispose();
    PlayerSegmentationRetrieved.Clear();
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
