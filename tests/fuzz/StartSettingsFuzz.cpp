// The level runner's start-settings file through the record layer: a difficulty it knows or a refusal.
#include <cstddef>
#include <cstdint>

#include "apps/runner/StandaloneStartSettings.hpp"
#include "platform/engine/EnumNames.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const auto settings = kq::lib::serialization::JsonRecord::FromJson<kq::qb::bubbleshooter::StandaloneStartSettings>(
        fuzz::Text(data, size));
    if (settings) fuzz::Require(engine::IsKnownEnumValue(settings->LevelDifficulty));
    return 0;
}
