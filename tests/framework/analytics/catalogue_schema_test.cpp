/*
 * Walks the compiled descriptors of the analytics schemas and holds each file to one set of naming
 * rules, then checks the wire bytes of one message. CatalogueFiles gathers the files from a list
 * of messages and their imports. The checks descend from file to message to nested type, and two
 * small helpers translate between the naming styles. Failures carry the file or full name, since a
 * single test covers the whole catalogue.
 */
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "framework/analytics/catalog/clan/clan_recruitment.pb.h"
#include "framework/analytics/catalog/games/karvex/chat_message_sent.pb.h"
#include "framework/analytics/catalog/games/karvex/city_mission_complete.pb.h"
#include "framework/analytics/catalog/games/karvex/city_mission_start.pb.h"
#include "framework/analytics/catalog/games/karvex/economy_transaction.pb.h"
#include "framework/analytics/catalog/games/karvex/ftue_step_completed.pb.h"
#include "framework/analytics/catalog/games/karvex/live_event_end.pb.h"
#include "framework/analytics/catalog/games/karvex/live_event_points_scored.pb.h"
#include "framework/analytics/catalog/games/karvex/player_level_up.pb.h"
#include "framework/analytics/catalog/games/karvex/pvp_mission_complete.pb.h"
#include "framework/analytics/catalog/games/karvex/pvp_mission_started.pb.h"
#include "framework/analytics/catalog/games/karvex/shooting_range_challenge_complete.pb.h"
#include "framework/analytics/catalog/modules/store/buy_product_attempted.pb.h"
#include "framework/analytics/catalog/modules/store/buy_product_failed.pb.h"
#include "framework/analytics/catalog/modules/store/buy_product_succeeded.pb.h"
#include "framework/analytics/catalog/modules/store/purchase_info.pb.h"
#include "framework/analytics/catalog/modules/store/store_content_updated.pb.h"
#include "framework/analytics/catalog/purchases/paidcontent/content_impression.pb.h"
#include "framework/analytics/catalog/technicalperformance/tracking_summary.pb.h"

namespace karvex::analytics {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::EnumDescriptor;
using google::protobuf::FileDescriptor;

/// Every schema file of the catalogue, reached through a message it declares or imports, so that each is linked in.
std::vector<const FileDescriptor*> CatalogueFiles() {
    std::vector<const FileDescriptor*> files;
    // Held in a std::function because the lambda calls itself by name. It adds a file before its
    // imports.
    const std::function<void(const FileDescriptor*)> add = [&](const FileDescriptor* file) {
        // Imports from outside the catalogue end the walk here and are not held to its rules. A
        // file that several others import is added once; comparing pointers is enough, as
        // generated code has one descriptor for each file.
        if (!file->name().starts_with("catalog/") || std::ranges::find(files, file) != files.end()) return;
        files.push_back(file);
        for (int i = 0; i < file->dependency_count(); ++i) add(file->dependency(i));
    };
    // These are the starting points of the walk. A new schema that none of them imports needs an
    // entry of its own, or no rule is checked for it.
    for (const Descriptor* message : {
             catalog::clan::JoinClan::descriptor(),
             catalog::games::karvex::ChatMessageSent::descriptor(),
             catalog::games::karvex::CityMissionComplete::descriptor(),
             catalog::games::karvex::CityMissionStart::descriptor(),
             catalog::games::karvex::EconomyTransaction::descriptor(),
             catalog::games::karvex::FtueStepCompleted::descriptor(),
             catalog::games::karvex::LiveEventEnd::descriptor(),
             catalog::games::karvex::LiveEventPointsScored::descriptor(),
             catalog::games::karvex::PlayerLevelUp::descriptor(),
             catalog::games::karvex::PvpMissionComplete::descriptor(),
             catalog::games::karvex::PvpMissionStarted::descriptor(),
             catalog::games::karvex::ShootingRangeChallengeComplete::descriptor(),
             catalog::modules::store::BuyProductAttempted::descriptor(),
             catalog::modules::store::BuyProductFailed::descriptor(),
             catalog::modules::store::BuyProductSucceeded::descriptor(),
             catalog::modules::store::PurchaseInfo::descriptor(),
             catalog::modules::store::StoreContentUpdated::descriptor(),
             catalog::purchases::paidcontent::ContentImpression::descriptor(),
             catalog::technicalperformance::TrackingSummary::descriptor(),
         }) {
        add(message->file());
    }
    return files;
}

// The first character must be a letter, so "level_2" passes while "2nd_level" and "_level" do not.
// The check for an empty name comes first because front() needs a character. Each char is made
// unsigned, since the character functions are undefined for negative values.
bool IsLowerSnakeCase(const std::string& name) {
    return !name.empty() && std::islower(static_cast<unsigned char>(name.front())) &&
           std::all_of(name.begin(), name.end(), [](unsigned char letter) {
               return std::islower(letter) || std::isdigit(letter) || letter == '_';
           });
}

// Puts an underscore before each capital but a leading one: "JoinClan" becomes "JOIN_CLAN", and a
// run of capitals such as "PVPEnd" becomes "P_V_P_END". Names already in lower snake case keep
// their underscores and merely change case, which lets both styles be compared.
std::string UpperSnakeCase(const std::string& pascalCase) {
    std::string text;
    for (const char letter : pascalCase) {
        if (std::isupper(static_cast<unsigned char>(letter)) && !text.empty()) text += '_';
        text += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    return text;
}

// An enum called MissionResult has to open with MISSION_RESULT_INVALID = 0. Zero is what a proto3
// field reads as when nobody set it, so a real value must not sit there.
void ExpectNotSetValue(const EnumDescriptor& type) {
    // Stops this function, so that value(0) is not read from an empty enum; the caller goes on
    // with the next type.
    ASSERT_GT(type.value_count(), 0) << type.full_name();
    EXPECT_EQ(type.value(0)->number(), 0) << type.full_name();
    EXPECT_EQ(type.value(0)->name(), UpperSnakeCase(type.name()) + "_INVALID") << type.full_name();
}

// Calls itself for nested messages, so a type declared at any depth meets the same rules as one at
// the top.
void ExpectMessageRules(const Descriptor& message) {
    for (int i = 0; i < message.field_count(); ++i) {
        EXPECT_TRUE(IsLowerSnakeCase(message.field(i)->name())) << message.field(i)->full_name();
        // Presence is implicit: a field holding its "not set" value is left out of the event.
        EXPECT_FALSE(message.field(i)->has_optional_keyword()) << message.field(i)->full_name();
    }
    for (int i = 0; i < message.enum_type_count(); ++i) ExpectNotSetValue(*message.enum_type(i));
    for (int i = 0; i < message.nested_type_count(); ++i) {
        // The entries of a map are the library's own, named after their field.
        if (!message.nested_type(i)->options().map_entry()) ExpectMessageRules(*message.nested_type(i));
    }
}

/// The rules that the analytics platform relies on for every schema of the catalogue: a proto3 file at the path of
/// its package, lower snake case names of files and fields, and a "not set" first value in every enum.
TEST(CatalogueSchemas, EveryFileFollowsTheCataloguesNamingRules) {
    const std::vector<const FileDescriptor*> files = CatalogueFiles();
    // The walk finds whatever is linked in, so a lost entry or import would merely shorten the
    // list and pass unnoticed. The fixed count catches that and has to change along with the
    // catalogue.
    EXPECT_EQ(files.size(), 26U);
    for (const FileDescriptor* file : files) {
        SCOPED_TRACE(file->name());
        EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3);
        const std::string& path = file->name();
        // A slash is sure to be found, since the walk takes only names that begin with "catalog/".
        // For "catalog/modules/store/purchase_info.proto" the part before it turns into the
        // package "catalog.modules.store", and the part after it gives the stem "purchase_info".
        const std::size_t slash = path.rfind('/');
        std::string package = path.substr(0, slash);
        std::replace(package.begin(), package.end(), '/', '.');
        EXPECT_EQ(file->package(), package);
        // Cuts the suffix by length alone; the next line confirms that it really was ".proto".
        const std::string stem = path.substr(slash + 1, path.size() - slash - 1 - std::string(".proto").size());
        EXPECT_TRUE(path.ends_with(".proto") && IsLowerSnakeCase(stem));
        for (int i = 0; i < file->enum_type_count(); ++i) ExpectNotSetValue(*file->enum_type(i));
        for (int i = 0; i < file->message_type_count(); ++i) ExpectMessageRules(*file->message_type(i));
        // A file of one event is named after it.
        if (file->message_type_count() == 1 && file->enum_type_count() == 0) {
            // Both names are brought to one form: PurchaseInfo and purchase_info each become
            // PURCHASE_INFO. Files with several declarations are exempt, as no single one could
            // name them.
            EXPECT_EQ(UpperSnakeCase(file->message_type(0)->name()), UpperSnakeCase(stem));
        }
    }
}

/// A field is written under the number of its schema, even where the numbers do not start at 1.
TEST(CatalogueSchemas, AFieldIsWrittenUnderItsSchemasNumber) {
    catalog::modules::store::StoreContentUpdated message;
    // A message with nothing set has no bytes at all, so those checked below come from the added
    // id alone.
    EXPECT_EQ(message.SerializeAsString(), "");
    message.add_product_ids("gems");
    // Field 3, length-delimited: (3 << 3) | 2.
    EXPECT_EQ(message.SerializeAsString(), std::string("\x1a\x04gems"));
    // The full name comes from the schema's package and not from the C++ namespace around this
    // test.
    EXPECT_EQ(message.GetDescriptor()->full_name(), "catalog.modules.store.StoreContentUpdated");
}

}  // namespace
}  // namespace karvex::analytics
