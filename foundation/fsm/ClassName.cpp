/*
 * Turns the compiler's mangled type names into readable C++ names through the ABI's demangler, and
 * cuts a qualified name down to its last part.
 */
#include "foundation/fsm/ClassName.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace kq::lib::fsm {

namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          &std::free);
    // A name that can't be demangled is returned as it came.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace

std::string QualifiedClassName(const std::type_info& type) { return Demangle(type.name()); }

std::string QualifiedClassName(std::type_index type) { return Demangle(type.name()); }

std::string ShortClassName(std::string_view qualifiedName) {
    // The last "::" outside template arguments starts the short name.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < qualifiedName.size(); ++i) {
        const char c = qualifiedName[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        // In "a::Box<b::C>" the first "::" sets start to 3 and the second is skipped at depth 1,
        // giving "Box<b::C>". Without a "::" the whole name is returned.
        if (depth == 0 && c == ':' && i + 1 < qualifiedName.size() && qualifiedName[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return std::string(qualifiedName.substr(start));
}

}  // namespace kq::lib::fsm
