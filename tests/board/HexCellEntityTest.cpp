/*
 * Pins down how an entity stores, finds, hands out and copies its components. Lookup runs along
 * two paths, by exact class and by interface, and the position has a cache of its own beside them.
 * Results are judged largely by pointer identity, because that is what separates a component that
 * was kept, shared or borrowed from one that was copied. Deep clones must own new objects,
 * copy-on-write clones borrow the source's until they hand one out, and the resolved mark is a
 * single object shared between entities. Changing the component set during iteration must abort in
 * builds without NDEBUG.
 */
#include "board/entities/HexCellEntity.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "board/components/BlastComponent.hpp"
#include "board/components/BombComponent.hpp"
#include "board/components/BubbleColorComponent.hpp"
#include "board/components/ClearScreenComponent.hpp"
#include "board/components/HealthComponent.hpp"
#include "board/components/IPowerUpGroupComponent.hpp"
#include "board/components/IgnoreColorComponent.hpp"
#include "board/components/RackResolutionComponent.hpp"
#include "board/components/RecolorComponent.hpp"
#include "board/components/RotatorComponent.hpp"
#include "board/components/qb/GrulkPowerComponent.hpp"
#include "board/components/tags/ColorBombTag.hpp"
#include "board/components/tags/ColoredBubbleTag.hpp"
#include "board/entities/HexCellEntityUtils.hpp"

namespace {

using engine::Vector2Int;
using engine::Vector3Int;
using kq::lib::rack::BubbleColor;
using kq::lib::rack::HexCellEntity;
using kq::lib::rack::HexCellEntityUtils;
using kq::lib::rack::PowerUpType;
using namespace kq::lib::rack::components;

// A subclass: exact-class lookups must not find it under its base, group lookups must.
class SpecialPositionComponent : public PositionComponent {
public:
    // Copying through the derived type keeps both the position fields and the dynamic class. The
    // clone tests depend on this: they cast a copied entity's position back to this class and
    // expect a lookup under the base class to fail on the copy too.
    std::shared_ptr<IComponent> Clone() const override { return std::make_shared<SpecialPositionComponent>(*this); }
};

// A refused add returns nullptr, not the component already there, so a caller that wants the
// existing one has to ask GetComponent. Once the class has been removed, the next add of it
// succeeds.
TEST(HexCellEntity, OneComponentPerExactClass) {
    HexCellEntity entity;
    const auto first = entity.AddComponent<BubbleColorComponent>();
    first->Color = BubbleColor::Color2;
    auto second = std::make_shared<BubbleColorComponent>();
    // The refused component carries another colour, so a silent replacement would show up as
    // Color5 in the check below.
    second->Color = BubbleColor::Color5;
    EXPECT_EQ(entity.AddComponent(second), nullptr);
    EXPECT_EQ(entity.AddComponent<BubbleColorComponent>(), nullptr);
    EXPECT_EQ(entity.GetComponent<BubbleColorComponent>(), first);
    EXPECT_EQ(entity.GetComponent<BubbleColorComponent>()->Color, BubbleColor::Color2);
    // Asking with a pointer tests the class of the object, not its identity: second was refused,
    // yet the answer is true because first has the same class. A null pointer has no class, so it
    // is neither found nor added.
    EXPECT_TRUE(entity.HasComponent(HexCellEntity::ComponentPtr(second)));
    EXPECT_FALSE(entity.HasComponent(HexCellEntity::ComponentPtr()));
    EXPECT_EQ(entity.AddComponent(HexCellEntity::ComponentPtr()), nullptr);
    // Three adds were turned down by now (second, the template form and the null pointer), and
    // none of them may leave an entry behind.
    EXPECT_EQ(entity.GetAllcomponents().size(), 1u);

    EXPECT_TRUE(entity.RemoveComponent<BubbleColorComponent>());
    EXPECT_FALSE(entity.RemoveComponent<BubbleColorComponent>());
    // The very object refused earlier is accepted now that its class is free, and the return value
    // is that same object.
    EXPECT_EQ(entity.AddComponent(second), second);
}

// Adding the mark to a second entity yields the same pointer, so nothing that belongs to one
// entity can be kept in it. Presence is recorded per entity: nullptr from a repeated add means
// that this entity already has the mark, whatever the others have.
TEST(HexCellEntity, TheResolvedMarkIsOneSharedInstanceAddedOncePerEntity) {
    HexCellEntity first;
    HexCellEntity second;
    const auto mark = first.AddComponent<RackResolutionComponent>();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(second.AddComponent<RackResolutionComponent>(), mark);
    EXPECT_EQ(first.AddComponent<RackResolutionComponent>(), nullptr) << "already marked";
    EXPECT_TRUE(first.RemoveComponent<RackResolutionComponent>());
    EXPECT_FALSE(first.HasComponent<RackResolutionComponent>());
    EXPECT_TRUE(second.HasComponent<RackResolutionComponent>()) << "unmarking one entity leaves the other";
}

TEST(HexCellEntity, PositionCache) {
    HexCellEntity entity;
    EXPECT_EQ(entity.GetComponent<PositionComponent>(), nullptr);
    // Without a position the coordinates read as zero, which looks just like an entity at cell (0,
    // 0). Only Position() returning nullptr tells the two apart.
    EXPECT_EQ(entity.OffsetPosition(), Vector2Int(0, 0));
    EXPECT_EQ(entity.CubePosition(), Vector3Int(0, 0, 0));

    auto position = entity.AddComponent<PositionComponent>();
    // The fields are filled in after the component was added, and the entity must still report
    // them, so it has to read through the component and not from values saved at the time of the
    // add. The pair is consistent: column 3 in row 2 gives x = 3 - 1 = 2, z = 2 and y = -2 - 2 =
    // -4.
    position->Offset = {3, 2};
    position->Cube = {2, -4, 2};
    EXPECT_EQ(entity.OffsetPosition(), Vector2Int(3, 2));
    EXPECT_TRUE(entity.RemoveComponent<PositionComponent>());
    // Removal has to drop the cached position as well; a cache left behind would still answer (2,
    // -4, 2) here.
    EXPECT_EQ(entity.CubePosition(), Vector3Int(0, 0, 0));
    EXPECT_EQ(entity.Position(), nullptr);

    // A subclass fills the cache but is not found as PositionComponent.
    auto special = entity.AddComponent<SpecialPositionComponent>();
    special->Offset = {1, 1};
    EXPECT_EQ(entity.OffsetPosition(), Vector2Int(1, 1));
    EXPECT_EQ(entity.GetComponent<PositionComponent>(), nullptr);
    EXPECT_FALSE(entity.HasComponent<PositionComponent>());
    EXPECT_TRUE(entity.HasComponentGroup<PositionComponent>());
}

TEST(HexCellEntity, GroupsAndTagsAreFoundByInterfaceInInsertionOrder) {
    // The order of this list decides the answers below. The clear-screen component answers the
    // power-up lookup, and the coloured-bubble tag is returned although a colour-bomb tag is
    // present too, because it was listed first.
    HexCellEntity entity({std::make_shared<HealthComponent>(), std::make_shared<ClearScreenComponent>(),
                          std::make_shared<tags::ColoredBubbleTag>(), std::make_shared<RecolorComponent>(),
                          std::make_shared<tags::ColorBombTag>()});
    EXPECT_EQ(entity.GetAllcomponents().size(), 5u);
    EXPECT_TRUE(entity.HasComponentGroup<IPowerUpGroupComponent>());
    EXPECT_EQ(entity.GetComponentByGroup<IPowerUpGroupComponent>()->PowerUpType(), PowerUpType::ClearVisibleRack);
    // GetTagComponent hands back an interface pointer, so the cast is what shows which of the two
    // tags was chosen.
    EXPECT_NE(dynamic_cast<tags::ColoredBubbleTag*>(entity.GetTagComponent().get()), nullptr);
    EXPECT_FALSE(entity.HasComponentGroup<IGrulkPowerGroupComponent>());

    HexCellEntity bomb({std::make_shared<BombComponent>()});
    EXPECT_FALSE(bomb.HasComponentGroup<IPowerUpGroupComponent>()) << "the bomb is not a power-up group member";
    // With no tag among the components the lookup gives nullptr, so callers must check before they
    // use the result.
    EXPECT_EQ(bomb.GetTagComponent(), nullptr);

    HexCellEntity power({std::make_shared<kq::qb::rack::components::GrulkPowerComponent>()});
    EXPECT_TRUE(power.HasComponentGroup<IGrulkPowerGroupComponent>());
}

// Deep cloning leaves each component class to decide what carries over. Colour and position are
// copied by value into new objects, the rotator keeps only part of its state, and the blast
// component shares its offset list with the original.
TEST(HexCellEntity, CloneCopiesEveryComponentByItsOwnRule) {
    auto neighbour = std::make_shared<HexCellEntity>();
    auto entity = std::make_shared<HexCellEntity>();
    // Writing through the result of the add works because the entity is new and the class is free;
    // a refused add would return nullptr here.
    entity->AddComponent<BubbleColorComponent>()->Color = BubbleColor::Color4;
    entity->AddComponent<PositionComponent>()->Offset = {2, 3};
    auto rotator = entity->AddComponent<RotatorComponent>();
    // Rotation is expected to survive the clone. The three fields set after it (Incoming,
    // StartingCell, HeadRotator) get non-default values so that finding them reset in the copy
    // proves they were dropped.
    rotator->Rotation = kq::lib::utils::enums::Rotation::CCW;
    rotator->Incoming.emplace_back(neighbour, std::make_shared<HexCellEntity>());
    rotator->StartingCell = {1, -2, 1};
    // The link back to the entity is weak, as the expired() check below shows, so an entity that
    // names itself as head does not keep itself alive.
    rotator->HeadRotator = entity;
    auto blast = entity->AddComponent<BlastComponent>();
    blast->Offsets = std::make_shared<const BlastComponent::OffsetList>(BlastComponent::OffsetList{{1, -1, 0}});
    entity->AddComponent<tags::ColoredBubbleTag>();

    const auto copy = entity->Clone();
    // Equal sizes have to be asserted before the loop, since it advances the original's iterator
    // in step with the copy's and has no end check for it.
    ASSERT_EQ(copy->GetAllcomponents().size(), 5u);
    auto original = entity->GetAllcomponents().begin();
    for (const auto& component : copy->GetAllcomponents()) {
        EXPECT_NE(component, *original) << "every component is a new object";
        // Dereferencing inside typeid gives the dynamic class of each component, so a clone that
        // came back as a base class would be noticed.
        EXPECT_EQ(typeid(*component), typeid(**original)) << "in the same order";
        ++original;
    }
    EXPECT_EQ(copy->GetComponent<BubbleColorComponent>()->Color, BubbleColor::Color4);
    EXPECT_EQ(copy->OffsetPosition(), Vector2Int(2, 3));
    EXPECT_NE(copy->Position(), entity->Position());

    const auto rotatorCopy = copy->GetComponent<RotatorComponent>();
    EXPECT_EQ(rotatorCopy->Rotation, kq::lib::utils::enums::Rotation::CCW);
    EXPECT_TRUE(rotatorCopy->Incoming.empty());
    EXPECT_EQ(rotatorCopy->StartingCell, Vector3Int());
    EXPECT_TRUE(rotatorCopy->HeadRotator.expired());

    // The list is held through a pointer to const, so neither entity can alter it for the other by
    // way of Offsets, and comparing the pointers shows that no second list was made.
    EXPECT_EQ(copy->GetComponent<BlastComponent>()->Offsets, blast->Offsets) << "blast offsets are shared";
}

TEST(HexCellEntity, TheResolvedMarkIsSeenHoweverItWasAddedAndGoneOnceRemoved) {
    const auto viaTemplate = [](HexCellEntity& e) { e.AddComponent<RackResolutionComponent>(); };
    // The cast to IComponent removes the static class from the call, so the entity has to
    // recognise the mark from the object itself. The template form names the class at compile
    // time.
    const auto viaComponentPointer = [](HexCellEntity& e) {
        e.AddComponent(std::shared_ptr<IComponent>(RackResolutionComponent::SharedInstance()));
    };
    // Each row builds a marked entity that also has a colour, and all of them then go through the
    // same checks. The colour is there to show that handling the mark does not disturb an ordinary
    // component.
    const struct {
        const char* way;
        std::function<std::shared_ptr<HexCellEntity>()> make;
    } cases[] = {
        {"AddComponent<T>()", [&] {
             auto e = std::make_shared<HexCellEntity>();
             e->AddComponent<BubbleColorComponent>();
             viaTemplate(*e);
             return e;
         }},
        {"AddComponent(component)", [&] {
             // Here the mark goes in before the colour, the reverse of the previous row, so its
             // place in the insertion order must not matter.
             auto e = std::make_shared<HexCellEntity>();
             viaComponentPointer(*e);
             e->AddComponent<BubbleColorComponent>();
             return e;
         }},
        {"the constructor's list", [] {
             return std::make_shared<HexCellEntity>(std::vector<HexCellEntity::ComponentPtr>{
                 std::make_shared<BubbleColorComponent>(), RackResolutionComponent::SharedInstance()});
         }},
        {"a clone of a marked entity", [&] {
             // The marked entity is a local that is destroyed on return, so the clone has to carry
             // the mark without any help from it.
             HexCellEntity marked;
             marked.AddComponent<BubbleColorComponent>();
             viaTemplate(marked);
             return marked.Clone();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        const auto entity = c.make();
        EXPECT_TRUE(entity->HasComponent<RackResolutionComponent>());
        EXPECT_NE(entity->GetComponent<RackResolutionComponent>(), nullptr);
        EXPECT_TRUE(entity->HasComponent<BubbleColorComponent>());
        EXPECT_TRUE(entity->RemoveComponent<RackResolutionComponent>());
        EXPECT_FALSE(entity->HasComponent<RackResolutionComponent>());
        EXPECT_TRUE(entity->HasComponent<BubbleColorComponent>()) << "removing the mark leaves the rest";
        EXPECT_FALSE(entity->RemoveComponent<RackResolutionComponent>());
        // Adding again after a removal checks that the entity did not merely hide the mark: the
        // class must be free once more.
        viaComponentPointer(*entity);
        EXPECT_TRUE(entity->HasComponent<RackResolutionComponent>()) << "marked again";
    }
    // The opposite case: neither an unmarked entity nor its clone may report a mark, which would
    // happen if presence were taken from the shared object instead of the entity.
    HexCellEntity unmarked({std::make_shared<BubbleColorComponent>()});
    EXPECT_FALSE(unmarked.HasComponent<RackResolutionComponent>());
    EXPECT_FALSE(unmarked.Clone()->HasComponent<RackResolutionComponent>());
}

// A clone has to rebuild its lookup by class and its cached position along with the component
// list. The checks therefore use the copy as a working entity, adding to it and removing from it,
// and then look at the original again.
TEST(HexCellEntity, ACloneKeepsEachComponentUnderItsOwnClassAndItsPosition) {
    HexCellEntity entity;
    entity.AddComponent<BubbleColorComponent>()->Color = BubbleColor::Color3;
    entity.AddComponent<SpecialPositionComponent>()->Offset = {4, 7};
    entity.AddComponent<HealthComponent>();
    entity.AddComponent<RackResolutionComponent>();
    const auto copy = entity.Clone();

    EXPECT_EQ(copy->OffsetPosition(), Vector2Int(4, 7)) << "the subclass is the copy's position";
    EXPECT_NE(dynamic_cast<SpecialPositionComponent*>(copy->Position().get()), nullptr);
    EXPECT_NE(copy->Position(), entity.Position());
    EXPECT_EQ(copy->GetComponent<PositionComponent>(), nullptr) << "still not found under its base class";
    // Every exact class is known to the copy: a second one is refused, removing it works.
    EXPECT_EQ(copy->AddComponent<BubbleColorComponent>(), nullptr);
    // Passing the component as an IComponent pointer makes the copy compare runtime classes, so
    // the refusal does not rest on the template argument.
    EXPECT_EQ(copy->AddComponent(std::shared_ptr<IComponent>(std::make_shared<HealthComponent>())), nullptr);
    EXPECT_EQ(copy->GetComponent<BubbleColorComponent>()->Color, BubbleColor::Color3);
    EXPECT_TRUE(copy->RemoveComponent<SpecialPositionComponent>());
    EXPECT_EQ(copy->Position(), nullptr);
    EXPECT_EQ(entity.OffsetPosition(), Vector2Int(4, 7)) << "the original keeps its own";
    EXPECT_TRUE(copy->RemoveComponent<RackResolutionComponent>());
    EXPECT_TRUE(entity.HasComponent<RackResolutionComponent>()) << "unmarking the copy leaves the original";
    EXPECT_NE(copy->AddComponent<RecolorComponent>(), nullptr) << "the copy takes new classes";
    // Four components were cloned, the position and the mark were removed and the recolour was
    // added: 4 - 2 + 1 = 3. The two refused adds count for nothing.
    EXPECT_EQ(copy->GetAllcomponents().size(), 3u) << "colour, health and the new recolour";

    // A copy of an entity whose position was removed has none either.
    HexCellEntity placeless;
    placeless.AddComponent<PositionComponent>()->Offset = {1, 1};
    placeless.RemoveComponent<PositionComponent>();
    EXPECT_EQ(placeless.Clone()->Position(), nullptr);
}

// Follows one component through borrowing and taking by watching the use count of the source's
// object. The count is higher while the copy borrows it and returns to its starting value once the
// copy has made its own.
TEST(HexCellEntity, ACopyOnWriteTakesItsOwnComponentTheFirstTimeItHandsItOut) {
    // Each way of handing a component out, with what it hands out from the copy.
    using Taken = std::function<std::shared_ptr<IComponent>(const HexCellEntity&)>;
    // In each row, take runs on the copy and sourceOf names the object expected to lie behind it
    // in the source. The group and tag rows find that object by exact class, so the expectation
    // does not depend on the lookup under test.
    const struct {
        const char* way;
        Taken take;
        std::function<std::shared_ptr<IComponent>(const HexCellEntity&)> sourceOf;
    } cases[] = {
        {"GetComponent", [](const HexCellEntity& e) { return e.GetComponent<BubbleColorComponent>(); },
         [](const HexCellEntity& e) { return e.GetComponent<BubbleColorComponent>(); }},
        {"GetComponentByGroup",
         [](const HexCellEntity& e) {
             // The group lookup returns an interface pointer; casting it to IComponent gives the
             // rows one common type in which identity can be compared.
             return std::dynamic_pointer_cast<IComponent>(e.GetComponentByGroup<IPowerUpGroupComponent>());
         },
         [](const HexCellEntity& e) { return e.GetComponent<ClearScreenComponent>(); }},
        {"GetTagComponent", [](const HexCellEntity& e) { return std::dynamic_pointer_cast<IComponent>(e.GetTagComponent()); },
         [](const HexCellEntity& e) { return e.GetComponent<tags::ColoredBubbleTag>(); }},
        {"Position", [](const HexCellEntity& e) { return e.Position(); },
         [](const HexCellEntity& e) { return e.GetComponent<PositionComponent>(); }},
        {"GetAllcomponents", [](const HexCellEntity& e) { return *e.GetAllcomponents().begin(); },
         [](const HexCellEntity& e) { return e.GetComponent<BubbleColorComponent>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        auto source = std::make_shared<HexCellEntity>();
        // The colour must be added first, because the GetAllcomponents row takes the first element
        // and expects it to be the colour.
        source->AddComponent<BubbleColorComponent>()->Color = BubbleColor::Color2;
        source->AddComponent<PositionComponent>()->Offset = {3, 5};
        source->AddComponent<ClearScreenComponent>();
        source->AddComponent<tags::ColoredBubbleTag>();
        source->AddComponent<RackResolutionComponent>();
        const std::shared_ptr<IComponent> original = c.sourceOf(*source);
        // The count is read while original already holds a reference, so a later difference comes
        // from the copy and not from this variable.
        const long sourceUses = original.use_count();

        const auto copy = source->CloneOnWrite();
        // Asking what the copy has reads the source's objects without taking them.
        EXPECT_TRUE(copy->HasComponent<BubbleColorComponent>());
        EXPECT_TRUE(copy->HasComponentGroup<IPowerUpGroupComponent>());
        EXPECT_TRUE(copy->HasComponent<RackResolutionComponent>());
        EXPECT_EQ(copy->OffsetPosition(), Vector2Int(3, 5));
        EXPECT_GT(original.use_count(), sourceUses) << "borrowed until handed out";

        const std::shared_ptr<IComponent> taken = c.take(*copy);
        ASSERT_NE(taken, nullptr);
        EXPECT_NE(taken, original) << "handed out as the copy's own object";
        EXPECT_EQ(typeid(*taken), typeid(*original));
        EXPECT_EQ(c.take(*copy), taken) << "taken once: the second hand-out is the same object";
        EXPECT_EQ(original.use_count(), sourceUses) << "the source's object is no longer borrowed";
        EXPECT_EQ(c.sourceOf(*source), original) << "the source keeps its own";
        // This check comes last because GetAllcomponents is itself a way of handing components out
        // and would disturb the use counts checked above.
        EXPECT_EQ(copy->GetAllcomponents().size(), 5u);
    }
}

TEST(HexCellEntity, ChangesThroughACopyOnWriteLeaveTheSourceAsItWas) {
    auto source = std::make_shared<HexCellEntity>();
    source->AddComponent<BubbleColorComponent>()->Color = BubbleColor::Color2;
    source->AddComponent<PositionComponent>()->Offset = {3, 5};
    source->AddComponent<HealthComponent>();

    const auto copy = source->CloneOnWrite();
    // GetComponent is the point where the copy replaces the borrowed object with its own, so the
    // assignment lands there and the source stays at Color2.
    copy->GetComponent<BubbleColorComponent>()->Color = BubbleColor::Color5;
    copy->GetComponent<PositionComponent>()->Offset = {1, 2};
    EXPECT_EQ(copy->OffsetPosition(), Vector2Int(1, 2)) << "the cached position follows the copy's own";
    // Removing a component that is still borrowed only takes it out of the copy; the source must
    // still have its health below.
    EXPECT_TRUE(copy->RemoveComponent<HealthComponent>());
    copy->AddComponent<RackResolutionComponent>();

    EXPECT_EQ(source->GetComponent<BubbleColorComponent>()->Color, BubbleColor::Color2);
    EXPECT_EQ(source->OffsetPosition(), Vector2Int(3, 5));
    EXPECT_TRUE(source->HasComponent<HealthComponent>());
    EXPECT_FALSE(source->HasComponent<RackResolutionComponent>());

    // A copy of a copy that never took anything reads the first source; a deep copy of it owns all.
    const auto second = source->CloneOnWrite()->CloneOnWrite();
    EXPECT_EQ(second->GetComponent<BubbleColorComponent>()->Color, BubbleColor::Color2);
    const auto sourceColor = source->GetComponent<BubbleColorComponent>();
    const long uses = sourceColor.use_count();
    // The temporary copy has released its borrowed references by the end of this statement, so any
    // increase over uses would have to come from the deep copy.
    const auto deep = source->CloneOnWrite()->Clone();
    EXPECT_NE(deep->GetComponent<BubbleColorComponent>(), sourceColor);
    EXPECT_EQ(sourceColor.use_count(), uses) << "a deep copy borrows nothing";
}

// The first entity receives components from the second. Of the tag, colour and recolour on offer,
// the bubble takes only the recolour, as it already has a tag and a colour: 2 + 1 = 3 components.
TEST(HexCellEntityUtils, CopyComponentsSharesAndNeverReplacesOrAddsASecondTag) {
    HexCellEntity bubble({std::make_shared<tags::ColoredBubbleTag>(), std::make_shared<BubbleColorComponent>()});
    const auto ownColor = bubble.GetComponent<BubbleColorComponent>();
    auto powerUpColor = std::make_shared<BubbleColorComponent>();
    powerUpColor->Color = BubbleColor::Rainbow;
    auto recolor = std::make_shared<RecolorComponent>();
    HexCellEntity powerUp({std::make_shared<tags::ColorBombTag>(), powerUpColor, recolor});

    HexCellEntityUtils::CopyComponents(bubble, powerUp, true);
    EXPECT_EQ(bubble.GetComponent<BubbleColorComponent>(), ownColor);
    EXPECT_EQ(bubble.GetComponent<RecolorComponent>(), recolor) << "shared, not copied";
    EXPECT_FALSE(bubble.HasComponent<tags::ColorBombTag>());
    EXPECT_EQ(bubble.GetAllcomponents().size(), 3u);

    HexCellEntity plain;
    // The target is empty and the flag is false, so the tag comes across as well. The colour is
    // the power-up's own object, so a later change to it through one entity shows in the other.
    HexCellEntityUtils::CopyComponents(plain, powerUp, false);
    EXPECT_TRUE(plain.HasComponent<tags::ColorBombTag>());
    EXPECT_EQ(plain.GetComponent<BubbleColorComponent>(), powerUpColor);
}

#ifndef NDEBUG
// The check exists only in builds without NDEBUG, hence the guard around the test.
TEST(HexCellEntityDeathTest, ChangingComponentsWhileIteratingThemIsCaught) {
    // The threadsafe style runs the test binary again for the child process instead of carrying on
    // from a plain fork, which matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            HexCellEntity entity({std::make_shared<HealthComponent>(), std::make_shared<BombComponent>()});
            for (const auto& component : entity.GetAllcomponents()) {
                (void)component;
                // The entity does not hold this class yet, so the add is a real change. A class it
                // already had would be refused and leave the list as it was.
                entity.AddComponent<IgnoreColorComponent>();
            }
        },
        "components changed while they were iterated");
}
#endif

}  // namespace
