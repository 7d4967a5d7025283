// A modal step: a message box, a file, colour, font or printer dialog, a print preview or a
// dialog run modally. Each runs an event loop of its own while the code that opened it
// waits in the middle of its work (a handler that has deleted a record and asks a question
// before it clears its pointer). The user-interface service makes every question it asks a
// modal step, so windows need not guard their questions by hand. While a step runs:
//
// - the main frame's idle update passes are skipped (they call every update handler on the
//   route, which may look at what the waiting handler has half changed);
// - work posted to the user-interface thread waits, unless it was posted for the step's own
//   dialog or a child of it (a worker's progress for the dialog that runs it);
// - the document timer ticks on, with the auto-save, while a question, a common dialog or a
//   dialog run modally is up: they only wait for the person, and an auto-save only reads the
//   documents. It skips its ticks only during a run of work that lets events through
//   (DocumentState::MidChange: a print run between its pages);
// - the hourglass of a long operation gives way to the normal cursor, and comes back after.
//
// When the step ends, waiting work is posted again and the idle update catches up, and the
// keyboard focus goes back to the control that had it when the step began (its window
// brought to the front again), so the same view and control take the keys and the commands
// as before the dialog.
#pragma once

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace fw {

// Announces the end of every modal step.
class ModalStepSignals : public QObject {
    Q_OBJECT
signals:
    void ended();
};

class ModalStep {
public:
    // What the documents are while the step runs.
    enum class DocumentState {
        // Perhaps half-way through a change: the step is a run of work that lets events
        // through as it goes (a print run between its pages). No auto-save until it ends.
        MidChange,
        // Whole whenever the step's events come: a question or a common dialog waits for the
        // person (the user-interface service's steps), a dialog run modally gathers its
        // choices or changes the documents in whole steps of its own handlers.
        Whole,
    };

    // `owner` is the dialog that runs in the step (nullptr for a message box or a common
    // dialog): it and its children may go on working during the step.
    explicit ModalStep(const QObject* owner = nullptr, DocumentState documents = DocumentState::MidChange);
    ~ModalStep();
    ModalStep(const ModalStep&) = delete;
    ModalStep& operator=(const ModalStep&) = delete;

    // Whether any modal step runs.
    static bool active();
    // Whether the documents are whole: no step runs, or only steps that leave them whole.
    static bool documentsWhole();
    // Whether work for `object` may run now: no step runs, or the innermost step belongs to
    // `object` or to one of its parents.
    static bool allows(const QObject* object);

    static ModalStepSignals* notifier();

private:
    DocumentState documents_;
    std::vector<QCursor> cursors_;  // the override cursors taken down for the step
    QPointer<QWidget> focus_;       // the control that had the focus when the step began
};

// Runs `check`, a check of what was typed into `field` as the keyboard leaves it (a
// QLineEdit's editingFinished), at once; or, when the keyboard leaves for a menu Qt is
// opening (a menu of the menu bar by its key, a context menu), as soon as Qt has opened
// it. A check that refuses the text asks a question, a modal step: run inside Qt's opening
// of the menu, its box closes the menu under Qt, which goes on with the menu gone and ends
// the program.
void checkOnLeaving(QWidget& field, std::function<void()> check);

}  // namespace fw
