#include "app/demo/demo_summary.h"

namespace {

// The entries other than those tagged skipTag (none when it is empty); with onlyStarted, only
// those done at least once today (the dungeon list names every dungeon of the game).
std::string Counts(const std::vector<sim::PanelEntry>& entries, const std::string& skipTag, bool onlyStarted) {
    std::string text;
    for (const sim::PanelEntry& e : entries) {
        if (!skipTag.empty() && e.tag == skipTag) continue;
        if (onlyStarted && e.done == 0) continue;
        if (!text.empty()) text += ", ";
        text += e.name + " " + std::to_string(e.done) + "/" + std::to_string(e.limit);
    }
    return text.empty() ? "none" : text;
}

}  // namespace

std::vector<std::string> GameSummary(const sim::GameState& s) {
    std::vector<std::string> lines;
    lines.push_back("quest rings today: " + Counts(s.dailies, "护", false));
    for (const sim::PanelEntry& e : s.dailies)
        if (e.tag == "护") lines.push_back("escorts today: " + std::to_string(e.done) + " of " + std::to_string(e.limit));
    lines.push_back("trade runs today: " + std::to_string(s.trade.doneToday) + ", silver " + std::to_string(s.silver));
    lines.push_back("dungeons today: " + Counts(s.dungeons, "", true));
    lines.push_back("quiz: " + std::to_string(s.quiz.correct) + " answered right, " + std::to_string(s.quiz.wrong) +
                    " wrong choices, " + std::to_string(s.quiz.questions.size()) + " questions");
    return lines;
}
