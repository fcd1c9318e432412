/*
 * Gives assistive tools a reduced view of the main window through Qt's accessibility factories. Qt
 * asks the factory for an interface by class name: the form gets one that lists its shown controls
 * and the inner squares, and an inner square gets one that speaks for its whole slot. Children,
 * colour and cover are looked up in the widgets at each question, so there is no copy to keep up
 * to date. AnnounceSlot therefore sends events only, and listeners ask the interfaces for the new
 * values.
 */
#include "shell/formaccessibility.h"

#include "palette/palettetext.h"
#include "shell/app.h"
#include "shell/swatchgrid.h"
#include "widgets/standinroles.h"
#include "widgets/tshape.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// The window, with the swatch grid's 16 slots in place of its 80 shapes,
// and without the components that are never shown.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(TForm1* form) : QAccessibleWidget(form, QAccessible::Window) {}

    // Count, child and index all go through shownChildren, so that an index from one fits the
    // others.
    int childCount() const override { return static_cast<int>(shownChildren().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QObject*> children = shownChildren();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child == nullptr ? -1 : static_cast<int>(shownChildren().indexOf(child->object()));
    }

private:
    // Controls come first in the form's own child order, then the squares by slot number: with 5
    // controls and all squares found, slot 1 is child 5.
    QList<QObject*> shownChildren() const {
        const auto* form = static_cast<const TForm1*>(widget());
        QList<QObject*> shown;
        for (QObject* object : form->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            // Every TShape drops out here, whatever its layer; the inner squares come back by name
            // below.
            if (child == nullptr || child->isWindow() || qobject_cast<TShape*>(child) ||
                child->testAttribute(Qt::WA_DontShowOnScreen))
                continue;
            shown << child;
        }
        for (int slot = 1; slot <= SwatchGrid::Slots; ++slot)
            if (QObject* square =
                    form->FindComponent(SwatchGrid::ShapeName(SwatchGrid::InnerLayer, slot)))
                shown << square;
        return shown;
    }
};

// One slot of the grid, standing on its inner square: named by its number,
// described by the colour it shows; not shown while its cover hides it.
class SlotAccessible : public QAccessibleWidget {
public:
    SlotAccessible(TShape* square, int slot)
        : QAccessibleWidget(square, QAccessible::Graphic), m_slot(slot) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return QStringLiteral("Farbe %1").arg(m_slot);
        if (kind == QAccessible::Description)
            return covered() ? QStringLiteral("leer")
                             : ColourDescription(static_cast<TShape*>(widget())->brushColor());
        return {};
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (covered())
            state.invisible = true;
        return state;
    }
    int childCount() const override { return 0; }

private:
    // isHidden tells whether the cover itself was hidden, so a cover in a window that is not
    // showing still covers. A form or cover that is not found counts as uncovered.
    bool covered() const {
        const auto* form = qobject_cast<const TForm1*>(widget()->parentWidget());
        const QObject* cover =
            form == nullptr
                ? nullptr
                : form->FindComponent(SwatchGrid::ShapeName(SwatchGrid::CoverLayer, m_slot));
        const auto* coverWidget = qobject_cast<const QWidget*>(cover);
        return coverWidget != nullptr && !coverWidget->isHidden();
    }
    int m_slot;
};

// The slot whose inner square this shape is, or 0.
int slotOf(const QObject* shape) {
    // Slots count from 1, which leaves 0 free for a shape of another layer.
    for (int slot = 1; slot <= SwatchGrid::Slots; ++slot)
        if (shape->objectName() == SwatchGrid::ShapeName(SwatchGrid::InnerLayer, slot))
            return slot;
    return 0;
}

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String("TForm1"))
        return new FormAccessible(static_cast<TForm1*>(object));
    if (className == QLatin1String("TShape")) {
        const int slot = slotOf(object);
        // With null, Qt goes on to other factories and then to the base classes' names.
        return slot > 0 ? new SlotAccessible(static_cast<TShape*>(object), slot) : nullptr;
    }
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    InstallStandInAccessibility();
    static const bool installed = [] {
        // Qt asks the factory installed last first. The static runs this once, however often the
        // function is called.
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void AnnounceSlot(QObject* innerSquare, bool coverChanged) {
    if (!QAccessible::isActive() || innerSquare == nullptr)
        return;
    if (coverChanged) {
        QAccessible::State changed;
        // The event names the bits that changed, not their new values, so covering and uncovering
        // send the same one.
        changed.invisible = true;
        QAccessibleStateChangeEvent state(innerSquare, changed);
        QAccessible::updateAccessibility(&state);
    }
    // Sent in both cases, since a cover also switches the description between "leer" and the
    // colour.
    QAccessibleEvent description(innerSquare, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
}
