/*
 * Reads a JSON object from disk into an ordered text map; a failed read, a failed parse or another
 * top-level type is logged and gives no map.
 */
#include "apps/TitleDataFile.hpp"


#include "foundation/files/FileRead.hpp"
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/engine/Log.hpp"

namespace kq::apps {
std::optional<lib::OrderedMap<std::string, std::string>> ReadTitleDataFile(const std::string& path) {
    std::string error;
    const std::optional<std::string> text = lib::ReadFileText(path, lib::FileReadLimits::kLargeJson, error);
    if (!text) {
        engine::Log::Error("title data: " + error);
        return std::nullopt;
    }
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    const auto json = lib::serialization::Json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error("title data: " + path + " is not a JSON object");
        return std::nullopt;
    }
    lib::OrderedMap<std::string, std::string> titleData;
    for (const auto& [key, value] : json.items()) {
        // Text loses its JSON quotes, while other values become compact JSON: [1, 2] is stored as
        // [1,2].
        titleData.Set(key, value.is_string() ? value.get<std::string>() : value.dump());
    }
    return titleData;
}

}  // namespace kq::apps
