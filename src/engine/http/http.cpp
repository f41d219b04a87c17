/*
 * Runs HTTP transfers through one shared libcurl multi handle, making all progress inside
 * Transfer. http::Send starts a transfer, holds it in client->running until delivery and registers
 * it to be served. Each unfinished transfer's turn drives the whole pool, so one may finish during
 * another's turn. Finish records the outcome and releases the curl handles; Deliver later runs the
 * callback. Failures at the start, time-outs and aborts take the same way through Finish. Requests
 * to loopback hosts are also counted in loopback_traffic, which tells a settling driver whether an
 * answer is still owed.
 */
#include "engine/http/http.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>

#include "base/log.h"
#include "base/loopback_traffic.h"
#include "engine/http/network_io.h"
#include "engine/http/url.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"

namespace karvex {
namespace {

constexpr long MaxRedirects = 8;
// 512 MiB, or 536,870,912 bytes, for a body kept in memory and one given to a sink alike.
constexpr std::size_t MaxBodyBytes = std::size_t{512} << 20;
// Taking in more of a large body at once would hold up the frame.
constexpr std::size_t MaxSinkBytesAtOnce = std::size_t{256} << 10;

// The sizes must match first, since strncasecmp over the left length alone would take "Host" for
// "Hostname".
bool SameName(std::string_view left, std::string_view right) {
    return left.size() == right.size() && strncasecmp(left.data(), right.data(), left.size()) == 0;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

/// The connection pool that every transfer runs in.
class CurlMulti {
public:
    CurlMulti() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _handle = curl_multi_init();
    }
    ~CurlMulti() { curl_multi_cleanup(_handle); }
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    CURLM* Handle() const { return _handle; }
    void Perform();

private:
    CURLM* _handle;
};

// Passes through two flags in order: _finished once an outcome is set and the curl handles are
// gone, then _delivered once Deliver has taken its turn. In between, the response is complete but
// the callback has not run.
class CurlTransfer final : public HttpTransfer, public IoSource {
public:
    CurlTransfer(std::shared_ptr<CurlMulti> multi, HttpRequest request, http::Callback onDone);
    ~CurlTransfer() override { Detach(); }

    void Start(const std::string& trustedCertificates);
    void OnCurlFinished(CURLcode result);

    bool IsDone() const override { return _delivered; }
    float Progress() const override;
    std::uint64_t DownloadedBytes() const override { return _downloadedBytes; }
    const HttpResponse& Response() const override { return _response; }
    void Abort() override;

    bool Transfer() override;
    void Deliver() override;
    bool AwaitsLoopback() const override;
    bool IsOwedInThisProcess() const override { return _link && !_finished && loopback_traffic::IsOwed(*_link); }

private:
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* transfer);

    bool SetHeaders();
    void SetMethodAndBody();
    void ReadStatusAndHeaders();
    void Finish(HttpOutcome outcome, std::string error);
    void Detach();
    /// Counts the request on its connection, once it has one, for a stand-in of this process to be waited for.
    void CountLoopbackTraffic();
    void Forget();

    // Shared so that the pool outlives the easy handle, which Detach must remove from it before
    // the pool is cleaned up.
    std::shared_ptr<CurlMulti> _multi;
    // Has to stay unchanged while the transfer runs, because curl reads the body from here without
    // copying it.
    HttpRequest _request;
    http::Callback _onDone;
    HttpResponse _response;
    CURL* _easy = nullptr;
    curl_slist* _headers = nullptr;
    double _startTime;
    std::size_t _downloadedBytes = 0;
    std::size_t _pauseAtBytes = MaxSinkBytesAtOnce;
    bool _isLoopback = false;
    std::optional<loopback_traffic::Link> _link;
    // Set by body bytes and by finishing, even when another transfer's Perform brought them; this
    // one's next Transfer reports and clears it.
    bool _stirred = false;
    bool _finished = false;
    bool _delivered = false;
};

struct HttpClient {
    std::shared_ptr<CurlMulti> multi = std::make_shared<CurlMulti>();
    std::vector<std::shared_ptr<CurlTransfer>> running;
    std::string trustedCertificates;
};

Global<HttpClient> client;

void CurlMulti::Perform() {
    int count = 0;
    curl_multi_perform(_handle, &count);
    while (const CURLMsg* message = curl_multi_info_read(_handle, &count)) {
        if (message->msg == CURLMSG_DONE) {
            CurlTransfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // The result is passed by value because Finish removes the easy handle, after which
            // the message is no longer valid.
            transfer->OnCurlFinished(message->data.result);
        }
    }
}

CurlTransfer::CurlTransfer(std::shared_ptr<CurlMulti> multi, HttpRequest request, http::Callback onDone)
    : _multi(std::move(multi)),
      _request(std::move(request)),
      _onDone(std::move(onDone)),
      _startTime(Time::RealtimeSinceStartupAsDouble()) {
    _response.url = _request.url;
}

void CurlTransfer::Start(const std::string& trustedCertificates) {
    const auto url = Url::Parse(_request.url);
    if (!url) {
        return Finish(HttpOutcome::NetworkError, "Malformed URL");
    }
    _isLoopback = IsLoopbackHost(url->host);
    _easy = curl_easy_init();
    if (!SetHeaders()) {
        return Finish(HttpOutcome::NetworkError, "Line break in a request header");
    }
    SetMethodAndBody();
    curl_easy_setopt(_easy, CURLOPT_URL, _request.url.c_str());
    curl_easy_setopt(_easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request that began on https cannot be redirected to plain http; one that began on http may
    // go to either.
    curl_easy_setopt(_easy, CURLOPT_REDIR_PROTOCOLS_STR, url->scheme == "https" ? "https" : "http,https");
    curl_easy_setopt(_easy, CURLOPT_FOLLOWLOCATION, _request.followRedirects ? 1L : 0L);
    curl_easy_setopt(_easy, CURLOPT_MAXREDIRS, MaxRedirects);
    curl_easy_setopt(_easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(_easy, CURLOPT_QUICK_EXIT, 1L);  // abandoning a transfer must not wait for its name look-up
    // Perform gets this pointer back from a finished handle. It cannot dangle, as the destructor
    // takes the handle out of the pool.
    curl_easy_setopt(_easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(_easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    curl_easy_setopt(_easy, CURLOPT_WRITEDATA, this);
    if (_isLoopback) {
        curl_easy_setopt(_easy, CURLOPT_PROXY, "");
    }
    if (!trustedCertificates.empty()) {
        curl_easy_setopt(_easy, CURLOPT_CAINFO, trustedCertificates.c_str());
        // Clearing the directory too keeps curl from accepting the authorities in its default one
        // beside those in the file.
        curl_easy_setopt(_easy, CURLOPT_CAPATH, nullptr);
    }
    curl_multi_add_handle(_multi->Handle(), _easy);
}

bool CurlTransfer::SetHeaders() {
    // A name with a bare colon removes curl's own header. With Expect left in, curl could hold a
    // larger body back while it waits for a 100 Continue.
    _headers = curl_slist_append(_headers, "Expect:");
    if (!_request.headers.Find("Content-Type")) {
        _headers = curl_slist_append(_headers, "Content-Type:");  // or a form would be assumed
    }
    for (const auto& [name, value] : _request.headers) {
        // A line break would end the field early and turn the rest into a header of its own, so
        // the whole request is refused. Detach frees the list built so far.
        if (HasLineBreak(name) || HasLineBreak(value)) {
            return false;
        }
        // To curl "X-Flag:" means leave the header out, while "X-Flag;" sends it with an empty
        // value.
        _headers = curl_slist_append(_headers, (value.empty() ? name + ";" : name + ": " + value).c_str());
    }
    curl_easy_setopt(_easy, CURLOPT_HTTPHEADER, _headers);
    return true;
}

void CurlTransfer::SetMethodAndBody() {
    if (_request.method == "HEAD") {
        curl_easy_setopt(_easy, CURLOPT_NOBODY, 1L);
    } else if (_request.method != "GET") {
        // This replaces only the verb; it is POSTFIELDS below that makes curl send a body, even
        // one of no length.
        curl_easy_setopt(_easy, CURLOPT_CUSTOMREQUEST, _request.method.c_str());
        // Given explicitly because curl would otherwise measure the body as a C string and stop at
        // its first NUL byte.
        curl_easy_setopt(_easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_request.body.size()));
        curl_easy_setopt(_easy, CURLOPT_POSTFIELDS, _request.body.data());
    }
}

std::size_t CurlTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* transfer) {
    auto& self = *static_cast<CurlTransfer*>(transfer);
    const std::size_t length = size * count;
    // Answering with fewer bytes than were offered makes curl fail the transfer, which then ends
    // as NetworkError. A body of exactly MaxBodyBytes still passes.
    if (self._downloadedBytes + length > MaxBodyBytes) {
        return 0;
    }
    if (self._request.bodySink) {
        // The test comes before the piece is taken, so the last piece may overshoot the mark. From
        // 0 bytes, sixteen pieces of 16,384 reach 262,144 and the seventeenth is paused; curl
        // keeps it and offers it again once resumed.
        if (self._downloadedBytes >= self._pauseAtBytes) {
            return CURL_WRITEFUNC_PAUSE;
        }
        self._request.bodySink({data, length});
    } else {
        self._response.body.append(data, length);
    }
    self._downloadedBytes += length;
    self._stirred = true;
    return length;
}

// Status and headers are read first because Finish frees the handle that holds them. A curl
// failure outranks the status: a 200 cut short is a NetworkError, a complete 404 an HttpError, and
// a 304 a Success.
void CurlTransfer::OnCurlFinished(CURLcode result) {
    ReadStatusAndHeaders();
    if (result != CURLE_OK) {
        Finish(HttpOutcome::NetworkError, curl_easy_strerror(result));
    } else if (_response.status >= 400) {
        Finish(HttpOutcome::HttpError, "HTTP/1.1 " + std::to_string(_response.status));
    } else {
        Finish(HttpOutcome::Success, {});
    }
}

void CurlTransfer::ReadStatusAndHeaders() {
    long status = 0;
    curl_easy_getinfo(_easy, CURLINFO_RESPONSE_CODE, &status);
    _response.status = static_cast<int>(status);
    curl_header* header = nullptr;
    // The -1 asks for the last response only, so headers of redirects on the way are left out.
    while ((header = curl_easy_nextheader(_easy, CURLH_HEADER, -1, header))) {
        _response.headers.Set(header->name, header->value);
    }
}

float CurlTransfer::Progress() const {
    if (_finished) {
        return 1;
    }
    curl_off_t total = 0;
    curl_off_t received = 0;
    curl_easy_getinfo(_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    curl_easy_getinfo(_easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    // An unknown length comes back as -1 and gives 0; 250 of 1000 bytes gives 0.25.
    return total > 0 ? static_cast<float>(received) / static_cast<float>(total) : 0;
}

void CurlTransfer::Abort() {
    // A transfer that has finished but awaits delivery still turns into Aborted. After delivery
    // its response is left alone.
    if (!_delivered) {
        Finish(HttpOutcome::Aborted, "Request aborted");
    }
}

bool CurlTransfer::Transfer() {
    if (!_finished) {
        if (_request.bodySink) {
            // The mark moves before curl resumes, because curl_easy_pause may itself call OnBody
            // with the piece held back, and the old mark would refuse it again.
            _pauseAtBytes = _downloadedBytes + MaxSinkBytesAtOnce;
            curl_easy_pause(_easy, CURLPAUSE_CONT);
        }
        _multi->Perform();
        CountLoopbackTraffic();
    }
    return std::exchange(_stirred, false);
}

bool CurlTransfer::AwaitsLoopback() const {
    if (!_isLoopback || _finished) return false;
    // A server of this process that holds its answer back until its clock has moved on owes nothing meanwhile. Waited
    // for as a silent peer, it would be given up on, and then not waited for once it owes the answer: the answer would
    // reach whichever frame the server's thread happened to be quick enough for.
    return !_link || !loopback_traffic::IsServedInThisProcess(*_link) || loopback_traffic::IsOwed(*_link);
}

void CurlTransfer::CountLoopbackTraffic() {
    // Perform may just have finished this transfer, leaving no easy handle to ask.
    if (!_isLoopback || !_easy) return;
    long localPort = 0;
    long remotePort = 0;
    curl_easy_getinfo(_easy, CURLINFO_LOCAL_PORT, &localPort);
    curl_easy_getinfo(_easy, CURLINFO_PRIMARY_PORT, &remotePort);
    // There are no ports before curl has connected, so a later Transfer tries again.
    if (localPort <= 0 || remotePort <= 0) return;
    const loopback_traffic::Link link{static_cast<std::uint16_t>(localPort), static_cast<std::uint16_t>(remotePort)};
    // Transfer comes here on every round, but the request is counted once per connection.
    if (_link == link) return;
    // A redirect may have moved the request to another connection.
    Forget();
    _link = link;
    loopback_traffic::Open(link, loopback_traffic::End::Client);
    loopback_traffic::Sent(link, loopback_traffic::End::Client, 1);
}

void CurlTransfer::Forget() {
    // Emptying _link while closing it means that a repeated call closes nothing twice.
    if (_link) loopback_traffic::Close(*std::exchange(_link, std::nullopt), loopback_traffic::End::Client);
}

void CurlTransfer::Deliver() {
    // Measured on the engine's clock, not by curl: started at 10.0 with a limit of 2.5, the
    // transfer ends at the first Deliver from 12.5 on. The callback then runs in this same call.
    if (!_finished && _request.timeoutSeconds > 0 &&
        Time::RealtimeSinceStartupAsDouble() - _startTime >= _request.timeoutSeconds) {
        Finish(HttpOutcome::TimedOut, "Request timeout");
    }
    if (!_finished || _delivered) {
        return;
    }
    // Set ahead of the callback, so that IsDone is true inside it and an Abort from there changes
    // nothing.
    _delivered = true;
    // This may drop the last lasting reference; the one that Pump holds during the call keeps the
    // object alive until the callback returns.
    std::erase_if(client->running, [this](const auto& transfer) { return transfer.get() == this; });
    if (const http::Callback onDone = std::exchange(_onDone, {})) {
        Log::Catching([&] { onDone(_response); });
    }
}

void CurlTransfer::Finish(HttpOutcome outcome, std::string error) {
    _response.outcome = outcome;
    _response.error = std::move(error);
    _finished = true;
    _stirred = true;
    Detach();
}

// Runs from Finish and again from the destructor, so every handle is emptied as it is released.
// The easy handle leaves the pool before its clean-up, and the header list is freed last because
// the easy handle points to it.
void CurlTransfer::Detach() {
    Forget();
    if (_easy) {
        curl_multi_remove_handle(_multi->Handle(), _easy);
        curl_easy_cleanup(std::exchange(_easy, nullptr));
    }
    curl_slist_free_all(std::exchange(_headers, nullptr));
}

}  // namespace

void HttpHeaders::Set(std::string_view name, std::string value) {
    const auto field = std::ranges::find_if(_fields, [&](const Field& known) { return SameName(known.first, name); });
    if (field == _fields.end()) {
        _fields.emplace_back(name, std::move(value));
    } else {
        // Only the value changes: the field keeps its place and the spelling it was first set
        // with.
        field->second = std::move(value);
    }
}

std::optional<std::string> HttpHeaders::Find(std::string_view name) const {
    const auto field = std::ranges::find_if(_fields, [&](const Field& known) { return SameName(known.first, name); });
    return field == _fields.end() ? std::nullopt : std::optional(field->second);
}

std::shared_ptr<HttpTransfer> http::Send(HttpRequest request, Callback onDone) {
    auto transfer = std::make_shared<CurlTransfer>(client->multi, std::move(request), std::move(onDone));
    transfer->Start(client->trustedCertificates);
    // Added even when Start has already failed, since Deliver is what reports the error and takes
    // the entry out. network_io holds only a weak reference, so without this a caller that ignores
    // the result would end the transfer.
    client->running.push_back(transfer);
    network_io::Add(transfer);
    return transfer;
}

std::shared_ptr<HttpTransfer> http::Get(std::string url, Callback onDone, double timeoutSeconds) {
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = timeoutSeconds;
    return Send(std::move(request), std::move(onDone));
}

void http::SetTrustedCertificates(std::string pemPath) {
    // Applies to transfers sent from now on; those already started have given curl their own
    // setting.
    client->trustedCertificates = std::move(pemPath);
}

}  // namespace karvex
