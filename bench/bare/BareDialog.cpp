// The yardstick of the start-up benchmark: the smallest Qt Widgets program that shows a dialog. It
// shows an empty dialog captioned "Bare Dialog" and waits until it is ended.
#include <QApplication>
#include <QDialog>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare Dialog"));
    dialog.resize(320, 160);
    dialog.show();
    return app.exec();
}
