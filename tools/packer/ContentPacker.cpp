/*
 * Gathers the content folders into one writer per bundle, then serialises each writer once and
 * stores those bytes under the object store and, unless storeOnly is set, under the app files too.
 * PackContent drives this in two phases: CollectBundles and CollectResources read and check, and
 * the write helpers run only after both have returned. A failed check throws a Refusal from
 * whatever depth it occurs at, and PackContent turns it into the error text of the result. One map
 * of asset names spans all bundles and content folders, so a name can occur once in the whole
 * pack.
 */
#include "tools/packer/ContentPacker.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <system_error>
#include <vector>

#include "foundation/assets/AssetBundleEnum.hpp"
#include "foundation/assets/AssetBundleWriter.hpp"
#include "foundation/assets/AssetName.hpp"
#include "foundation/assets/BundleHash.hpp"

namespace kq::qb::tools {
namespace fs = std::filesystem;
using namespace lib::assetbundles;

namespace {

// A path component of both outputs: the object-store folder and the app files folder use the same
// name.
constexpr const char* kOperatingSystem = "linux";
constexpr const char* kVersionListFileName = "assetbundleversions.json";
constexpr const char* kConfigurationFileName = "AssetBundleServiceConfiguration.asset";
constexpr const char* kResourcesFolder = "resources";

// A serialised bundle with its list entry. The hash and size in info are computed from bytes, so
// bytes must not change once info is filled in.
struct PackedBundle {
    std::string name;
    std::vector<std::uint8_t> bytes;
    AssetBundleInfo info;
};

// A refusal: the message says what is wrong and where.
struct Refusal {
    std::string message;
};

// Gives a path for messages that starts at the content folder's own name: with root /x/content,
// the file /x/content/art/a.txt is shown as content/art/a.txt.
std::string Shown(const fs::path& path, const fs::path& root) {
    return (root.filename() / fs::relative(path, root)).generic_string();
}

bool IsHidden(const fs::path& path) { return !path.filename().empty() && path.filename().string()[0] == '.'; }

// Picks the kind from the extension alone. The comparison is case-sensitive, so .JSON counts as
// Bytes and skips the JSON checks in CheckAsset.
AssetKind KindOf(const fs::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".json") return AssetKind::Json;
    if (extension == ".txt" || extension == ".csv") return AssetKind::Text;
    return AssetKind::Bytes;
}

std::vector<std::uint8_t> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that can't be opened leaves the stream in its fail state and yields no bytes; without
    // this test it would be packed as an empty asset.
    if (!in.good() && !in.eof()) throw Refusal{"cannot read " + file.string()};
    return bytes;
}

// An asset-entity collection gives each entity at most one component of each kind.
void CheckAssetEntities(const nlohmann::json& json, const std::string& shown) {
    // JSON of another shape is let through at each level: only objects with an entitiesList array
    // are looked into, and entries without a components array or a string kind are skipped.
    if (!json.is_object()) return;
    const auto list = json.find("entitiesList");
    if (list == json.end() || !list->is_array()) return;
    for (const auto& entity : *list) {
        if (!entity.is_object()) continue;
        const auto components = entity.find("components");
        if (components == entity.end() || !components->is_array()) continue;
        const std::string id = entity.value("id", std::string());
        std::set<std::string> kinds;
        for (const auto& component : *components) {
            if (!component.is_object()) continue;
            const auto kind = component.find("kind");
            if (kind == component.end() || !kind->is_string()) continue;
            // The set is fresh for each entity, so two entities may both have a component of the
            // same kind; insert reports false only on a repeat within one entity.
            if (!kinds.insert(kind->get<std::string>()).second) {
                throw Refusal{"asset entity '" + id + "' in " + shown + " has two components of kind '" +
                              kind->get<std::string>() + "'"};
            }
        }
    }
}

// Checks one asset before it is added to a writer. The name rule holds for every kind; the content
// is looked at only for JSON.
void CheckAsset(const std::string& assetName, AssetKind kind, const std::vector<std::uint8_t>& bytes,
                const std::string& shown) {
    if (!IsValidAssetName(assetName)) {
        throw Refusal{"asset name '" + assetName + "' of " + shown +
                      " is not plain (empty, or holds \"/\", \"\\\", \"..\", \",\" or a control character)"};
    }
    if (kind != AssetKind::Json) return;
    // The last argument turns parse exceptions off, so bad syntax comes back as a discarded value
    // and can be reported as a Refusal that names the file.
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded()) throw Refusal{shown + " is not valid JSON"};
    CheckAssetEntities(json, shown);
}

using Writers = std::map<std::string, AssetBundleWriter>;
using AssetSources = std::map<std::string, std::string>;  // asset name -> the file it came from

// Reads and checks the bundle folders of one content folder into the writers; throws a
// Refusal at the first problem.
void CollectContentFolder(const fs::path& contentDir, Writers& writers, AssetSources& assetSources) {
    if (!fs::is_directory(contentDir)) throw Refusal{"content folder " + contentDir.string() + " does not exist"};
    std::vector<fs::path> topLevel;
    for (const auto& entry : fs::directory_iterator(contentDir)) topLevel.push_back(entry.path());
    // Directory iteration has no guaranteed order. Sorting here and for the files below makes the
    // order of adding assets, and which problem is reported first, independent of the file system.
    std::sort(topLevel.begin(), topLevel.end());
    for (const auto& folder : topLevel) {
        const std::string name = folder.filename().string();
        // Skipped entries must be sorted out before the next test, which refuses whatever isn't a
        // bundle folder, stray files included.
        if (IsHidden(folder) || IsUnpackedContentFolder(name)) continue;
        if (!fs::is_directory(folder) || !ParseAssetBundleEnum(name)) {
            throw Refusal{Shown(folder, contentDir) + " is no bundle folder: content/ holds only the ten bundle folders "
                          "(bubbleshooter, commons_audio, ..., metagame), server, autoplay and art"};
        }
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
            if (IsHidden(it->path())) {
                // Skipping a hidden directory's own entry isn't enough: the iterator would still
                // descend into it and pick up its files.
                if (it->is_directory()) it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file()) files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const std::string shown = Shown(file, contentDir);
            // Subfolders and the extension don't count towards the name, so a/theme.json and
            // b/theme.txt in one bundle both become "theme" and clash below.
            const std::string assetName = file.stem().string();
            const AssetKind kind = KindOf(file);
            auto bytes = ReadFile(file);
            CheckAsset(assetName, kind, bytes, shown);
            // emplace leaves an existing entry alone and returns it, so previous still tells where
            // the name was first used. The map is shared by all bundles and content folders, which
            // makes a clash between two different bundles a refusal too.
            const auto [previous, inserted] = assetSources.emplace(assetName, shown);
            if (!inserted) {
                throw Refusal{"asset name '" + assetName + "' is used twice: " + previous->second + " and " + shown};
            }
            // CollectBundles must have created a writer for each bundle beforehand, since at()
            // throws for a missing key instead of making one.
            writers.at(name).Add(assetName, kind, std::move(bytes));
        }
    }
}

// Reads, checks and packs every bundle of every content folder.
std::vector<PackedBundle> CollectBundles(const std::vector<fs::path>& contentDirs) {
    if (contentDirs.empty()) throw Refusal{"no content folder given"};
    Writers writers;
    // Every known bundle gets a writer up front, so a bundle without any source files is still
    // packed and listed.
    for (const auto bundle : kAllAssetBundles) {
        const std::string name(AssetBundleName(bundle));
        writers.emplace(name, AssetBundleWriter(name));
    }
    AssetSources assetSources;
    for (const auto& contentDir : contentDirs) CollectContentFolder(contentDir, writers, assetSources);

    // Packing starts only after all content folders are merged, because a later folder can still
    // add files to a bundle that an earlier one began.
    std::vector<PackedBundle> packed;
    for (const auto bundle : kAllAssetBundles) {
        const AssetBundleWriter& writer = writers.at(std::string(AssetBundleName(bundle)));
        PackedBundle out{writer.BundleName(), writer.Write(), AssetBundleInfo(writer.BundleName())};
        out.info.BundleHash = ComputeBundleHash(out.bytes);
        // Rounds up to whole KB: 1024 bytes give 1, 1025 give 2, and 0 stay 0.
        out.info.BundleSizeInKB = static_cast<std::int64_t>((out.bytes.size() + 1023) / 1024);
        std::string fileList;
        // The list is joined with commas and no escaping. That works because CheckAsset has
        // already refused names that hold a comma.
        for (const auto& asset : writer.AssetNames()) fileList += (fileList.empty() ? "" : ",") + asset;
        out.info.BundleFileList = fileList;
        packed.push_back(std::move(out));
    }
    return packed;
}

// Writes a file through a temporary beside it, so a reader never sees half a file.
void WriteFileAtomically(const fs::path& path, const void* data, size_t size) {
    // Creates missing parent folders, so callers can pass a path in an output folder that doesn't
    // exist yet.
    fs::create_directories(path.parent_path());
    fs::path temporary = path;
    // The suffix goes after the full name, as in a.json.tmp. Staying in the same folder keeps the
    // rename within one file system.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) throw Refusal{"cannot write " + temporary.string()};
    }
    // The stream's scope has ended here, so the temporary is closed before it takes the final
    // name. The error_code overload lets a failed rename be reported as a Refusal with the target
    // path.
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) throw Refusal{"cannot write " + path.string() + ": " + error.message()};
}

void WriteText(const fs::path& path, const std::string& text) { WriteFileAtomically(path, text.data(), text.size()); }

// Builds a version list from the shared bundle entries. The flag is set on the copy in the list,
// so the same bundles can serve for both the app's list and the object store's.
AssetBundlesList MakeList(const std::vector<PackedBundle>& bundles, const PackSettings& settings, bool appShipped) {
    AssetBundlesList list;
    list.Version = settings.versionRawNumber;
    for (const auto& bundle : bundles) {
        list.AssetBundlesInList.push_back(bundle.info);
        list.AssetBundlesInList.back().IsStoredInStreamingAssets = appShipped;
    }
    return list;
}

// Writes the bundles first and the version list last, so if writing a bundle fails, no new list is
// put in place that announces it.
void WriteCopy(const fs::path& folder, const std::vector<PackedBundle>& bundles, const AssetBundlesList& list) {
    for (const auto& bundle : bundles) WriteFileAtomically(folder / bundle.name, bundle.bytes.data(), bundle.bytes.size());
    WriteText(folder / kVersionListFileName, list.ToJson());
}

// Uses ordered_json to keep the keys in the order written here; the plain json type would sort
// them by name. The two enum values end up as an array of integers.
std::string ConfigurationJson(const PackSettings& settings) {
    nlohmann::ordered_json json = {
        {"amazonS3Url", settings.endpoint},
        {"AmazonS3BucketName", settings.bucket},
        {"maxAssetBundleCacheSizeInMB", 250},
        {"ConsecutiveLoads", 1},
        {"MaxNumberOfRetries", 5},
        {"LoadFromStreamingAssetsInDevEnvironment", true},
        {"bundlesToCheckOnlineOnTheFirstLoad",
         {static_cast<int>(AssetBundleEnum::commons_config), static_cast<int>(AssetBundleEnum::commons_levels)}},
    };
    return json.dump(2) + "\n";
}

}  // namespace

// Names matched here are passed over by CollectContentFolder instead of being refused. Of these,
// resources is picked up separately by CollectResources.
bool IsUnpackedContentFolder(const std::string& name) {
    return name == "server" || name == "autoplay" || name == "art" || name == kResourcesFolder;
}

// The version is the last path component, so packs with different version numbers land in separate
// folders, while packing the same version again replaces its files.
fs::path ObjectStoreBundleFolder(const PackSettings& settings) {
    return settings.objectStoreDir / settings.bucket / "assetbundles" / settings.environment / kOperatingSystem /
           std::to_string(settings.versionRawNumber);
}

namespace {

// The files of each content folder's resources/ (what the game reads before any bundle is
// ready), checked like assets; a file is named by its full file name.
std::vector<fs::path> CollectResources(const std::vector<fs::path>& contentDirs) {
    // Unlike bundles, a content folder without resources/ is fine. The set of names spans all
    // content folders because their files are copied into one target folder, where a repeated name
    // would overwrite the earlier file.
    std::vector<fs::path> files;
    std::set<std::string> names;
    for (const fs::path& contentDir : contentDirs) {
        const fs::path folder = contentDir / kResourcesFolder;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (IsHidden(entry.path())) continue;
            const std::string shown = Shown(entry.path(), contentDir);
            if (!entry.is_regular_file()) throw Refusal{shown + " is no file: resources/ holds files only"};
            const std::string name = entry.path().filename().string();
            // The plainness rule is applied to the stem, but uniqueness below to the full name:
            // a.json and a.txt can stand side by side here, though as bundle assets they would
            // clash.
            if (!IsValidAssetName(entry.path().stem().string())) throw Refusal{"resource name '" + name + "' is not plain"};
            if (!names.insert(name).second) throw Refusal{"resource name '" + name + "' is used twice"};
            if (entry.path().extension() == ".json") {
                std::ifstream in(entry.path(), std::ios::binary);
                if (nlohmann::json::parse(in, nullptr, false).is_discarded()) throw Refusal{shown + " is not valid JSON"};
            }
            files.push_back(entry.path());
        }
    }
    return files;
}

}  // namespace

// Returns failures in the result instead of throwing for refusals and file-system errors. Callers
// must look at ok first, since list may already be filled when a later write fails.
PackResult PackContent(const PackSettings& settings) {
    PackResult result;
    try {
        // Both strings become folder names in the object-store path, so a separator or ".." in
        // them would move the output elsewhere.
        if (!IsValidAssetName(settings.bucket) || !IsValidAssetName(settings.environment)) {
            throw Refusal{"bucket and environment must be plain names"};
        }
        const auto bundles = CollectBundles(settings.contentDirs);
        // Resources are checked here, ahead of the first write, although they are copied last. A
        // store-only pack doesn't look at them at all.
        const auto resources = settings.storeOnly ? std::vector<fs::path>{} : CollectResources(settings.contentDirs);
        result.list = MakeList(bundles, settings, false);
        WriteCopy(ObjectStoreBundleFolder(settings), bundles, result.list);
        if (!settings.storeOnly) {
            WriteCopy(settings.appFilesDir / kOperatingSystem, bundles, MakeList(bundles, settings, true));
            // This write has to come before the copies below: it creates resourcesDir if needed,
            // which copy_file doesn't do.
            WriteText(settings.resourcesDir / kConfigurationFileName, ConfigurationJson(settings));
            for (const fs::path& file : resources) {
                fs::copy_file(file, settings.resourcesDir / file.filename(), fs::copy_options::overwrite_existing);
            }
        }
        result.ok = true;
    } catch (const Refusal& refusal) {
        result.error = refusal.message;
    } catch (const fs::filesystem_error& error) {
        result.error = error.what();
    }
    return result;
}

}  // namespace kq::qb::tools
