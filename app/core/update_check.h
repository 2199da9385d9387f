// At every start: asks the update server whether a newer version exists and offers the download.
#pragma once

#include <cstdint>
#include <span>
#include <string>

constexpr const char* LocalVersion = "2.2";
// Where the descriptor lies on the update server.
constexpr const char* UpdateDescriptorPath = "/server_updata.ini";
// A larger answer is no update descriptor: it is not read.
constexpr size_t UpdateDescriptorLimit = 64 * 1024;
// Logged at start when no update server is configured (see startup_config.h).
constexpr const char* NoUpdateServerLine = "未配置更新服务器(QuilletUpdate.ini),不检查新版本";
// Between opening the download page and ending the program.
constexpr int UpdateEndDelayMs = 2500;

struct UpdateDescriptor {
    std::string version;  // "Velmora.executever" of section "Assist"
    std::string address;  // "Velmora.executeurl"
};

// The descriptor read from the answer's bytes; false for an answer that is empty, too large or
// not text. Missing keys read as empty texts.
bool ParseUpdateDescriptor(std::span<const uint8_t> bytes, UpdateDescriptor& out);
// A version text as a single-precision number: plain decimal text ("2.3", "10") only; anything
// else counts as 0, so it never offers an update.
float VersionNumber(const std::string& text);

// The worker thread's body: one GET of the descriptor, then the offer when the remote version is
// higher. On acceptance the download page is opened and the program ends.
void UpdateCheck();
