#pragma once
// The programs' application object: Qt's, with the C library's numbers in the "C" locale.
// Making the object sets every category of the C library's locale from the environment (LANG,
// LC_ALL, ...). The C library's number conversions, and the libraries that use them (the workbook
// writer among them), would then write and read "0,7" on a French or German desktop, and the files
// and commands would change with the user's locale. The object puts the numbers back to "C" at
// once; the other categories stay the user's, and so does what Qt shows (QLocale reads the
// environment, not the C library).
#include <QApplication>

namespace vk::ui {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
};

} // namespace vk::ui
