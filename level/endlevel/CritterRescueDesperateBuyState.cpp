/*
 * Extends the base state's entry with the critter family's fail triggers.
 */
#include "level/endlevel/CritterRescueDesperateBuyState.hpp"

namespace kq::qb::bubbleshooter {

void CritterRescueDesperateBuyState::Enter() {
    // When the character has no animator, this call has already fired the offer before the
    // critters react.
    DesperateBuyState::Enter();
    familyManager_.TriggerMotherAnimation(CritterMotherAnimationParameters::CritterFail);
    familyManager_.TriggerBabyAnimation(CritterBabyAnimationParameters::CritterFail);
}

}  // namespace kq::qb::bubbleshooter
