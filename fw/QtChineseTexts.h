// Qt's own texts in the program's language. The common dialogs (open, save, colour, font,
// print), the buttons of message boxes, the questions a file dialog asks ("… already exists.
// Do you want to replace it?") and the context menus of text boxes come from Qt; without
// its translations they speak English in a program that is Chinese everywhere else.
#pragma once

#include <QLocale>

class QTranslator;

namespace fw {

// Loads Qt's Chinese (zh_CN) translations, which Debian ships in qt6-translations-l10n, and
// makes zh_CN the default locale, whatever the desktop's locale is: the program is Chinese.
// Lasts as long as the object; the locale before it comes back with its end.
class QtChineseTexts {
public:
    QtChineseTexts();
    ~QtChineseTexts();
    QtChineseTexts(const QtChineseTexts&) = delete;
    QtChineseTexts& operator=(const QtChineseTexts&) = delete;

    // Whether the translations were found (Qt's texts stay English without them).
    bool loaded() const { return translator_ != nullptr; }

private:
    QLocale previous_;
    QTranslator* translator_ = nullptr;
};

}  // namespace fw
