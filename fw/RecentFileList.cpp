/*
 * Keeps an ordered list of file paths, newest first, and turns entries into menu text. Paths enter
 * through add or load and go back to settings through save, so a change lasts only once save has
 * run. Position is the only key: index 0 is stored as File1 and shown as number 1.
 */
#include "fw/RecentFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "fw/FileNames.h"

namespace fw {

RecentFileList::RecentFileList(int size, QString section) : size_(size), section_(std::move(section)) {}

void RecentFileList::add(const QString& path) {
    if (path.isEmpty() || size_ <= 0) return;
    QString full = QFileInfo(path).absoluteFilePath();
    // Dropping the old entry before the prepend keeps each path once, compared as absolute text.
    paths_.removeAll(full);
    paths_.prepend(full);
    while (paths_.size() > size_) paths_.removeLast();
}

void RecentFileList::remove(int index) {
    if (index >= 0 && index < paths_.size()) paths_.removeAt(index);
}

QString RecentFileList::menuText(int index) const {
    QString shown = abbreviatePath(readableFileName(path(index)), 40);
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The path is filled in last, so a "%1" inside a file name is not taken for a placeholder.
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

void RecentFileList::load(QSettings& settings) {
    paths_.clear();
    settings.beginGroup(section_);
    for (int i = 1; i <= size_; ++i) {
        QString p = settings.value(QStringLiteral("File%1").arg(i)).toString();
        // Gaps and repeats in the stored entries are skipped, so later ones move up.
        if (!p.isEmpty() && !paths_.contains(p)) paths_.append(p);
    }
    settings.endGroup();
}

void RecentFileList::save(QSettings& settings) const {
    settings.beginGroup(section_);
    settings.remove(QString());  // the whole group: an entry dropped from the list goes too
    for (int i = 0; i < paths_.size(); ++i) settings.setValue(QStringLiteral("File%1").arg(i + 1), paths_[i]);
    settings.endGroup();
}

QString abbreviatePath(const QString& path, int maxLength) {
    if (path.size() <= maxLength) return path;
    const QChar sep = QDir::separator();
    const QStringList parts = path.split(sep);
    // Keep the root and the first folder ("/home" or "C:") and the file name, then add the
    // folders before the file name while they fit.
    if (parts.size() <= 3) return path;
    const QString head = parts[0] + sep + parts[1] + sep + QStringLiteral("...");
    QString tail = sep + parts.last();
    // With "/" as separator and a limit of 20, "/home/user/docs/a.txt" (21) becomes
    // "/home/.../docs/a.txt": 9 + 11 fits, adding "/user" would not.
    for (qsizetype i = parts.size() - 2; i > 1; --i) {
        QString longer = sep + parts[i] + tail;
        if (head.size() + longer.size() > maxLength) break;
        tail = longer;
    }
    return head + tail;
}

}  // namespace fw
