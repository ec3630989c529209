#pragma once
#include "foundation/localisation/Languages.hpp"

namespace kq::lib::localisation {

// The selected language changed to `language`.
struct LocaChangeSignal {
    explicit LocaChangeSignal(Languages language) : language(language) {}
    Languages language;
};

}  // namespace kq::lib::localisation
