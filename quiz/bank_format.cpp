/*
 * Checks and splits the GBK question-bank text. SplitBankLines cuts a file into line views,
 * CheckBankLine checks each line and splits it at its single apostrophe into question and answer,
 * and LooksLikeUtf8 spots a bank stored as UTF-8. Every result views into the caller's bytes,
 * which must outlive it.
 */
#include "quiz/bank_format.h"

namespace {

// A GBK lead byte is 0x81 to 0xFE; a trail byte is 0x40 to 0xFE except 0x7F.
bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

}  // namespace

BankLineProblem CheckBankLine(std::string_view line, BankLine& out) {
    out = {};
    if (line.empty()) return BankLineProblem::Empty;
    size_t apostrophe = std::string_view::npos;
    int apostrophes = 0;
    for (size_t i = 0; i < line.size();) {
        const auto b = static_cast<unsigned char>(line[i]);
        if (IsLeadByte(b)) {
            // A lead byte at the end of the line, or one followed by a byte that is not a trail
            // byte, is a broken pair.
            if (i + 1 >= line.size() || !IsTrailByte(static_cast<unsigned char>(line[i + 1])))
                return BankLineProblem::NotGbk;
            i += 2;
            continue;
        }
        // Control bytes (a stray CR among them) and 0x80 / 0xFF have no place in a bank line.
        if (b < 0x20 || b == 0x7F || b >= 0x80) return BankLineProblem::NotGbk;
        if (b == '\'') {
            // Only the first apostrophe's position is kept; the count alone catches duplicates.
            if (apostrophes++ == 0) apostrophe = i;
        }
        ++i;
    }
    if (apostrophes == 0) return BankLineProblem::NoApostrophe;
    if (apostrophes > 1) return BankLineProblem::SeveralApostrophes;
    // Example: "ab'c" splits into the question "ab" and the answer "c".
    const std::string_view question = line.substr(0, apostrophe);
    const std::string_view answer = line.substr(apostrophe + 1);
    if (question.empty()) return BankLineProblem::QuestionEmpty;
    if (question.size() > MaxQuestionBytes) return BankLineProblem::QuestionTooLong;
    if (answer.empty()) return BankLineProblem::AnswerEmpty;
    if (answer.size() > MaxAnswerBytes) return BankLineProblem::AnswerTooLong;
    out = {question, answer};
    return BankLineProblem::None;
}

std::vector<std::string_view> SplitBankLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        // Only a CR just before an LF is dropped, so a last line with no LF keeps its CR and
        // CheckBankLine rejects it. Empty lines are kept so line numbers stay right, and a final
        // LF adds no empty line.
        if (!last && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool LooksLikeUtf8(std::string_view bytes) {
    bool multiByte = false;
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // The lead byte's high bits give the sequence length: 110 means two bytes, 1110 three,
        // 11110 four, and anything else is invalid.
        const int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + size_t(length) > bytes.size()) return false;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + size_t(k)]) & 0xC0) != 0x80) return false;
        multiByte = multiByte || length > 1;
        i += size_t(length);
    }
    // Pure ASCII gives false, since it reads the same in GBK.
    return multiByte;
}
