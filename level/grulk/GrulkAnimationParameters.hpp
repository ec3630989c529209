#pragma once
// The character animator's parameters live with the audio that voices them (foundation).
#include "foundation/GrulkAnimationParameters.hpp"
