#pragma once

// Runs the kernel over fixed-step 60 fps frames and prints when delayed calls and routine
// steps happen, and that a killed tween never fires.
void RunKernelDemo(int frames);
