#pragma once

namespace kq::lib::audio {

// A bubble popped on the board (level bus).
struct PlayAudioBubblePopSignal {};

}  // namespace kq::lib::audio
