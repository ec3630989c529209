// The composite formatter on patterns from content: any pattern, with arguments of every kind,
// gives a text (a malformed one is logged and returned as it is) and never throws or overreads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/text/Format.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const std::string_view pattern = fuzz::Text(data, size);
    (void)kq::lib::Format(pattern);
    (void)kq::lib::Format(pattern, -2147483647 - 1, 18446744073709551615ull, 0.1f, -1e300, true, "text", 'c');
    (void)kq::lib::Format(pattern, std::string(pattern));
    return 0;
}
