// The key and text methods of BackgroundInput.
#include "engine/input.h"
#include "engine/input_join.h"
#include "engine/run_control.h"
#include "platform/messages.h"

namespace {

// Keys whose posted virtual key or scan code the layout service does not give as the game
// expects: the generic modifier keys, the extended keys (scan code bit 7) and the numeric pad.
struct SpecialKey {
    uint32_t key;
    uint32_t postedKey;
    uint32_t scanCode;
};
// Each entry holds the virtual key asked for, the virtual key actually posted, and the scan code,
// whose bit 7 marks an extended key. For example, 0xA3 is posted as 0x11 with scan 0x9D, which is
// extended.
constexpr SpecialKey SpecialKeys[] = {
    {0xA0, 0x10, 0x2A}, {0xA1, 0x10, 0x36}, {0xA2, 0x11, 0x1D}, {0xA3, 0x11, 0x9D}, {0xA4, 0x12, 0x38},
    {0xA5, 0x12, 0xB8}, {0x90, 0x90, 0xC5}, {0x24, 0x24, 0xC7}, {0x26, 0x26, 0xC8}, {0x21, 0x21, 0xC9},
    {0x25, 0x25, 0xCB}, {0x27, 0x27, 0xCD}, {0x23, 0x23, 0xCF}, {0x28, 0x28, 0xD0}, {0x22, 0x22, 0xD1},
    {0x2D, 0x2D, 0xD2}, {0x2E, 0x2E, 0xD3}, {0x5B, 0x5B, 0xDB}, {0x5C, 0x5C, 0xDC}, {0x5D, 0x5D, 0xDD},
    {0x5E, 0x5E, 0xDE}, {0x6F, 0x6F, 0xB5}, {14, 0x0D, 0x9C},   {58, 0x2D, 0x52},   {59, 0x2E, 0x53},
    {60, 0x21, 0x49},   {61, 0x23, 0x4F},   {62, 0x24, 0x47},   {137, 0x25, 0x4B},  {138, 0x26, 0x48},
    {139, 0x27, 0x4D},  {140, 0x28, 0x50},
};

// Posts a key's down half, up half or both, with the keyboard state set to the key plus the
// modifiers while posting. Alt selects the system key messages. A posted down is noted as held, so
// a run thread stopped before the up still releases the key.
void PostKeyHalves(platform::WindowHandle window, int key, int modifiers, bool down, bool up, int keyDelay) {
    const KeyMessageParts press = KeyParts(key, modifiers, false);
    const KeyMessageParts release = KeyParts(key, modifiers, true);
    const bool alt = modifiers & ModifierAlt;

    InputUnderWay busy;
    InputJoin join(window);
    platform::KeyboardState state{};
    SetModifierEntries(state, modifiers, 0x80);
    // The entry is indexed by the posted key, so a key the table maps shows its generic key as
    // held.
    state[press.virtualKey] = 0x80;
    platform::SetThreadKeyboardState(state);
    if (down) {
        platform::PostWindowMessage(window, alt ? msg::SysKeyDown : msg::KeyDown, press.virtualKey,
                                    intptr_t(press.lParam));
        // The release recorded here is the same up message that the up branch below would post.
        NoteInputDown({window, true, press.virtualKey, alt ? msg::SysKeyUp : msg::KeyUp, release.virtualKey,
                       intptr_t(release.lParam)});
        Delay(keyDelay);
    }
    if (up) {
        state[press.virtualKey] = 0;
        platform::SetThreadKeyboardState(state);
        platform::PostWindowMessage(window, alt ? msg::SysKeyUp : msg::KeyUp, release.virtualKey,
                                    intptr_t(release.lParam));
        NoteInputUp(window, true, press.virtualKey);
        Delay(keyDelay);
    }
    // The modifiers are cleared either way, but after a down alone the key itself stays marked
    // held in the thread's keyboard state.
    SetModifierEntries(state, modifiers, 0);
    platform::SetThreadKeyboardState(state);
}

}  // namespace

KeyMessageParts KeyParts(int key, int modifiers, bool keyUp) {
    // Only the low 8 bits select the key, so 0x15A behaves as 0x5A.
    const uint32_t code = uint32_t(key) & 0xFF;
    uint32_t posted = code;
    uint32_t scan = 0;
    bool special = false;
    for (const SpecialKey& s : SpecialKeys)
        if (s.key == code) {
            posted = s.postedKey;
            scan = s.scanCode;
            special = true;
            break;
        }
    // Keys not in the table take their scan code from the platform's lookup, cut to 8 bits.
    if (!special) scan = platform::ScanCodeOfVirtualKey(code) & 0xFF;

    // The repeat count is 1 and the scan code's low 7 bits go in bits 16 to 23, with bit 7 moved
    // to bit 24. With no Alt, an up with scan 0x1D gives 0xC01D0001.
    uint32_t lParam = 1 | (scan & 0x7F) << 16;
    if (scan & 0x80) lParam |= 1u << 24;  // extended key
    if (modifiers & ModifierAlt) lParam |= 1u << 29;
    if (keyUp) lParam |= 3u << 30;
    return {posted, lParam};
}

void BackgroundInput::KeyDown(platform::WindowHandle w, int key, int m) { PostKeyHalves(w, key, m, true, false, KeyDelay()); }
void BackgroundInput::KeyUp(platform::WindowHandle w, int key, int m) { PostKeyHalves(w, key, m, false, true, KeyDelay()); }
void BackgroundInput::KeyPress(platform::WindowHandle w, int key, int m) { PostKeyHalves(w, key, m, true, true, KeyDelay()); }

// Only checks that the window exists. It then replaces the clipboard and posts the messages, so
// the window handles them later on its own thread.
bool BackgroundInput::PasteText(platform::WindowHandle window, const std::string& text, bool selectAll) {
    if (!platform::IsWindowAlive(window)) return false;
    platform::SetClipboardText(text);
    // Posted before the paste, so the window handles the select-all first.
    if (selectAll) platform::PostWindowMessage(window, msg::SelectAll, 0, -1);
    platform::PostWindowMessage(window, msg::Paste, 0, 0);
    return true;
}

void BackgroundInput::TypeText(platform::WindowHandle window, const std::string& text) {
    // Each unit is sent rather than posted, with a timeout of 128, before the next unit is sent.
    for (char16_t unit : Utf16Units(text)) platform::SendWindowMessageTimeout(window, msg::ImeChar, unit, 1, 128);
}

std::u16string Utf16Units(const std::string& utf8) {
    std::u16string out;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        const unsigned char lead = s[i];
        // The lead byte's high bits give the sequence length; 0 stands for a continuation byte or
        // an invalid lead.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        uint32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        bool valid = length > 0 && i + size_t(length) <= n;
        for (int k = 1; valid && k < length; ++k) {
            if ((s[i + size_t(k)] & 0xC0) != 0x80) valid = false;
            else cp = cp << 6 | (s[i + size_t(k)] & 0x3F);
        }
        // Rejects overlong forms, values above 0x10FFFF and surrogate values. For example, C0 80
        // decodes to 0, which is under the 2-byte minimum of 0x80, and gives two U+FFFD, one for
        // each byte.
        static constexpr uint32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (cp < Smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (!valid) {
            out.push_back(u'\uFFFD');
            i += 1;  // resynchronise on the next byte
            continue;
        }
        // Values past 0xFFFF become a surrogate pair. U+1F600 minus 0x10000 is 0xF600, which gives
        // 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += size_t(length);
    }
    return out;
}
