/*
 * Keeps a process-wide table of behaviour classes by name and creates instances from it. Register
 * adds a maker or replaces the one already stored, and Make looks the class up and calls its maker
 * with the container and the fields. Failures are logged and returned as null rather than thrown
 * by this code.
 */
#include "platform/animation/StateMachineBehaviours.hpp"

#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.hpp"

namespace anim {
namespace {

struct Entry {
    std::string className;
    StateMachineBehaviours::Maker make;
};

// Created on first use, so registration works even during static initialisation.
std::vector<Entry>& Table() {
    static std::vector<Entry> table;
    return table;
}

// The pointer leads into the vector, so a later Register that adds a class may invalidate it; use
// it at once.
const Entry* Find(std::string_view className) {
    for (const auto& e : Table()) {
        if (e.className == className) return &e;
    }
    return nullptr;
}

}  // namespace

void StateMachineBehaviours::Register(std::string className, Maker make) {
    // Registration is idempotent per class: installers of several scenes may each register.
    for (auto& e : Table()) {
        if (e.className == className) {
            e.make = std::move(make);
            return;
        }
    }
    Table().push_back(Entry{std::move(className), std::move(make)});
}

bool StateMachineBehaviours::Has(std::string_view className) { return Find(className) != nullptr; }

std::shared_ptr<IStateMachineBehaviour> StateMachineBehaviours::Make(std::string_view className,
                                                                     di::Container* container,
                                                                     const nlohmann::json& fields) {
    const Entry* entry = Find(className);
    if (entry == nullptr) {
        engine::Log::Error("Animator: no state machine behaviour class \"" + std::string(className) + "\"");
        return nullptr;
    }
    auto made = entry->make(container, fields);
    // A null from the maker is reported as a missing container, and the null still goes back to
    // the caller.
    if (!made) {
        engine::Log::Error("Animator: the behaviour \"" + std::string(className) +
                           "\" needs services and the animator has no container");
    }
    return made;
}

}  // namespace anim
