/*
 * Keeps one framework connection to the metagame server and turns its events into calls on a
 * status handler and on handlers kept by route. Connect and Reconnect fill the attempt budget, and
 * the internal methods spend it one send at a time; OnNetworkState either spends more of it after
 * a failure or reports the outcome. The field `_listening` ties these together: it says which kind
 * of attempt is under way or succeeded, and while it is None, state changes are ignored. After
 * Destroy there is no framework client, so requests fail at once and connecting throws.
 */
#include "framework/platform/metagame/platform_client.h"

#include "base/log.h"
#include "engine/scene/engine.h"
#include "framework/net/socket/pelorn_client.h"
#include "framework/platform/core/device_info.h"
#include "framework/platform/identification/platform_identification.h"

namespace karvex::platform::metagame {

namespace {

// The framework client counts each request's deadline from its sending and has no value that means "none": a
// negative time-out would fail every request at once. The game's own metagame requests wait 10 s; these do too.
constexpr double RequestTimeout = 10;

}  // namespace

// Copies the six values out, so neither source has to outlive the result.
PlatformDevice PlatformDevice::Of(const IPlatformDeviceInfo& deviceInfo,
                                  const IPlatformIdentification& identification) {
    // Designated initialisers must keep the order in which the struct declares its fields;
    // reordering the fields there means reordering them here.
    return {.DeviceId = identification.DeviceId(),
            .BundleId = identification.BundleId(),
            .Model = deviceInfo.Model(),
            .LanguageCode = deviceInfo.Region().LanguageCode,
            .SystemVersion = deviceInfo.System().Version,
            .CountryCode = deviceInfo.Region().CountryCode};
}

// An error without metadata gives an empty map, so those who read the result need not tell "none"
// from "empty".
MetagameError MetagameClient::CreateMetagameError(const net::PelornError& error) {
    std::map<std::string, JsonValue> metadata;
    if (error.Metadata) {
        for (const auto& [key, value] : *error.Metadata) metadata.emplace(key, value);
    }
    return {error.Code, error.Msg, std::move(metadata)};
}

// Passes copies of both records, so one builder can build several clients.
std::unique_ptr<MetagameClient> MetagameClientBuilder::Build() const {
    return std::make_unique<MetagameClient>(ClientOptions, Device);
}

// The handshake map is copied from `_options`, not from the parameter, which has been moved from
// by then. This relies on `_options` being declared before `_handshakeParameters` in the class.
MetagameClient::MetagameClient(MetagameClientOptions options, const PlatformDevice& device)
    : _options(std::move(options)), _handshakeParameters(_options.HandshakeParameters) {
    std::optional<std::string> certificatePath;
    // The option is a name within the engine's config folder, not a full path. Without it the path
    // stays absent.
    if (_options.CertificateName)
        certificatePath = (Engine::Current().ConfigFolder() / *_options.CertificateName).string();
    _client = net::PelornClient::Create(certificatePath, _options.ConnectionTimeout);
    // Subscribed before any attempt can start, so the first attempt's outcome is not missed.
    _client->NetWorkStateChangedEvent.Subscribe(this, &MetagameClient::OnNetworkState);
    _client->Pushed.Subscribe(this, &MetagameClient::OnPush);

    // Written after the options' own parameters, so the device's values win where both use the
    // same key.
    _handshakeParameters["fiu"] = device.DeviceId;
    _handshakeParameters["bundleId"] = device.BundleId;
    _handshakeParameters["deviceType"] = device.Model;
    _handshakeParameters["language"] = device.LanguageCode;
    _handshakeParameters["osVersion"] = device.SystemVersion;
    _handshakeParameters["region"] = device.CountryCode;
}

MetagameClient::~MetagameClient() {
    if (_client) _client->Dispose();
}

// The pointer is never left null, which lets StatusHandler() dereference it unchecked.
void MetagameClient::SetStatusHandler(IMetagameClientStatusHandler* handler) {
    _statusHandler = handler ? handler : &_nullStatusHandler;
}

void MetagameClient::Request(const std::string& route, const JsonValue& parameters, ResponseHandler onResponse,
                             FailureHandler onFailure) {
    // Translates the framework's error for the caller and tolerates an empty failure handler. The
    // same wrapper serves both ways of failing below.
    const auto fail = [onFailure](const net::PelornError& error) {
        if (onFailure) onFailure(CreateMetagameError(error));
    };
    // A destroyed client has nothing to send on; its caller hears a failure, as from the framework client.
    if (!_client) return fail({"GZK-LIB-INT", "Failed to send request"});
    // The parameters go out with the names they came with; the typed overloads have already
    // converted theirs to snake_case.
    _client->Request(route, parameters, RequestTimeout, std::move(onResponse), fail);
}

// Handlers are kept here by route and no connection change touches them, so they can be added
// before connecting and still hold after a reconnection. Several on one route run in the order
// they were added.
void MetagameClient::Subscribe(const std::string& route, ResponseHandler handler) {
    _routeHandlers[route].push_back(std::move(handler));
}

void MetagameClient::Unsubscribe(const std::string& route) {
    _routeHandlers.erase(route);
}

bool MetagameClient::IsConnected() const {
    return _client && _client->State() == net::PelornClientState::Connected;
}

// With `ConnectionRetries` at 2 the budget is 3: the attempts leave 2, 1 and 0, and the failure
// that finds 0 is reported. The account parameters must be refreshed before the send, which copies
// the handshake map.
void MetagameClient::Connect() {
    _remainingAttempts = _options.ConnectionRetries + 1;
    RefreshAccountParameters();
    ConnectInternal();
}

// An account set since the last Connect is not sent here; it takes another Connect to put it into
// the handshake.
void MetagameClient::Reconnect() {
    _remainingAttempts = _options.ConnectionRetries + 1;
    ReconnectInternal();
}

void MetagameClient::Disconnect() {
    Log::Info("MetagameClient will disconnect");
    // Cleared before the close, so that a state change raised during it is already ignored. This
    // is what sets this method apart from ForceDisconnect.
    _listening = Attempt::None;
    if (_client) _client->Disconnect();
}

// Leaves `_listening` as it is, so OnNetworkState still passes the closing on to the status
// handler.
void MetagameClient::ForceDisconnect() {
    Log::Info("MetagameClient will disconnect forcefully.");
    if (_client) _client->Disconnect();
}

void MetagameClient::ClearCallbacks() {
    SetStatusHandler(nullptr);
}

// The status handler is replaced first, so whatever disposing raises reaches the one that does
// nothing. Dropping the pointer then marks the client as destroyed for the other methods, and a
// second call does no harm.
void MetagameClient::Destroy() {
    ClearCallbacks();
    if (_client) _client->Dispose();
    _client.reset();
}

void MetagameClient::SetAccount(const IPlayerAccount* account) {
    _account.reset();
    if (account) _account.emplace(*account);
}

// Reads the copy that SetAccount made. Without an account the attempt still goes ahead.
void MetagameClient::RefreshAccountParameters() {
    if (!_account) {
        Log::Warning("Account was not set on MetagameClient so authentication handshake parameters will not be sent.");
        return;
    }
    _handshakeParameters["tenantID"] = _account->TenantId();
    _handshakeParameters["accountID"] = _account->Id();
    _handshakeParameters["securityToken"] = _account->SecurityToken();
}

// A destroyed client cannot connect again; asking it to is the caller's mistake.
void MetagameClient::ConnectInternal() {
    if (!_client) throw InvalidOperationError("invalid client");
    --_remainingAttempts;
    _listening = Attempt::Connect;
    Log::Info("MetagameClient will connect to host '{0}' on port '{1}'.", _options.Host, _options.Port);
    SendConnect();
}

// The account parameters stay as the last connect set them.
void MetagameClient::ReconnectInternal() {
    if (!_client) throw InvalidOperationError("invalid client");
    --_remainingAttempts;
    _listening = Attempt::Reconnect;
    SendConnect();
}

// Builds the handshake anew for each attempt, from what the map holds at that moment.
void MetagameClient::SendConnect() {
    JsonValue handshake = JsonValue::Object();
    for (const auto& [key, value] : _handshakeParameters) handshake.Set(key, value);
    _client->Connect(_options.Host, _options.Port, handshake);
}

// Works on a copy of `_listening`, because the branches below clear it and still need to know
// which kind of attempt this was.
void MetagameClient::OnNetworkState(net::PelornNetWorkState state, const std::optional<net::NetworkError>& error) {
    const Attempt attempt = _listening;
    if (attempt == Attempt::None) return;
    if (attempt == Attempt::Connect) {
        Log::Debug("MetagameClient (on connect) observed change to network state '{0}'.", EnumName(state));
    } else {
        Log::Debug("MetagameClient (on reconnect) observed change to network state '{0}'.", EnumName(state));
    }
    // A loss reported once a new attempt is under way belongs to the old connection.
    const bool isClosed =
        _client->State() == net::PelornClientState::Inited || _client->State() == net::PelornClientState::Disconnecting;
    switch (state) {
        case net::PelornNetWorkState::FailToConnect:
            // Cleared before anyone is called: a retry sets it again, and a handler that starts a
            // new connection keeps the value that its call set. Failures before the last one are
            // not reported to the handler.
            _listening = Attempt::None;
            if (_remainingAttempts < 1) return StatusHandler().OnFailedToConnect(*this, error);
            return attempt == Attempt::Connect ? ConnectInternal() : ReconnectInternal();
        case net::PelornNetWorkState::Connected:
            // `_listening` stays set after a success, so that a later loss or kick is still heard.
            return attempt == Attempt::Connect ? StatusHandler().OnConnected(*this)
                                               : StatusHandler().OnReconnected(*this);
        case net::PelornNetWorkState::Disconnected:
            if (!isClosed) return;
            _listening = Attempt::None;
            // The handler may destroy the client during this call, hence the test of `_client`
            // before reconnecting.
            StatusHandler().OnDisconnected(*this, error);
            // A close that nobody asked for is the network's or the server's doing. The framework client here does
            // not reconnect by itself, so the reconnect flag of the options is honoured here.
            if (error && _options.EnableReconnect && _client) Reconnect();
            return;
        // Unlike a loss with an error, a kick never reconnects by itself; that is left to the
        // handler.
        case net::PelornNetWorkState::Kicked:
            if (!isClosed) return;
            _listening = Attempt::None;
            return StatusHandler().OnKicked(*this);
        default: return;
    }
}

void MetagameClient::OnPush(const std::string& route, const JsonValue& body) {
    const auto found = _routeHandlers.find(route);
    if (found == _routeHandlers.end()) return;
    // A copy, since a handler may subscribe or unsubscribe while the loop runs and so change or
    // erase the stored list. A handler removed meanwhile still gets this push.
    const std::vector<ResponseHandler> handlers = found->second;
    for (const ResponseHandler& handler : handlers) Log::Catching([&] { handler(body); });
}

}  // namespace karvex::platform::metagame
