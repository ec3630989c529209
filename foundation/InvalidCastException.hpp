#pragma once
// An object asked for as a class or interface it is not: a programming error.
// Nothing in the game catches it.
#include <stdexcept>

namespace kq::lib {

class InvalidCastException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace kq::lib
