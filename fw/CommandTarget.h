// Command targets and their handler tables.
//
// A command is a number (a menu item, a toolbar button, a button of a form or dialog, a
// timer's message to the documents). Every class that takes commands has one static
// handler table that lists, once for all its objects, which member runs a command or a
// range of commands and which member decides how the command's menu items and buttons
// look (enabled, checked, radio mark, text). A command is looked up in the most derived
// table first, then in the tables of the base classes.
//
// A class gets a table by deriving through WithCommands, which names the class and its
// base; the table's base and the override that hands the table to the routing follow from
// that, so neither can be forgotten or named wrongly:
//
//     class ItemView : public fw::WithCommands<ItemView, fw::ViewBase> {
//     public:
//         static const fw::CommandTable& commands() {
//             static const fw::CommandTable table = handlers()
//                 .on(ID_CALCULATE, &ItemView::onCalculate)
//                 .onUpdate(ID_CALCULATE, &ItemView::onUpdateCalculate)
//                 .onRange(ID_RECORD_FIRST, ID_RECORD_LAST, &ItemView::onRowCommand);
//             return table;
//         }
//         ...
//     };
//
// A handler of a class the table is not for, a table started from another class's
// handlers() or made by hand, and a WithCommands that names an unrelated class do not
// compile (fw/tests/CommandTableMistakes.cpp); a table handed to an object of another
// class stops at an assertion with the first command. Which targets see a command, and in
// which order, is CommandRouter's business.
//
// An exception that leaves a command handler is shown to the person ("操作未完成：..."
// through the user-interface service) and goes no further: the event loop, the program and
// every open budget go on. One that leaves an update handler disables the command.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace fw {

// How one command's menu items and buttons should look, as its update handler says.
class CommandState {
public:
    explicit CommandState(int id) : id_(id) {}

    int id() const { return id_; }

    void enable(bool on = true) {
        enabled_ = on;
        enableSet_ = true;
    }
    // 0 unchecked, 1 checked, 2 indeterminate.
    void setCheck(int check = 1) {
        check_ = check;
        radio_ = false;
        checkSet_ = true;
    }
    // A round mark instead of a tick.
    void setRadio(bool on = true) {
        check_ = on ? 1 : 0;
        radio_ = true;
        checkSet_ = true;
    }
    void setText(std::string text) { text_ = std::move(text); }
    // An update handler that decides nothing for this target lets the next target decide.
    void continueRouting() { continueRouting_ = true; }

    bool isEnabled() const { return enabled_; }
    bool enableWasSet() const { return enableSet_; }
    int check() const { return check_; }
    bool checkWasSet() const { return checkSet_; }
    bool isRadio() const { return radio_; }
    const std::optional<std::string>& text() const { return text_; }

    // Used by the routing while it walks the targets.
    bool takeContinueRouting() {
        bool c = continueRouting_;
        continueRouting_ = false;
        return c;
    }

private:
    int id_;
    bool enabled_ = false;
    bool enableSet_ = false;
    int check_ = 0;
    bool checkSet_ = false;
    bool radio_ = false;
    bool continueRouting_ = false;
    std::optional<std::string> text_;
};

// What travels along the route: run a command, update its state, or only ask whether
// anybody has a handler for it.
struct CommandMessage {
    enum class Kind { Execute, Update, Probe };
    Kind kind = Kind::Execute;
    int id = 0;
    CommandState* state = nullptr;  // set for Update
};

class CommandTarget;
template <class Self>
class CommandTableOf;
template <class Self, class Base>
class WithCommands;

// The handler table of one class. Tables are made only through WithCommands::handlers().
class CommandTable {
public:
    using Handler = std::function<void(CommandTarget&, int id)>;
    using UpdateHandler = std::function<void(CommandTarget&, CommandState&)>;

    // The handler of the id in this table or, failing that, in the base tables.
    const Handler* findCommand(int id) const;
    const UpdateHandler* findUpdate(int id) const;

    // Whether the target is of the class this table was made for (the routing asserts it).
    bool accepts(const CommandTarget& target) const { return accepts_(target); }

private:
    friend class CommandTarget;
    template <class Self>
    friend class CommandTableOf;

    using Accepts = bool (*)(const CommandTarget&);
    CommandTable(const CommandTable* base, Accepts accepts) : base_(base), accepts_(accepts) {}

    void addCommand(int first, int last, Handler handler);
    void addUpdate(int first, int last, UpdateHandler handler);

    template <class H>
    struct Entry {
        int first;
        int last;
        H handler;
    };
    const CommandTable* base_;
    Accepts accepts_;
    std::vector<Entry<Handler>> commands_;
    std::vector<Entry<UpdateHandler>> updates_;
};

// The table of class Self while its handlers are listed.
template <class Self>
class CommandTableOf : public CommandTable {
public:
    // A command handled by a member without arguments.
    template <class T>
    CommandTableOf& on(int id, void (T::*fn)()) {
        static_assert(std::is_base_of_v<T, Self>, "a handler of a class this command table is not for");
        addCommand(id, id, [fn](CommandTarget& t, int) { (self(t).*fn)(); });
        return *this;
    }
    // A range of commands handled by one member that receives the id.
    template <class T>
    CommandTableOf& onRange(int first, int last, void (T::*fn)(int)) {
        static_assert(std::is_base_of_v<T, Self>, "a handler of a class this command table is not for");
        addCommand(first, last, [fn](CommandTarget& t, int id) { (self(t).*fn)(id); });
        return *this;
    }
    template <class T>
    CommandTableOf& onUpdate(int id, void (T::*fn)(CommandState&)) {
        return onUpdateRange(id, id, fn);
    }
    template <class T>
    CommandTableOf& onUpdateRange(int first, int last, void (T::*fn)(CommandState&)) {
        static_assert(std::is_base_of_v<T, Self>, "a handler of a class this command table is not for");
        addUpdate(first, last, [fn](CommandTarget& t, CommandState& s) { (self(t).*fn)(s); });
        return *this;
    }

private:
    template <class, class>
    friend class WithCommands;

    explicit CommandTableOf(const CommandTable* base)
        : CommandTable(base, [](const CommandTarget& t) { return dynamic_cast<const Self*>(&t) != nullptr; }) {}

    static Self& self(CommandTarget& t) { return static_cast<Self&>(t); }
};

class CommandTarget {
public:
    CommandTarget() = default;
    CommandTarget(const CommandTarget&) = delete;
    CommandTarget& operator=(const CommandTarget&) = delete;
    virtual ~CommandTarget() = default;

    // Offers a message to this target and returns whether it took it. The default consults
    // the handler table. A target that passes commands on to objects it owns (a view to its
    // active page) overrides this and calls the base for its own table.
    virtual bool onCommandMessage(CommandMessage& message);

    // Runs the command if this target has a handler for it, ignoring update handlers; the
    // document timer sends its tick this way.
    bool sendCommand(int id);

    // The root table: no handlers.
    static const CommandTable& commands();
    // The table of the object's class; WithCommands overrides it.
    virtual const CommandTable& commandTable() const { return commands(); }

protected:
    // The table lookup on its own, for overrides of onCommandMessage.
    bool dispatchToTable(CommandMessage& message);
};

// The base through which class Self, derived from Base, gets a handler table of its own:
// Self::commands(), started from handlers(), whose base is Base's table.
template <class Self, class Base>
class WithCommands : public Base {
public:
    using Base::Base;

    const CommandTable& commandTable() const override {
        static_assert(std::is_base_of_v<WithCommands, Self>, "WithCommands names a class other than the one it is a base of");
        return Self::commands();
    }

protected:
    // The start of Self's table: Base's handlers stand behind it.
    static CommandTableOf<Self> handlers() { return CommandTableOf<Self>(&Base::commands()); }
};

}  // namespace fw
