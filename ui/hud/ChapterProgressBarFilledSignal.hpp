#pragma once
// Metagame bus: the chapter character's sticker bar has just filled.
namespace qb::ui::metagame {

class ChapterProgressBarFilledSignal {};

}  // namespace qb::ui::metagame
