/*
 * Serves files below one folder over GET and HEAD. Handle has ObjectStorePath turn the request
 * target into a path, checking each decoded segment, then resolves links and makes sure the result
 * still lies under the folder before it reads anything. A malformed target gives 400; a missing
 * file, or one outside the folder, gives 404. No state changes between requests, as the files are
 * looked up anew each time.
 */
#include "services/objectstore/ObjectStore.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>

namespace kq::qb::services {
namespace fs = std::filesystem;

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must exist: "%4" has size 2, and 0 + 2 >= 2 refuses it.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // For "%2F" this is 2 * 16 + 15 = 47, the slash. The result is not decoded again, so
        // "%252F" stays the text "%2F".
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

bool IsPlainSegment(std::string_view segment) {
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (const char c : segment) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '\\') return false;
    }
    return true;
}

std::string ContentType(const fs::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".json") return "application/json";
    if (extension == ".txt") return "text/plain; charset=utf-8";
    if (extension == ".png") return "image/png";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    if (extension == ".wav") return "audio/wav";
    return "application/octet-stream";
}

net::Response Status(int status) {
    net::Response response;
    response.status = status;
    return response;
}

}  // namespace

std::optional<fs::path> ObjectStorePath(const fs::path& folder, std::string_view target) {
    target = target.substr(0, target.find_first_of("?#"));
    if (target.empty() || target[0] != '/') return std::nullopt;
    // Decoded before it is split, so "%2F" separates segments and "%2E%2E" is seen as ".." and
    // refused.
    const auto decoded = PercentDecode(target.substr(1));
    if (!decoded) return std::nullopt;
    fs::path path = folder;
    size_t segments = 0;
    size_t start = 0;
    while (true) {
        const size_t slash = decoded->find('/', start);
        // For the last segment `slash` is npos, and substr cuts the overlong count at the end of
        // the text. A double or trailing slash yields an empty segment, which is refused.
        const std::string_view segment = std::string_view(*decoded).substr(start, slash - start);
        if (!IsPlainSegment(segment)) return std::nullopt;
        path /= std::string(segment);
        ++segments;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (segments < 2) return std::nullopt;  // a bucket and a key
    return path;
}

std::string HttpDate(fs::file_time_type time) {
    const auto system = std::chrono::file_clock::to_sys(time);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

ObjectStore::ObjectStore(fs::path folder) : folder_(std::move(folder)) {}

net::Response ObjectStore::Handle(const net::Request& request) {
    if (request.method != net::Method::Get && request.method != net::Method::Head) return Status(405);
    const auto path = ObjectStorePath(folder_, request.target);
    if (!path) return Status(400);

    // A link inside the folder must not lead out of it either.
    std::error_code error;
    // Both paths are resolved, so a folder that is itself reached through a link still compares
    // equal to the start of its files' paths.
    const fs::path root = fs::weakly_canonical(folder_, error);
    const fs::path file = fs::weakly_canonical(*path, error);
    if (error || !fs::is_regular_file(file, error)) return Status(404);
    // Compares whole path components, not characters: with the root /data/store, the file
    // /data/store2/a differs at the second name and is refused, though its text begins the same.
    const auto [rootEnd, fileIt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (rootEnd != root.end()) return Status(404);

    net::Response response = Status(200);
    const auto size = fs::file_size(file, error);
    const auto modified = fs::last_write_time(file, error);
    if (error) return Status(404);
    if (request.method == net::Method::Get) {
        std::ifstream in(file, std::ios::binary);
        response.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that changed length since its size was taken would contradict the Content-Length
        // below, so the call fails instead.
        if (in.bad() || response.body.size() != size) return Status(500);
    }
    // Set from the file's size, not from the body, so HEAD reports the same length as GET while
    // its body stays empty.
    response.headers["Content-Length"] = std::to_string(size);
    response.headers["Content-Type"] = ContentType(file);
    response.headers["Last-Modified"] = HttpDate(modified);
    return response;
}

}  // namespace kq::qb::services
