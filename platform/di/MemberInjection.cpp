/*
 * Keeps the one shared injector table, built on first use so even static initialisers can
 * register.
 */
#include "platform/di/MemberInjection.hpp"

namespace di {

std::unordered_map<std::type_index, MemberInjectors::Injector>& MemberInjectors::Table() {
    static std::unordered_map<std::type_index, Injector> table;
    return table;
}

}  // namespace di
