#pragma once
// The title data file of --title-data: a JSON object of key -> text (non-text values are kept as
// their JSON), as the backend's login answer carries it.
#include <optional>
#include <string>

#include "foundation/collections/OrderedMap.hpp"

namespace kq::apps {

// The file's map in its order, or none (with a logged error) when it is not a JSON object.
std::optional<lib::OrderedMap<std::string, std::string>> ReadTitleDataFile(const std::string& path);

}  // namespace kq::apps
