/*
 * Turns the model's UTF-8 text into Qt strings, puts it to the person through the service, and
 * maps the button codes back to the model's own answers.
 */
#include "fw/UiPrompter.h"

#include "fw/CommandIds.h"

namespace fw {

namespace {
// The size is passed along because a string_view need not end in a null.
QString text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
}  // namespace

void UiPrompter::message(std::string_view message, std::string_view title) {
    service().messageBox(text(message), text(title), Buttons::Ok, Icon::Information);
}

void UiPrompter::warning(std::string_view message, std::string_view title) {
    service().messageBox(text(message), text(title), Buttons::Ok, Icon::Warning);
}

bool UiPrompter::confirm(std::string_view question, std::string_view title) {
    return service().messageBox(text(question), text(title), Buttons::YesNo, Icon::Question) == IDYES;
}

lumo::ChangedFileChoice UiPrompter::askSaveOverChangedFile(std::string_view question, std::string_view title) {
    switch (service().messageBox(text(question), text(title), Buttons::SaveAnywaySaveAsCancel, Icon::Warning)) {
    case IDYES: return lumo::ChangedFileChoice::SaveAnyway;
    case IDNO: return lumo::ChangedFileChoice::SaveAs;
    // IDCANCEL and any other code count as Cancel, so an unexpected answer is not taken as leave
    // to save.
    default: return lumo::ChangedFileChoice::Cancel;
    }
}

bool UiPrompter::askSaveAsInstead(std::string_view question, std::string_view title) {
    // This button set gives IDOK for 另存为, where the three-button box above gives IDNO.
    return service().messageBox(text(question), text(title), Buttons::SaveAsCancel, Icon::Warning) == IDOK;
}

std::optional<std::string> UiPrompter::askSaveFileName(std::string_view proposal, bool replace) {
    FileRequest request;
    request.title = QString::fromUtf8(replace ? "另存为" : "另存副本为");
    // With this set, a folder no dialog can show makes saveFileName return false, so the caller
    // gets nullopt just as after a cancel.
    request.documentItself = true;
    request.filter = filter_;
    request.defaultSuffix = suffix_;
    request.proposedName = text(proposal);
    QString path;
    if (!service().saveFileName(request, path)) return std::nullopt;
    return path.toStdString();
}

}  // namespace fw
