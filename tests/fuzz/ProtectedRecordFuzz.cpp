// The protected records of the data folder, read as the game reads them: the clock file (encrypted
// JSON) and a salted Base64 record file, each decoded by the file reader, read as the game's clock
// state and its saved instant taken. A file that does not decode is refused, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "foundation/files/FileHelper.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "foundation/timeprovider/TimeModel.hpp"
#include "foundation/timeprovider/ClockFileKey.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

// The file each input is written to, in the system's temporary folder, one per process and removed
// when the process ends.
struct RecordFile {
    std::string path =
        (std::filesystem::temp_directory_path() / ("qb_fuzz_record_" + std::to_string(getpid()) + ".dat")).string();
    ~RecordFile() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

// The key the game ships in its app files settings (or QB_CLOCK_FILE_KEY), read once.
const std::string& ClockKey() {
    static const std::string key = kq::lib::timeprovider::ClockFileKey::Read(QB_SOURCE_DIR "/apps/appfiles");
    return key;
}

const std::string& RecordPath() {
    static const RecordFile file;
    return file.path;
}

void ReadAsClockState(const std::optional<std::string>& text) {
    using kq::lib::serialization::JsonRecord;
    if (!text) return;
    if (const auto model = JsonRecord::FromJson<kq::lib::timeprovider::models::TimeModel>(*text)) {
        (void)model->BaseServerTimeUtc();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    using kq::lib::FileHelper;
    std::ofstream(RecordPath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ReadAsClockState(FileHelper::ReadEncryptedJsonFile(RecordPath(), ClockKey()));
    ReadAsClockState(FileHelper::ReadSaltedBase64JsonFile(RecordPath(), "0123456789abcdefg"));
    return 0;
}
