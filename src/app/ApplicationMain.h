#pragma once

// The program: checks for a display, hands the arguments to a running instance if there is one,
// else starts the application and runs it. Returns the process's exit code: 0, 1 when a hand-over
// had nothing usable to show, 2 without a display.
int runVellumarch(int argc, char **argv);
