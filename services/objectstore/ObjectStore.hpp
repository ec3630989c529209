#pragma once
// The object store the bundles are downloaded from: serves the files of one folder for GET and
// HEAD of "/{bucket}/{key}", with Content-Length, Content-Type and Last-Modified. The query is
// ignored; a key that could leave the folder is refused. Mounted on a WebClient it answers
// in-process; ObjectStoreServer puts it on a loopback port.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/IRequestHandler.hpp"

namespace kq::qb::services {

class ObjectStore final : public net::IRequestHandler {
public:
    explicit ObjectStore(std::filesystem::path folder);

    // 200 with the file (HEAD: without its bytes); 400 for a key that is not plain, 404 for a
    // missing file, 405 for any other method.
    net::Response Handle(const net::Request& request) override;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

// The file a target "/bucket/key/...?query" names below the folder, or nothing when the
// target is malformed or any part of it could leave the folder ("..", ".", "\", empty parts,
// control characters, bad %-escapes).
std::optional<std::filesystem::path> ObjectStorePath(const std::filesystem::path& folder, std::string_view target);

// An HTTP date, "Sun, 06 Nov 1994 08:49:37 GMT".
std::string HttpDate(std::filesystem::file_time_type time);

}  // namespace kq::qb::services
