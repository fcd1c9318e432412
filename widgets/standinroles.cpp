#include "widgets/standinroles.h"

#include "widgets/tpanel.h"
#include "widgets/tstatusbar.h"
#include "widgets/ttoolbar.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("TToolButton") && static_cast<TToolButton*>(object)->Separator())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Separator);
    if (className == QLatin1String("TToolBar"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::ToolBar);
    if (className == QLatin1String("TStatusBar"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    // A screen reader's look at a panel finds all it holds, made or not yet.
    if (className == QLatin1String("TPanel"))
        static_cast<TPanel*>(object)->EnsureContent();
    return nullptr; // Qt's own interface for the base class
}

} // namespace

void InstallStandInAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}
