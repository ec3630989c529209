#pragma once
#include <string>

// Starts the game clock in the data folder and prints ServerTimeUtc and IsServerTimeAvailable
// before and after its first synchronisation (a second run continues from "tpsvc.dat"). With a
// title-data file (a JSON map, handed to the backend stand-in's login) it builds the schedules,
// runs the time windows over `frames` fixed-step frames and prints every Started and Ended signal.
void RunConfigDemo(const std::string& titleDataPath, int frames);
