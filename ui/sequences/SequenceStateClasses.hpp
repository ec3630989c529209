#pragma once
// The closed list of return-sequence state classes that a sequence configuration may name: each
// class's registered full name and the panels (CanvasStateParent) whose sequences may hold it.
#include <string>
#include <vector>

#include "foundation/registry/ClassRegistry.hpp"
#include "ui/sequences/ReturnSequenceState.hpp"

namespace qb::ui::sequences {

struct SequenceStateClass {
    std::string FullName;
    kq::lib::registry::TypeId Type;
    unsigned CanvasStateParent;
    void (*Register)(kq::lib::registry::ClassRegistry& registry, const std::string& fullName);
    bool IsChildOf(SequencePanel panel) const { return (CanvasStateParent & panel) != 0; }
};

const std::vector<SequenceStateClass>& SequenceStateClasses();
// The entry of the class, or null for a class that is no sequence state.
const SequenceStateClass* FindSequenceStateClass(kq::lib::registry::TypeId type);

}  // namespace qb::ui::sequences
