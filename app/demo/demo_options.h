// What the demo is asked to do: from the command line, or from a settings file of
// "name=value" lines with the same names.
#pragma once

#include <string>
#include <vector>

struct DemoOptions {
    std::vector<std::string> activities;  // empty: every activity the demo knows
    bool realTime = false;
    int pictureEverySeconds = 0;          // 0: only the picture at the end
    std::string outputFolder = "demo-output";
    bool chromeEdition = false;
    bool report = false;                  // the run report, reportPath or report.html in the output folder
    std::string reportPath;
    bool recognitionPictures = false;     // save the pictures of acted-on misses (the report does too)
    bool help = false;
    std::vector<std::string> errors;      // bad options, one line each
};

DemoOptions ParseDemoOptions(int argc, char** argv);
// Applies one "name=value" setting; false (and a line in errors) when it is not understood.
bool ApplyDemoSetting(DemoOptions& options, const std::string& name, const std::string& value);
void ReadDemoSettingsFile(DemoOptions& options, const std::string& path);
const char* DemoUsage();
