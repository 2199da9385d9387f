/*
 * Answers questions about the program's own arguments: the help text, whether an exact option was
 * given, and starting a run when --start is given.
 */
#include "app/core/command_line.h"

#include "app/core/schedule.h"
#include "platform/platform.h"

std::string CommandLineHelpText() {
    return "Quillet 命令行选项:\r\n\r\n"
           "--start\t打开后一找到游戏窗口就用保存的设置开始挂机\r\n"
           "\t(可在Windows任务计划程序中定时运行 quillet.exe --start)\r\n"
           "--version\t显示版本号\r\n"
           "--help\t显示本说明\r\n"
           "/chrome\t由Tarnu Chrome版浏览器启动时使用";
}

bool HasProgramArgument(const std::string& option) {
    // Matching is exact and case-sensitive, so "--Start" or "--start=1" does not count.
    for (const std::string& argument : platform::ProgramArguments())
        if (argument == option) return true;
    return false;
}

void StartFromCommandLine() {
    if (HasProgramArgument(StartOption)) StartRunWhenWindowFound("命令行--start开始挂机");
}
