// One end-to-end session: the test browser of one edition installed in a scratch folder and
// running, and the real quillet.exe beside it, started and closed as a player would.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "e2e/desktop_tools.h"

namespace e2e {

constexpr int ScenarioLimitMs = 120000;

enum class Edition { InternetExplorer, Chrome };

struct Session {
    Edition edition = Edition::Chrome;
    std::wstring folder;  // the scratch folder: quillet.exe, the browsers, the settings file
    Process browser;
    Process quillet;
    HWND browserWindow = nullptr;
    HWND control = nullptr;  // quillet's control window
    ULONGLONG deadline = 0;  // the scenario's end, two minutes after its start
    bool failed = false;
    bool reported = false;
    std::string name;
};

// Where pictures and reports go: the build's wine-logs folder.
std::wstring ResultsFolder();
int DisplayDepth();

// Copies quillet.exe and the test browser (as both editions' executables) into the scratch
// folder (beside this program, named `folder`) and points the registry at the edition's copy
// only. False when a file is missing.
bool InstallSession(Session& s, Edition edition, const std::string& name, const std::wstring& folder = L"e2e_run");
// A further scenario in the same session: its own name, checks and time limit.
void BeginScenario(Session& s, const std::string& name, int limitMs);
// The time left before the scenario's limit, at most `ms`.
int Within(const Session& s, int ms);

// Starts the browser of the session's edition with these arguments (browser/main.cpp).
bool StartBrowser(Session& s, const std::wstring& arguments = L"");
// Starts quillet.exe and waits for its control window; with `waitForGame`, also until the game
// window is found (its width and height lines are in the activity list).
bool StartQuillet(Session& s, bool waitForGame);
// Closes the control window as the player does and waits for the program to end.
bool CloseQuillet(Session& s);
// Ends whatever still runs.
void EndSession(Session& s);

// Records a check of the scenario; on failure prints it and marks the scenario failed.
bool Expect(Session& s, bool passed, const char* what, const std::string& detail = "");
// A failed scenario prints the last 30 lines of the activity list and the game's state, and
// keeps the whole list, all of the game's events and a picture of the screen in the results
// folder.
void ReportFailure(Session& s);
// Saves the game's own picture in the results folder as e2e_<what>_<depth>bpp.png.
bool SaveGamePicture(Session& s, const std::string& what);

// Sends a command to the test browser (browser_protocol.h).
bool BrowserCommand(Session& s, const std::string& command);
// The game's state as the test browser reports it: the value of `key`, or -1.
long long GameValue(Session& s, const std::string& key);
// The same as text; empty when the key is not reported.
std::string GameText(Session& s, const std::string& key);

bool HasLineEndingWith(const std::vector<std::string>& lines, const std::string& end);

}  // namespace e2e
