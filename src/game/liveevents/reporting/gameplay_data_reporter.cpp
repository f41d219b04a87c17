/*
 * Collects mission records in memory, passes them to the server as one batch when online, and
 * keeps unsent ones in the preferences between runs. A record goes from ClientGameplayDataReporter
 * through the buffer's Report, Add and Send to the handler, whose result comes back through a
 * callback. An unset _batch means that the stored records have not been read yet, so Load has to
 * run before Add or Send.
 */
#include "game/liveevents/reporting/gameplay_data_reporter.h"

#include "base/fields.h"
#include "base/format.h"
#include "base/json.h"
#include "engine/device/preferences.h"
#include "framework/net/socket/json_adapter.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::liveevents {
namespace {

/// How a batch is kept in the preferences.
template <class T>
struct ListHolder {
    std::vector<T> batch;

    // Store and Load both go through this description, so the field name is part of the stored
    // format.
    void Describe(Fields& fields) { fields("batch", batch); }
};

}  // namespace

void SinglePlayerGameplayDataReporterHandler::Report(std::vector<SinglePlayerGameplayData> data,
                                                     std::function<void(bool success)> callback) {
    _handler.ReportSinglePlayerGameplayData(
        std::move(data), [callback = std::move(callback)](bool success, const metagame::BasePayloadResponse&) {
            if (callback) callback(success);
        });
}

// The id becomes part of the preferences key, so "SinglePlayer" gives
// "OfflineMetric::SinglePlayer::Batch". Two buffers with the same id would overwrite each other's
// records.
template <class T>
BufferedDataReporter<T>::BufferedDataReporter(std::string dataId, const core::TagLogger& logger,
                                              std::unique_ptr<IGameplayDataReportHandler<T>> gameplayDataReportHandler,
                                              std::function<void()> onSent)
    : _logger(logger.WithTags({"offline-data-reporter", dataId})),
      _gameplayDataReportHandler(std::move(gameplayDataReportHandler)),
      _playerPrefsKey(Format("OfflineMetric::{0}::Batch", dataId)),
      _onSent(std::move(onSent)) {}

template <class T>
void BufferedDataReporter<T>::Report(T data, bool isOnline) {
    // Loading first puts the stored, older records ahead of the new one, so the size cap drops
    // them first.
    if (!_batch) Load();
    Add(std::move(data));
    if (isOnline) Send();
}

// There is no online check here: the batch is sent at once, and choosing the moment is up to the
// caller.
template <class T>
void BufferedDataReporter<T>::RolloutReport() {
    if (!_batch) Load();
    Send();
}

template <class T>
void BufferedDataReporter<T>::Dispose() {
    // If nothing was loaded, the stored batch still lies untouched under its key and needs no
    // writing.
    if (_batch && !_batch->empty()) Store();
}

template <class T>
void BufferedDataReporter<T>::Load() {
    // Set even when nothing is stored, which marks the load as done, so later reports do not read
    // the preferences again.
    _batch.emplace();
    if (!Preferences::HasKey(_playerPrefsKey)) return;
    const std::string text = Preferences::GetString(_playerPrefsKey);
    // The key is removed before the batch is used, so records already sent cannot be loaded again
    // in a later run. From here they exist only in memory until Dispose stores what is left.
    Preferences::DeleteKey(_playerPrefsKey);
    Preferences::Save();
    // A stored batch that does not read is dropped rather than kept to fail again.
    if (auto holder = TryFromJsonText<ListHolder<T>>(text)) *_batch = std::move(holder->batch);
}

template <class T>
void BufferedDataReporter<T>::Add(T data) {
    // At 35 records the front one makes way, so the size stays at 35 after the push.
    if (_batch->size() >= maxBatchSize) _batch->erase(_batch->begin());
    _batch->push_back(std::move(data));
}

template <class T>
void BufferedDataReporter<T>::Send() {
    // Nothing to send before the stored batch is loaded, nor with an empty one.
    if (!_batch || _batch->empty()) return;
    std::vector<T> records = std::move(*_batch);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly. The optional
    // stays set, which keeps Load from running again.
    _batch->clear();
    _logger.Log("Reporting {0} records", records.size());
    // Not kept for a retry: a failed send loses them.
    _gameplayDataReportHandler->Report(std::move(records), [onSent = _onSent](bool success) {
        // The lambda holds a copy of _onSent and not the reporter itself, so it does not depend on
        // the reporter still existing when the answer arrives.
        if (success && onSent) onSent();
    });
}

template <class T>
void BufferedDataReporter<T>::Store() const {
    // Dereferences _batch unchecked; Dispose makes sure beforehand that it is set.
    Preferences::SetString(_playerPrefsKey,
                           net::JsonObjectInterfaceAdapter::FromClass(ListHolder<T>{.batch = *_batch}).Dump());
    Preferences::Save();
}

// The member templates are defined in this source file, so a further record type needs its own
// instantiation here to link.
template class BufferedDataReporter<SinglePlayerGameplayData>;

// _logger is declared before the buffer in the class and so is initialised first, which matters
// because the buffer's constructor is given it.
ClientGameplayDataReporter::ClientGameplayDataReporter(const core::TagLogger& logger,
                                                       metagame::IMetagameCommunication& communication,
                                                       metagame::IMetagameStatus& status,
                                                       std::function<void()> onReported)
    : _logger(logger.WithTags({"client-gameplay-data-reporter"})),
      _metagameStatus(&status),
      _singlePlayerDataReporter("SinglePlayer", _logger,
                                std::make_unique<SinglePlayerGameplayDataReporterHandler>(communication),
                                std::move(onReported)) {}

void ClientGameplayDataReporter::ReportSinglePlayerGameplayData(const SinglePlayerGameplayData& gameplayData) {
    // The connection is asked about for each record, so the first report after reconnecting also
    // sends everything buffered before it.
    _singlePlayerDataReporter.Report(gameplayData, _metagameStatus->IsConnected());
}

}  // namespace karvex::liveevents
