/*
 * Holds one program-wide table from class id to creation data; adding a class again replaces its
 * entry.
 */
#include "foundation/schedulables/SchedulableClasses.hpp"

#include <unordered_map>

namespace kq::lib::schedulables {
namespace {

std::unordered_map<registry::TypeId, SchedulableClasses::Info>& Table() {
    // Built on first use, so registrations made during static initialization find it ready.
    static std::unordered_map<registry::TypeId, SchedulableClasses::Info> table;
    return table;
}

}  // namespace

void SchedulableClasses::Add(registry::TypeId type, Info info) { Table().insert_or_assign(type, std::move(info)); }

const SchedulableClasses::Info* SchedulableClasses::Find(registry::TypeId type) {
    const auto it = Table().find(type);
    return it == Table().end() ? nullptr : &it->second;
}

}  // namespace kq::lib::schedulables
