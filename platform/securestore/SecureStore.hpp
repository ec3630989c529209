#pragma once
// Secrets by key (access tokens and the like) in one owner-only file of the data folder: the
// folder "secure" is 0700, the file "secrets" 0600. Every change rewrites the whole file through a
// temporary file and a rename, so a crash mid-write leaves the previous file whole. Values are
// never written to the log; errors name the key and the file, never a value.
//
// File format: one line per secret, "key<TAB>Base64(value)". Keys are non-empty and hold no tab,
// line break or NUL. A file that cannot be read in that form is moved aside to "secrets.damaged"
// (an older one there is replaced) at the next change, and reads find nothing until then.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace securestore {

class SecureStore {
public:
    static constexpr const char* FolderName = "secure";
    static constexpr const char* FileName = "secrets";
    static constexpr const char* DamagedFileName = "secrets.damaged";

    // The store inside `dataFolder` (made on the first write when missing).
    explicit SecureStore(std::filesystem::path dataFolder);
    virtual ~SecureStore() = default;
    SecureStore(const SecureStore&) = delete;
    SecureStore& operator=(const SecureStore&) = delete;

    // The secret under the key, or none (also when the file is missing or damaged).
    std::optional<std::string> Get(std::string_view key) const;
    // Stores the secret; false (with an error logged) when the key is invalid or the write failed,
    // the stored file then being the one before.
    bool Set(std::string_view key, std::string_view value);
    // Removes the secret; true when none is stored afterwards.
    bool Remove(std::string_view key);

    static bool IsValidKey(std::string_view key);
    std::filesystem::path FilePath() const;
    std::filesystem::path FolderPath() const;

protected:
    // Writes all bytes to the open file; false on failure. Tests replace it to stop mid-write.
    virtual bool WriteAll(int fd, std::string_view bytes);

private:
    enum class FileState { Missing, Read, Damaged };
    // Reads the file into `secrets`.
    FileState Load(std::map<std::string, std::string>& secrets) const;
    bool Store(const std::map<std::string, std::string>& secrets, FileState state);
    bool EnsureFolder() const;

    std::filesystem::path dataFolder_;
};

}  // namespace securestore
