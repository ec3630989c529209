/*
 * Composes the short screen texts from the current fields on each call; the aspect text embeds the
 * resolution text.
 */
#include "foundation/environment/HardwareModel.hpp"

#include "foundation/text/Format.hpp"

namespace kq::lib {

std::string ResolutionModel::ToString() const { return Format("{0}x{1}", Width, Height); }

std::string HardwareModel::AspectRatioString() const { return Format("{0}:{1}", Resolution.ToString(), AspectRatio); }

}  // namespace kq::lib
