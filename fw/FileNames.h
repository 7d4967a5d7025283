// File names between Qt and the system. Qt turns a name's bytes into text as UTF-8 and puts
// U+FFFD for each byte that is not, so a name from a Windows machine (GBK bytes) cannot be
// opened through Qt's own conversion, nor listed by its file dialogs. A name that the program
// opens, keeps (the budget's path, the recent list) and hands to the model goes through
// these instead, which keep every byte (model/FileNames.h).
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace fw {

// The name's bytes as text, and the text back as the bytes.
QString fileNameFromBytes(std::string_view bytes);
std::string fileNameBytes(const QString& path);

// The name as a person reads it (a GBK part decoded), on one line: for titles, menus and
// messages, never for opening.
QString readableFileName(const QString& path);

// True when the name is a regular file (after links).
bool isRegularFile(const QString& path);

// The files named on the command line, as the bytes given, each made absolute.
QStringList commandLineFiles(int argc, const char* const* argv);

}  // namespace fw
