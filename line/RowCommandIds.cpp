// The row commands by their command ids. Kept apart from the engine: the program's command
// list and the document header both name the document's commands.
#include "line/RowEngine.h"
#include "res/CommandIds.h"

namespace lumo::line {

std::optional<RowCommand> rowCommandFromId(int commandId) {
    switch (commandId) {
    case ID_RECORD_NEW: return RowCommand::New;
    case ID_RECORD_INSERT_BEFORE: return RowCommand::InsertBefore;
    case ID_RECORD_INSERT_AFTER: return RowCommand::InsertAfter;
    case ID_RECORD_COPY: return RowCommand::Copy;
    case ID_RECORD_DELETE: return RowCommand::Delete;
    case ID_RECORD_DELETE_ALL: return RowCommand::DeleteAll;
    case ID_RECORD_MOVE_UP: return RowCommand::MoveUp;
    case ID_RECORD_MOVE_DOWN: return RowCommand::MoveDown;
    case ID_RECORD_FIRST: return RowCommand::First;
    case ID_RECORD_PREV: return RowCommand::Prev;
    case ID_RECORD_NEXT: return RowCommand::Next;
    case ID_RECORD_LAST: return RowCommand::Last;
    default: return std::nullopt;
    }
}

}  // namespace lumo::line
