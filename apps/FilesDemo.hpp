#pragma once
#include <string>

// Opens the prefs in the data folder (the given one, else the default), prints the build
// information, the device description and the version change, then raises a pause and a
// resume and prints both focus signals with the time away.
void RunFilesDemo(const std::string& dataDir);
