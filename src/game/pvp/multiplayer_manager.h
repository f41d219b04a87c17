#pragma once

#include "engine/scene/component.h"

namespace karvex::pvp {

struct MultiplayerPlayerData;

/// The player's side of PvP.
// TODO(pvp): energy, content, rewards, notifications and the save section.
class MultiplayerManager : public Component {
public:
    MultiplayerPlayerData& Player() const;

    bool CanShow() const { return false; }
    bool IsPvpArenaEnabled() const { return false; }
};

}  // namespace karvex::pvp
