#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label("Loader for KORVAL oscilloscopes v3.1");
    label.show();
    return app.exec();
}
