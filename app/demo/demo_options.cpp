/*
 * Turns command-line arguments and settings-file lines into DemoOptions through one setter,
 * ApplyDemoSetting. ParseDemoOptions strips the leading "--" from each argument and passes the
 * name and the text after the first "=". A "settings" option reads its file at that point, so the
 * file's values override earlier options and later options override them. A bad option never stops
 * parsing: it adds a line to errors and the rest are still applied.
 */
#include "app/demo/demo_options.h"

#include <charconv>
#include <fstream>

namespace {

// Empty pieces are dropped, so "a,,b," gives a and b and an empty text gives none. The loop runs
// while start <= size so that the piece after the last comma is still taken.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        if (end > start) items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

// Only a whole decimal number with nothing after it, from 0 to 86400, is accepted; from_chars
// takes no spaces or "+". On failure out keeps its earlier value.
bool ParseSeconds(const std::string& text, int& out) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 86400) return false;
    out = value;
    return true;
}

// An empty value counts as on, so a bare "--real-time" switches it on. Any text other than 1, yes
// or true is off.
bool IsOn(const std::string& value) { return value.empty() || value == "1" || value == "yes" || value == "true"; }

}  // namespace

const char* DemoUsage() {
    return "quillet-demo: the bot against the simulated Velmora game in a simulated game browser.\n"
           "  --activities=a,b     activities to run, in order (default: all; see the list below)\n"
           "  --settings=FILE      name=value lines with the same names as these options\n"
           "  --real-time          run on the wall clock instead of faster-than-real time\n"
           "  --picture-every=N    also write a PNG of the game window every N seconds of game time\n"
           "  --output=FOLDER      where the pictures go (default: demo-output)\n"
           "  --chrome             the Chrome-engine edition of the game browser\n"
           "  --recognition-pictures  save a picture of each failed search a routine acts on\n"
           "                       (in FOLDER/识别截图)\n"
           "  --report[=FILE]      write the run report, one HTML page (default FOLDER/report.html),\n"
           "                       with the recognition pictures and the recognition trace\n";
}

bool ApplyDemoSetting(DemoOptions& o, const std::string& name, const std::string& value) {
    if (name == "activities") o.activities = SplitList(value);
    else if (name == "real-time") o.realTime = IsOn(value);
    else if (name == "picture-every") {
        if (!ParseSeconds(value, o.pictureEverySeconds)) {
            o.errors.push_back("picture-every needs whole seconds from 0 to 86400, not \"" + value + "\"");
            return false;
        }
    } else if (name == "output" && !value.empty()) o.outputFolder = value;
    else if (name == "chrome") o.chromeEdition = IsOn(value);
    else if (name == "recognition-pictures") o.recognitionPictures = IsOn(value);
    else if (name == "report") {
        // Any value but 0, no or false turns the report on. An empty, 1, yes or true value leaves
        // reportPath empty; other text, such as "out.html", becomes the path.
        o.report = value != "0" && value != "no" && value != "false";
        o.reportPath = o.report && !IsOn(value) ? value : "";  // otherwise report.html in the output folder
    }
    else if (name == "settings") ReadDemoSettingsFile(o, value);
    else if (name == "help") o.help = true;
    else {
        // "output" with an empty value also lands here, because its branch needs a value, so a
        // bare "--output" is reported as unknown.
        o.errors.push_back("unknown option \"" + name + "\"");
        return false;
    }
    return true;
}

void ReadDemoSettingsFile(DemoOptions& o, const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        o.errors.push_back("cannot read the settings file " + path);
        return;
    }
    std::string line;
    int number = 0;
    while (std::getline(file, line) && number < 1000) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        // A line naming settings is refused, so a settings file cannot read itself or another file
        // in a loop.
        if (eq == std::string::npos || line.substr(0, eq) == "settings") {
            o.errors.push_back(path + " line " + std::to_string(number) + ": not a name=value setting");
            continue;
        }
        ApplyDemoSetting(o, line.substr(0, eq), line.substr(eq + 1));
    }
}

DemoOptions ParseDemoOptions(int argc, char** argv) {
    DemoOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            o.errors.push_back("unexpected argument \"" + arg + "\"");
            continue;
        }
        arg = arg.substr(2);
        const size_t eq = arg.find('=');
        // With no "=" the value is empty, which IsOn reads as on: "--chrome" acts as "--chrome=1".
        ApplyDemoSetting(o, arg.substr(0, eq), eq == std::string::npos ? "" : arg.substr(eq + 1));
    }
    return o;
}
