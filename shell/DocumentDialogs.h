// The document dialogs: new budget, save as template, the two password dialogs, default
// libraries, and the welcome picture. Each runs modally through the user-interface service
// (the welcome picture also modelessly at start-up); their lists come from the system
// data.
#pragma once

#include <QString>

#include <string>

#include "fw/DialogBase.h"
#include "model/Prompter.h"

namespace lumo::shell {

// 新建文档: the project's name and numbers, the document type, the default libraries and the
// template. After OK, `choices` holds everything the budget document needs.
class NewDocDlg : public fw::WithCommands<NewDocDlg, fw::DialogBase> {
    Q_OBJECT
public:
    explicit NewDocDlg(QWidget* parent = nullptr);

    QString projectName = QStringLiteral("新建电力概预算");
    QString searchNumber;
    QString voltageLevel;
    QString costType;
    QString templateText;
    NewDocumentChoices choices;

    void exchangeData(fw::DataExchange& dx) override;
    bool onInitDialog() override;
    void onOk() override;

    // The template list's selection changed: its name, or for "?" the file asked for.
    void onTemplateSelected();

    static const fw::CommandTable& commands();
};

// 另存为模板: the name of the new template, checked before the dialog ends.
class TempletSaveDlg : public fw::DialogBase {
    Q_OBJECT
public:
    explicit TempletSaveDlg(QWidget* parent = nullptr);

    QString templateName;

    void exchangeData(fw::DataExchange& dx) override;
    void onOk() override;
};

// 密码: the password of a protected budget or template being opened.
class PasswordDlg : public fw::DialogBase {
    Q_OBJECT
public:
    explicit PasswordDlg(QWidget* parent = nullptr);

    QString password;

    void exchangeData(fw::DataExchange& dx) override;
};

// 文档密码设置: a new password, typed twice; 清除 removes the password.
class DocPasswordDlg : public fw::WithCommands<DocPasswordDlg, fw::DialogBase> {
    Q_OBJECT
public:
    explicit DocPasswordDlg(QWidget* parent = nullptr);

    QString password;
    QString confirmation;

    void exchangeData(fw::DataExchange& dx) override;
    void onOk() override;
    void onClear();

    static const fw::CommandTable& commands();
};

// 默认库设置: the budget's default norm and material libraries, by their codes.
class DefaultLibDlg : public fw::DialogBase {
    Q_OBJECT
public:
    explicit DefaultLibDlg(QWidget* parent = nullptr);

    std::string normLibrary;
    std::string materialLibrary;
    std::string equipmentLibrary;  // shown, never changed: no list of equipment libraries exists

    bool onInitDialog() override;
    void onOk() override;
};

// 混凝土换算参数: how the foundation-material generation turns concrete and mortar volumes
// into cement, sand, stone and water.
class HntParamDlg : public fw::DialogBase {
    Q_OBJECT
public:
    explicit HntParamDlg(QWidget* parent = nullptr);

    int losses = 0;  // 0 其他地区, 1 山地
    int sand = 0;    // 0 黄砂, 1 自然砂
    int water = 1;   // 0 by the mix table, 1 500 kg per m3

    void exchangeData(fw::DataExchange& dx) override;
};

// The welcome picture: no caption; a click anywhere ends it.
class WelcomeDlg : public fw::DialogBase {
    Q_OBJECT
public:
    explicit WelcomeDlg(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

}  // namespace lumo::shell
