#pragma once

#include <string>

#include "backend/world.h"
#include "base/json.h"

namespace karvex::backend {

/// The kinds of messages of a clan room: a player's, and those the server posts when memberships change.
enum class ChatMessageType {
    Normal = 1,
    ClanOwnerLeft = 5,
    ClanOwnershipTransferred = 6,
    MembershipCreated = 7,
    MembershipApproved = 8,
    MembershipDenied = 9,
    MemberPromoted = 10,
    MemberDemoted = 11,
    MemberLeft = 12,
};

/// A chat message as the game reads it, its author a player of the world (null when there is none).
JsonValue ChatMessageOf(World& world, const Player* author, const std::string& text, ChatMessageType type);

/// Posts a system message about a member into the clan's room: `userId` is the member concerned, `newOwnerUserId` the
/// new owner after the owner left. False when there is no broker.
bool PostClanSystemMessage(World& world, const std::string& clanId, ChatMessageType type, const std::string& userId,
                           const std::string& newOwnerUserId = {});

/// After a member left or was removed: "member left", or "owner left" naming the clan's new owner, if it goes on.
bool PostClanMemberLeft(World& world, const std::string& clanId, const std::string& userId, bool wasOwner);

}  // namespace karvex::backend
