#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text of a file a user wrote in an editor of their choice (a request, a fixture's
// description or records, a list of captions), as the core's UTF-8.
//
// Editors save such files in UTF-8, some with the byte-order mark first, or in Windows-1252, the
// single-byte text of older tools: the mark is dropped, and a text that is not valid UTF-8 is read
// as Windows-1252, as the open answers are. Text of two bytes a character (UTF-16) cannot be read
// either way and is refused, never read as garbage: it begins with its byte-order mark, or, without
// one, holds a NUL in its first two bytes (an ASCII character is written with a NUL beside it). A
// NUL byte anywhere else is no text either and is refused with its line.
class UserText {
public:
    enum class Fault { None, Utf16, NulByte };

    struct Decoded {
        std::string text; // UTF-8 without byte-order mark; empty when refused
        Fault fault = Fault::None;
        int line = 0; // NulByte: the line of the first NUL, from 1
    };

    static Decoded Decode(std::string_view bytes);

    // A text the user wrote, as a message quotes it back: a character that shows nothing (a
    // byte-order mark in mid-text, a control, zero-width or direction character) is written as
    // its code, "<U+FEFF>", and a text longer than kLongestEcho characters is cut there, "…"
    // marking the cut, so that a word pasted a million times over does not make the message.
    static constexpr std::size_t kLongestEcho = 100;
    static std::string Echo(std::string_view text);
};
