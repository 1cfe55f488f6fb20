#pragma once

class QThread;

// Waits until the thread has finished. On the GUI thread the event loop keeps running meanwhile so
// that what the worker waits for (driver answers, screen reads) can still arrive; user input stays
// queued until the wait ends, and the measurement worker refuses a start while it runs. Timers and
// queued calls do run, so screens never call this on a running worker: they continue from the
// worker's finished or result signal (see docs/ARCHITECTURE.md).
void waitForWorkerThread(QThread& thread);
