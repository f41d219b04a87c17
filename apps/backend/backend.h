#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/matches.h"
#include "backend/script.h"
#include "backend/world.h"
#include "base/function_ref.h"

namespace karvex::backend {

class HttpServer;
class Services;
class SocketServer;
class TimeServer;

/// The stand-in for the game's online services. It serves on loopback, from threads of its own, for as long as it
/// lives.
class Backend {
public:
    /// Throws IoError when a port cannot be opened.
    explicit Backend(Options options);
    ~Backend();

    /// What points the game at this stand-in: an object of settings topics, each with the members to override.
    JsonValue SettingsOverrides() const;
    /// "host:port" of the game server.
    std::string SocketAddress() const;
    /// "host:port" of the match server. The game learns it only from the game server's answers.
    std::string MatchAddress() const;
    /// The base address of a web service, ending in "/".
    std::string Url(Host host = Host::Game) const;
    /// The loopback UDP port where the stand-in answers SNTP requests with its clock.
    int NtpPort() const;

    /// Replaces what a route does. Web routes are named by method and path: "POST /player/create".
    void Script(const std::string& route, Reply reply);
    void ClearScripts();
    /// Sends the delayed answers and runs the routes' work whose time has come. On the machine's clock the stand-in
    /// does it by itself; on a clock of the host's (`Options::clock`), only this does, after the host has moved it.
    void Update();

    // These act on every open connection before they return.
    void Push(const std::string& route, const JsonValue& body);
    /// To the game-server connections of one player only.
    void PushTo(const std::string& userId, const std::string& route, const JsonValue& body);
    /// To the match-server connections that have joined the match.
    void PushToMatch(const std::string& matchId, const std::string& route, const JsonValue& body);
    void Kick();
    void DropConnections();
    /// While unreachable, it drops every connection and answers 503 on the web.
    void SetReachable(bool reachable);

    /// Lets the action read and change the players, the served configuration and the clock's skew.
    void WithWorld(FunctionRef<void(World&)> action);
    /// Runs a game-server route as the player would on a connection of their own, and answers what they would get, a
    /// refusal included. What it pushes to others goes out; an answer left for later is lost.
    JsonValue ActAs(const std::string& userId, const std::string& route, const JsonValue& body = JsonValue::Object());
    /// Runs the commands of a world script (see script.h) in order, and answers what each gave.
    JsonValue RunScript(const JsonValue& commands);
    /// Lets the action read and change the matches under way.
    void WithMatches(FunctionRef<void(Matches&)> action);
    /// What has been asked, oldest first, on the routes that contain the text. Only recent requests are kept. It waits
    /// for the requests being served to be done, so a request found here has already changed the world.
    std::vector<Request> Requests(std::string_view routePart = {}) const;
    /// Forgets every request asked so far.
    void ForgetRequests();

private:
    std::unique_ptr<Services> _services;
    std::unique_ptr<SocketServer> _socketServer;
    std::vector<std::unique_ptr<HttpServer>> _httpServers;  // one for each Host
    std::unique_ptr<TimeServer> _timeServer;
};

}  // namespace karvex::backend
