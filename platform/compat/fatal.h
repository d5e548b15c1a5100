// The one way out of the program, for a fatal stop and a quit alike. Every
// layer that brings something up which must be taken down again (the video
// mode, the network session, the open group files) registers a step when it
// starts; the way out runs the steps that are still registered, the last
// registered first, and then exits. A layer that takes its part down in the
// ordinary way takes its step off, so that nothing runs twice.
#pragma once
#include <cstdio>

using shutdownstep = void (*)();

constexpr int MAXSHUTDOWNSTEPS = 16;

// Registers a step; one already registered keeps its place. Steps past
// MAXSHUTDOWNSTEPS are not kept (the layers register a handful).
void onshutdown(shutdownstep step);
// Takes a step off; nothing happens when it is not registered.
void offshutdown(shutdownstep step);
// Runs the registered steps, the last registered first; each is taken off
// before it runs, so a step that stops the program itself does not run again.
void runshutdown();

// Runs the steps, then exits with status.
[[noreturn]] void shutdownexit(int status);
// Runs the steps, writes the message as it stands (nothing for nullptr) to
// the stream, then exits with status.
[[noreturn]] void fatal(int status, const char *message, FILE *to = stderr);
