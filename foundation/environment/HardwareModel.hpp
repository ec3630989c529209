#pragma once
// The screen and hardware of the device, as the device description carries them.
#include <string>

namespace kq::lib {

struct ResolutionModel {
    int Width = 0;   // pixels
    int Height = 0;
    // "{0}x{1}" (width, height), for example "1080x1920".
    std::string ToString() const;
};

struct HardwareModel {
    int Memory = 0;  // system memory in megabytes
    ResolutionModel Resolution;
    float Dpi = 0.0f;
    float AspectRatio = 0.0f;  // width divided by height
    std::string Gpu;           // the graphics device name
    // "{0}:{1}" with the resolution text and the aspect ratio, for example "1080x1920:0.5625".
    std::string AspectRatioString() const;
};

}  // namespace kq::lib
