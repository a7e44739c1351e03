/*
 * Turns stop signals into a lasting flag plus a byte in a pipe, so code can poll the flag while a
 * sleeping poll wakes on the pipe.
 */
#include "platform/linux_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace bm2 {
namespace {

volatile sig_atomic_t stopFlag = 0;
volatile sig_atomic_t wakeWritten = 0;  // the pipe holds a byte: a wait must empty it
int wakePipe[2] = {-1, -1};

extern "C" void onStopSignal(int) {
  const int saved = errno;
  stopFlag = 1;
  wakeWritten = 1;
  if (wakePipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wakePipe[1], &byte, 1);
  }
  // The interrupted code may be about to test errno, which the write can change.
  errno = saved;
}

}  // namespace

void installStopSignals() {
  // Non-blocking at both ends: a full pipe cannot hang the handler, and the draining read ends
  // once the pipe is empty.
  if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGHUP, SIGTERM, SIGINT}) ::sigaction(signal, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

bool stopRequested() { return stopFlag != 0; }

int stopWakeDescriptor() { return wakePipe[0]; }

bool drainStopWake() {
  // Every wait asks; only one after a signal reads the pipe.
  if (!wakeWritten) return false;
  // Cleared before reading: a signal landing in between raises it again, so its byte cannot stay
  // behind unnoticed and keep waking waits.
  wakeWritten = 0;
  char bytes[16];
  bool drained = false;
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], bytes, sizeof bytes) > 0) drained = true;
  return drained;
}

}  // namespace bm2
