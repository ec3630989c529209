/*
 * Turns the tuning data of return sequences into typed elements and back, and keeps the list of
 * state classes that data may name. RegisterSequenceClasses connects the two: it gives the
 * registry a create, read and write binding for each configuration class and then the full name of
 * each listed state. When a configuration is read, every element's name goes through the registry
 * and then through FindSequenceStateClass, so the state names must be registered before any
 * configuration is read, or its elements stay without a class.
 */
#include "ui/sequences/FSMSequenceConfiguration.hpp"

#include "foundation/configuration/ConfigurationRegistration.hpp"
#include "platform/engine/Log.hpp"
#include "ui/sequences/ChapterUnlockStates.hpp"
#include "ui/sequences/EventSequenceStates.hpp"
#include "ui/sequences/ReturnSequenceFrameworkStates.hpp"
#include "ui/sequences/SequenceStateClasses.hpp"
#include "ui/sequences/VillageSequenceStates.hpp"

namespace qb::ui::sequences {

using kq::lib::serialization::Json;
namespace cfg = kq::lib::configuration;

namespace {
// Part of the names stored in configuration data, so changing it stops existing elements from
// resolving.
constexpr const char* kPrefix = "KQ.QB.UI.Sequences.";

// Builds one list entry for a state class: StarChestUpdateState becomes
// "KQ.QB.UI.Sequences.StarChestUpdateState". T must offer a CanvasStateParent constant. The lambda
// remembers T, so the registration loop can register each class without knowing its type.
template <class T>
SequenceStateClass Entry(const char* name) {
    return {std::string(kPrefix) + name, kq::lib::registry::TypeIdOf<T>(), T::CanvasStateParent,
            [](kq::lib::registry::ClassRegistry& registry, const std::string& fullName) { registry.RegisterName<T>(fullName); }};
}

// Copies a member only when it is present and not null; otherwise out keeps the value it had. A
// value of the wrong type makes get throw, which Binding's reader turns into an error text.
template <class T>
void Read(const Json& data, T& out, const char* key) {
    if (const auto it = data.find(key); it != data.end() && !it->is_null()) out = it->get<T>();
}

// Makes the registry's handlers for one configuration class. The type is erased to IConfiguration
// at this boundary, so Create, Read and Write must all be built for the same Config.
template <class Config>
kq::lib::registry::ClassBinding<cfg::IConfiguration> Binding() {
    kq::lib::registry::ClassBinding<cfg::IConfiguration> binding;
    binding.Create = [] { return std::make_shared<Config>(); };
    binding.Read = [](const Json& data, cfg::IConfiguration& instance, const kq::lib::registry::ClassRegistry& registry,
                      std::string& error) {
        if (!data.is_object()) {
            error = std::string("expected an object, found ") + data.type_name();
            return false;
        }
        // The cast is unchecked; it holds because the instance comes from Create of the same
        // binding.
        auto& config = static_cast<Config&>(instance);
        // Reading the elements reports bad data by throwing, while the binding reports it by
        // returning false with a text, so exceptions are converted here and do not pass to the
        // caller.
        try {
            ReadSequenceElements(data, config.sequenceElements, registry);
        } catch (const std::exception& e) {
            error = std::string("sequenceElements: ") + e.what();
            return false;
        }
        return true;
    };
    binding.Write = [](const cfg::IConfiguration& instance, Json& data, const kq::lib::registry::ClassRegistry& registry) {
        WriteSequenceElements(data, static_cast<const Config&>(instance).sequenceElements, registry);
    };
    return binding;
}
}  // namespace

template <class Element>
void ReadSequenceElements(const Json& data, std::vector<Element>& elements, const kq::lib::registry::ClassRegistry& registry) {
    const auto it = data.find("sequenceElements");
    // Without the member the elements stay as they are; this is not an error, whereas a member
    // that is not an array is.
    if (it == data.end()) return;
    if (!it->is_array()) throw std::runtime_error("expected an array");
    // Elements are gathered in a local list and moved over at the end, so an exception at a later
    // item leaves the caller's elements untouched.
    std::vector<Element> read;
    for (const Json& item : *it) {
        Element element;
        if (!item.is_object()) throw std::runtime_error("expected an object element");
        Read(item, element.comment, "comment");
        Read(item, element.preDelay, "preDelay");
        Read(item, element.serializedStateType, "serializedStateType");
        Read(item, element.postDelay, "postDelay");
        // An element without a name keeps an empty state type and causes no warning.
        if (!element.serializedStateType.empty()) {
            // Only the closed list of sequence states resolves; any other name matches no state.
            const auto type = registry.Resolve(element.serializedStateType);
            // Resolving alone is not enough, since the registry also holds other classes, such as
            // the configurations themselves. The second check admits only sequence states.
            if (type && FindSequenceStateClass(*type) != nullptr) {
                element.stateType = type;
            } else {
                // An unknown name costs only this element its class. It is still added with its
                // delays and its name, and the remaining elements are read as usual.
                engine::Log::Warning("Return sequence: the state class " + element.serializedStateType + " is unknown");
            }
        }
        read.push_back(std::move(element));
    }
    elements = std::move(read);
}

template <class Element>
void WriteSequenceElements(Json& data, const std::vector<Element>& elements, const kq::lib::registry::ClassRegistry& registry) {
    Json list = Json::array();
    for (const Element& element : elements) {
        // Starts from the name as it was read, so an element whose class did not resolve is
        // written back with its name intact. A resolved class takes the registry's name instead,
        // which also covers an element whose stateType was set in code.
        std::string name = element.serializedStateType;
        if (element.stateType) {
            if (const std::string* full = registry.NameOf(*element.stateType)) name = *full;
        }
        list.push_back(Json{{"comment", element.comment},
                            {"preDelay", element.preDelay},
                            {"postDelay", element.postDelay},
                            {"serializedStateType", name}});
    }
    data["sequenceElements"] = std::move(list);
}

// The template bodies live in this source file and the header only declares them, so other files
// can link only against the versions instantiated here. A new element type needs a line for
// reading and one for writing.
template void ReadSequenceElements(const Json&, std::vector<VillageFSMSequenceElement>&, const kq::lib::registry::ClassRegistry&);
template void ReadSequenceElements(const Json&, std::vector<ChallengeFSMSequenceElement>&, const kq::lib::registry::ClassRegistry&);
template void ReadSequenceElements(const Json&, std::vector<DailyBonusFSMSequenceElement>&, const kq::lib::registry::ClassRegistry&);
template void WriteSequenceElements(Json&, const std::vector<VillageFSMSequenceElement>&, const kq::lib::registry::ClassRegistry&);
template void WriteSequenceElements(Json&, const std::vector<ChallengeFSMSequenceElement>&, const kq::lib::registry::ClassRegistry&);
template void WriteSequenceElements(Json&, const std::vector<DailyBonusFSMSequenceElement>&, const kq::lib::registry::ClassRegistry&);

const std::vector<SequenceStateClass>& SequenceStateClasses() {
    // Built on the first call and constant afterwards, so pointers to its entries stay valid. A
    // new state class must be added here to be registered and accepted in configuration data. The
    // order here does not set the play order, which comes from the configuration.
    static const std::vector<SequenceStateClass> classes = {
        Entry<ReturnSequenceEntryState>("ReturnSequenceEntryState"),
        Entry<ReturnSequenceExitState>("ReturnSequenceExitState"),
        Entry<ResetLevelResultState>("ResetLevelResultState"),
        Entry<StarChestUpdateState>("StarChestUpdateState"),
        Entry<LevelChestUpdateState>("LevelChestUpdateState"),
        Entry<LevelChestUnlockedState>("LevelChestUnlockedState"),
        Entry<LevelChestRewardsDooberingState>("LevelChestRewardsDooberingState"),
        Entry<UpdateLevelButtonState>("UpdateLevelButtonState"),
        Entry<LevelButtonGlitterFeverState>("LevelButtonGlitterFeverState"),
        Entry<ChapterProgressUpdateState>("ChapterProgressUpdateState"),
        Entry<DailyBonusUnlockState>("DailyBonusUnlockState"),
        Entry<ChapterUnlockHideUI>("ChapterUnlockHideUI"),
        Entry<ChapterUnlockOverviewUpdateState>("ChapterUnlockOverviewUpdateState"),
        Entry<ChapterUnlockGrulkIntroState>("ChapterUnlockGrulkIntroState"),
        Entry<ChapterUnlockEnvironmentUpdateState>("ChapterUnlockEnvironmentUpdateState"),
        Entry<ChapterUnlockGrulkOutroState>("ChapterUnlockGrulkOutroState"),
        Entry<ChapterUnlockProgressUpdateState>("ChapterUnlockProgressUpdateState"),
        Entry<ChapterUnlockShowUI>("ChapterUnlockShowUI"),
        Entry<EventUpdateStarRewardState>("EventUpdateStarRewardState"),
        Entry<EventUpdateRewardProgressState>("EventUpdateRewardProgressState"),
        Entry<EventCollectRewardState>("EventCollectRewardState"),
        Entry<EventUpdateLevelButtonState>("EventUpdateLevelButtonState"),
        Entry<EventLevelButtonGlitterFeverState>("EventLevelButtonGlitterFeverState"),
    };
    return classes;
}

// A linear search over the list; null means that the type is not a sequence state. The result
// points into the static list, and the caller does not own it.
const SequenceStateClass* FindSequenceStateClass(kq::lib::registry::TypeId type) {
    for (const auto& entry : SequenceStateClasses()) {
        if (entry.Type == type) return &entry;
    }
    return nullptr;
}

void RegisterSequenceClasses(kq::lib::registry::ClassRegistry& registry) {
    cfg::RegisterConfiguration<VillageFSMSequenceConfiguration>(
        registry, std::string(kPrefix) + "VillageFSMSequenceConfiguration", Binding<VillageFSMSequenceConfiguration>());
    cfg::RegisterConfiguration<ChallengeFSMSequenceConfiguration>(
        registry, std::string(kPrefix) + "ChallengeFSMSequenceConfiguration", Binding<ChallengeFSMSequenceConfiguration>());
    cfg::RegisterConfiguration<DailyBonusFSMSequenceConfiguration>(
        registry, std::string(kPrefix) + "DailyBonusFSMSequenceConfiguration", Binding<DailyBonusFSMSequenceConfiguration>());
    for (const auto& entry : SequenceStateClasses()) {
        // A state type that the registry already knows is skipped, so it is not registered a
        // second time.
        if (registry.Find(entry.Type) == nullptr) entry.Register(registry, entry.FullName);
    }
}

}  // namespace qb::ui::sequences
