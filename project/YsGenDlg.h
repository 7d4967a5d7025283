// The two dialogs of 生成预算: YsGenDlg, where the estimator picks a generation library, one of
// its unit projects and the way (追加生成 appends; 重新生成 first takes out what an earlier
// generation added), and YsGenProgressDlg, which computes the rows on the worker thread while
// it shows the progress. The worker reads a copy of the line data and the library rows only;
// the rows it builds are appended by the caller on the user-interface thread once it ended.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

#include "fw/DialogBase.h"
#include "fw/Threads.h"
#include "model/NormGeneration.h"
#include "model/NormRecords.h"
#include "project/LibrarySelection.h"
#include "project/XmListPage.h"

class QComboBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeWidget;

namespace lumo::project {

class YsGenDlg : public fw::DialogBase {
    Q_OBJECT
public:
    explicit YsGenDlg(QWidget* parent = nullptr);
    ~YsGenDlg() override;

    bool onInitDialog() override;
    // 生成预算: a unit project of the library must be chosen; 重新生成 asks before it takes
    // out what an earlier generation added to m_pTarget.
    void onOk() override;
    // Loads the library picked in the combo box; a failure keeps the one shown.
    void LoadLibrary();

    LibrarySelection& selection() { return selection_; }
    QTreeWidget* tree() const { return tree_; }

    int m_nGenMode = 0;             // 0 追加生成, 1 重新生成
    const xm* m_pChosenXm = nullptr;  // the library unit project chosen (inside the dialog's library)
    const xm* m_pTarget = nullptr;    // the unit project that receives the rows

private:
    UiProjectQuestions questions_;
    LibrarySelection selection_;
    QComboBox* library_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QRadioButton* append_ = nullptr;
    QRadioButton* regenerate_ = nullptr;
};

class YsGenProgressDlg : public fw::WithCommands<YsGenProgressDlg, fw::DialogBase> {
    Q_OBJECT
public:
    YsGenProgressDlg(const QString& title, bool cancellable, QWidget* parent = nullptr);
    ~YsGenProgressDlg() override;

    static const fw::CommandTable& commands();

    const xm* m_pLibXm = nullptr;  // the library rows to compute
    CVordDoc* m_pDoc = nullptr;    // the budget whose line data count
    // Told on the worker thread after each row, before the worker looks at the cancel flag
    // (a test holds the worker there to cancel at a known row).
    std::function<void(int done)> m_onRowDone;

    // The progress range; the worker starts at the first tick of a 100 ms timer, once the
    // dialog shows.
    bool onInitDialog() override;
    // The worker's end (posted by it) or 确定: ends the dialog once the worker has ended.
    void onOk() override;
    void onUpdateOk(fw::CommandState& state);
    // 取消, Escape: asks the worker to stop after the row in hand; the dialog ends when it has.
    void onCancel() override;

    bool finished() const { return finished_; }
    bool cancelRequested() const { return cancel_.load(); }
    QProgressBar* progress() const { return progress_; }
    // What the worker built; empty until it finished.
    GeneratedNorms takeResult() { return std::move(result_); }

private:
    void startWork();
    void workEnded();

    QString m_strTitle;
    bool m_bCancellable;
    bool m_bReady = false;
    bool finished_ = false;
    std::atomic<bool> cancel_{false};
    QProgressBar* progress_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QTimer* timer_ = nullptr;
    std::unique_ptr<LineSnapshot> snapshot_;
    GeneratedNorms result_;
    fw::WorkerThread worker_;  // last: joined before the rest goes
};

}  // namespace lumo::project
