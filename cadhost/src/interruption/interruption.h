// Ctrl-C, the user's request to cancel what runs: noted by a signal handler (POSIX) or a
// console control handler (Windows), and taken up by whatever waits for input or
// evaluates.
#pragma once

namespace cadhost {

// From now on Ctrl-C (SIGINT on POSIX, Ctrl-C and Ctrl-Break at a Windows console) only
// notes the request, instead of ending the process. A wait for input that it comes in ends,
// unless readsGoOn: a script's reads go on, and the request waits for what it cancels.
void catchInterruptions(bool readsGoOn = false);
// Notes the request; safe inside a signal handler and from another thread.
void requestInterruption();
// What a request also does from now on, beside being noted, to end a wait for input that
// would not end by itself (a Windows console's read); none does nothing more. It runs where
// the request is noted: in the signal handler, or on the console's thread for the event.
// Gives the one it replaces.
void (*setInterruptionWaker(void (*wake)()))();
// Whether a request came since the last clearInterruption().
bool interruptionRequested();
void clearInterruption();
// How many requests came since the process started, cleared or not.
unsigned interruptionCount();

}  // namespace cadhost
