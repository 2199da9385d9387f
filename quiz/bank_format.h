// The stored form of the question bank: GBK text, one line per question, each line the question
// (a prefix of at most 36 bytes of the question as the game shows it), one apostrophe, and the
// answer (1 to 26 bytes, exactly as the game shows it among the choices), lines ended by CR LF.
#pragma once

#include <string_view>
#include <vector>

inline constexpr size_t MaxQuestionBytes = 36;
inline constexpr size_t MaxAnswerBytes = 26;

// Why a line cannot be used; None for a good line.
enum class BankLineProblem {
    None,
    Empty,
    NotGbk,           // also a stray CR or a control byte
    NoApostrophe,
    SeveralApostrophes,
    QuestionEmpty,
    QuestionTooLong,
    AnswerEmpty,
    AnswerTooLong,
};

// The two parts of a good line, as GBK bytes viewing into the line.
struct BankLine {
    std::string_view question;
    std::string_view answer;
};

// Checks one line (without its line end). Double-byte characters are walked as one unit, so an
// apostrophe is only ever found between characters.
BankLineProblem CheckBankLine(std::string_view line, BankLine& out);

// The lines of a bank file: split at LF, one CR before it dropped; a last line without a line end
// counts too. Views into `bytes`.
std::vector<std::string_view> SplitBankLines(std::string_view bytes);

// True for text that is valid UTF-8 and holds at least one multi-byte character: a bank saved in
// UTF-8 by mistake (GBK text almost never reads as valid UTF-8).
bool LooksLikeUtf8(std::string_view bytes);
