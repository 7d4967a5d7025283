// The recent-file list of the File menu, kept in the profile settings.
#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace fw {

class RecentFileList {
public:
    // `size` entries at most, stored in the profile section `section` as File1, File2, ...
    explicit RecentFileList(int size, QString section = QStringLiteral("Recent File List"));

    int maxSize() const { return size_; }
    int count() const { return paths_.size(); }
    const QStringList& paths() const { return paths_; }
    QString path(int index) const { return index >= 0 && index < paths_.size() ? paths_[index] : QString(); }

    // Puts the file at the top; an entry for the same file moves up instead of doubling.
    void add(const QString& path);
    void remove(int index);

    // The menu text of an entry: "&1 " followed by the path, shortened in the middle when
    // long, with "&" in the path doubled so that it shows.
    QString menuText(int index) const;

    void load(QSettings& settings);
    void save(QSettings& settings) const;

private:
    int size_;
    QString section_;
    QStringList paths_;
};

// A path cut to about `maxLength` characters: the first folder, "...", and as many of the
// last parts as fit; the file name is always kept whole.
QString abbreviatePath(const QString& path, int maxLength);

}  // namespace fw
