// Records on the move: drag and drop and the clipboard.
//
// What moves is a set of payloads, each bytes under a format name ("Lumo_xm" and the
// like); the record transfer code of the model makes and reads the bytes. Drops reach a
// DropTarget, which says what it would do with the data (copy, move or nothing) and takes
// it. Starting a drag goes through a DragRunner, which tests replace with one that hands
// the data straight to a target.
#pragma once

#include <QFlags>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

class QMimeData;
class QWidget;

namespace fw {

class TransferData {
public:
    void set(const std::string& format, std::string bytes) { payloads_[format] = std::move(bytes); }
    bool has(const std::string& format) const { return payloads_.count(format) != 0; }
    // The bytes under a format; empty when there are none.
    const std::string& get(const std::string& format) const;
    std::vector<std::string> formats() const;
    bool empty() const { return payloads_.empty(); }

    // Local files dropped from the desktop, beside the payloads.
    QStringList files;
    // What a drag shows under the mouse (the dragged thing as it looked on screen) and the
    // point of it the mouse holds; without one only the desktop's drag cursor shows.
    QPixmap image;
    QPoint imageHotSpot;

private:
    std::map<std::string, std::string> payloads_;
};

// The MIME type under which a format travels between programs: "application/x-lumo-" and
// the format name.
QString mimeTypeOf(const std::string& format);
// Packs the data for Qt (the caller owns the result) and unpacks what Qt carried.
QMimeData* toMimeData(const TransferData& data);
TransferData fromMimeData(const QMimeData& mime);

// What a drop does with the data.
enum class DropEffect { None = 0, Copy = 1, Move = 2, Link = 4 };
Q_DECLARE_FLAGS(DropEffects, DropEffect)

class DropTarget {
public:
    DropTarget() = default;
    DropTarget(const DropTarget&) = delete;
    DropTarget& operator=(const DropTarget&) = delete;
    // Ends every connection to a widget made with acceptDrops.
    virtual ~DropTarget();
    // The data comes over the target (or moves on it) at `pos`, in the target widget's
    // coordinates; the answer is what a drop there would do, one of `allowed` or None.
    virtual DropEffect dragEnter(const TransferData& data, QPoint pos, Qt::KeyboardModifiers keys, DropEffects allowed) {
        return dragOver(data, pos, keys, allowed);
    }
    virtual DropEffect dragOver(const TransferData& data, QPoint pos, Qt::KeyboardModifiers keys, DropEffects allowed) = 0;
    virtual void dragLeave() {}
    // The data is dropped; returns whether the target took it.
    virtual bool drop(const TransferData& data, DropEffect effect, QPoint pos) = 0;

private:
    friend void acceptDrops(QWidget* widget, DropTarget* target);
    std::vector<QPointer<QObject>> connections_;
};

// Connects a widget's drag and drop events to a target. The connection ends with either:
// a target deleted first leaves a widget that takes no more drops, a widget deleted first
// a target that nothing calls. An exception from the target is shown and the drop refused.
void acceptDrops(QWidget* widget, DropTarget* target);

// Carries out a drag from a source and returns what the drop did.
class DragRunner {
public:
    virtual ~DragRunner() = default;
    virtual DropEffect run(QWidget* source, const TransferData& data, DropEffects allowed) = 0;
};

// The real drag with the mouse.
class QtDragRunner : public DragRunner {
public:
    DropEffect run(QWidget* source, const TransferData& data, DropEffects allowed) override;
};

// A drag without a mouse: the data goes straight to a target at a point, through enter,
// over and drop, as a real drag would bring it there.
class DirectDragRunner : public DragRunner {
public:
    DirectDragRunner(DropTarget& target, QPoint pos, Qt::KeyboardModifiers keys = Qt::NoModifier)
        : target_(target), pos_(pos), keys_(keys) {}
    DropEffect run(QWidget* source, const TransferData& data, DropEffects allowed) override;

private:
    DropTarget& target_;
    QPoint pos_;
    Qt::KeyboardModifiers keys_;
};

// Starts a drag with the runner in use.
DropEffect startDrag(QWidget* source, const TransferData& data, DropEffects allowed);
// Installs a runner (not owned) and returns the one it replaces; nullptr goes back to the
// real drag.
DragRunner* setDragRunner(DragRunner* runner);

// The clipboard.
void setClipboardData(const TransferData& data);
TransferData clipboardData();

}  // namespace fw

Q_DECLARE_OPERATORS_FOR_FLAGS(fw::DropEffects)
