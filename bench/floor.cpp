#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QWidget>

// The floor for the viewer's start-up: the least a window of its size with
// its list and its first status text costs.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setFixedSize(564, 404);
    auto* list = new QListWidget(&window);
    list->setGeometry(10, 50, 201, 317);
    auto* label = new QLabel(QStringLiteral("  0 Einträge"), &window);
    label->move(0, 382);
    window.show();
    return QApplication::exec();
}
