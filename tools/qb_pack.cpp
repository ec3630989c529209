// qb_pack: packs content/ into the asset bundles, their version lists and the bundle
// configuration asset. With --store-only DIR it writes only the object store's copy into DIR,
// which publishes changed content to a running store without a new build.
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/packer/ContentPacker.hpp"

namespace {

void PrintUsage() {
    std::cerr << "usage: qb_pack --content DIR [--content DIR ...] (--app-files DIR --object-store DIR --resources DIR | --store-only DIR)\n"
                 "               [--bucket NAME] [--environment NAME] [--version N] [--endpoint URL]\n";
}

}  // namespace

// Reads the command line into PackSettings and runs one pack. The exit code is 2 for a usage
// fault, 1 when PackContent refuses or fails, and 0 on success; messages go to stderr and the
// bundle summary to stdout.
int main(int argc, char** argv) {
    kq::qb::tools::PackSettings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Each flag takes a value, so this is tested before the flag's name is looked at. A lone
        // unknown flag at the end is therefore reported as lacking a value.
        if (i + 1 >= argc) {
            std::cerr << "qb_pack: " << flag << " needs a value\n";
            PrintUsage();
            return 2;
        }
        const std::string value = argv[++i];
        if (flag == "--content") settings.contentDirs.push_back(value);
        else if (flag == "--app-files") settings.appFilesDir = value;
        else if (flag == "--object-store") settings.objectStoreDir = value;
        else if (flag == "--resources") settings.resourcesDir = value;
        else if (flag == "--store-only") { settings.objectStoreDir = value; settings.storeOnly = true; }
        else if (flag == "--bucket") settings.bucket = value;
        else if (flag == "--environment") settings.environment = value;
        else if (flag == "--endpoint") settings.endpoint = value;
        else if (flag == "--version") settings.versionRawNumber = std::atoi(value.c_str());
        else {
            std::cerr << "qb_pack: unknown flag " << flag << "\n";
            PrintUsage();
            return 2;
        }
    }
    const bool complete = !settings.contentDirs.empty() && !settings.objectStoreDir.empty() &&
                          (settings.storeOnly || (!settings.appFilesDir.empty() && !settings.resourcesDir.empty()));
    // atoi gives 0 for text that doesn't start with a number, so --version abc ends here. Without
    // the flag, the positive default from PackSettings applies.
    if (!complete || settings.versionRawNumber <= 0) {
        PrintUsage();
        return 2;
    }
    const auto result = kq::qb::tools::PackContent(settings);
    if (!result.ok) {
        std::cerr << "qb_pack: refused: " << result.error << "\n";
        return 1;
    }
    for (const auto& info : result.list.AssetBundlesInList) {
        std::cout << "qb_pack: " << info.BundleName << " " << info.BundleHash << " (" << info.BundleSizeInKB << " KB)\n";
    }
    return 0;
}
