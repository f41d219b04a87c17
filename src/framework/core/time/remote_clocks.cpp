/*
 * Asks an NTP host or an HTTP endpoint for the time and turns the answer into a UTC DateTime. Sync
 * clears the ready state, reads the settings and hands them to the source's Ask; the exchange
 * later calls back into OnResult or OnResponse, which end in Succeed or Fail. Users can poll
 * IsReady or follow the signals.
 */
#include "framework/core/time/remote_clocks.h"

#include "base/fields.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/device/settings.h"
#include "engine/http/datagram.h"
#include "engine/http/http.h"
#include "framework/core/utils/time_utils.h"

namespace karvex::core {

namespace {

constexpr std::size_t NtpPacketSize = 48;
constexpr std::size_t StratumOffset = 1;
constexpr std::size_t m_offTime = 40;
/// No leap warning, version 4, client mode.
constexpr char NtpRequestHeader = 0x23;
/// Exchanges have no time-out, so the oldest unanswered one makes way beyond this many.
constexpr std::size_t MaxOpenExchanges = 8;

// Widens each byte as unsigned, so one above 0x7F is not sign-extended into the value: 00 00 01 02
// gives 258. The offset must lie within the bytes, which ReadAnswer ensures by checking the size
// first.
std::uint64_t BigEndian32(std::string_view bytes, std::size_t offset) {
    std::uint64_t value = 0;
    for (const unsigned char byte : bytes.substr(offset, 4)) value = (value << 8) | byte;
    return value;
}

}  // namespace

void TimeSettings::Describe(Fields& fields) {
    fields("ntpHosts", ntpHosts);
    fields("ntpPort", ntpPort);
    fields("timeUrl", timeUrl);
}

void RemoteClock::Sync() {
    _isReady = false;
    Ask(Settings::Read<TimeSettings>("time"));
}

// The time and the ready state are set before the signals, so a handler already sees the new
// answer.
void RemoteClock::Succeed(DateTime serverTime) {
    _serverTime = serverTime;
    _isReady = true;
    OnReady();
    OnFinishSync({.Success = true});
}

// Leaves the ready state and the last time as they were; only OnFinishSync tells of the failure.
void RemoteClock::Fail(std::string_view error) {
    OnFinishSync({.Message = _errorPrefix + std::string(error)});
}

std::optional<DateTime> NtpClock::ReadAnswer(std::string_view answer) {
    if (answer.size() < NtpPacketSize || answer[StratumOffset] == 0) return std::nullopt;
    const std::uint64_t seconds = BigEndian32(answer, m_offTime);
    const std::uint64_t fraction = BigEndian32(answer, m_offTime + 4);
    if (seconds == 0 && fraction == 0) return std::nullopt;
    // The fraction counts 1/2^32 parts of a second: 0x80000000 * 1000 >> 32 is 500 ms. The product
    // needs up to 42 bits, hence the 64-bit operands.
    const std::uint64_t milliseconds = seconds * 1000 + ((fraction * 1000) >> 32);
    return DateTime(1900, 1, 1).WithKind(DateTimeKind::Utc).AddMilliseconds(static_cast<double>(milliseconds));
}

void NtpClock::Ask(const TimeSettings& settings) {
    // An empty list would make AcquireServer take a remainder by zero.
    if (settings.ntpHosts.empty()) return;
    const std::string& host = AcquireServer(settings);
    std::string request(NtpPacketSize, '\0');
    request.front() = NtpRequestHeader;

    // Finished exchanges go first, so an open one is dropped only when eight are still unanswered.
    // The list thus never holds more than eight after the push.
    std::erase_if(_exchanges, [](const auto& exchange) { return exchange->IsDone(); });
    if (_exchanges.size() == MaxOpenExchanges) _exchanges.pop_front();
    _exchanges.push_back(DatagramExchange::Start(host, settings.ntpPort, request, Guard(this, &NtpClock::OnResult)));
}

const std::string& NtpClock::AcquireServer(const TimeSettings& settings) {
    // Steps before it reads: with three hosts the calls take indexes 1, 2, 0, 1. The remainder
    // also keeps the index in range if the list has become shorter since the last call.
    m_lastSrv = (m_lastSrv + 1) % settings.ntpHosts.size();
    return settings.ntpHosts[m_lastSrv];
}

void NtpClock::OnResult(const DatagramResult& result) {
    using enum DatagramResult::Outcome;
    // This outcome and a failed lookup are only logged and raise no OnFinishSync.
    if (result.outcome == NoAddress) {
        Log::Warning("No NTP server found!");
    } else if (result.outcome == LookupFailed) {
        Log::Warning("Exception occurred acquiring NTP server: {}", result.error);
    } else if (result.outcome == SocketError) {
        Fail(result.error);
    } else if (const std::optional<DateTime> time = ReadAnswer(result.answer)) {
        Succeed(*time);
    } else {
        Fail("the answer holds no valid time");
    }
}

void HttpClock::Ask(const TimeSettings& settings) {
    if (!settings.timeUrl.empty()) http::Get(settings.timeUrl, Guard(this, &HttpClock::OnResponse));
}

void HttpClock::OnResponse(const HttpResponse& response) {
    const std::optional<std::int64_t> seconds = TryParseInt64(response.body);
    // A number beyond the dates that can be held is as unreadable as one that is not a number.
    if (!response.IsSuccess()) {
        // The failed request is told apart first, so its own error is reported rather than a parse
        // failure. Text that is no number leaves `seconds` empty, and an empty optional compares
        // below any value, so the lower bound rejects it.
        Fail(response.error);
    } else if (seconds >= DateTime::MinValue().ToUnixSeconds() && seconds <= DateTime::MaxValue().ToUnixSeconds()) {
        Succeed(DateTimeExtensions::FromEpoch(*seconds));
    } else {
        Fail("failed to parse text to date " + response.body);
    }
}

}  // namespace karvex::core
