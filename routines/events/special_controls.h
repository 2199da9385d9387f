// The control-panel side of the special runs: the busy caption of a run's button, and the
// shout interval.
#pragma once

#include <string>

// Shows the busy caption for as long as it lives, the idle one afterwards (also when the run
// is stopped on the way).
class ButtonCaptionWhileRunning {
public:
    ButtonCaptionWhileRunning(const char* button, const char* busy, const char* idle);
    ~ButtonCaptionWhileRunning();
    ButtonCaptionWhileRunning(const ButtonCaptionWhileRunning&) = delete;
    ButtonCaptionWhileRunning& operator=(const ButtonCaptionWhileRunning&) = delete;

private:
    const char* button_;
    const char* idle_;
};

// The number in "编辑框_喊话时间间隔" now.
int ShoutIntervalSeconds();
