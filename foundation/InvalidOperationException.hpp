#pragma once
// A call made in a state of the object that does not allow it: a programming error.
// Nothing in the game catches it.
#include <stdexcept>

namespace kq::lib {

class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace kq::lib
