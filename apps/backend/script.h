#pragma once

#include <limits>
#include <string>

#include "base/json.h"

namespace karvex::backend {

class Backend;

/// A request as the stand-in received it.
struct Request {
    std::string route;
    /// A web request's body is parsed if it is JSON, and a string otherwise.
    JsonValue body;
    /// Web requests only: objects of texts, header names in lower case, the values of a repeated name joined by ",".
    JsonValue query;
    JsonValue headers;
};

/// What a scripted route does in place of its usual work.
struct Reply {
    enum class Kind { Usual, Answer, Refuse, Drop, Disconnect };

    /// Answers with these members ("code" is "KVX-200" unless given). On the web a string is sent as plain text.
    static Reply Answer(JsonValue body, int httpStatus = 200);
    /// An error with that code; on the web, also with that status.
    static Reply Refuse(const std::string& code, JsonValue metadata = {}, int httpStatus = 500);
    /// The usual answer, that much later on the stand-in's clock.
    static Reply Delay(double seconds);
    /// Never answers.
    static Reply Drop();
    /// Closes the connection instead of answering; on the web, answers 503.
    static Reply Disconnect();

    /// The route goes back to its usual work after that many requests.
    Reply Times(int count) const;

    Kind kind = Kind::Usual;
    JsonValue body;
    int httpStatus = 200;
    double delaySeconds = 0;
    int times = std::numeric_limits<int>::max();
};

/// Runs one command of a world script, which a test or `karvex-backend --script` uses to add to the world and to act
/// in it. Each command is an object with one member, and answers what it made:
/// - {"addPlayer": {"name", "countryCode", "userId", "publicId", any other member of the player's info, "scores":
///   {kind: score}}}: a player of the game's, with a fresh user and public id unless given; answers the user id.
/// - {"addClan": {"name", "owner", "members": [...], "officials": [...], and "description", "emblem", "color",
///   "country", "autoJoin", "allowApplication"}}: a clan, its players named by user id, public id or name; answers its
///   id.
/// - {"addPopulation": count}: that many more players of the world's seed; answers their user ids.
/// - {"addSocialAccount": {"email", "password", "firstName", "lastName"}}: a person of the social network, whom the
///   game's log-in there names by email and password; answers the network's user id (routes/social_network.h).
/// - {"setRecord": {"kind", "id", "value"}}: keeps the value as the world's record of that kind and id.
/// - {"setSection": {"name", "value"}}: replaces a section of the game server's configuration until the stand-in ends.
/// - {"setClientConfig": {"name", "value"}}: replaces a key of the game's own configuration, as the web serves it,
/// until
///   the stand-in ends.
/// - {"blockPlayer": {"player", "gems"}}: blocks the player over a refunded purchase until they make up that many gems,
///   and tells the player's connections; {"unblockPlayer": player} lifts the block. Both answer the user id.
/// - {"as": player, "route": "metagame.handler.action", "body": {...}}: runs the route as the player; answers its
/// answer. Throws ArgumentError for a command it does not know, and KeyNotFoundError for a player or clan it cannot
/// find.
JsonValue RunCommand(Backend& backend, const JsonValue& command);

}  // namespace karvex::backend
