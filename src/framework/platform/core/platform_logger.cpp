/*
 * Builds log entries, prints them as one JSON line each, passes them to an optional remote logger,
 * and reports exceptions that end the process. A message comes in through `Log`, is held against
 * the logger's level in `Write`, becomes a `LogMessage` in `Entry`, and is completed by `Format`
 * with session, player and game when its turn to print comes. Custom fields sit in one map that
 * the logger and its entries share. The loggers also share a process-wide watch, which they join
 * when constructed and leave when destroyed. `PlatformLoggerBuilder` gathers the parts, and
 * `Build` checks them and joins them together.
 */
#include "framework/platform/core/platform_logger.h"

#include <mutex>
#include <vector>

#include "base/date_time.h"
#include "base/guid.h"
#include "base/log.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/core/platform_threading.h"
#include "framework/platform/core/remote_logger.h"
#include "framework/platform/identification/platform_identification.h"
#include "framework/platform/networking/service_client.h"

namespace karvex::platform {
namespace {

constexpr std::string_view UnhandledMessage =
    "Unhandled exception logged by the PlatformLogger's UnhandledExceptionEventHandler";

/// The loggers that report an exception which ends the process. The terminate handler is process-wide, so this list
/// is too; each logger adds itself while it lives, and the handler is in place while any logger is.
struct UnhandledExceptionWatch {
    // Guards both the list and `previous`, as loggers may be made and destroyed on different
    // threads.
    std::mutex mutex;
    std::vector<PlatformLogger*> loggers;
    // The handler that ours replaced, to be called once the loggers have reported.
    std::terminate_handler previous = nullptr;
};

// Made on first use, so a logger constructed during static initialization finds it ready. Since
// that logger's constructor finishes after the watch's, a static logger is also destroyed before
// the watch.
UnhandledExceptionWatch& Watch() {
    static UnhandledExceptionWatch watch;
    return watch;
}

// Reports the exception in flight to each watching logger, then hands over to the replaced
// handler. A terminate handler must not return, hence the abort at the end.
[[noreturn]] void OnTerminate() {
    UnhandledExceptionWatch& watch = Watch();
    std::terminate_handler previous = nullptr;
    // Terminate can also be called with no exception in flight, for example when a joinable
    // `std::thread` is destroyed. Nothing is logged then, but the replaced handler still gets its
    // call.
    if (const std::exception_ptr current = std::current_exception()) {
        std::vector<PlatformLogger*> loggers;
        {
            // The lock covers only the copying. Logging under it would deadlock if the work done
            // there made or destroyed a logger, since both take this mutex.
            const std::lock_guard lock(watch.mutex);
            loggers = watch.loggers;
            previous = watch.previous;
        }
        try {
            // An `exception_ptr` can't be inspected directly; throwing it again is what gives
            // access to `what()`.
            std::rethrow_exception(current);
        } catch (const std::exception& exception) {
            for (PlatformLogger* logger : loggers) logger->LogUnhandledException(exception, true);
        } catch (...) {
            const std::runtime_error unknown("an exception of unknown type");
            for (PlatformLogger* logger : loggers) logger->LogUnhandledException(unknown, true);
        }
    } else {
        const std::lock_guard lock(watch.mutex);
        previous = watch.previous;
    }
    // Reached with the lock released. The abort below serves when there is no earlier handler or
    // when it returns.
    if (previous) previous();
    std::abort();
}

// The first logger installs the handler; later ones only join the list.
void StartWatching(PlatformLogger* logger) {
    UnhandledExceptionWatch& watch = Watch();
    const std::lock_guard lock(watch.mutex);
    watch.loggers.push_back(logger);
    if (watch.loggers.size() > 1) return;
    // A handler installed over ours may have put ours back when it ended; ours is then already in place.
    const std::terminate_handler current = std::set_terminate(&OnTerminate);
    // Saving our own handler as the previous one would make `OnTerminate` call itself without end.
    if (current != &OnTerminate) watch.previous = current;
}

// The last logger to leave takes the handler down. `previous` keeps its value, so a later handler
// that still chains to ours reaches the one before it.
void StopWatching(PlatformLogger* logger) {
    UnhandledExceptionWatch& watch = Watch();
    const std::lock_guard lock(watch.mutex);
    std::erase(watch.loggers, logger);
    if (!watch.loggers.empty()) return;
    // Only when ours is on top: a handler installed later chains to ours, which then just passes the call on.
    if (std::get_terminate() == &OnTerminate) std::set_terminate(watch.previous);
}

}  // namespace

IPlatformLogger& IPlatformLogger::WithFields(const JsonValue& fields) {
    for (const auto& [key, value] : fields.Members()) WithField(key, value);
    return *this;
}

// A missing map gives an empty object rather than null.
JsonValue LogMessage::MetadataJson() const {
    JsonValue metadata = JsonValue::Object();
    if (Metadata) {
        for (const auto& [key, value] : *Metadata) metadata.Set(key, value);
    }
    return metadata;
}

// An entry without an exception has null for both `ErrorMessage` and `StackTrace`; one with an
// exception has its text and "". The level is written as its number, not its name.
JsonValue LogMessage::ToJson() const {
    const auto textOrNull = [](const std::optional<std::string>& text) {
        return text ? JsonValue(*text) : JsonValue();
    };
    return JsonValue::Object({{"ClientTimestamp", ClientTimestamp},
                              {"ErrorMessage", textOrNull(ErrorMessage)},
                              {"StackTrace", textOrNull(StackTrace)},
                              {"Level", static_cast<int>(Level)},
                              {"Message", Message},
                              {"FunctionName", FunctionName},
                              {"Filename", Filename},
                              {"LineNumber", LineNumber},
                              {"Metadata", MetadataJson()}});
}

void LocalLogger::Log(PlatformLogLevel level, const std::string& text) {
    switch (level) {
        case PlatformLogLevel::Fatal:
        case PlatformLogLevel::Error: Log::Error(text); break;
        case PlatformLogLevel::Warn: Log::Warning(text); break;
        case PlatformLogLevel::Suppress: break;
        default: Log::Info(text); break;
    }
}

JsonValue FullLogMessage::ToJson() const {
    JsonValue json = JsonValue::Object({{"ID", ID},
                                        {"SessionID", SessionID},
                                        {"PlayerID", PlayerID},
                                        {"ProjectName", ProjectName},
                                        {"ProjectVersion", ProjectVersion}});
    // The qualified call picks the base version; a plain `ToJson()` here would call this same
    // method again. The entry's own members follow the five above.
    for (const auto& [name, value] : LogMessage::ToJson().Members()) json.Set(name, value);
    return json;
}

std::string JsonFormatter::Format(const FullLogMessage& entry) const {
    return entry.ToJson().Dump();
}

// The id is static, so separate provider objects return the same one, and `call_once` lets threads
// that ask at the same moment agree on it.
std::string SessionIDProvider::GetSessionID() {
    static std::once_flag once;
    static std::string id;
    std::call_once(once, [] { id = Guid::New().ToString(); });
    return id;
}

PlatformLogger::PlatformLogger(PlatformLogLevel level, const IPlatformIdentification* identification,
                               IPlatformThreading* threading, std::string sessionId,
                               std::shared_ptr<ILocalLogger> localLogger, std::unique_ptr<IRemoteLogger> remoteLogger,
                               std::shared_ptr<IFormatter> formatter)
    : _level(level),
      _identification(identification),
      _threading(threading),
      _sessionId(std::move(sessionId)),
      _local(localLogger ? std::move(localLogger) : std::make_shared<LocalLogger>()),
      _remote(std::move(remoteLogger)),
      _formatter(formatter ? std::move(formatter) : std::make_shared<JsonFormatter>()) {
    // Comes last, when all members are set, because a terminate on another thread may use the
    // logger as soon as it is listed.
    StartWatching(this);
}

PlatformLogger::~PlatformLogger() {
    // Leaves the list before the members are destroyed.
    StopWatching(this);
}

IPlatformLogger& PlatformLogger::WithField(const std::string& key, JsonValue value) {
    (*_fields)[key] = std::move(value);
    return *this;
}

LogMessage PlatformLogger::Entry(PlatformLogLevel level, const std::exception* exception, std::string_view message,
                                 std::string_view function, std::string_view file, int line) const {
    LogMessage entry;
    entry.ClientTimestamp = core::DeviceUtcNow().ToIsoString();
    if (exception) {
        entry.ErrorMessage = exception->what();
        // A C++ exception carries no stack trace; an empty one still says that the entry holds an exception.
        entry.StackTrace = "";
    }
    entry.Level = level;
    entry.Message = std::string(message);
    entry.FunctionName = std::string(function);
    entry.Filename = std::string(file);
    entry.LineNumber = line;
    // Copies the pointer, not the map: a field set between the call and a queued print appears in
    // that console line too.
    entry.Metadata = _fields;
    return entry;
}

// Runs when the line is printed, so the player and game values are those of that moment, while the
// time and message are those of the call.
std::string PlatformLogger::Format(const LogMessage& entry) const {
    FullLogMessage full;
    // Assigns only the base part; the session, player and game members are filled below.
    static_cast<LogMessage&>(full) = entry;
    full.SessionID = _sessionId;
    if (_identification) {
        full.ID = _identification->GameTokenId();
        full.PlayerID = _identification->Player().PublicPlayerId();
        full.ProjectName = _identification->BundleId();
        full.ProjectVersion = _identification->CurrentInstall().gameVersion;
    }
    return _formatter->Format(full);
}

void PlatformLogger::Log(PlatformLogLevel level, const std::exception* exception, std::string_view message,
                         std::source_location caller) {
    Write(level, exception, message, caller.function_name(), caller.file_name(), static_cast<int>(caller.line()));
}

void PlatformLogger::LogUnhandledException(const std::exception& exception, bool isTerminating) {
    // A terminating exception ends the process before the main thread's next turn, so its entries are printed here,
    // on the thread that raised it; handed to the main thread they would never appear.
    if (isTerminating) {
        Write(PlatformLogLevel::Fatal, &exception, UnhandledMessage, "UnhandledExceptionLogger", "", 0, true);
    }
    Write(PlatformLogLevel::Error, &exception, UnhandledMessage, "UnhandledExceptionLogger", "", 0, isTerminating);
}

void PlatformLogger::Write(PlatformLogLevel level, const std::exception* exception, std::string_view message,
                           std::string_view function, std::string_view file, int line, bool printHere) {
    // An equal level passes. `Formatted` makes the same test earlier just to save the formatting;
    // the calls that bring a finished text are tested only here.
    if (static_cast<int>(_level) < static_cast<int>(level)) return;
    // The printed entry is built here, not in the main thread's turn, so that its time is that of the call rather
    // than of the frame that prints it.
    auto print = [this, entry = Entry(level, exception, message, function, file, line)] {
        _local->Log(entry.Level, Format(entry));
    };
    // A logger made without the threading service (one a tool or a test builds on its own) prints on the calling
    // thread.
    if (_threading && !printHere) {
        // `std::function` needs a copyable closure, so whatever `LogMessage` holds must stay
        // copyable.
        _threading->Dispatch(std::function<void()>(std::move(print)));
    } else {
        print();
    }
    // Built anew, as the first entry may have been moved into the queue; the two timestamps can
    // differ slightly. This runs on the calling thread even when the print is queued.
    if (_remote) _remote->Log(Entry(level, exception, message, function, file, line));
}

PlatformLoggerBuilder::PlatformLoggerBuilder(const IPlatformIdentification* identification,
                                             IPlatformThreading* threading,
                                             std::optional<PlatformLoggerOptions> options)
    : _identification(identification),
      _threading(threading),
      _options(options.value_or(PlatformLoggerOptions(PlatformLogLevel::Info))) {}

PlatformLoggerBuilder& PlatformLoggerBuilder::WithCustomField(const std::string& field, JsonValue value) {
    _fields.Set(field, std::move(value));
    return *this;
}

PlatformLoggerBuilder& PlatformLoggerBuilder::WithCustomFields(const JsonValue& fields) {
    // Unlike `WithCustomField`, which would keep a number as a number, this stores its text.
    for (const auto& [key, value] : fields.Members()) _fields.Set(key, value.ToText());
    return *this;
}

PlatformLoggerBuilder& PlatformLoggerBuilder::SetSessionIDProvider(std::shared_ptr<ISessionIDProvider> provider) {
    // An empty provider keeps the default, so that the logger always has a session id to carry.
    if (provider) _sessionIds = std::move(provider);
    return *this;
}

PlatformLoggerBuilder& PlatformLoggerBuilder::SetLocalLogger(std::shared_ptr<ILocalLogger> logger) {
    _local = std::move(logger);
    return *this;
}

PlatformLoggerBuilder& PlatformLoggerBuilder::SetRemoteLogger(std::unique_ptr<IRemoteLogger> logger) {
    // A logger set here spares `Build` the default one, and with it the need for the dependencies
    // below.
    _remote = std::move(logger);
    return *this;
}

PlatformLoggerBuilder& PlatformLoggerBuilder::SetRemoteLoggerDependencies(IPlatformNetworking* networking,
                                                                          IPlatformApplicationEvents* events,
                                                                          IPlatformThreading* threading) {
    // Kept as plain pointers and not checked until `Build`, which needs them only when it makes
    // the default remote logger.
    _remoteNetworking = networking;
    _remoteEvents = events;
    _remoteThreading = threading;
    return *this;
}

// Failures come back in `error` instead of being thrown. The local and remote loggers are moved
// into the result, so the builder no longer holds them afterwards.
PlatformLoggerBuilder::Built PlatformLoggerBuilder::Build() {
    const bool remote = _options.RemoteLoggerOptions->IsEnabled();
    // With remote logging on, a null identification or an empty game token id ends here; with it
    // off, both are accepted.
    if (remote && (!_identification || _identification->GameTokenId().empty())) {
        return {.error = std::make_exception_ptr(NoProjectIdException())};
    }
    const std::string sessionId = _sessionIds->GetSessionID();
    if (remote && !_remote) {
        if (!_remoteNetworking || !_remoteEvents || !_remoteThreading) {
            return {.error = std::make_exception_ptr(std::runtime_error(
                        "The default Remote Logger could not be initialized because its dependencies were not set. "
                        "You need to either set it using SetRemoteLoggerDependencies or set a RemoteLogger instance "
                        "through SetRemoteLogger."))};
        }
        // Gets the same session id as the logger, so uploaded entries and console lines can be
        // matched. The checks above make the dereferences valid.
        _remote = std::make_unique<RemoteLogger>(
            std::make_unique<LoggingServiceClient>(*_remoteNetworking, *_remoteThreading), *_remoteEvents,
            _options.RemoteLoggerOptions, sessionId, *_identification);
    }
    auto logger = std::make_unique<PlatformLogger>(_options.LogLevel, _identification, _threading, sessionId,
                                                   std::move(_local), std::move(_remote), _formatter);
    // The constructor takes no fields, so they are added before the caller receives the logger.
    logger->WithFields(_fields);
    return {.logger = std::move(logger)};
}

}  // namespace karvex::platform
