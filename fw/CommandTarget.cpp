#include "fw/CommandTarget.h"

#include <QtGlobal>

#include <cassert>
#include <exception>

#include "fw/Failure.h"

namespace fw {

void CommandTable::addCommand(int first, int last, Handler handler) {
    commands_.push_back({first, last, std::move(handler)});
}

void CommandTable::addUpdate(int first, int last, UpdateHandler handler) {
    updates_.push_back({first, last, std::move(handler)});
}

const CommandTable::Handler* CommandTable::findCommand(int id) const {
    for (const CommandTable* t = this; t; t = t->base_)
        for (const auto& e : t->commands_)
            if (id >= e.first && id <= e.last) return &e.handler;
    return nullptr;
}

const CommandTable::UpdateHandler* CommandTable::findUpdate(int id) const {
    for (const CommandTable* t = this; t; t = t->base_)
        for (const auto& e : t->updates_)
            if (id >= e.first && id <= e.last) return &e.handler;
    return nullptr;
}

const CommandTable& CommandTarget::commands() {
    static const CommandTable root(nullptr, [](const CommandTarget&) { return true; });
    return root;
}

bool CommandTarget::onCommandMessage(CommandMessage& message) { return dispatchToTable(message); }

bool CommandTarget::sendCommand(int id) {
    CommandMessage message{CommandMessage::Kind::Execute, id, nullptr};
    return onCommandMessage(message);
}

bool CommandTarget::dispatchToTable(CommandMessage& message) {
    // The handlers live in static tables, not in the object, so a handler may destroy its
    // own target (a view replaced by its own command) without pulling the code from under
    // itself; nothing here touches the target after the call.
    const CommandTable& table = commandTable();
    assert(table.accepts(*this) && "a command table handed to an object of another class");
    switch (message.kind) {
    case CommandMessage::Kind::Execute:
        if (const auto* h = table.findCommand(message.id)) {
            const int id = message.id;
            guarded([&] { (*h)(*this, id); });
            return true;
        }
        return false;
    case CommandMessage::Kind::Probe:
        return table.findCommand(message.id) != nullptr;
    case CommandMessage::Kind::Update:
        if (const auto* h = table.findUpdate(message.id)) {
            try {
                (*h)(*this, *message.state);
            } catch (...) {
                // A message here would come back with every idle pass; the command is
                // disabled instead, so it cannot run on a state its handler cannot judge.
                qWarning("lumo: the update handler of command %d failed; the command is disabled", message.id);
                message.state->enable(false);
                message.state->takeContinueRouting();
                return true;
            }
            return !message.state->takeContinueRouting();
        }
        return false;
    }
    return false;
}

}  // namespace fw
