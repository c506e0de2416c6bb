#pragma once

#include <string>
#include <vector>

// A tokenizer of the tests' own, written from the rule and not from the engine's code: digits
// and the letters of Windows-1252 are word characters, everything else separates, capitals are
// lowered. Answers are UTF-8.
namespace independent_tokens {

// The letters of Windows-1252 beyond ASCII, capitals first then small letters, as listed in the
// code page (0x8A Š, 0x8C Œ, 0x8E Ž, 0x9F Ÿ, 0xC0 .. 0xDE but ×; 0x9A š, 0x9C œ, 0x9E ž, 0x83 ƒ,
// 0xAA ª, 0xB5 µ, 0xBA º, 0xDF .. 0xFF but ÷).
inline const std::u32string kCapitals = U"ŠŒŽŸÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ";
inline const std::u32string kSmall = U"šœžÿàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ";
inline const std::u32string kOthers = U"ƒªµºß";

inline std::u32string Decode(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t value = length == 1 ? c : c & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k)
            value = (value << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(value);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

inline std::string Encode(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

inline std::vector<std::string> OwnTokens(const std::string& answer) {
    std::vector<std::string> tokens;
    std::u32string token;
    for (char32_t c : Decode(answer) + U" ") {
        if (c >= U'A' && c <= U'Z')
            c = c - U'A' + U'a';
        if (const std::size_t capital = kCapitals.find(c); capital != std::u32string::npos)
            c = kSmall[capital];
        const bool letter = (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') ||
                            kSmall.find(c) != std::u32string::npos || kOthers.find(c) != std::u32string::npos;
        if (letter) {
            token.push_back(c);
        } else if (!token.empty()) {
            tokens.push_back(Encode(token));
            token.clear();
        }
    }
    return tokens;
}

} // namespace independent_tokens
