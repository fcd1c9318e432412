/*
 * Marks chosen widgets with a property and installs an accessibility factory that reports marked
 * ones as windows.
 */
#include "widgets/windowrole.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr char kMark[] = "tintaroWindow";

QAccessibleInterface* windowRole(const QString&, QObject* object) {
    if (object && object->isWidgetType() && object->property(kMark).toBool())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void AnnounceAsWindow(QWidget& window) {
    // The static initialiser runs once, so repeated calls don't install the factory again.
    static const bool installed = (QAccessible::installFactory(windowRole), true);
    Q_UNUSED(installed);
    window.setProperty(kMark, true);
}
