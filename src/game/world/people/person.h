#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/signal.h"
#include "engine/scene/layers.h"
#include "game/world/actions/action.h"
#include "game/world/people/visuals/npc_visual_data.h"

namespace karvex {
class Animator;
class AnimatorController;
class PhysicsMaterial;
class Rigidbody;
}  // namespace karvex

namespace karvex::graphics {
class BloodAndHitFXAsset;
}

namespace karvex::world {

class PersonModel;

/// A target, bystander, guard or killer: builds its model, holds its health and shows what a hit does to it.
/// A shot hurts at once (`TakeDamages`); what the player sees of it follows when the bullet arrives (`DoFeedBack`).
/// What sits beside it on its object (movements, hearing, sight, awareness, weapon, killer) is made of classes of this
/// namespace, not of classes nested in `Person`: each is a component that the object finds by its own type. Three keep
/// the person in their names, as scenes name components by their short names and the plain ones are taken: the clip
/// movement (`PersonAnimation`, beside the engine's clips), the sight (`PersonView`, beside the engine's render view)
/// and the gun (`PersonWeapon`, beside the player's weapon).
class Person : public Component {
public:
    class KilledInfo {
    public:
        explicit KilledInfo(bool isHeadshot) : _isHeadshot(isHeadshot) {}

        bool IsHeadshot() const { return _isHeadshot; }

    private:
        bool _isHeadshot;
    };

    /// What it wears and carries: a template, or else the name of one.
    class Attachments {
    public:
        void Describe(Fields& fields);

        // Each gives the template set, else the one that its resource name loads.
        Ref<SceneObject> HeadAttachment() const {
            return AttachToHead1() ? AttachToHead1() : Load(AttachToHeadResourcePath());
        }
        Ref<SceneObject> BodyAttachment() const {
            return AttachToBody1() ? AttachToBody1() : Load(AttachToBodyResourcePath());
        }
        Ref<SceneObject> LeftHandAttachment() const {
            return AttachToLeftHand1() ? AttachToLeftHand1() : Load(AttachToLeftHandResourcePath());
        }
        Ref<SceneObject> RightHandAttachment() const {
            return AttachToRightHand1() ? AttachToRightHand1() : Load(AttachToRightHandResourcePath());
        }
        /// None for an empty name, without asking the resources.
        static Ref<SceneObject> Load(std::string_view name);

        // The templates set by reference, and the resource names used when those are empty. Content sets them; the
        // setters wait for code that dresses a person, which nothing of ours does yet.
        const Ref<SceneObject>& AttachToHead1() const { return _attachToHead; }
        void SetAttachToHead1(const Ref<SceneObject>& item) { _attachToHead = item; }
        const Ref<SceneObject>& AttachToBody1() const { return _attachToBody; }
        void SetAttachToBody1(const Ref<SceneObject>& item) { _attachToBody = item; }
        const Ref<SceneObject>& AttachToLeftHand1() const { return _attachToLeftHand; }
        void SetAttachToLeftHand1(const Ref<SceneObject>& item) { _attachToLeftHand = item; }
        const Ref<SceneObject>& AttachToRightHand1() const { return _attachToRightHand; }
        void SetAttachToRightHand1(const Ref<SceneObject>& item) { _attachToRightHand = item; }
        const std::string& AttachToHeadResourcePath() const { return _attachToHeadResourcePath; }
        void SetAttachToHeadResourcePath(std::string path) { _attachToHeadResourcePath = std::move(path); }
        const std::string& AttachToBodyResourcePath() const { return _attachToBodyResourcePath; }
        void SetAttachToBodyResourcePath(std::string path) { _attachToBodyResourcePath = std::move(path); }
        const std::string& AttachToLeftHandResourcePath() const { return _attachToLeftHandResourcePath; }
        void SetAttachToLeftHandResourcePath(std::string path) { _attachToLeftHandResourcePath = std::move(path); }
        const std::string& AttachToRightHandResourcePath() const { return _attachToRightHandResourcePath; }
        void SetAttachToRightHandResourcePath(std::string path) { _attachToRightHandResourcePath = std::move(path); }

    private:
        Ref<SceneObject> _attachToHead;
        Ref<SceneObject> _attachToBody;
        Ref<SceneObject> _attachToLeftHand;
        Ref<SceneObject> _attachToRightHand;
        std::string _attachToHeadResourcePath;
        std::string _attachToBodyResourcePath;
        std::string _attachToLeftHandResourcePath;
        std::string _attachToRightHandResourcePath;
    };

    Signal<> Killed;
    Signal<KilledInfo> PersontKilled;
    Signal<> FeedbackKilled;
    /// With the damage before the head or body multiplier, and whether it was a headshot.
    Signal<double, bool> OnShot;
    Signal<> Frozen;
    Signal<> OnPersonReset;

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    // The operations that other kinds of person override, in the order of their slots.
protected:
    virtual Ref<SceneObject> Load(std::string_view name) const;

public:
    virtual bool IsTarget() const { return _isTarget; }
    virtual double CurrentHealth() const { return _currentHealth; }
    virtual void SetCurrentHealth(double health) { _currentHealth = health; }

protected:
    virtual void PreAwake() {}
    virtual double InitialMaxHealth() const;
    virtual Ref<PersonModel> CreateModel();
    virtual void InitAnimation();

public:
    /// Brings it back to life.
    virtual void Reset();

protected:
    virtual Ref<SceneObject> GetTemplate();
    void OnUpdate() override;

public:
    /// Answers whether this hit killed or froze it.
    virtual bool TakeDamages(double damage, bool headshot, bool isExplosion);
    /// The player's shots pass their direction reversed: effects face along it, and the body falls against it.
    virtual void DoFeedBack(Vector3 shootPoint, Vector3 shootDirection, Transform& hitTransform, bool isPvp);
    virtual void Kill() { Kill(false); }
    virtual void Kill(bool headshot);

protected:
    virtual Routine DamageFeedBack(Vector3 shootPoint, Vector3 shootDirection, Ref<Transform> hitTransform);

public:
    void TakeDamage(double damage) { TakeDamages(damage, false, false); }
    void Freeze(bool headshot);
    void ShatterFrozen();
    void NotifyShot(double damage, bool headshot) const { OnShot(damage, headshot); }
    void NotifyDamageTaken(SceneObject& object) { _onDamageTaken.PerformAction(object); }

    void ResetRandomVariables();
    static void ResetAnimationParams(Animator& animator);
    void UpdateColliders();

    double BaseHealth() const { return _health; }
    double HealthRatio() const { return _currentHealth / _health; }
    void SetMaxHealth(double health) { _health = _currentHealth = health; }

    bool IsAlive() const { return _alive; }
    /// From the kill until its fall has ended.
    bool Dying() const { return _dying; }
    bool IsFrozen() const { return _isFrozen; }
    bool IsMan() const { return _isMan; }
    void SetAsTarget() { _isTarget = true; }
    bool CanKill() const;
    /// Whether its walking collider still bumps into things.
    bool IsSolid() const;
    bool IsOnKillCam() const { return _isOnKillCam; }
    void SetIsOnKillCam(bool isOnKillCam);
    bool IncreaseAwarenessOnDamage() const { return _increaseAwarenessOnDamage; }
    /// The blood and hit effects that every person shares; the content cache loads it once.
    static Ref<graphics::BloodAndHitFXAsset> BloodAndHitFx();

    const Ref<PersonModel>& Model() const { return _model; }
    const Ref<Animator>& PersonAnimator() const { return _animator; }
    /// A sphere.
    Ref<Collider> HeadHitCollider() const;
    Ref<Collider> BodyHitCollider() const;
    /// Whether a line from that point reaches the head before anything else on those layers.
    bool IsHeadVisibleFrom(Vector3 point, LayerMask mask) const;
    void PlayAnimation(std::string_view trigger);
    void SetRiding(bool isRiding);
    void SetGravity(bool gravity);

    /// What it is set to wear and carry; nothing outside the person asks yet.
    Attachments& GetAttachments() { return _attachments; }
    static Ref<SceneObject> CreateAttachemnt(const Ref<SceneObject>& item, const Ref<Transform>& attachTo);
    // These make a copy of a template.
    void AttachToHead(const Ref<SceneObject>& item);
    void AttachToBody(const Ref<SceneObject>& item);
    void AttachToLeftHand(const Ref<SceneObject>& item);
    void AttachToRightHand(const Ref<SceneObject>& item);
    void AttachInstanceToHead(const Ref<SceneObject>& instance);
    void AttachInstanceToBody(const Ref<SceneObject>& instance);
    void AttachInstanceToLeftHand(const Ref<SceneObject>& instance);
    void AttachInstanceToRightHand(const Ref<SceneObject>& instance);
    void DestroyHeadAttachment() { Destroy(_headAttachment); }
    void DestroyBodyAttachment() { Destroy(_bodyAttachment); }
    void DestroyLeftHandAttachment() { Destroy(_leftHandAttachment); }
    const Ref<SceneObject>& RightHandAttachment() const { return _rightHandAttachment; }
    void DestroyRightHandAttachment() { Destroy(_rightHandAttachment); }
    /// Lets the item fly off, away from the body.
    void LeaveAttachment(const Ref<SceneObject>& attachment);
    void LeaveRightHandAttachment() { LeaveAttachment(_rightHandAttachment); }
    void LeaveRightHandAttachmentWithStop();
    void CallDelayedUncontrolledOnRightAttachment(float delay);

    void OnFallEnded();

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void OnFixedUpdate() override;

    void DescribeMethods(Fields& fields);
    void InitAttachments();
    void AttachSceneryHeadItem();
    Ref<SceneObject> BuildFromDescription();
    bool RollFreeze() const;
    void SwitchBehaviours(bool enabled);
    void Announce(std::string_view message, bool headshot);
    void Animate();
    void VaryIdle();
    void Restrain();
    /// Has a body that physics moves, not one held by its transform.
    bool IsDynamic() const;

    void KillFeedback(Vector3 shootPoint, Vector3 shootDirection, Transform& hitTransform, bool isPvp);
    void ShowKillEffects(Vector3 shootPoint, Vector3 shootDirection, Transform& hitTransform, bool isPvp);
    Ref<Collider> WalkingCollider() const;
    void BecomeCorpse();
    Routine RestoreVelocity();
    Routine GroundFX(Ref<SceneObject> effect, Ref<Transform> hitTransform);

    // The fields, in the order of the person's record; those that other kinds of person read are protected.
    std::vector<std::string> _templateNames;
    std::vector<NPCVisualData> _npcVisualDatas;
    float _modelScale = 1;

protected:
    double _health = 1;
    float _hitReactionTime = 1;

private:
    float _deadFriction = 0;
    Action _onKilled;
    Action _onKilledFeedback;
    Action _onDamageTaken;
    bool _increaseAwarenessOnDamage = true;
    float _animationSpeed = 1;
    /// A stand-in shown while a person is placed by hand, hidden once the game runs; no shipped person has one, so its
    /// use checks.
    Ref<SceneObject> _preview;
    float _idleChangeMinTime = 0;
    float _idleChangeMaxTime = 0;
    std::string _controllerName;

protected:
    Ref<AnimatorController> _bundlesController;

private:
    std::vector<std::string> _enabledIdles;
    LayerMask _groundMask;
    bool _useGravityWhenDead = false;
    bool _continuePathWhenDead = false;
    bool _keepColliderActiveAfterDeath = false;
    Ref<PhysicsMaterial> _deadPhysicsMaterial;

protected:
    float _headShotDamageMultiplier = 1;
    float _bodyShotDamageMultiplier = 1;

private:
    /// Read by the designers' scene editor only: the game never steps a scene that is being edited.
    bool _lockXZRotation = true;
    bool _dynamicYLimiting = false;
    bool _limitYPosition = false;
    float _floorLimit = 0.1F;
    Ref<SceneObject> _rightHandAttachment;
    Ref<SceneObject> _leftHandAttachment;
    Ref<SceneObject> _headAttachment;
    Ref<SceneObject> _bodyAttachment;
    Ref<SceneObject> _hitFX;
    /// Set from the name of the model's template once the model is made. A kind of person that makes its model its
    /// own way (one dressed in gear) names no template, and counts as a man: the scenery's head items for women would
    /// first clear every child of its head, the gear it wears there too.
    bool _isMan = true;

protected:
    Ref<PersonModel> _model;
    /// A person placed without physics has no body, so the steps that move or brake it check (`IsDynamic`).
    Ref<Rigidbody> _rigidBody;

private:
    Attachments _attachments;
    float _attachmentLeaveSpeed = 1;

protected:
    double _currentHealth = 0;

private:
    bool _alive = true;
    /// Set once the kill has been shown.
    bool _dead = false;
    bool _isFrozen = false;

protected:
    /// A model may come without an animator, and then every animator step is skipped.
    Ref<Animator> _animator;

private:
    bool _dying = false;
    bool _isTarget = false;
    float _moveSpeed = 0;
    /// Seconds to the next idle variation.
    float _timer = 0;
    bool _isOnKillCam = false;
    Vector3 _velocityBkp;
    /// The kill's hit effect: the blood on the ground starts below it.
    Ref<Transform> _hitTransform;
    /// While the actions of its kill run, which may kill it again.
    bool _isBeingKilled = false;
};

/// A person who always has the same model. Our people load their models by name, so no scene of ours places it.
class PersonFixedModel : public Person {
public:
    void Describe(Fields& fields) override;

    const Ref<SceneObject>& FixedTemplate() const { return _fixedTemplate; }

private:
    Ref<SceneObject> GetTemplate() override { return _fixedTemplate; }

    Ref<SceneObject> _fixedTemplate;
};

}  // namespace karvex::world
