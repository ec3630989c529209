#pragma once

// Prints a signal declared on a parent bus, fired and received through a child bus.
void RunBusDemo();
