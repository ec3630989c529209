#pragma once

// Runs three demo start-up items (two of them as one group) through the ordered start-up,
// printing each status signal, then a small state machine, printing each transition.
void RunStartupDemo();
