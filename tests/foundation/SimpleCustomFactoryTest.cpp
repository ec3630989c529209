/*
 * Creates objects from type ids that are known only at run time. The registry maps names to ids
 * and holds a creator for injectable classes; a placeholder factory passes the id to
 * SimpleCustomFactory, which builds the object with the bindings of the container the factory was
 * bound in. The tests also cover converting between names and types and the rules for registering
 * a class.
 */
#include "foundation/engine/SimpleCustomFactory.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/registry/RegisterInjectable.hpp"
#include "foundation/utils/CollectionsHelper.hpp"
#include "platform/di/Factory.hpp"
#include "platform/engine/Log.hpp"

namespace {

using kq::lib::registry::ClassRegistry;
using kq::lib::registry::TypeId;
using kq::lib::registry::TypeIdOf;

// The number tells which container supplied the binding: 7 for the project, 3 for the scene.
struct Scoring {
    int points = 0;
};

class IRule {
public:
    virtual ~IRule() = default;
    virtual int Apply() = 0;
};
// Unrelated to IRule, so a class made under this contract cannot be handed out as a rule.
class IHighlight {
public:
    virtual ~IHighlight() = default;
};

// A rule made with injection: its score comes from the container that made it.
class PopRule final : public IRule {
public:
    using Inject = di::Deps<Scoring&>;
    explicit PopRule(Scoring& scoring) : scoring_(scoring) {}
    int Apply() override { return scoring_.points; }

private:
    // Only a reference, so the scoring must outlive the rule.
    Scoring& scoring_;
};
// Registered, but not a rule.
class GlowHighlight final : public IHighlight {};
// Not registered at all.
class SecretRule final : public IRule {
public:
    // Differs from both scoring values, so the result identifies this class.
    int Apply() override { return -1; }
};

// Adds no behaviour; it gives the binding a type of its own to resolve.
class RuleFactory final : public di::PlaceholderFactory<IRule, TypeId> {};

class SimpleCustomFactoryTest : public ::testing::Test {
protected:
    SimpleCustomFactoryTest() {
        kq::lib::registry::RegisterInjectable<PopRule, IRule>(registry, "KQ.Lib.Rack.PopRule");
        kq::lib::registry::RegisterInjectable<GlowHighlight, IHighlight>(registry, "KQ.QB.Highlights.GlowHighlight");
        project.Bind<ClassRegistry>().FromInstance(registry);
        project.Bind<Scoring>().FromInstance(projectScoring);
        di::BindFactory<RuleFactory, kq::lib::utils::SimpleCustomFactory<IRule>>(project).AsSingle();
    }

    // Declared before the container that refers to them, so the registry and the scoring are
    // destroyed after it.
    ClassRegistry registry;
    Scoring projectScoring{7};
    di::Container project;
};

TEST_F(SimpleCustomFactoryTest, CreatesTheNamedClassWithInjectionFromItsContainer) {
    auto& factory = project.Resolve<RuleFactory>();
    auto first = factory.Create(*registry.Resolve("KQ.Lib.Rack.PopRule"));
    auto second = factory.Create(TypeIdOf<PopRule>());
    EXPECT_EQ(first->Apply(), 7);
    // AsSingle applies to the factory, not to its products: each Create makes a new object.
    EXPECT_NE(first.get(), second.get());

    // A factory bound in a scene creates from the scene's bindings.
    di::Container scene(project);
    Scoring sceneScoring{3};
    scene.Bind<Scoring>().FromInstance(sceneScoring);
    // The scene binds its own factory and scoring, while the registry still comes from the parent
    // project.
    di::BindFactory<RuleFactory, kq::lib::utils::SimpleCustomFactory<IRule>>(scene).AsSingle();
    EXPECT_EQ(scene.Resolve<RuleFactory>().Create(TypeIdOf<PopRule>())->Apply(), 3);
}

TEST_F(SimpleCustomFactoryTest, AClassOfAnotherContractIsAnInvalidCast) {
    auto& factory = project.Resolve<RuleFactory>();
    try {
        // The class has a creator, so the failure comes from the contract and not from the lookup.
        factory.Create(TypeIdOf<GlowHighlight>());
        FAIL() << "no error";
    } catch (const kq::lib::InvalidCastException& e) {
        EXPECT_NE(std::string(e.what()).find("KQ.QB.Highlights.GlowHighlight"), std::string::npos) << e.what();
    }
    // A class without a registration fails differently, with InvalidOperationException.
    EXPECT_THROW(factory.Create(TypeIdOf<SecretRule>()), kq::lib::InvalidOperationException);
}

TEST_F(SimpleCustomFactoryTest, UnknownNamesResolveToNothingAtTheirPlace) {
    engine::CaptureLogSink log;
    // The third name has spaces around it and an assembly suffix after a comma, and still
    // resolves. The last is a bare class name that was not registered.
    const std::vector<std::string> names = {"KQ.QB.Highlights.GlowHighlight", "KQ.QB.Unknown.Rule",
                                            " KQ.Lib.Rack.PopRule , Assembly-CSharp", "SecretRule"};
    // An unknown name leaves an empty slot and is not removed, so result i belongs to name i.
    const std::vector<std::optional<TypeId>> expected = {TypeIdOf<GlowHighlight>(), std::nullopt, TypeIdOf<PopRule>(),
                                                         std::nullopt};
    EXPECT_EQ(kq::lib::CollectionsHelper::StringsToTypes(names, registry), expected);
    // The reverse direction keeps positions too: an unregistered type gives an empty string.
    EXPECT_EQ(kq::lib::CollectionsHelper::TypesToStrings(
                  {TypeIdOf<PopRule>(), TypeIdOf<SecretRule>(), TypeIdOf<GlowHighlight>()}, registry),
              (std::vector<std::string>{"KQ.Lib.Rack.PopRule", "", "KQ.QB.Highlights.GlowHighlight"}));
    EXPECT_EQ(registry.Find("KQ.Lib.Rack.PopRule")->ShortName, "PopRule");
}

TEST_F(SimpleCustomFactoryTest, ACreatorJoinsAnExistingRegistrationAndNamesStayUnique) {
    engine::CaptureLogSink log;
    // Registers the name alone; the next call adds the creator to that entry and does not count as
    // a duplicate.
    ASSERT_TRUE(registry.RegisterName<SecretRule>("KQ.Lib.Rack.SecretRule"));
    EXPECT_TRUE((kq::lib::registry::RegisterInjectable<SecretRule, IRule>(registry, "KQ.Lib.Rack.SecretRule")));
    // The factory sees a class registered after the container was set up.
    EXPECT_EQ(project.Resolve<RuleFactory>().Create(TypeIdOf<SecretRule>())->Apply(), -1);

    // A second creator, another class under a taken name, or a second name for a class: refused.
    EXPECT_FALSE((kq::lib::registry::RegisterInjectable<SecretRule, IRule>(registry, "KQ.Lib.Rack.SecretRule")));
    EXPECT_FALSE((kq::lib::registry::RegisterInjectable<GlowHighlight>(registry, "KQ.Lib.Rack.PopRule")));
    EXPECT_FALSE((kq::lib::registry::RegisterInjectable<PopRule, IRule>(registry, "KQ.Lib.Rack.OtherName")));
    // One error for each of the three refusals, and none for the two accepted registrations.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
}

}  // namespace
