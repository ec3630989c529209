// Triggers and sequences read from data: payload kinds by full class name through the closed
// registry (unknown names leave the kind unset), a template's trigger wired to its emitters and
// registered when enabled, and the kind written back as its full name.
#include "tests/ui/doobering/DooberFixture.hpp"

#include "platform/engine/Template.hpp"
#include "platform/engine/TemplateInstantiator.hpp"
#include "ui/doobering/DooberData.hpp"

namespace doobertest {
namespace {

// Checks how JSON becomes triggers and sequences, once through a template instantiated in the
// scene and otherwise by calling the readers directly. The constructor fills the class registry
// that payload names are looked up in. Faulty data is judged by what is left: a kind without a
// value, an emitter missing from the list, an error in the log or no sequence at all.
class DooberDataTest : public DooberFixture {
protected:
    DooberDataTest() { RegisterDooberPayloads(classes); }
    kq::lib::registry::ClassRegistry classes;
};

TEST_F(DooberDataTest, ATemplatesTriggerResolvesItsKindWiresItsEmittersAndRegisters) {
    engine::ComponentRegistry components;
    RegisterDooberComponents(components, classes);
    // Lets the template create the fixture's recording emitter by name, so the test can see what
    // the trigger starts.
    components.Register<RecordingEmitter>("Test.RecordingEmitter");
    const auto source = engine::Template::Parse(R"({
      "name": "CoinCounter",
      "components": [{"class": "KQ.QB.UI.Doobering.DooberTrigger",
                      "fields": {"serializedPayloadType": "KQ.QB.UI.Doobering.CoinDooberPayload",
                                 "emitters": [{"ref": "Burst"}, {"ref": "Missing"}]}}],
      "children": [{"name": "Burst", "components": [{"class": "Test.RecordingEmitter"}]}]
    })", "CoinCounter");
    ASSERT_TRUE(source);
    engine::TemplateInstantiator instantiator(scenes, components);
    engine::GameObject& root = instantiator.Instantiate(*source);
    auto* trigger = root.GetComponent<DooberTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->payloadType, KindOf<CoinDooberPayload>());
    // "Burst" is found among the children while "Missing" matches nothing; that costs one emitter
    // and logs an error, but the trigger is still created.
    ASSERT_EQ(trigger->emitters.size(), 1u) << "the missing emitter is left out";
    EXPECT_TRUE(log.Contains("no fly-to emitter at \"Missing\"", engine::LogLevel::Error));

    // Injected after creation, as the container does: re-enabling registers it.
    trigger->Construct(&service);
    // The trigger was first enabled without a service. Registration happens on enabling, so it has
    // to be switched off and on again.
    root.SetActive(false);
    root.SetActive(true);
    service.Trigger(std::make_shared<CoinDooberPayload>(4), nullptr);
    EXPECT_EQ(Emitter(*trigger).started, (std::vector<std::string>{"CoinDooberPayload->Amount: 4"}));

    // Putting a short name in first proves that the full name below was written by the call and
    // not left over from the template.
    trigger->serializedPayloadType = "CoinDooberPayload";
    WritePayloadTypeName(*trigger, classes);
    EXPECT_EQ(trigger->serializedPayloadType, "KQ.QB.UI.Doobering.CoinDooberPayload");
}

TEST_F(DooberDataTest, ATriggerNamingNoPayloadClassKeepsNoKindAndSaysSo) {
    auto& object = scenes.CreateObject("Counter");
    object.SetActive(false);
    auto& trigger = object.AddComponent<DooberTrigger>();
    // "IsActive" is included to show that the other fields are still read when the kind is
    // unknown.
    ReadDooberTrigger(trigger, {{"serializedPayloadType", "KQ.QB.UI.Doobering.GemDooberPayload"}, {"IsActive", false}},
                      classes);
    EXPECT_EQ(trigger.payloadType, std::nullopt);
    EXPECT_FALSE(trigger.IsActive);
    EXPECT_TRUE(log.Contains("Unknown payload type KQ.QB.UI.Doobering.GemDooberPayload", engine::LogLevel::Error));
    // With the service in place, enabling the object reports the missing kind, under the object's
    // name.
    trigger.Construct(&service);
    object.SetActive(true);
    EXPECT_TRUE(log.Contains("No payload type selected on DooberTrigger Counter", engine::LogLevel::Error));
}

TEST_F(DooberDataTest, ASequenceReadsItsElementsInOrderAndRefusesWhatIsNoSequence) {
    const auto sequence = ReadDooberSequenceConfiguration(
        nlohmann::json::parse(R"({"sequenceElements": [
          {"comment": "coins", "preDelay": 0.5, "serializedPayloadType": "KQ.QB.UI.Doobering.CoinDooberPayload", "postDelay": 1},
          {"comment": "typo", "serializedPayloadType": "KQ.QB.UI.Doobering.LifePayload"},
          {"comment": "lives", "serializedPayloadType": "KQ.QB.UI.Doobering.LifeDooberPayload", "postDelay": 0.25}]})"),
        classes);
    ASSERT_TRUE(sequence);
    // The element with the mistyped kind keeps its place, so "lives" stays at index 2.
    ASSERT_EQ(sequence->sequenceElements.size(), 3u);
    const auto& coins = sequence->sequenceElements[0];
    EXPECT_EQ(coins.PayloadType(), KindOf<CoinDooberPayload>());
    EXPECT_EQ(coins.PreDelay(), 0.5f);
    EXPECT_EQ(coins.PostDelay(), 1.0f);
    EXPECT_EQ(sequence->sequenceElements[1].PayloadType(), std::nullopt);
    EXPECT_EQ(sequence->sequenceElements[2].PayloadType(), KindOf<LifeDooberPayload>());
    EXPECT_EQ(sequence->sequenceElements[2].PreDelay(), 0.0f) << "a missing member keeps its default";

    // Wrong structure at any of three levels refuses the whole sequence: the document, the list or
    // a single element. An unknown kind, as above, does not.
    for (const char* bad : {R"([1, 2])", R"({"sequenceElements": 3})", R"({"sequenceElements": [3]})"}) {
        EXPECT_FALSE(ReadDooberSequenceConfiguration(nlohmann::json::parse(bad), classes)) << bad;
    }
    EXPECT_TRUE(ReadDooberSequenceConfiguration(nlohmann::json::object(), classes)) << "no elements: an empty sequence";
}

}  // namespace
}  // namespace doobertest
