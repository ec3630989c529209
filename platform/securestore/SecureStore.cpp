/*
 * Reads the whole secrets file into a map on every call and, for a change, writes the whole map
 * back; no secrets are held between calls. The state that Load reports is passed on to Store,
 * which uses it to decide whether an unreadable file must be moved aside first. Store prepares the
 * folder, fills and flushes a temporary file, and only then renames it over the old one.
 */
#include "platform/securestore/SecureStore.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/crypto/Base64.hpp"
#include "platform/engine/Log.hpp"

namespace securestore {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

SecureStore::SecureStore(fs::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

fs::path SecureStore::FolderPath() const { return dataFolder_ / FolderName; }
fs::path SecureStore::FilePath() const { return FolderPath() / FileName; }

bool SecureStore::IsValidKey(std::string_view key) {
    // The explicit length 4 keeps the NUL in the set, as a plain literal would end before it. A
    // tab in a key would split it early, and a line break would split its line.
    return !key.empty() && key.find_first_of(std::string_view("\t\n\r\0", 4)) == std::string_view::npos;
}

SecureStore::FileState SecureStore::Load(std::map<std::string, std::string>& secrets) const {
    secrets.clear();
    std::error_code error;
    // Only a certain absence counts as Missing. When the check itself fails, opening the file
    // decides, so an unreachable file is not taken for an empty store.
    if (!fs::exists(FilePath(), error) && !error) return FileState::Missing;
    std::ifstream in(FilePath(), std::ios::binary);
    if (!in) return FileState::Damaged;
    std::string line;
    while (std::getline(in, line)) {
        // The first tab parts key from value: "token", a tab and "YWJj" give the key token with
        // the value abc. One line without a tab, even an empty one, makes the whole file count as
        // damaged.
        const auto tab = line.find('\t');
        if (tab == std::string::npos || !IsValidKey(std::string_view(line).substr(0, tab))) {
            secrets.clear();
            return FileState::Damaged;
        }
        auto value = crypto::Base64::Decode(std::string_view(line).substr(tab + 1));
        if (!value) {
            secrets.clear();
            return FileState::Damaged;
        }
        // If a key occurs twice, the later line wins.
        secrets[line.substr(0, tab)] = crypto::ToText(*value);
    }
    // The loop ends on a read error as it does at the end of the file. Without this test a partial
    // map would pass as complete, and the next change would write it back.
    if (in.bad()) {
        secrets.clear();
        return FileState::Damaged;
    }
    return FileState::Read;
}

std::optional<std::string> SecureStore::Get(std::string_view key) const {
    std::map<std::string, std::string> secrets;
    if (Load(secrets) == FileState::Damaged) {
        engine::Log::Error("The secure store " + FilePath().string() + " cannot be read; it holds no secrets until the next change.");
        return std::nullopt;
    }
    const auto found = secrets.find(std::string(key));
    if (found == secrets.end()) return std::nullopt;
    return found->second;
}

bool SecureStore::Set(std::string_view key, std::string_view value) {
    if (!IsValidKey(key)) {
        engine::Log::Error("The secure store refuses an empty key or one with a tab, line break or NUL.");
        return false;
    }
    std::map<std::string, std::string> secrets;
    const auto state = Load(secrets);
    // After a damaged read the map is empty, so the new file holds this secret alone.
    secrets[std::string(key)] = std::string(value);
    if (!Store(secrets, state)) {
        engine::Log::Error("The secure store could not save the secret \"" + std::string(key) + "\".");
        return false;
    }
    return true;
}

bool SecureStore::Remove(std::string_view key) {
    std::map<std::string, std::string> secrets;
    const auto state = Load(secrets);
    if (state == FileState::Missing) return true;
    // An absent key needs no rewrite. A damaged file goes on to Store, which moves it aside and
    // writes an empty one.
    if (state == FileState::Read && secrets.erase(std::string(key)) == 0) return true;
    if (!Store(secrets, state)) {
        engine::Log::Error("The secure store could not remove the secret \"" + std::string(key) + "\".");
        return false;
    }
    return true;
}

bool SecureStore::EnsureFolder() const {
    std::error_code error;
    // The error is not looked at, because a data folder that is still missing makes the mkdir
    // below fail, and that is logged.
    fs::create_directories(dataFolder_, error);
    const auto folder = FolderPath();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        engine::Log::Error("The secure store cannot make " + folder.string() + ": " + ErrnoText());
        return false;
    }
    struct stat info {};
    // EEXIST only says that the name is taken, so its kind is checked here. Since lstat does not
    // follow links, a symbolic link to a folder is refused too.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        engine::Log::Error("The secure store's folder " + folder.string() + " is not a folder.");
        return false;
    }
    // A folder made by someone else with wider rights is narrowed to the owner.
    if ((info.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) {
        engine::Log::Error("The secure store cannot restrict " + folder.string() + ": " + ErrnoText());
        return false;
    }
    return true;
}

bool SecureStore::WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take fewer bytes than offered: 4 of 10 leaves 6 for the next round. EINTR
        // means a signal came before anything was written, so the same bytes are tried again.
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool SecureStore::Store(const std::map<std::string, std::string>& secrets, FileState state) {
    if (!EnsureFolder()) return false;
    if (state == FileState::Damaged) {
        std::error_code error;
        // This has to come before the new file is put in place, as the final rename would
        // overwrite the damaged one.
        fs::rename(FilePath(), FolderPath() / DamagedFileName, error);
        if (error) {
            engine::Log::Error("The secure store cannot keep its damaged file aside: " + error.message());
            return false;
        }
        engine::Log::Error("The secure store's unreadable file was kept as " + (FolderPath() / DamagedFileName).string() + ".");
    }
    std::ostringstream text;
    // Base64 keeps tabs and line breaks inside a value from breaking the line format.
    for (const auto& [key, value] : secrets) text << key << '\t' << crypto::Base64::Encode(crypto::ToBytes(value)) << '\n';

    // Kept in the target's own folder, because a rename replaces a file atomically only within one
    // file system.
    const auto temp = FolderPath() / (std::string(FileName) + ".tmp");
    ::unlink(temp.c_str());  // a temporary file left by a crash
    // O_EXCL fails if the name exists again after the unlink, so the file is always newly made and
    // has owner-only rights from its first byte.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        engine::Log::Error("The secure store cannot write " + temp.string() + ": " + ErrnoText());
        return false;
    }
    // Flushed before the rename; otherwise a power loss could leave the final name on incomplete
    // contents.
    const bool written = WriteAll(fd, text.str()) && ::fsync(fd) == 0;
    // Closed in a statement of its own so the descriptor is released even when writing failed. The
    // result counts because some file systems report write errors only here.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), FilePath().c_str()) != 0) {
        engine::Log::Error("The secure store cannot replace " + FilePath().string() + ": " + ErrnoText());
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is made durable with the folder.
    const int folderFd = ::open(FolderPath().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

}  // namespace securestore
