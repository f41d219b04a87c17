#pragma once

#include <string>
#include <vector>

#include "game/gear/gear_person.h"

namespace karvex::pvp {

/// An opponent's figure in the arena. Shots at it hurt nobody here: the match server decides, and the figure shows what
/// it said, moving between its cover points, stepping out, falling and coming back.
class ArenaOpponent : public gear::GearPerson {
public:
    void Describe(Fields& fields) override;

    const std::string& PublicId() const { return _publicId; }
    void SetPublicId(std::string publicId) { _publicId = std::move(publicId); }
    /// Behind cover point `cover`, or stepped out beside it.
    void Place(int cover, bool exposed);
    void ShowKilled(bool headshot);
    void ShowRespawned(int cover);

    bool TakeDamages(double damage, bool headshot, bool isExplosion) override;

protected:
    /// The worn gear's figure when the person has one, else one of the person's own templates.
    Ref<world::PersonModel> CreateModel() override;
    void OnEquipmentsSet(gear::PvpCharacter characterType, const TemplatesBySlot& gears) override;

private:
    void OnUpdate() override;

    std::string _publicId;
    /// Where it hides; stepping out moves it by `_stepOut` from there.
    std::vector<Ref<Transform>> _coverPoints;
    Vector3 _stepOut{1.2F, 0, 0};
    float _moveSpeed = 4;
    Vector3 _goal;
    bool _hasGoal = false;
};

}  // namespace karvex::pvp
