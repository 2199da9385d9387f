// Stopping and pausing a run's threads without killing or suspending them.
//
// A thread killed or suspended while it holds the capture lock or the heap lock hangs the whole
// program, so a run's threads are stopped and paused cooperatively: every wait of a routine goes
// through Delay, and Delay is where a stop or a pause takes effect. A stopped thread unwinds from
// its next Delay with RunStopped, which only the thread's entry catches, so every lock and
// resource it holds is released on the way out. A paused thread waits inside Delay until it is
// resumed.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "engine/shared.h"
#include "platform/platform.h"

// Thrown by Delay in a stopped thread. Deliberately not a std::exception, so that no routine's
// catch of ordinary errors swallows it.
struct RunStopped {};

// The stop and pause state of one run thread.
struct RunThreadControl {
    std::atomic<bool> stopRequested{false};
    std::atomic<int> pauseCount{0};  // paused while above 0; pauses nest like suspensions
    platform::Event wake;            // set when stopped or resumed: wakes the thread's waits
    // In a wait of Delay (held there while paused), not in the middle of posted input and with
    // no button or key held down: a paused thread that reports this posts nothing until it is
    // resumed.
    std::atomic<bool> parked{false};
    std::atomic<int> inputUnderWay{0};  // posted input methods the thread is inside
    std::atomic<int> inputHeldDown{0};  // buttons and keys it posted down and not yet up
    // Touched only by the thread itself:
    std::vector<std::function<void()>> exitActions;
    int64_t heldByPausesMs = 0;  // time spent held still by pauses
};

struct RunThread {
    platform::Thread thread;
    std::shared_ptr<RunThreadControl> control;
};

// Starts `body` on a new thread that Delay can stop and pause. The thread ends when the body
// returns or when it is stopped.
RunThread StartRunThread(std::function<void()> body);

// Asks the thread to stop; it unwinds from its next Delay (at once if it is waiting in one).
void StopRunThread(const RunThread& thread);
// A pause takes effect at the thread's next Delay. Pauses nest: each pause needs its resume.
void PauseRunThread(const RunThread& thread);
void ResumeRunThread(const RunThread& thread);
// True while the thread has been started and has not ended.
bool IsRunThreadRunning(const RunThread& thread);
bool IsRunThreadPaused(const RunThread& thread);
bool IsRunThreadParked(const RunThread& thread);
// After a pause: waits, in Delay steps of the calling thread, until the paused thread is parked,
// has ended or is no longer paused. Another thread may drive the game only from then on.
void WaitUntilParked(const RunThread& thread);

// Held by posted input for one method (a click's down and up, a key's press and release): a
// pause of the calling thread takes effect at its first wait after the method, not between the
// halves of a click. In the same way a pause waits for the release of a button or key held down
// across waits (a scroll arrow held, a key held to move).
class InputUnderWay {
public:
    InputUnderWay();
    ~InputUnderWay();
    InputUnderWay(const InputUnderWay&) = delete;
    InputUnderWay& operator=(const InputUnderWay&) = delete;

private:
    RunThreadControl* control_;
};
// Waits for the thread's end.
void WaitForRunThread(RunThread& thread);

// Runs `action` on the calling thread as a run thread runs its body: StopEveryRunThread ends it
// at its next Delay, and its exit actions run when it ends. For the buttons whose routine runs on
// the UI thread; Delay keeps the UI thread's messages handled meanwhile.
void RunStoppableHere(const std::function<void()>& action);
// Asks every run thread and every action under RunStoppableHere to stop, then waits up to
// waitMs for the run threads to end. False when some did not end in time.
bool StopEveryRunThread(int waitMs);

// Work for the calling run thread's way out, stopped or not (posted input releases the keys and
// buttons it still holds there). The action must not wait. Ignored outside run threads.
void AtRunThreadExit(std::function<void()> action);

// The calling thread's control, or null on a thread not started by StartRunThread (nor inside
// RunStoppableHere).
RunThreadControl* CurrentRunThreadControl();
// The monotonic clock less the time the calling run thread has been held still by pauses: a
// routine that gives up after so long without progress measures by it, since a thread held
// for a timed event could not make any.
int64_t ActiveMs();
// Throws RunStopped when the calling run thread was stopped; waits here while it is paused.
void CheckRunState();

// The run threads that other workers hold still or stop: the task dispatcher, the auto-shout
// worker and the timed-events watcher. Empty until their first start.
extern Shared<RunThread> DispatcherThread;
extern Shared<RunThread> ShoutThread;
extern Shared<RunThread> BossThread;

// The thread that owns the program's windows: Delay keeps handling its messages while it waits.
extern std::atomic<uint64_t> UiThreadId;

// The common wait of every routine: ms milliseconds, during which a stop or pause of the calling
// run thread takes effect.
void Delay(int ms);
