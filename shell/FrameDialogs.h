// The main frame's own dialogs: About (with its three links) and the customisation of the
// toolbars.
#pragma once

#include <QList>

#include "fw/DialogBase.h"

class QToolBar;

namespace lumo::shell {

class CLinkStatic;

// 关于: the program's name and version, two mail links and the home page.
class CAboutDlg : public fw::DialogBase {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    CLinkStatic* link(int id) const;
};

// 自定义: which toolbars are shown, and a reset to the layout the program starts with.
class CustomizeDlg : public fw::WithCommands<CustomizeDlg, fw::DialogBase> {
    Q_OBJECT
public:
    // `bars` are the frame's toolbars; `reset` puts the frame's first layout back.
    CustomizeDlg(const QList<QToolBar*>& bars, std::function<void()> reset, QWidget* parent = nullptr);

    bool onInitDialog() override;
    void onOk() override;
    void onReset();

    static const fw::CommandTable& commands();

private:
    QList<QToolBar*> bars_;
    std::function<void()> reset_;
};

}  // namespace lumo::shell
