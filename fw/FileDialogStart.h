// Where a file dialog starts and what name it proposes, decided once for every dialog of the
// program.
//
// A dialog starts in the folder last used for that kind of file (the profile keeps it), else
// in the folder the caller suggests (a default folder the user set in the system data, made
// when it is not there yet), else in the folder of the budget in front, else in the user's
// documents folder. It never
// starts in the program's own folder, which an installed program may not write and which
// holds nothing of the user's, nor where a share was mounted that has dropped since (its mount
// point is a folder of the local disk then, model/MountTable.h). The proposed name is the record's own name, made a plain file
// name (model/DocumentNames.h fileNameOf).
#pragma once

#include <QString>

namespace fw {

struct FileRequest;

// The kind of file a request is for: its default suffix, else the extension of the first
// pattern of its filter ("zys"), lower case; empty when neither says.
QString fileKindOf(const FileRequest& request);

// The folder the dialog starts in, its name's bytes kept (fw/FileNames.h). Unless `showable`,
// it may be one that no file dialog can show (not UTF-8 throughout: a folder of a Windows zip
// or disk), which the caller must then say; with `showable` such a folder is passed over.
QString fileDialogStartFolder(const FileRequest& request, bool showable);

// The path the dialog is given: the start folder, followed by the proposed name when there
// is one.
QString fileDialogStartPath(const FileRequest& request, const QString& folder);

// Remembers the folder of `chosenPath` as the last one used for the request's kind of file.
void rememberFileFolder(const FileRequest& request, const QString& chosenPath);

// Whether `folder` is the program's folder or lies inside it.
bool isInProgramFolder(const QString& folder);

}  // namespace fw
