#pragma once
// What a run needs before the asset-bundle step can reach its bundles: the app files found (beside
// the executable, or in the build tree), and the embedded object store answering in-process when
// the build's configuration names it ("objectstore://...").
#include <string>

#include "platform/net/WebClient.hpp"

void FindAppFiles();
// Mounts the embedded store on `client` when the configuration in `resourcesFolder` names it.
void MountEmbeddedObjectStore(net::WebClient& client, const std::string& resourcesFolder);
