/*
 * Runs UpdateCheck against a loopback server whose one reply is the descriptor under test, and
 * checks what follows: whether an offer box appears, what is logged, what is opened and whether
 * the program ends. UpdateCheckTest adds a control window to own the offer, writes the
 * configuration file that names the server, and replaces the server for each case. Answers to the
 * offer come from the queue of message-box answers. The descriptor is INI text whose [Assist]
 * section gives the remote version and the download address; the version is compared with the
 * local 2.2 through VersionNumber.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "app/core/startup_config.h"
#include "app/core/update_check.h"
#include "app/startup_fixture.h"
#include "app/update_check_server.h"

using namespace testing_support;

namespace {

// CRLF line ends; the default address is a web address the check accepts.
std::string Descriptor(const std::string& version, const std::string& address = "https://dl.example.com/quillet-new.zip") {
    return "[Assist]\r\nVelmora.executever=" + version + "\r\nVelmora.executeurl=" + address + "\r\n";
}

// The expected offer text: the local version 2.2 first, then the remote one in brackets.
std::string Offer(const std::string& version) {
    return "您正在使用的版本为：[2.2]，检测到有新版本：[" + version + "]，要前去下载新版本吗？";
}

struct UpdateCheckTest : StartupFixture {
    std::unique_ptr<LoopbackServer> server;

    void SetUp() override {
        StartupFixture::SetUp();
        // The offer box must be owned by this window, as the first test checks.
        ControlWindow = desktop.AddWindow({0, "QuilletControl", "control", {5, 125, 555, 389}});
    }
    // A non-zero port means the server started; the configuration then points at it.
    void Serve(const std::string& body, int status = 200) {
        server = std::make_unique<LoopbackServer>(status, body);
        ASSERT_NE(server->port(), 0);
        Configure(server->address());
    }
    void Configure(const std::string& updateServer) {
        std::ofstream(folder + "/program/" + StartupConfigFileName, std::ios::binary)
            << "[Update]\r\nUpdateServer=" << updateServer << "\r\n";
    }
    // Each log line starts with a time stamp taken from the local time that SetUp fixes, so the
    // prefix is constant.
    bool LogHas(const std::string& text) {
        for (const std::string& line : ActivityLogLines())
            if (line == "[9:5]" + text) return true;
        return false;
    }
};

TEST_F(UpdateCheckTest, OnlyAHigherRemoteVersionIsOffered) {
    struct Case {
        const char* name;
        std::string body;
        int status;
        bool offered;
        bool logged;  // the answer was no descriptor
    };
    // Only a plain decimal above 2.2 is offered: "2.21" and "10" compare as numbers, while
    // "3.0beta" and "inf" count as zero. Section and key names match in any case, blanks are
    // trimmed and bare \n ends are read. A 404 or an empty reply stays silent, and binary content
    // is logged as unrecognised. A body of exactly 65536 bytes is still offered, one byte more is
    // not, and neither oversized reply is logged.
    const Case cases[] = {
        {"same version", Descriptor("2.2"), 200, false, false},
        {"2.21", Descriptor("2.21"), 200, true, false},
        {"10", Descriptor("10"), 200, true, false},
        {"lower", Descriptor("2.1"), 200, false, false},
        {"not a number", Descriptor("abc"), 200, false, false},
        {"number then text", Descriptor("3.0beta"), 200, false, false},
        {"infinity", Descriptor("inf"), 200, false, false},
        {"keys in another section", "[Other]\r\nVelmora.executever=9\r\n", 200, false, false},
        {"key names in other case, blanks", "[assist]\nvelmora.EXECUTEVER = 2.3 \n", 200, true, false},
        {"empty answer", "", 200, false, false},
        {"not found", Descriptor("9"), 404, false, false},
        {"binary", Descriptor("9") + std::string("\0\x01\x02", 3), 200, false, true},
        {"huge", Descriptor("9") + std::string(70 * 1024, ';'), 200, false, false},
        {"just over the limit", Descriptor("9") + std::string(64 * 1024 + 1 - Descriptor("9").size(), ';'), 200, false, false},
        {"at the limit", Descriptor("9") + std::string(64 * 1024 - Descriptor("9").size(), ';'), 200, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetActivityLog();
        sim::ResetDialogs();
        sim::SetProgramFolder(folder + "/program");
        Serve(c.body, c.status);
        // Cancel is queued for any offer; the cases without an offer leave it unused.
        sim::QueueMessageBoxAnswer(platform::MessageResultCancel);
        UpdateCheck();

        // One GET per check, for this fixed path under the configured server.
        EXPECT_EQ(server->requestLines(), std::vector<std::string>{"GET /server_updata.ini HTTP/1.1"});
        const sim::DialogRecords records = sim::Dialogs();
        if (c.offered) {
            ASSERT_EQ(records.messageBoxes.size(), 1u);
            EXPECT_EQ(records.messageBoxes[0].caption, "提示标题Tarnu");
            EXPECT_EQ(records.messageBoxes[0].buttons, platform::MessageButtons::OkCancel);
            EXPECT_EQ(records.messageBoxes[0].owner, ControlWindow.load());
        } else {
            EXPECT_TRUE(records.messageBoxes.empty());
        }
        EXPECT_EQ(LogHas("更新信息无法识别,已忽略"), c.logged);
        EXPECT_TRUE(records.shellOpens.empty()) << "Cancel opens nothing";
        EXPECT_EQ(desktop.ProgramEnds(), 0) << "Cancel keeps the program running";
        // Destroying the server joins its thread; the next case serves on a fresh port.
        server.reset();
    }
}

TEST_F(UpdateCheckTest, TheOfferNamesBothVersionsExactly) {
    Serve(Descriptor("2.21"));
    UpdateCheck();
    const sim::DialogRecords records = sim::Dialogs();
    ASSERT_EQ(records.messageBoxes.size(), 1u);
    EXPECT_EQ(records.messageBoxes[0].text, Offer("2.21"));
}

TEST_F(UpdateCheckTest, NoServerConfiguredOrServerDownMeansNoOffer) {
    // Not configured at all, configured empty, and a port nobody listens on any more.
    UpdateCheck();
    Configure("");
    UpdateCheck();
    int closedPort = 0;
    {
        // The server is destroyed when the block ends, closing its listener, so the port then has
        // no listener.
        LoopbackServer gone(200, Descriptor("9"));
        closedPort = gone.port();
    }
    EXPECT_EQ(ActivityLogLines(), (std::vector<std::string>{std::string("[9:5]") + NoUpdateServerLine}))
        << "said at each start without a server (the repeat of the same line is dropped)";
    Configure("http://127.0.0.1:" + std::to_string(closedPort));
    UpdateCheck();
    EXPECT_TRUE(sim::Dialogs().messageBoxes.empty());
    EXPECT_EQ(ActivityLogLines().size(), 1u) << "a server that does not answer is not worth a line";
    EXPECT_EQ(desktop.ProgramEnds(), 0);
}

TEST_F(UpdateCheckTest, AcceptedOfferOpensTheDownloadPageWaitsAndEndsTheProgram) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool downloadCentre;
    };
    // Only the exact argument list {"/chrome"} sends the player to DownloadCentreAddress; any
    // other list opens the descriptor's address.
    const Case cases[] = {
        {"no arguments", {}, false},
        {"/chrome", {"/chrome"}, true},
        {"/chrome and another", {"/chrome", "/x"}, false},
        {"another", {"/ie"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::ResetDialogs();
        sim::SetProgramFolder(folder + "/program");
        sim::SetProgramArguments(c.arguments);
        Serve(Descriptor("2.3", "https://dl.example.com/quillet-2.3.zip"));
        sim::QueueMessageBoxAnswer(platform::MessageResultOk);
        const int endsBefore = desktop.ProgramEnds();
        const int64_t start = platform::MonotonicMs();
        UpdateCheck();

        const sim::DialogRecords records = sim::Dialogs();
        ASSERT_EQ(records.shellOpens.size(), 1u);
        const std::string expected = c.downloadCentre ? DownloadCentreAddress() : "https://dl.example.com/quillet-2.3.zip";
        EXPECT_EQ(records.shellOpens[0].file, expected);
        // An accepted offer makes the check take exactly 2500 ms by platform::MonotonicMs before
        // it ends the program.
        EXPECT_EQ(platform::MonotonicMs() - start, 2500);
        EXPECT_EQ(desktop.ProgramEnds(), endsBefore + 1);
        server.reset();
    }
    EXPECT_EQ(DownloadCentreAddress().substr(DownloadCentreAddress().size() - 6), "/kzzx/");
}

// A forged descriptor must not make the program run something.
TEST_F(UpdateCheckTest, ADownloadAddressThatIsNoWebPageIsRefusedAndLogged) {
    // None of these is an http(s) address: the offer is still shown and accepted, but nothing is
    // opened, the address is logged after the refusal text and the program keeps running.
    for (const std::string address : {"file:///C:/Windows/System32/calc.exe", "C:\\Windows\\System32\\calc.exe",
                                      "setup.exe", "\\\\server\\share\\setup.exe", "ftp://example.com/setup.exe",
                                      "javascript:alert(1)", ""}) {
        SCOPED_TRACE(address);
        ResetActivityLog();
        sim::ResetDialogs();
        sim::SetProgramFolder(folder + "/program");
        Serve(Descriptor("3", address));
        sim::QueueMessageBoxAnswer(platform::MessageResultOk);
        UpdateCheck();

        EXPECT_EQ(sim::Dialogs().messageBoxes.size(), 1u);
        EXPECT_TRUE(sim::Dialogs().shellOpens.empty());
        EXPECT_TRUE(LogHas("更新下载地址不是网页地址,已拒绝打开:" + address));
        EXPECT_EQ(desktop.ProgramEnds(), 0);
        server.reset();
    }
}

// Only digits, optionally followed by one dot and more digits, parse; a sign, exponent, leading
// blank, leading or trailing dot or a second dot gives 0.
TEST(UpdateDescriptor, VersionNumbersArePlainDecimalsElseZero) {
    struct Case {
        const char* text;
        float value;
    };
    for (Case c : {Case{"2.2", 2.2f}, {"2.21", 2.21f}, {"10", 10.0f}, {"", 0}, {"abc", 0}, {"2.", 0}, {".5", 0},
                   {"1.2.3", 0}, {"-3", 0}, {"1e9", 0}, {"nan", 0}, {" 3", 0}}) {
        EXPECT_EQ(VersionNumber(c.text), c.value) << c.text;
    }
    // LocalVersion parses to a value not below 2.2 and below 2.21, which matches the 2.2 in the
    // offer text.
    EXPECT_LT(VersionNumber(LocalVersion), VersionNumber("2.21"));
    EXPECT_FALSE(VersionNumber(LocalVersion) < VersionNumber("2.2"));
}

}  // namespace
