// An input method as IBus's plugin for Qt is one, seen from the program, for the tests of what
// is typed through one. A test program that links it types through it: it is the program's
// platform input context, which Qt itself asks to commit before the focus moves.
//
// Like the plugin it shows the composition to the focus object and commits words there, and
// like it:
// - it commits the composition it shows when asked to (QInputMethod::commit()), which Qt does
//   before the focus moves to another widget or window (not when a menu opens);
// - a composition the person drops (Escape) is hidden, but the last one shown is kept and
//   committed at that request all the same, unless the program has reset the input method
//   (QInputMethod::reset()) since.
// A widget that moves the focus inside one of its events gets the kept text again, inside
// the same event; the real plugin goes on until the stack overflows, this one stops after a
// few rounds and counts them.
#pragma once

#include <QString>

namespace fw::test {

class FakeInputMethod {
public:
    // Takes the program's input method with nothing composed and the counts at zero (each
    // test starts afresh); the test fails when the program does not type through it.
    FakeInputMethod();
    // Forgets what a test left composed.
    ~FakeInputMethod();
    FakeInputMethod(const FakeInputMethod&) = delete;
    FakeInputMethod& operator=(const FakeInputMethod&) = delete;

    // What the person types: a composition shown (pinyin, or the word it stands for), a word
    // chosen (committed, the composition gone), Escape (the composition hidden, but kept).
    void compose(const QString& preedit);
    void commit(const QString& word);
    void drop();

    // The most events of this input method inside one another.
    int deepest() const;
    // Focus moves while one of its events was handled.
    int focusMovesInside() const;
};

}  // namespace fw::test
