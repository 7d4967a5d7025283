// The bare Qt program that startup_bench starts beside LUMO: a main window with a menu bar, a
// toolbar and a status bar, shown maximised; it says so on standard output and ends.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "bench/ShownChild.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->addAction(QStringLiteral("新建(&N)"));
    window.addToolBar(QStringLiteral("常用工具栏"))->addAction(QStringLiteral("新建"));
    window.statusBar()->showMessage(QStringLiteral("就绪"));
    window.showMaximized();
    lumo::bench::waitUntilShown(window);
    lumo::bench::sayShown();
}
