/*
 * Turns the bytes of a user-written file into UTF-8 and quotes user text back in messages. Decode
 * checks in a fixed order: UTF-16 first, then any NUL byte, then it drops a UTF-8 mark and keeps
 * the rest as it is when valid, else converts it from Windows-1252. Echo decodes character by
 * character, writing invisible characters as their codes and cutting long text.
 */
#include "platform/questionnaire/UserText.h"

#include "platform/questionnaire/TextEncoding.h"

#include <algorithm>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

bool LooksLikeUtf16(std::string_view bytes) {
    return bytes.starts_with(kUtf16LittleEndianMark) || bytes.starts_with(kUtf16BigEndianMark) ||
           bytes.substr(0, 2).find('\0') != std::string_view::npos;
}

// Valid UTF-8 throughout: every replacement character the decoder gives stood in the text itself.
bool IsUtf8(std::string_view text) {
    static constexpr std::string_view replacement = "\xEF\xBF\xBD";
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t start = position;
        if (TextEncoding::DecodeUtf8(text, position) == TextEncoding::kReplacementCharacter &&
            text.substr(start, replacement.size()) != replacement)
            return false;
    }
    return true;
}

// The characters that show nothing where they stand, or move the text around them.
bool ShowsNothing(char32_t c) {
    // Tab and line breaks lie below 0x20, so they too are echoed as codes.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

std::string CodeOf(char32_t c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string code;
    // The code is written in uppercase hex digits, padded to at least four: 0x9 gives "<U+0009>",
    // and 0x10FFFF gives "<U+10FFFF>".
    for (char32_t rest = c; rest != 0 || code.size() < 4; rest >>= 4)
        code.insert(code.begin(), kDigits[rest & 0xF]);
    return "<U+" + code + ">";
}

} // namespace

std::string UserText::Echo(std::string_view text) {
    std::string echoed;
    std::size_t characters = 0;
    for (std::size_t position = 0; position < text.size(); ++characters) {
        // The cut is checked before the next character is decoded, so a text of exactly
        // kLongestEcho characters is echoed whole, and one of 101 gives its first 100 followed by
        // the cut mark.
        if (characters == kLongestEcho)
            return echoed + "\xE2\x80\xA6";
        const char32_t c = TextEncoding::DecodeUtf8(text, position);
        if (ShowsNothing(c))
            echoed += CodeOf(c);
        else
            TextEncoding::AppendUtf8(echoed, c);
    }
    return echoed;
}

UserText::Decoded UserText::Decode(std::string_view bytes) {
    Decoded decoded;
    if (LooksLikeUtf16(bytes)) {
        decoded.fault = Fault::Utf16;
        return decoded;
    }
    if (const std::size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
        decoded.fault = Fault::NulByte;
        decoded.line = 1 + static_cast<int>(std::count(
                               bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nul), '\n'));
        return decoded;
    }
    if (bytes.starts_with(kUtf8Mark))
        bytes.remove_prefix(kUtf8Mark.size());
    decoded.text = IsUtf8(bytes) ? std::string(bytes) : TextEncoding::Windows1252ToUtf8(bytes);
    return decoded;
}
