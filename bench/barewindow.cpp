#include <QApplication>
#include <QLabel>
#include <QWidget>

// A bare window of the viewer's size; with "--text" it shows one line of
// text too, which makes it load the font database as any window with text must.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(564, 404);
    if (QApplication::arguments().contains(QStringLiteral("--text"))) {
        auto* label = new QLabel(QStringLiteral("  0 Einträge"), &window);
        label->move(0, 382);
    }
    window.show();
    return QApplication::exec();
}
