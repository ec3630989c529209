#pragma once
// What the entity views ask of the level's effect service: score pop-ups, pop and burst effects,
// the drop fall, the leftover launcher bubble's flight, the character power's arrival and the
// critter's rescue flight. Each callback runs once, later or at once; a view's own callbacks are
// guarded by its binding, so a view reset meanwhile ignores them.
#include <functional>
#include <string>

#include "board/entities/HexCellEntity.hpp"
#include "platform/engine/Math.hpp"

namespace kq::qb::bubbleshooter {

class EntityViewBehaviour;

class IEntityViewEffects {
public:
    virtual ~IEntityViewEffects() = default;
    // A floating score where the view was, when the entity is worth more than 0 points.
    virtual void SpawnScoreForEntity(engine::Vector3 position, const lib::rack::HexCellEntityPtr& entity) = 0;
    virtual void SpawnScoreVfx(engine::Vector3 position, const std::string& text) = 0;
    // The match effect at the position (with the pop sound), returned to its pool 0.5 s later.
    virtual void SpawnPopVfx(engine::Vector3 position) = 0;
    // A burst in the bubble's colour at the view (with the pop sound).
    virtual void SpawnBurstVfx(EntityViewBehaviour& view) = 0;
    // The fall of a dropped bubble; onComplete at its end.
    virtual void LinearDropAnimation(EntityViewBehaviour& view, std::function<void()> onComplete) = 0;
    // A leftover launcher bubble flies out on a random path; onComplete at its end.
    virtual void BubbleHopperCelebrationAnimation(EntityViewBehaviour& view, std::function<void()> onComplete) = 0;
    // The character power flies to the bubble: onCreated when the power exists, onVisible when it shows.
    virtual void SpawnGrulkPower(EntityViewBehaviour& view, std::function<void()> onCreated,
                                 std::function<void()> onVisible) = 0;
    // The critter's rescue flight to the platform; onFinished at its end.
    virtual void AnimateRescueCharacter(EntityViewBehaviour& view, std::function<void()> onFinished) = 0;
    // A dropped critter blocker shakes, then flies off towards the camera; onComplete at its end.
    virtual void CritterDropAnimation(EntityViewBehaviour& view, std::function<void()> onComplete) = 0;
    // The leaf a durable bubble loses, for its remaining health 2 or 1 (another value only warns).
    virtual void SpawnLeaf(const lib::rack::HexCellEntityPtr& entity, int health) = 0;
    // The collectible flies from its bubble to its counter in the top bar; onFinished at its end.
    virtual void AnimateCollectible(EntityViewBehaviour& view, std::function<void()> onFinished) = 0;
    // The reveal dissolve at the position (the copier's new colour, or the lifted fog), returned
    // to its pool when it ends.
    enum class Reveal { ColorCopier, HiddenBubble };
    virtual void PlayReveal(Reveal reveal, engine::Vector3 position) = 0;
    // The looping fog look of a still-hidden bubble, following the view: a handle for
    // DespawnHiddenIdle, 0 when no effect could be taken.
    virtual int SpawnHiddenIdle(EntityViewBehaviour& view) = 0;
    // Returns that fog look to its pool; 0 or a handle already given back does nothing.
    virtual void DespawnHiddenIdle(int handle) = 0;
};

}  // namespace kq::qb::bubbleshooter
