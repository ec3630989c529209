#pragma once
// The order and the pauses of a return sequence, as tuning data: each element names one state
// class (by its registered full name) with the seconds to wait before its action and after it.
// A name that resolves to no registered class leaves the element's class empty, and such an
// element matches no state.
#include <optional>
#include <string>
#include <vector>

#include "foundation/configuration/IConfiguration.hpp"
#include "foundation/registry/ClassRegistry.hpp"

namespace qb::ui::sequences {

using kq::lib::registry::TypeId;

class IFSMSequenceElement {
public:
    virtual ~IFSMSequenceElement() = default;
    virtual float PreDelay() const = 0;
    // The state class the element stands for; empty when its name did not resolve.
    virtual std::optional<TypeId> StateType() const = 0;
    virtual float PostDelay() const = 0;
};

class IFSMSequenceConfiguration {
public:
    virtual ~IFSMSequenceConfiguration() = default;
    // The elements in play order.
    virtual std::vector<const IFSMSequenceElement*> SequenceElements() const = 0;
};

// T names the panel whose machine runs the sequence; it only tells authors which states fit.
template <class T>
class GenericFSMSequenceElement : public IFSMSequenceElement {
public:
    std::string comment;  // for authors only
    float preDelay = 0.0f;
    std::optional<TypeId> stateType;
    float postDelay = 0.0f;
    std::string serializedStateType;

    float PreDelay() const override { return preDelay; }
    std::optional<TypeId> StateType() const override { return stateType; }
    float PostDelay() const override { return postDelay; }
};

// Tags of the panels that run sequences.
struct VillagePanelTag {};
struct ChallengesPanelTag {};
struct DailyBonusScreenTag {};

class VillageFSMSequenceElement final : public GenericFSMSequenceElement<VillagePanelTag> {};
class ChallengeFSMSequenceElement final : public GenericFSMSequenceElement<ChallengesPanelTag> {};
class DailyBonusFSMSequenceElement final : public GenericFSMSequenceElement<DailyBonusScreenTag> {};

template <class Element>
class FSMSequenceConfiguration : public kq::lib::configuration::IAssetConfiguration, public IFSMSequenceConfiguration {
public:
    using ElementType = Element;
    std::vector<Element> sequenceElements;

    std::vector<const IFSMSequenceElement*> SequenceElements() const override {
        std::vector<const IFSMSequenceElement*> elements;
        elements.reserve(sequenceElements.size());
        for (const auto& element : sequenceElements) elements.push_back(&element);
        return elements;
    }
};

class VillageFSMSequenceConfiguration final : public FSMSequenceConfiguration<VillageFSMSequenceElement> {};
class ChallengeFSMSequenceConfiguration final : public FSMSequenceConfiguration<ChallengeFSMSequenceElement> {};
class DailyBonusFSMSequenceConfiguration final : public FSMSequenceConfiguration<DailyBonusFSMSequenceElement> {};

// Reads "sequenceElements" ({comment, preDelay, serializedStateType, postDelay} each) and resolves
// each name through the registry; a missing member keeps its default.
template <class Element>
void ReadSequenceElements(const kq::lib::serialization::Json& data, std::vector<Element>& elements,
                          const kq::lib::registry::ClassRegistry& registry);
// Writes the elements back, a set class under its registered name.
template <class Element>
void WriteSequenceElements(kq::lib::serialization::Json& data, const std::vector<Element>& elements,
                           const kq::lib::registry::ClassRegistry& registry);

// Registers the three configuration classes and every return-sequence state class by full name.
void RegisterSequenceClasses(kq::lib::registry::ClassRegistry& registry);

}  // namespace qb::ui::sequences
