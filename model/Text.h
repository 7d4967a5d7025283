// Text conversion at the file boundary.
//
// The model keeps every string in UTF-8. Files, archives and transfers hold GBK (code page
// 936), the encoding the budget formats were defined in. The conversion is lossless in the
// direction that matters: bytes read from a file and written back are the same bytes, even
// where they do not decode. Such bytes are carried in memory as code points
// U+10FF80..U+10FFFF (one per byte), which no GBK text produces.
#pragma once

#include <string>
#include <string_view>

namespace lumo {

// GBK bytes to UTF-8. Never fails: undecodable bytes become escape code points.
std::string gbkToUtf8(std::string_view gbk);

// UTF-8 to GBK bytes. Escape code points become their byte again, and so does a byte
// that is not valid UTF-8; a character that GBK cannot hold becomes "?".
std::string utf8ToGbk(std::string_view utf8);
// The same conversion appended to `out`, for writers that convert many texts into one buffer.
void appendGbk(std::string& out, std::string_view utf8);
// The same conversion written at `out`, which has room for utf8.size() bytes (no character
// takes more bytes in GBK than in UTF-8); returns the end of what was written.
char* writeGbk(char* out, std::string_view utf8);

// The characters of a UTF-8 text that GBK cannot hold, which utf8ToGbk would write as "?"
// (an emoji, 𠮷, 䶮), each once, in the order they first appear; empty when the files can keep
// the whole text. Bytes carried from a file that did not decode are kept, so they are none.
std::u32string charactersOutsideGbk(std::string_view utf8);
// What a person is told when such text would enter the budget: the characters named (an
// invisible one by its code, "U+200B"), why, and what to do. Empty when the files can keep it.
std::string outsideGbkRefusal(std::string_view utf8);

// The length in GBK bytes of a UTF-8 text (what an archive's length prefix counts).
std::size_t gbkLength(std::string_view utf8);

// True when every byte is ASCII (the conversions are then the identity).
bool isAscii(std::string_view text);

// Reads the code point at `pos` and moves past it. A byte that does not start a valid
// sequence comes back on its own as an escape code point, so nothing is lost.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);
void appendUtf8(std::string& out, char32_t cp);

// ASCII-only upper and lower case (multi-byte characters are left alone).
std::string asciiUpper(std::string_view text);
std::string asciiLower(std::string_view text);
bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b);

// Text taken from a file, ready to stand in a message on one line: control characters
// (line breaks, tabs, the escape that starts a terminal sequence) and bytes that do not
// decode are written as \xNN, the C1 controls and the line and paragraph separators as
// \uNNNN. Everything else, Chinese included, stays as it is.
std::string printableText(std::string_view utf8);

// The text without the white space (blank, tab, line breaks) at either end.
std::string_view trimSpace(std::string_view text);

// The text as one line of a file made of lines (a lock, an auto-save copy's information):
// each line break (LF or CR) becomes a blank, so that a name holding one cannot make a line
// of its own.
std::string oneLine(std::string_view text);

}  // namespace lumo
