#pragma once

class QThread;

// Waits until the thread has finished. On a thread with an event loop (the GUI thread) the loop keeps
// running meanwhile, without user input, so that what the worker waits for can still arrive.
void waitForWorkerThread(QThread& thread);
