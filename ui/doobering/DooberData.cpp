/*
 * Converts between JSON and the triggers and sequences that name payload kinds. Reading keeps both
 * the written name and the kind resolved from it, while writing derives the name from the kind
 * alone. Trigger data is read leniently, member by member, whereas a sequence is rejected as a
 * whole if its list or an element has the wrong shape. Templates need two steps: a reader for
 * plain values and a linker for references to other objects.
 */
#include "ui/doobering/DooberData.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "ui/doobering/PayloadTypeName.hpp"

namespace qb::ui::doobering {

void ReadDooberTrigger(DooberTrigger& trigger, const nlohmann::json& data,
                       const kq::lib::registry::ClassRegistry& registry) {
    if (!data.is_object()) return;
    if (const auto it = data.find("serializedPayloadType"); it != data.end() && it->is_string()) {
        trigger.serializedPayloadType = it->get<std::string>();
        trigger.payloadType = ResolvePayloadType(trigger.serializedPayloadType, registry);
    }
    // A value of the wrong type is treated like an absent one, so "IsActive": 1 leaves the flag as
    // it was.
    if (const auto it = data.find("IsActive"); it != data.end() && it->is_boolean()) trigger.IsActive = it->get<bool>();
}

void WritePayloadTypeName(DooberTrigger& trigger, const kq::lib::registry::ClassRegistry& registry) {
    // The kind decides: a name kept from reading is overwritten, so changing payloadType alone is
    // enough before writing.
    trigger.serializedPayloadType = SerializePayloadType(trigger.payloadType, registry);
}

std::optional<DooberSequenceConfiguration> ReadDooberSequenceConfiguration(
    const nlohmann::json& data, const kq::lib::registry::ClassRegistry& registry) {
    const auto list = data.is_object() ? data.find("sequenceElements") : data.end();
    if (!data.is_object() || (list != data.end() && !list->is_array())) {
        engine::Log::Error("A fly-to sequence is an object with a list of elements");
        return std::nullopt;
    }
    DooberSequenceConfiguration configuration;
    // An object without the list is a valid, empty sequence, unlike a list of the wrong type.
    if (list == data.end()) return configuration;
    for (const auto& item : *list) {
        if (!item.is_object()) {
            engine::Log::Error("A fly-to sequence element is not an object");
            // One bad element discards those already read, so a caller never gets half a sequence.
            return std::nullopt;
        }
        DooberSequenceElement element;
        element.comment = item.value("comment", std::string{});
        // The fallbacks stand in for absent members: an element with only a payload type reads as
        // both delays 0.
        element.preDelay = item.value("preDelay", 0.0f);
        element.serializedPayloadType = item.value("serializedPayloadType", std::string{});
        element.postDelay = item.value("postDelay", 0.0f);
        element.payloadType = ResolvePayloadType(element.serializedPayloadType, registry);
        configuration.sequenceElements.push_back(std::move(element));
    }
    return configuration;
}

void RegisterDooberComponents(engine::ComponentRegistry& components, const kq::lib::registry::ClassRegistry& registry) {
    // The reader holds the class registry by reference, so that registry must outlive the use of
    // this registration.
    components.Register<DooberTrigger>(
        "KQ.QB.UI.Doobering.DooberTrigger",
        [&registry](DooberTrigger& trigger, const nlohmann::json& data) { ReadDooberTrigger(trigger, data, registry); });
    // "emitters": [{"ref": path}, ...], the emitters of the template in array order.
    components.SetLinker<DooberTrigger>(
        "KQ.QB.UI.Doobering.DooberTrigger",
        [](DooberTrigger& trigger, const nlohmann::json& data, const engine::TemplateRefs& refs) {
            const auto list = data.find("emitters");
            if (list == data.end() || !list->is_array()) return;
            // A list in the data replaces the trigger's emitters; without one, the emitters set
            // earlier stay.
            trigger.emitters.clear();
            for (const auto& item : *list) {
                const std::string path = item.is_object() ? item.value("ref", std::string{}) : std::string{};
                engine::GameObject* object = refs.Find(path);
                auto* emitter = object != nullptr ? object->GetComponent<AbstractDooberingEmitter>() : nullptr;
                if (emitter == nullptr) {
                    refs.Error("no fly-to emitter at \"" + path + "\"");
                    // A bad reference is reported and left out while the rest keep their order:
                    // [a, missing, b] links a and b.
                    continue;
                }
                trigger.emitters.push_back(emitter);
            }
        });
}

}  // namespace qb::ui::doobering
