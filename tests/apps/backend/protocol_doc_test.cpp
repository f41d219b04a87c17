#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "backend/routes.h"

namespace karvex::backend {
namespace {

/// The routes named in the first column of the table under a heading of docs/protocol.md, as written ("...", where a
/// row stands for several routes, kept).
std::vector<std::string> DocumentedRoutes(const std::string& heading) {
    std::ifstream file("docs/protocol.md");
    EXPECT_TRUE(file) << "docs/protocol.md is read from the source folder";
    std::vector<std::string> routes;
    bool inside = false;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("#")) inside = line == heading;
        if (!inside || !line.starts_with("| `")) continue;
        const std::size_t end = line.find('`', 3);
        if (end != std::string::npos) routes.push_back(line.substr(3, end - 3));
    }
    return routes;
}

bool Documents(const std::vector<std::string>& documented, const std::string& route) {
    return std::ranges::any_of(documented, [&](const std::string& row) {
        return row == route || (row.ends_with("...") && route.starts_with(row.substr(0, row.size() - 3)));
    });
}

/// The routes that the stand-in serves on an endpoint, but those that other tests of this program register for
/// themselves ("test..." handlers); the game server also answers its files of fixed answers.
std::vector<std::string> ServedRoutes(Endpoint endpoint) {
    std::vector<std::string> routes = RouteNames(endpoint);
    std::erase_if(routes, [](const std::string& route) { return route.find(".test") != std::string::npos; });
    if (endpoint == Endpoint::Game) {
        for (const auto& entry : std::filesystem::directory_iterator("content/backend/answers"))
            routes.push_back(entry.path().stem().string());
    }
    return routes;
}

TEST(ProtocolPage, ListsEveryRouteTheStandInServesAndNoOther) {
    for (const auto& [endpoint, heading] :
         {std::pair{Endpoint::Game, "### Game server"}, std::pair{Endpoint::Match, "### Match server"}}) {
        SCOPED_TRACE(heading);
        const std::vector<std::string> documented = DocumentedRoutes(heading);
        const std::vector<std::string> served = ServedRoutes(endpoint);
        ASSERT_FALSE(documented.empty());
        for (const std::string& route : served) {
            if (!Documents(documented, route)) ADD_FAILURE() << route << " is served, but not in docs/protocol.md";
        }
        std::set<std::string> seen;
        for (const std::string& row : documented) {
            if (!seen.insert(row).second) ADD_FAILURE() << row << " is listed twice";
            const bool isServed =
                std::ranges::any_of(served, [&](const std::string& route) { return Documents({row}, route); });
            if (!isServed) ADD_FAILURE() << row << " is in docs/protocol.md, but not served";
        }
    }
}

}  // namespace
}  // namespace karvex::backend
