#include "fw/Failure.h"

#include <new>
#include <stdexcept>

#include "fw/UiService.h"

namespace fw {

QString failureMessage(std::exception_ptr error) {
    QString reason;
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        reason = QStringLiteral("内存不足。");
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
        reason = QStringLiteral("出现了意外的错误。");
    }
    if (reason.isEmpty()) reason = QStringLiteral("出现了意外的错误。");
    return QStringLiteral("操作未完成：") + reason;
}

void showFailure(std::exception_ptr error, QWidget* parent) {
    try {
        messageBox(failureMessage(error), QString(), Buttons::Ok, Icon::Warning, parent);
    } catch (...) {
        // Nothing more can be said: the failure is dropped rather than ending the program.
    }
}

}  // namespace fw
