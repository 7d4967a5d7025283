// Mistakes in handler tables that must not compile. The build compiles this file once per
// MISTAKE (see CMakeLists.txt) and expects the compiler to refuse each with the reason
// given; without MISTAKE it must compile, so each refusal comes from the mistake alone.
#include "fw/CommandTarget.h"

namespace {

class View : public fw::WithCommands<View, fw::CommandTarget> {
public:
    void onCalculate() {}
    static const fw::CommandTable& commands() {
        static const fw::CommandTable table = handlers().on(32774, &View::onCalculate);
        return table;
    }
};

class Other : public fw::WithCommands<Other, fw::CommandTarget> {
public:
    void onPrint() {}
};

#if MISTAKE == 1
// A table started from another class's table by hand, as a base that is wrong compiles
// when it can be named: there is no such constructor to call.
class ListView : public View {
public:
    void onDelete() {}
    static const fw::CommandTable& commands() {
        static const fw::CommandTable table = fw::CommandTable(&fw::CommandTarget::commands()).on(32818, &ListView::onDelete);
        return table;
    }
};
#elif MISTAKE == 2
// A subclass that lists its handlers in its base's table, having forgotten to derive
// through WithCommands (the table would never be handed to its objects).
class ListView : public View {
public:
    void onDelete() {}
    static const fw::CommandTable& commands() {
        static const fw::CommandTable table = handlers().on(32818, &ListView::onDelete);
        return table;
    }
};
#elif MISTAKE == 3
// A handler of a class the table is not for.
class ListView : public fw::WithCommands<ListView, View> {
public:
    static const fw::CommandTable& commands() {
        static const fw::CommandTable table = handlers().on(32818, &Other::onPrint);
        return table;
    }
};
#elif MISTAKE == 4
// A class that names another class as the one it derives for (its table would hand its
// objects to that class's handlers).
class ListView : public fw::WithCommands<Other, View> {};
int rows() { return ListView().commandTable().findCommand(32774) != nullptr; }
#endif

}  // namespace

int main() {
    View view;
    return view.sendCommand(32774) ? 0 : 1;
}
