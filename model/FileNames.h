// File names as the system holds them: bytes. A name made on this system is UTF-8; one that
// came from a Windows machine (a zip, a disk) is often GBK. The model opens every name as the
// bytes it is; these functions carry such a name through text that must be UTF-8 (Qt's
// strings) without losing a byte, and show it to a person as it was meant to read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// The name as UTF-8 text that keeps every byte: a byte that is not part of valid UTF-8 becomes
// the escape code point of model/Text.h (so do the bytes of such a code point itself, which no
// name written as text holds). fileNameBytes gives the bytes back.
std::string fileNameText(std::string_view bytes);
std::string fileNameBytes(std::string_view text);

// The name as a person reads it: each part of the path that is UTF-8 stays as it is, a part
// that is not but reads as GBK throughout is shown as GBK, and any other part keeps its bytes
// (printableText shows them as \xNN).
std::string readableName(std::string_view bytes);

// The name as a message shows it: readableName, with what is still not text as \xNN
// (printableText).
std::string shownFileName(std::string_view bytes);

// True when the name is UTF-8 throughout: Qt's file dialogs list only such names.
bool isUtf8Name(std::string_view bytes);

// The entries of `folder`, hidden ones aside, whose names are not UTF-8, readable (readableName), a folder's
// with "/" after it, in the folder's order; none when it cannot be read.
std::vector<std::string> namesNotUtf8(const std::string& folder);

// What a person is told of such names in `folder`: why a file dialog does not list them and
// how to rename them.
std::string namesNotUtf8Notice(const std::string& folder, const std::vector<std::string>& names);

// What a person is told of a folder a file dialog was to start in whose path is not UTF-8
// throughout (a file dialog can neither show it nor list it): which folder, and how to rename
// the first part of its path that is not, with what is in it.
std::string folderNotUtf8Notice(const std::string& folder);

}  // namespace lumo
