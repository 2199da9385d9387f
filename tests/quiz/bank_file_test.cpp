/*
 * Runs the bank checker script as a child process and asserts on its exit code and combined
 * output. RunChecker builds a python3 command line with stderr merged into stdout, reads all
 * output through popen and keeps the exit status. Tests give it either the stored bank file with
 * --stored or a temporary file written byte for byte. Each temporary file is removed before the
 * assertions run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The source tree, from the build: __FILE__ may be relative to wherever the compiler ran.
const std::filesystem::path SourceRoot = std::filesystem::path(QUILLET_TESTS_DIR).parent_path();

// exitCode stays -1 when the process could not be started or did not exit normally.
struct CheckerRun {
    int exitCode = -1;
    std::string output;
};

// Only the script path is quoted here; arguments go to the shell as given, so callers wrap file
// paths with Quoted themselves.
CheckerRun RunChecker(const std::string& arguments) {
    const std::string command =
        "python3 '" + (SourceRoot / "tools/bank/check_bank.py").string() + "' " + arguments + " 2>&1";
    CheckerRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = pclose(pipe);
    // WIFEXITED rules out termination by a signal, where WEXITSTATUS would mean nothing.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

TEST(BankFile, StoredBankKeepsEveryRuleAndItsShape) {
    // With --stored the checker also applies the checks on the shipped bank's overall shape, on
    // top of the per-line rules.
    const CheckerRun run = RunChecker("--stored " + Quoted(SourceRoot / "resources/quiz/bank.txt"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(BankFile, CheckerNamesEveryBrokenLineAndFails) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "quillet_bank_checker_test.txt";
    {
        // Binary mode writes the CR LF pairs, the bare LF and the unterminated last line exactly
        // as given.
        std::ofstream out(file, std::ios::binary);
        // GBK: "水的化学式是'H2O", then an empty line, no apostrophe, two apostrophes, a cut double-byte
        // character, an answer of 27 bytes, a bare LF inside a line, and a last line without CR LF.
        out << "\xCB\xAE\xB5\xC4\xBB\xAF\xD1\xA7\xCA\xBD\xCA\xC7'H2O\r\n"
            << "\r\n"
            << "no apostrophe\r\n"
            << "a'b'c\r\n"
            << "question\xCB'answer\r\n"
            << "question'" << std::string(27, 'x') << "\r\n"
            << "ques\ntion'answer\r\n"
            << "last'line";
    }
    const CheckerRun run = RunChecker(Quoted(file));
    std::filesystem::remove(file);
    // Exit code 1 means problems were found, as opposed to 0 for a clean file.
    EXPECT_EQ(run.exitCode, 1);
    for (const char* expected : {"line 2: empty line", "line 3: 0 apostrophes", "line 4: 2 apostrophes",
                                 "line 5: not GBK", "line 6: answer of 27 bytes", "line 7: bare CR or LF",
                                 "last line does not end in CR LF"})
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n" << run.output;
    // The first line is the only valid one, so the checker must report nothing for it.
    EXPECT_EQ(run.output.find("line 1:"), std::string::npos) << run.output;
}

TEST(BankFile, StoredShapeIsCheckedOnlyWhenAsked) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "quillet_bank_shape_test.txt";
    {
        std::ofstream out(file, std::ios::binary);
        out << "question one'a\r\nquestion two'b\r\n";
    }
    // The same two well-formed lines are checked twice: plain mode passes them, and only --stored
    // fails, on the line count and on the count of 36-byte questions.
    const CheckerRun plain = RunChecker(Quoted(file));
    const CheckerRun stored = RunChecker("--stored " + Quoted(file));
    std::filesystem::remove(file);
    EXPECT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(stored.exitCode, 1);
    EXPECT_NE(stored.output.find("2 lines instead of 687"), std::string::npos) << stored.output;
    EXPECT_NE(stored.output.find("0 questions of 36 bytes"), std::string::npos) << stored.output;
}
