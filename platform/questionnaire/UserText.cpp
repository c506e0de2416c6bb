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

} // namespace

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
