#pragma once
#include <string>

// Runs the two bundle start-up steps (download, then load) through the ordered start-up and
// prints their progress. `objectStoreUrl` replaces the configured endpoint when not empty.
// Returns false when the start-up failed.
bool RunBundlesDemo(const std::string& dataDir, const std::string& objectStoreUrl);
