#include "game/compliance/china_name_policy.h"

#include "base/fields.h"
#include "base/format.h"
#include "engine/math/random.h"

namespace karvex::compliance {

namespace {

const std::string& Pick(const std::vector<std::string>& words) {
    static const std::string none;
    // The remote configuration may list no words: that part of the name is then left out.
    if (words.empty()) return none;
    return words[static_cast<std::size_t>(Random::Range(0, static_cast<int>(words.size())))];
}

std::string Generate() {
    const ChinaNamePolicyConfig& config = ChinaNamePolicyConfig::Get();
    const std::string& adjective = Pick(config.Adjectives);
    return Format("{0}{1}", adjective, Pick(config.Nouns));
}

}  // namespace

void ChinaNamePolicyConfig::Describe(Fields& fields) {
    fields("Adjectives", Adjectives);
    fields("Nouns", Nouns);
}

std::string ChinaNamePolicy::GeneratePlayerName() {
    return Generate();
}

std::string ChinaNamePolicy::GenerateClanName() {
    return Generate();
}

}  // namespace karvex::compliance
