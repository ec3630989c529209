#pragma once
// Class names as the state machines print them: the C++ qualified name of a class,
// and its last part (the short name).
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace kq::lib::fsm {

// "kq::lib::fsm::DelayState" for the class of the given type information.
std::string QualifiedClassName(const std::type_info& type);
std::string QualifiedClassName(std::type_index type);

// The last part of a qualified name: "DelayState" for "kq::lib::fsm::DelayState".
std::string ShortClassName(std::string_view qualifiedName);

}  // namespace kq::lib::fsm
