// The protected records of the data folder: the clock file (encrypted JSON) and a salted Base64
// record, each decoded, read as the game's clock state, and its saved instant taken.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/files/CryptoHelper.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "foundation/timeprovider/TimeModel.hpp"
#include "foundation/timeprovider/TimeProviderServiceConfig.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    using kq::lib::CryptoHelper;
    using kq::lib::serialization::JsonRecord;
    const std::string_view text = fuzz::Text(data, size);
    const std::string clock =
        CryptoHelper::DecryptText(text, kq::lib::timeprovider::TimeProviderServiceConfig::SAVE_FILE_ENCRYPT_PWD);
    if (!clock.empty()) {
        if (const auto model = JsonRecord::FromJson<kq::lib::timeprovider::models::TimeModel>(clock)) {
            (void)model->BaseServerTimeUtc();
        }
    }
    if (const auto record = CryptoHelper::Base64DecodeAndUnsaltText(text, "0123456789abcdefg")) {
        if (const auto model = JsonRecord::FromJson<kq::lib::timeprovider::models::TimeModel>(*record)) {
            (void)model->BaseServerTimeUtc();
        }
    }
    return 0;
}
