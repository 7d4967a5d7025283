// Command targets and their handler tables.
//
// A command is a number (a menu item, a toolbar button, a button of a form, a timer's
// message to the documents). Every class that takes commands has one static handler table
// that lists, once for all its objects, which member runs a command or a range of commands
// and which member decides how the command's menu items and buttons look (enabled,
// checked, radio mark, text). A table names the table of the base class; a command is
// looked up in the most derived table first.
//
//     const fw::CommandTable& ItemView::commands() {
//         static const fw::CommandTable table = fw::CommandTable(&ViewBase::commands())
//             .on(ID_CALCULATE, &ItemView::onCalculate)
//             .onUpdate(ID_CALCULATE, &ItemView::onUpdateCalculate)
//             .onRange(ID_RECORD_FIRST, ID_RECORD_LAST, &ItemView::onRowCommand);
//         return table;
//     }
//     const fw::CommandTable& commandTable() const override { return commands(); }
//
// Which targets see a command, and in which order, is CommandRouter's business.
#pragma once

#include <functional>
#include <optional>
#include <string>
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
    }
    // A round mark instead of a tick.
    void setRadio(bool on = true) {
        check_ = on ? 1 : 0;
        radio_ = true;
    }
    void setText(std::string text) { text_ = std::move(text); }
    // An update handler that decides nothing for this target lets the next target decide.
    void continueRouting() { continueRouting_ = true; }

    bool isEnabled() const { return enabled_; }
    bool enableWasSet() const { return enableSet_; }
    int check() const { return check_; }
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

// The handler table of one class.
class CommandTable {
public:
    using Handler = std::function<void(CommandTarget&, int id)>;
    using UpdateHandler = std::function<void(CommandTarget&, CommandState&)>;

    // `base` is the table of the base class (nullptr for a root table).
    explicit CommandTable(const CommandTable* base = nullptr) : base_(base) {}

    // A command handled by a member without arguments.
    template <class T>
    CommandTable& on(int id, void (T::*fn)()) {
        return addCommand(id, id, [fn](CommandTarget& t, int) { (downcast<T>(t).*fn)(); });
    }
    // A range of commands handled by one member that receives the id.
    template <class T>
    CommandTable& onRange(int first, int last, void (T::*fn)(int)) {
        return addCommand(first, last, [fn](CommandTarget& t, int id) { (downcast<T>(t).*fn)(id); });
    }
    template <class T>
    CommandTable& onUpdate(int id, void (T::*fn)(CommandState&)) {
        return onUpdateRange(id, id, fn);
    }
    template <class T>
    CommandTable& onUpdateRange(int first, int last, void (T::*fn)(CommandState&)) {
        return addUpdate(first, last, [fn](CommandTarget& t, CommandState& s) { (downcast<T>(t).*fn)(s); });
    }

    CommandTable& addCommand(int first, int last, Handler handler);
    CommandTable& addUpdate(int first, int last, UpdateHandler handler);

    // The handler of the id in this table or, failing that, in the base tables.
    const Handler* findCommand(int id) const;
    const UpdateHandler* findUpdate(int id) const;

private:
    template <class T>
    static T& downcast(CommandTarget& t) {
        return static_cast<T&>(t);
    }

    template <class H>
    struct Entry {
        int first;
        int last;
        H handler;
    };
    const CommandTable* base_;
    std::vector<Entry<Handler>> commands_;
    std::vector<Entry<UpdateHandler>> updates_;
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

protected:
    virtual const CommandTable& commandTable() const { return commands(); }

    // The table lookup on its own, for overrides of onCommandMessage.
    bool dispatchToTable(CommandMessage& message);
};

}  // namespace fw
