/*
 * Builds the quiz from the question bank's parallel, 1-based text and answer arrays. It counts the
 * filled slots, then takes every 31st question starting at slot 2. A question is kept only when no
 * earlier question text lies inside it and three other answers, found 89 slots apart, do not
 * overlap its own. The right answer's position cycles from 0 to 3 in question order.
 */
#include "browser/quiz_questions.h"

#include <string>

#include "quiz/question_bank.h"

namespace testbrowser {
namespace {

bool Contains(const std::string& text, const std::string& part) { return !part.empty() && text.find(part) != std::string::npos; }

}  // namespace

std::vector<sim::QuizQuestion> QuizFromBank(int count) {
    LoadQuestionBank("");
    std::vector<sim::QuizQuestion> questions;
    if (BankLoadedFlag.load() != 1) return questions;
    int slots = 0;
    while (slots < BankSlots && !QuestionTexts[size_t(slots + 1)].empty()) ++slots;
    for (int k = 2; k <= slots && int(questions.size()) < count; k += 31) {
        const std::string shown = QuestionTexts[size_t(k)] + "？";
        bool clean = true;
        for (int j = 1; j < k && clean; ++j) clean = !Contains(shown, QuestionTexts[size_t(j)]);
        const std::string& answer = AnswerTexts[size_t(k)];
        std::vector<std::string> others;
        for (int step = 89; others.size() < 3 && step < slots; step += 89) {
            // Wraps the offset back into 1..slots: with slots 300, k 250 and step 89, 338 % 300 +
            // 1 gives slot 39.
            const std::string& other = AnswerTexts[size_t((k + step - 1) % slots + 1)];
            if (!Contains(other, answer) && !Contains(answer, other)) others.push_back(other);
        }
        if (!clean || others.size() < 3) continue;
        const int right = int(questions.size() % 4);
        others.insert(others.begin() + right, answer);
        questions.push_back({shown, others, right});
    }
    return questions;
}

}  // namespace testbrowser
