#include "fw/tests/FakeInputMethod.h"
#include "fw/tests/FakeInputMethodPlugin.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QtPlugin>
#include <qpa/qplatforminputcontext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fw::test {

namespace {

// The platform input context Qt makes for the program (QT_IM_MODULE names it, below).
class FakeContext : public QPlatformInputContext {
public:
    static inline FakeContext* current = nullptr;

    FakeContext() { current = this; }
    ~FakeContext() override {
        if (current == this) current = nullptr;
    }

    bool isValid() const override { return true; }

    void commit() override {
        if (!kept.isEmpty()) {
            QInputMethodEvent event;
            event.setCommitString(kept);
            deliver(event);
        }
        // Forgotten only after it was handled, as the plugin does.
        kept.clear();
    }
    void reset() override { kept.clear(); }
    void setFocusObject(QObject*) override {
        if (depth > 0) ++focusMovesInside;
    }

    void deliver(QInputMethodEvent& event) {
        ++depth;
        deepest = std::max(deepest, depth);
        if (depth <= 8)
            if (QObject* focus = QGuiApplication::focusObject()) QCoreApplication::sendEvent(focus, &event);
        --depth;
    }

    // The last composition shown, hidden or not.
    QString kept;
    int depth = 0;
    int deepest = 0;
    int focusMovesInside = 0;
};

FakeContext& context() {
    // Every test program that links this file types through it; without it, stop here.
    if (!FakeContext::current) {
        std::fprintf(stderr, "The test program does not type through the fake input method (QT_IM_MODULE=%s).\n",
                     qgetenv("QT_IM_MODULE").constData());
        std::abort();
    }
    return *FakeContext::current;
}

}  // namespace

FakeInputMethod::FakeInputMethod() {
    FakeContext& c = context();
    c.kept.clear();
    c.deepest = c.focusMovesInside = 0;
}

FakeInputMethod::~FakeInputMethod() {
    if (FakeContext::current) FakeContext::current->kept.clear();
}

void FakeInputMethod::compose(const QString& preedit) {
    FakeContext& c = context();
    c.kept = preedit;
    QInputMethodEvent event(preedit, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1)});
    c.deliver(event);
}

void FakeInputMethod::commit(const QString& word) {
    FakeContext& c = context();
    QInputMethodEvent event;
    event.setCommitString(word);
    c.deliver(event);
    c.kept.clear();
    // The engine hides its (now empty) composition after the word, as IBus's pinyin does.
    QInputMethodEvent hidden(QString(), {});
    c.deliver(hidden);
}

void FakeInputMethod::drop() {
    // The plugin hides the composition and keeps it.
    QInputMethodEvent hidden(QString(), {});
    context().deliver(hidden);
}

int FakeInputMethod::deepest() const { return context().deepest; }
int FakeInputMethod::focusMovesInside() const { return context().focusMovesInside; }

}  // namespace fw::test

QPlatformInputContext* LumoFakeInputMethodPlugin::create(const QString& key, const QStringList&) {
    return key == QLatin1String("lumo-fake-pinyin") ? new fw::test::FakeContext : nullptr;
}

Q_IMPORT_PLUGIN(LumoFakeInputMethodPlugin)

namespace {
// Set before the test program makes its application, whatever input method the machine uses.
[[maybe_unused]] const bool typesThroughTheFake = qputenv("QT_IM_MODULE", "lumo-fake-pinyin");
}  // namespace
