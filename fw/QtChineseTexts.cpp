/*
 * Switches Qt's default locale and installs its translator for one object's lifetime, undoing both
 * at its end.
 */
#include "fw/QtChineseTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace fw {

namespace {
QLocale programLocale() { return QLocale(QLocale::Chinese, QLocale::China); }
}  // namespace

QtChineseTexts::QtChineseTexts() {
    // previous_ was default-constructed before this body, so it already holds the earlier default
    // locale.
    QLocale::setDefault(programLocale());
    auto* translator = new QTranslator;
    // "qt" gathers the translations of every Qt module installed (qtbase and the others).
    if (translator->load(programLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator)) {
        translator_ = translator;
    } else {
        // translator_ stays null, so the destructor only restores the locale; zh_CN remains the
        // default until then.
        delete translator;
    }
}

QtChineseTexts::~QtChineseTexts() {
    if (translator_) {
        QCoreApplication::removeTranslator(translator_);
        delete translator_;
    }
    QLocale::setDefault(previous_);
}

}  // namespace fw
