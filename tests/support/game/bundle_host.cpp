/*
 * Serves bundle files over HTTP on loopback from its own thread, while the test's thread changes
 * what is answered. Both sides share the state in `Server` under one mutex, and one condition
 * variable wakes the answers held by a stall or a trickle as well as a test that waits for bytes
 * to be sent. The manifest stays on the test's side until `PointGameAtIt` writes it to the folder,
 * so a bundle listed after that call needs another one to be seen there.
 */
#include "support/game/bundle_host.h"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "base/bytes.h"
#include "base/files.h"
#include "base/json.h"
#include "engine/content/content_source.h"
#include "engine/device/settings.h"

namespace karvex {

struct BundleHost::Server {
    void Answer(const httplib::Request& request, httplib::Response& response) {
        // The route captures the last segment of the path alone, so "/bundles/a/b" asks for "b".
        const std::string name = request.matches[1];
        std::unique_lock lock(mutex);
        // Noted before the wait below, so that a test can see a stalled request while it is still
        // unanswered.
        requests.push_back(name);
        lastTarget = request.target;
        changed.wait(lock, [&] { return !stalled.contains(name); });
        if (!trickled.contains(name)) return response.set_content(files[name], "application/octet-stream");
        // A further request for the same name counts from zero again, or `Trickle` would take the
        // bytes of the earlier answer for those of this one.
        sent[name] = 0;
        sending.insert(name);
        response.set_chunked_content_provider(
            "application/octet-stream",
            [this, name](std::size_t offset, httplib::DataSink& sink) { return SendPiece(name, offset, sink); },
            [this, name](bool) { Ended(name); });
    }

    bool SendPiece(const std::string& name, std::size_t offset, httplib::DataSink& sink) {
        std::unique_lock lock(mutex);
        const std::string& file = files[name];
        // Sleeps until the limit lies beyond what was already sent, the file is complete, or the
        // host shuts down.
        changed.wait(lock, [&] { return stopping || offset >= file.size() || trickled[name] > offset; });
        if (stopping) return false;
        // The answer was announced without a length, so its end has to be marked here.
        if (offset >= file.size()) {
            sink.done();
            return true;
        }
        // A limit beyond the file is cut to its size: with a limit of 100, a file of 60 bytes and
        // an offset of 20, the last 40 bytes go out.
        const std::size_t end = std::min(trickled[name], file.size());
        const bool written = sink.write(file.data() + offset, end - offset);
        sent[name] = end;
        changed.notify_all();
        return written;
    }

    // Takes the answer off the list when it is over, also when it broke off, so that `Trickle`
    // does not wait for bytes that will not be sent any more.
    void Ended(const std::string& name) {
        {
            const std::lock_guard lock(mutex);
            sending.erase(name);
        }
        changed.notify_all();
    }

    bool stopping = false;
    std::map<std::string, std::size_t> trickled;
    /// How much of each trickled answer is in the socket, for the answers that have begun.
    std::map<std::string, std::size_t> sent;
    std::set<std::string> sending;

    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, std::string> files;
    std::set<std::string> stalled;
    std::vector<std::string> requests;
    std::string lastTarget;

    httplib::Server http;
    int port = 0;
    std::thread thread;
};

BundleHost::BundleHost() : _folder("host"), _server(std::make_unique<Server>()) {
    Server* server = _server.get();
    server->http.set_keep_alive_max_count(1);
    server->http.Get("/.*/([^/]+)",
                     [server](const auto& request, auto& response) { server->Answer(request, response); });
    server->port = server->http.bind_to_any_port("127.0.0.1");
    server->thread = std::thread([server] { server->http.listen_after_bind(); });
    while (!server->http.is_running()) std::this_thread::yield();
}

BundleHost::~BundleHost() {
    {
        // Answers that wait on a stall or a trickle occupy the server's threads, so they are let
        // go before the server is stopped; otherwise the join below would not return.
        const std::lock_guard lock(_server->mutex);
        _server->stalled.clear();
        _server->stopping = true;
    }
    _server->changed.notify_all();
    _server->http.stop();
    _server->thread.join();
}

std::string BundleHost::Add(const std::string& name, std::map<std::string, std::string> files) {
    std::vector<std::string> assets;
    // Assets are listed without folder or extension, "Note.txt" as "Note". This has to happen
    // before the files are moved into the source.
    for (const auto& [path, bytes] : files) assets.push_back(std::filesystem::path(path).stem());
    const std::string file = AssetBundle::Pack(name, MemorySource(std::move(files)));
    AddFile(name, file, std::move(assets));
    return file;
}

void BundleHost::AddFile(const std::string& name, const std::string& bytes, std::vector<std::string> assets) {
    // Checksum, hash and size describe these bytes, and a later `Serve` leaves them as they are.
    const bundles::ManifestBundle record(name, Crc32(bytes), Hash128::Of(bytes), std::ssize(bytes), false, false, false,
                                         std::move(assets));
    if (bundles::ManifestBundle* listed = _manifest.Get(name)) {
        *listed = record;
    } else {
        _manifest.Add(record);
    }
    Serve(name, bytes);
}

void BundleHost::Serve(const std::string& name, std::string bytes) {
    const std::lock_guard lock(_server->mutex);
    _server->files[name] = std::move(bytes);
}

void BundleHost::Stall(const std::string& name, bool isStalled) {
    const std::lock_guard lock(_server->mutex);
    _server->stalled.erase(name);
    if (isStalled) _server->stalled.insert(name);
    _server->changed.notify_all();
}

void BundleHost::Trickle(const std::string& name, std::size_t bytes) {
    Server& server = *_server;
    std::unique_lock lock(server.mutex);
    server.trickled[name] = bytes;
    server.changed.notify_all();
    // The game's settling has long stopped waiting on an answer that fell silent, so on a loaded machine its frames
    // would run on, and its clock with them, while this thread was slow to send: the bytes are in the socket first.
    const std::size_t due = std::min(bytes, server.files[name].size());
    // Returns at once when no answer is under way. Otherwise a limit of 500 on a file of 300 bytes
    // waits for 300.
    server.changed.wait(lock, [&] { return !server.sending.contains(name) || server.sent[name] >= due; });
}

void BundleHost::PointGameAtIt() {
    WriteFileAtomically(_folder / "Bundles" / bundles::Manifest::FileName, ToJsonText(_manifest), {.durable = false});
    const std::string url = "http://127.0.0.1:" + std::to_string(_server->port) + "/bundles/";
    Settings::OverrideWith("bundles",
                           JsonValue::Object({{"contentUrl", url}, {"shippedFolder", _folder.Path().string()}}));
}

std::vector<std::string> BundleHost::Requests() const {
    const std::lock_guard lock(_server->mutex);
    return _server->requests;
}

std::string BundleHost::LastTarget() const {
    const std::lock_guard lock(_server->mutex);
    return _server->lastTarget;
}

}  // namespace karvex
