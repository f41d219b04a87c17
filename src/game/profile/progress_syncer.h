#pragma once

namespace karvex::profile {

/// Tells the game server how far the campaign has come. The level controller calls it after each win.
struct SinglePlayerProgressSyncer {
    static void ReportProgress();
};

}  // namespace karvex::profile
