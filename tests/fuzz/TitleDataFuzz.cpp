// Title data as the backend hands it over: a JSON map from configuration class names to each
// configuration's JSON as text, read over the configuration it names.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/config/BubbleShooterConfiguration.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    using kq::lib::serialization::Json;
    using kq::lib::serialization::JsonRecord;
    const std::string_view text = fuzz::Text(data, size);
    const Json map = Json::parse(text.begin(), text.end(), nullptr, false);
    if (map.is_discarded() || !map.is_object()) return 0;
    for (const auto& [key, value] : map.items()) {
        const std::string configuration = value.is_string() ? value.get<std::string>() : value.dump();
        kq::qb::bubbleshooter::BubbleShooterConfiguration target;
        (void)JsonRecord::FromJsonOverwrite(configuration, target);
    }
    return 0;
}
