/*
 * Keeps a process-wide table from property name to finder, filled by Register and searched in
 * order by Find.
 */
#include "platform/animation/ClipChannels.hpp"

#include <vector>

namespace anim {
namespace {

struct Entry {
    std::string property;
    ClipChannels::Finder find;
};

std::vector<Entry>& Table() {
    static std::vector<Entry> table;
    return table;
}

}  // namespace

void ClipChannels::Register(std::string property, Finder find) {
    for (auto& e : Table()) {
        if (e.property == property) {
            e.find = std::move(find);
            return;
        }
    }
    Table().push_back(Entry{std::move(property), std::move(find)});
}

bool ClipChannels::Find(std::string_view property, engine::GameObject& object, ClipChannel& channel) {
    for (const auto& e : Table()) {
        // The first name match decides. A finder that returns true still counts as failed unless
        // it filled in the component and both accessors.
        if (e.property == property) return e.find(object, channel) && channel.Component && channel.Get && channel.Set;
    }
    return false;
}

}  // namespace anim
