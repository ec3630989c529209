/*
 * Exercises the less common ways a container can supply an object: a scene template, a generated
 * factory, a pooled factory and a root taken from a sub-container. Small types count or log what
 * happens to them, and each test compares identities, counts or the order of life events. The
 * counter in GroupMaker and the log gLife are shared statics, so the tests that read them reset
 * them first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/di/Container.hpp"
#include "platform/di/Factory.hpp"
#include "platform/di/MemoryPool.hpp"

namespace {

std::vector<std::string> gLife;

struct Canvas {
    int id = 0;
};

class IProvider {
public:
    virtual ~IProvider() = default;
    virtual int Value() = 0;
};
class FreshProvider final : public IProvider {
public:
    using Inject = di::Deps<Canvas&>;
    explicit FreshProvider(Canvas& canvas) : canvas_(canvas) {}
    int Value() override { return canvas_.id; }

private:
    Canvas& canvas_;
};
class ProviderFactory final : public di::PlaceholderFactory<IProvider> {};

struct Group {
    int serial = 0;
};
class GroupMaker final : public di::IFactory<Group> {
public:
    std::unique_ptr<Group> Create() override {
        auto group = std::make_unique<Group>();
        group->serial = ++made;
        return group;
    }
    // Static because the container builds the maker itself, which leaves the test no instance to
    // ask.
    static inline int made = 0;
};
class GroupPool final : public di::MemoryPool<Group> {
public:
    using MemoryPool::MemoryPool;
};
class GroupFactory final : public di::PoolFactory<Group, GroupPool> {
public:
    using PoolFactory::PoolFactory;
};

// A root exposed from a sub-container with its lifecycle run by the exposing binding.
class Root final : public di::IDisposable {
public:
    ~Root() override { gLife.push_back("Root~"); }
    void Dispose() override { gLife.push_back("Root.Dispose"); }
};
class User final {
public:
    using Inject = di::Deps<Root&>;
    explicit User(Root&) {}
    ~User() { gLife.push_back("User~"); }
};

TEST(ContainerKindsTest, TemplateInstanceIsMadeOnceOnFirstRequestAndNotOwned) {
    Canvas sceneObject{4};
    int instantiations = 0;
    di::Container c;
    c.Bind<Canvas>().AsSingle().FromNewTemplateInstance([&](di::Container&) -> Canvas& {
        ++instantiations;
        return sceneObject;
    });
    // Binding alone must not run the callback; the first Resolve does, and the second reuses its
    // result.
    EXPECT_EQ(instantiations, 0);
    EXPECT_EQ(&c.Resolve<Canvas>(), &sceneObject);
    EXPECT_EQ(&c.Resolve<Canvas>(), &sceneObject);
    EXPECT_EQ(instantiations, 1);
    c.End();
    EXPECT_EQ(sceneObject.id, 4);  // still alive: it belongs to its scene
}

TEST(ContainerKindsTest, FactoryToNewMakesANewObjectWithInjectionEachTime) {
    Canvas canvas{9};
    di::Container c;
    c.Bind<Canvas>().FromInstance(canvas);
    di::BindFactoryToNew<ProviderFactory, FreshProvider>(c).AsSingle();
    auto& factory = c.Resolve<ProviderFactory>();
    auto a = factory.Create();
    auto b = factory.Create();
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->Value(), 9);
}

TEST(ContainerKindsTest, PoolFactoryIsBuiltAtStartAndGrowsByOne) {
    GroupMaker::made = 0;
    di::Container c;
    di::BindPoolFactory<GroupFactory, GroupPool, GroupMaker>(c, 2);
    c.Start();
    // Start fills the pool to its initial size of 2, before a factory is requested.
    EXPECT_EQ(GroupMaker::made, 2);
    auto& factory = c.Resolve<GroupFactory>();
    // The first two calls use up the prefilled groups and the third finds none free, so one more
    // is made: 2 + 1 = 3.
    Group& first = factory.Create();
    factory.Create();
    factory.Create();
    EXPECT_EQ(GroupMaker::made, 3);
    factory.Release(first);
    // The released group is handed out again, so the total stays at 3.
    EXPECT_EQ(&factory.Create(), &first);
    EXPECT_EQ(factory.ThePool().NumTotal(), 3u);
}

TEST(ContainerKindsTest, SubContainerRootOutlivesTheContainerThatExposesIt) {
    gLife.clear();
    {
        // The inner scope ends the container before the log is compared, so its teardown is part
        // of the result.
        di::Container c;
        c.BindInterfacesAndSelfTo<Root>().AsSingle().FromSubContainerResolve(
            [](di::Container& sub) { sub.Bind<Root>().AsSingle(); });
        c.Bind<User>().AsSingle().NonLazy();
        c.Start();
    }
    // Dispose runs while both objects still exist. User holds a reference to Root, so User must go
    // first even though Root belongs to the sub-container.
    EXPECT_EQ(gLife, (std::vector<std::string>{"Root.Dispose", "User~", "Root~"}));
}

}  // namespace
