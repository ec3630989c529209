// The JSON record layer on a level model: what it reads, it writes, and the written form reads
// back to the same form (nothing read is lost or changed on the way).
#include <cstddef>
#include <cstdint>

#include "board/levelfile/LevelModel.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    using kq::lib::serialization::JsonRecord;
    const auto level = kq::qb::level::LevelModel::FromJson(fuzz::Text(data, size));
    if (!level) return 0;
    const kq::lib::serialization::Json written = JsonRecord::ToJsonValue(*level);
    const auto again = JsonRecord::FromJsonValue<kq::qb::level::LevelModel>(written);
    fuzz::Require(again.has_value());
    fuzz::Require(JsonRecord::ToJsonValue(*again) == written);
    return 0;
}
