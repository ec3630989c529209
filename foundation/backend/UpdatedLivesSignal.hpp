#pragma once
// Project bus: the player's lives were updated; listeners read the lives service again.
namespace kq::lib::backend {

class UpdatedLivesSignal {};

}  // namespace kq::lib::backend
