/*
 * Gets a bundle in up to two stages, each with its own slot: _transfer while bytes arrive, and
 * _work while another thread reads, checks, unpacks or stores them. Deliver turns a finished
 * transfer into work, Transfer collects finished work into _outcome, and the download is done when
 * Deliver finds both slots empty. The contents then wait in _outcome until TakeBundle moves them
 * out.
 */
#include "engine/content/bundle_download.h"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <iterator>

#include "base/bytes.h"
#include "base/errors.h"
#include "base/log.h"
#include "engine/content/bundle_cache.h"
#include "engine/http/http.h"

namespace karvex {

std::shared_ptr<BundleDownload> BundleDownload::Start(Source source) {
    auto download = std::make_shared<BundleDownload>(std::move(source));
    network_io::Add(download);
    return download;
}

BundleDownload::BundleDownload(Source source) : _source(std::move(source)) {
    const BundleCache& cache = BundleCache::Default();
    if (cache.IsVersionCached(_source.name, _source.version)) {
        // The task holds copies of the cache and the source, so it does not depend on this
        // object's members.
        _work = std::async(std::launch::async, [cache, source = _source] { return ReadCached(cache, source); });
    } else {
        Send();
    }
}

BundleDownload::~BundleDownload() {
    // Work that is already running is not cut short: the future of std::async waits for its task
    // when it is destroyed.
    if (_transfer) _transfer->Abort();
}

float BundleDownload::Progress() const {
    // Without a transfer the bytes are either cached or have all arrived, and only local work is
    // left.
    if (!_transfer) return 1;
    // The bytes are checked against the size that the source gives, not against a length that the host may leave out
    // or get wrong: without a length the transfer would read as not moving until its end.
    if (_source.size > 0) return std::min(1.0F, static_cast<float>(*_received) / static_cast<float>(_source.size));
    return _transfer->Progress();
}

Ref<ContentLibrary> BundleDownload::TakeBundle() {
    if (!_outcome.contents) return nullptr;
    return &AssetBundle::Mount(*std::exchange(_outcome.contents, std::nullopt));
}

bool BundleDownload::Transfer() {
    // A wait of zero seconds polls, so the caller is not held up.
    if (!_work.valid() || _work.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    // Taking the result also makes _work invalid, which Deliver needs to see before it reports the
    // end.
    _outcome = _work.get();
    return true;
}

void BundleDownload::Deliver() {
    if (_transfer && _source.size > 0 && *_received > _source.size) {
        // Emptying _transfer here skips the success path below and lets this same call mark the
        // download as done.
        std::exchange(_transfer, nullptr)->Abort();
        _body.reset();
        _outcome.error =
            fmt::format("The bundle {} brings more than the {} bytes of its manifest", _source.name, _source.size);
        Log::Warning("{}; its download is stopped", _outcome.error);
    }
    if (_transfer && _transfer->IsDone()) OnTransferDone();
    _isDone = !_transfer && !_work.valid();
}

void BundleDownload::Send() {
    _body = std::make_shared<Body>();
    _received = std::make_shared<std::int64_t>(0);
    _transfer =
        http::Send({.url = _source.url,
                    .timeoutSeconds = _source.timeoutSeconds,
                    .bodySink = [body = _body, received = _received, size = _source.size](std::string_view piece) {
                        *received += std::ssize(piece);
                        // Counting goes on after pieces are dropped. With a size of 100 and two
                        // pieces of 60, the first is kept, the second is not, and the count of 120
                        // tells Deliver to stop.
                        if (size == 0 || *received <= size) body->emplace_back(piece);
                    }});
}

void BundleDownload::OnTransferDone() {
    const std::shared_ptr<HttpTransfer> transfer = std::exchange(_transfer, nullptr);
    if (transfer->Response().IsSuccess()) {
        _work = std::async(std::launch::async,
                           [cache = BundleCache::Default(), source = _source, body = std::move(*_body)]() mutable {
                               return Accept(cache, source, std::move(body));
                           });
    } else {
        _outcome.error = transfer->Response().error;
    }
}

BundleDownload::Outcome BundleDownload::Examine(const Source& source, std::string_view bytes) {
    if (source.crc != 0 && Crc32(bytes) != source.crc) return {.error = "The bundle's checksum is wrong"};
    if (Hash128::Of(bytes) != source.version) return {.error = "The bundle is not of the wanted version"};
    try {
        return {.contents = AssetBundle::Unpack(bytes)};
    } catch (const FormatError&) {
        // Neither error nor contents: the right file came but is not a readable bundle.
        return {};
    }
}

BundleDownload::Outcome BundleDownload::ReadCached(const BundleCache& cache, const Source& source) {
    Outcome outcome = Examine(source, cache.Read(source.name, source.version).value_or(""));
    // Removing the file sends the next download of this version to the network.
    if (!outcome.contents) cache.ClearCachedVersion(source.name, source.version);
    return outcome;
}

BundleDownload::Outcome BundleDownload::Accept(const BundleCache& cache, const Source& source, Body body) {
    std::string bytes;
    // The exchange moves the pieces into a temporary that ends with the loop, so they do not take
    // up memory beside the joined bytes during unpacking.
    for (const std::string& piece : std::exchange(body, {})) bytes += piece;
    Outcome outcome = Examine(source, bytes);
    try {
        if (outcome.contents) cache.Store(source.name, source.version, bytes);
    } catch (const IoError& error) {
        // A failed write drops the contents too, so the caller gets an error and no bundle.
        return {.error = error.what()};
    }
    return outcome;
}

}  // namespace karvex
