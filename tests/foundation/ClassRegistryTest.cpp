/*
 * Checks that written class names lead to types only when they were registered, and that objects
 * are created, read and written through the binding kept for their exact class. The fixture
 * registers Circle with a full binding under IShape and SomeRule by name alone, so the tests can
 * compare both kinds of entry. Refusals come back as null, false or an empty optional, not as
 * exceptions. The set tests use the same registry to turn name lists into sets of types and back.
 */
#include "foundation/registry/ClassRegistry.hpp"

#include <gtest/gtest.h>

#include "foundation/registry/ClassSet.hpp"
#include "platform/engine/Log.hpp"

namespace {

using kq::lib::registry::ClassBinding;
using kq::lib::registry::ClassRegistry;
using kq::lib::registry::ClassSet;
using kq::lib::registry::TypeIdOf;

struct IShape {
    virtual ~IShape() = default;
};
struct Circle : IShape {
    int radius = 1;
};
struct Square : IShape {};
struct IRule {
    virtual ~IRule() = default;
};
struct SomeRule : IRule {};

// The casts to Circle are unchecked. They hold because the registry picks a binding by the
// object's exact class, so this one must be registered for Circle alone.
ClassBinding<IShape> CircleBinding() {
    ClassBinding<IShape> binding;
    binding.Create = [] { return std::make_shared<Circle>(); };
    // A missing "radius" leaves the shape as it was and still succeeds. A value of the wrong type
    // makes get<int> throw before the assignment.
    binding.Read = [](const kq::lib::serialization::Json& data, IShape& shape, const ClassRegistry&, std::string& error) {
        if (data.contains("radius")) {
            // A binder that lets a library exception through: the registry must contain it.
            static_cast<Circle&>(shape).radius = data.at("radius").get<int>();
        }
        error.clear();
        return true;
    };
    binding.Write = [](const IShape& shape, kq::lib::serialization::Json& data, const ClassRegistry&) {
        data["radius"] = static_cast<const Circle&>(shape).radius;
    };
    return binding;
}

class ClassRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here keeps the test body from running on a half-filled registry.
        ASSERT_TRUE(registry.Register<Circle>("KQ.Test.Shapes.Circle", CircleBinding()));
        ASSERT_TRUE(registry.RegisterName<SomeRule>("KQ.Test.Rules.SomeRule"));
    }
    engine::CaptureLogSink log;
    ClassRegistry registry;
};

TEST_F(ClassRegistryTest, OnlyRegisteredNamesResolve) {
    struct Case {
        const char* written;
        bool resolves;
    };
    const Case cases[] = {
        {"KQ.Test.Shapes.Circle", true},
        {"KQ.Test.Shapes.Circle, Assembly-CSharp", true},                  // qualification ignored
        {"KQ.Test.Shapes.Circle , Assembly, Version=1.0.0.0", true},       // everything after the first comma
        {"  KQ.Test.Shapes.Circle", true},
        {"System.Diagnostics.Process, System", false},                     // a foreign class
        {"KQ.Test.Shapes.circle", false},                                  // near miss: case
        {"KQ.Test.Shapes.Circles", false},                                 // near miss: extra letter
        {"Circle", false},                                                 // short name
        {"KQ.Test.Shapes", false},
        {", KQ.Test.Shapes.Circle", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registry.Resolve(c.written).has_value(), c.resolves) << c.written;
        // Create agrees with Resolve on every row because the one name that resolves here has a
        // full binding.
        EXPECT_EQ(registry.Create<IShape>(c.written) != nullptr, c.resolves) << c.written;
    }
    EXPECT_EQ(*registry.Resolve("KQ.Test.Shapes.Circle, Lib"), TypeIdOf<Circle>());
    EXPECT_TRUE(log.Contains("System.Diagnostics.Process", engine::LogLevel::Error));
}

TEST_F(ClassRegistryTest, CreatesOnlyUnderTheBoundRoot) {
    const auto shape = registry.Create<IShape>("KQ.Test.Shapes.Circle");
    ASSERT_NE(shape, nullptr);
    EXPECT_NE(dynamic_cast<Circle*>(shape.get()), nullptr);
    // The name resolves, but Circle is bound under IShape, so asking for it as an IRule gives null
    // and not a wrongly typed object.
    EXPECT_EQ(registry.Create<IRule>("KQ.Test.Shapes.Circle"), nullptr);
    // A name-only entry resolves but is never instantiated.
    EXPECT_TRUE(registry.Resolve("KQ.Test.Rules.SomeRule").has_value());
    EXPECT_EQ(registry.Create<IRule>("KQ.Test.Rules.SomeRule"), nullptr);
}

// Names and types must stay one to one: the first call reuses a taken name, the second a taken
// type. The third is refused for its comma, since Resolve drops everything from the comma on and
// could never match such a name.
TEST_F(ClassRegistryTest, SecondRegistrationIsRefused) {
    EXPECT_FALSE((registry.Register<Square, IShape>("KQ.Test.Shapes.Circle", {})));
    EXPECT_FALSE(registry.Register<Circle>("KQ.Test.Shapes.OtherCircle", CircleBinding()));
    EXPECT_FALSE(registry.RegisterName<Square>("KQ.Test.Shapes.Square, Assembly"));
    EXPECT_EQ(*registry.NameOf(TypeIdOf<Circle>()), "KQ.Test.Shapes.Circle");
    // Neither refused call left a trace of Square behind.
    EXPECT_EQ(registry.NameOf(TypeIdOf<Square>()), nullptr);
}

// Read and Write take an IShape reference, so the binder is chosen by the class the object has at
// run time.
TEST_F(ClassRegistryTest, ReadAndWriteGoThroughTheExactClassBinder) {
    Circle circle;
    std::string error;
    EXPECT_TRUE(registry.Read<IShape>(kq::lib::serialization::Json{{"radius", 4}}, circle, error));
    EXPECT_EQ(circle.radius, 4);
    EXPECT_EQ(registry.Write<IShape>(circle), (kq::lib::serialization::Json{{"radius", 4}}));

    // The binder's own exception does not escape.
    EXPECT_FALSE(registry.Read<IShape>(kq::lib::serialization::Json{{"radius", "big"}}, circle, error));
    EXPECT_FALSE(error.empty());
    // The failed read left the radius of the earlier successful one.
    EXPECT_EQ(circle.radius, 4);

    // Square is an IShape too, but sharing the root is not enough: there is no fallback to
    // Circle's binder, whose cast would be wrong for it.
    Square square;  // not registered
    EXPECT_FALSE(registry.Read<IShape>(kq::lib::serialization::Json::object(), square, error));
    EXPECT_FALSE(registry.Write<IShape>(square).has_value());
}

// Four names give two entries: both spellings of Circle fall together, and the two unknown names
// share one entry that matches no type.
TEST_F(ClassRegistryTest, ClassSetKeepsOneMatchesNothingEntryForUnknownNames) {
    const ClassSet set = ClassSet::FromNames(
        registry, {"KQ.Test.Shapes.Circle, Lib", "KQ.Test.Nope", "KQ.Test.Shapes.Circle", "Other.Nope"});
    EXPECT_EQ(set.Size(), 2u);
    EXPECT_TRUE(set.Contains(TypeIdOf<Circle>()));
    EXPECT_FALSE(set.Contains(TypeIdOf<Square>()));
    EXPECT_EQ(set.ToNames(registry), (std::vector<std::string>{"KQ.Test.Shapes.Circle", ""}));
    // The unknown entry is written as an empty name, which is itself unknown when read back, so
    // the round trip gives an equal set.
    EXPECT_EQ(ClassSet::FromNames(registry, set.ToNames(registry)), set);

    const ClassSet unknownOnly = ClassSet::FromNames(registry, {"KQ.Test.Nope"});
    // A list of unknown names must stay distinct from an empty list, or a misspelt name would look
    // like no list at all.
    EXPECT_FALSE(unknownOnly.Empty());
    EXPECT_FALSE(unknownOnly.Contains(TypeIdOf<Circle>()));
}

}  // namespace
