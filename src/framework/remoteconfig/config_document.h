#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/tracked.h"
#include "framework/net/rest/secure_networking.h"

namespace karvex {
class Fields;
}

namespace karvex::remoteconfig {

using DownloadCallback = std::function<void(bool success, const std::string& text)>;
/// A GET of the configuration service. The call carries what the request needs (base address, path, login, password
/// and query) in one record, the form the secure GET itself takes, so a client passes it on as it is.
using HTTPClientGet = std::function<void(const net::SecureNetworking::Call& call, DownloadCallback onDone)>;

/// The "remote_config" settings: the configuration service's addresses and sign-in, for production and staging. They
/// are all the module's settings that a running game reads: the debug documents and the query mocker of the authoring
/// tools are not carried.
struct ConfigAccess {
    std::string productionUrl;
    std::string productionUserName;
    std::string productionPassword;
    std::string stagingUrl;
    std::string stagingUserName;
    std::string stagingPassword;

    static ConfigAccess Read();
    void Describe(Fields& fields);
};

/// The secure GET: the answer's success and text, or failure and the empty text when no whole answer came.
void SecureGet(const net::SecureNetworking::Call& call, DownloadCallback onDone);

/// A configuration document kept in the preferences under one key: its text, parsed once, and the records read from it
/// so far. The text is read from the preferences when first asked for, and again whenever the copy in memory is empty.
/// A stored text that does not parse serves no key.
class ConfigDocument {
public:
    enum class Update { Rejected, Unchanged, Changed };

    explicit ConfigDocument(std::string preferenceKey);

    const std::string& Text() const {
        Load();
        return _dataCached;
    }
    /// The key's JSON; null when the document lacks it.
    JsonValue Section(std::string_view key) const {
        Load();
        return _json[key];
    }

    /// Stores a new text at once. Rejected, changing nothing, when it is neither empty nor a JSON object.
    Update Install(const std::string& text);
    /// Where the record read for the key is kept until the document changes; empty at first.
    std::any& Record(std::string_view key);
    void ForgetRecords() { _objectCache.clear(); }

private:
    void Load() const;

    std::string _preferenceKey;
    mutable std::string _dataCached;
    mutable JsonValue _json;
    std::map<std::string, std::any, std::less<>> _objectCache;
};

/// Fetches a configuration document, one download at a time, and again on resume once the last download started more
/// than 660 s before. It holds the download state of both the game's client configuration and the platform's twin, so
/// its flags carry the platform's names: `_isDownloading` is the game client's "downloading" and
/// `_shouldDownloadAgain` its "download again".
class ConfigDownloader : public Tracked {
public:
    /// Builds the call of each download as it starts.
    using Prepare = std::function<net::SecureNetworking::Call()>;
    /// `superseded` when the answer came while a fresh download was asked for, which has started already.
    using Answered = std::function<void(bool success, const std::string& text, double seconds, bool superseded)>;

    ConfigDownloader(Prepare prepare, Answered answered);

    bool IsStarted() const { return static_cast<bool>(_client); }
    bool IsDownloading() const { return _isDownloading; }
    /// The client of every download, the secure GET when none is given; nothing downloads before one is chosen.
    void Use(HTTPClientGet client);
    /// Chooses the client and downloads now.
    void Start(HTTPClientGet client);
    /// Does nothing while a download is under way.
    void Download();
    /// The answer to a download under way is to be dropped, since its query may be out of date, and one more is to
    /// follow it.
    void MarkStale() { _shouldDownloadAgain = _isDownloading; }
    /// Marks a download under way as stale, then downloads (nothing happens while one is under way).
    void DownloadAfresh();
    void OnPauseChanged(bool paused);

private:
    void OnDownloaded(bool success, const std::string& text);

    static constexpr double _expireTime = 660;  // seconds of real time

    Prepare _prepare;
    Answered _answered;
    HTTPClientGet _client;
    bool _isDownloading = false;
    bool _shouldDownloadAgain = false;
    // Seconds of real time since start-up, kept as a double rather than a float: the same start also times the
    // download to the millisecond for its report, which a float's step (4 ms after 18 hours) would blur.
    double _downloadTime = 0;
};

}  // namespace karvex::remoteconfig
