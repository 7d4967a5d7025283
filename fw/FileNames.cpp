/*
 * Passes names between QString and the system's bytes through the model's text form, so that stat
 * and the command line work on a name's real bytes.
 */
#include "fw/FileNames.h"

#include <sys/stat.h>

#include <filesystem>

#include "model/FileNames.h"
#include "model/Text.h"

namespace fw {

QString fileNameFromBytes(std::string_view bytes) { return QString::fromStdString(lumo::fileNameText(bytes)); }

std::string fileNameBytes(const QString& path) { return lumo::fileNameBytes(path.toStdString()); }

QString readableFileName(const QString& path) {
    return QString::fromStdString(lumo::printableText(lumo::readableName(fileNameBytes(path))));
}

bool isRegularFile(const QString& path) {
    struct stat st {};
    // A failed stat, as for a missing file or a dangling link, gives false.
    return !path.isEmpty() && ::stat(fileNameBytes(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

QStringList commandLineFiles(int argc, const char* const* argv) {
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i] || !*argv[i]) continue;
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(argv[i], ec);
        // Normalised by text alone, so the file need not exist: from /home/a, "../b.zys" becomes
        // "/home/b.zys". If absolute fails, the argument stays as given.
        files.append(fileNameFromBytes(ec ? std::string(argv[i]) : absolute.lexically_normal().string()));
    }
    return files;
}

}  // namespace fw
