/*
 * Keeps the shutdown steps as a stack in a fixed array, which both ways of exiting empty through
 * runshutdown before the process ends.
 */
#include "platform/compat/fatal.h"

#include <cstdlib>

static shutdownstep steps[MAXSHUTDOWNSTEPS];
static int numsteps;

void onshutdown(shutdownstep step)
{
    for (int i = 0; i < numsteps; i++)
        if (steps[i] == step) return;
    if (step != nullptr && numsteps < MAXSHUTDOWNSTEPS) steps[numsteps++] = step;
}

void offshutdown(shutdownstep step)
{
    for (int i = 0; i < numsteps; i++)
        if (steps[i] == step) {
            // Closing the gap keeps the others in registration order, which runshutdown needs to
            // run them backwards.
            for (int j = i + 1; j < numsteps; j++) steps[j - 1] = steps[j];
            numsteps--;
            return;
        }
}

void runshutdown()
{
    while (numsteps > 0) {
        const shutdownstep step = steps[--numsteps];
        step();
    }
}

void shutdownexit(int status)
{
    runshutdown();
    fflush(stderr);
    fflush(stdout);
    exit(status);
}

void fatal(int status, const char *message, FILE *to)
{
    // Runs first so the message follows the steps; the second run inside shutdownexit then finds
    // the list empty.
    runshutdown();
    if (message != nullptr) fputs(message, to);
    shutdownexit(status);
}
