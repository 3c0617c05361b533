/*
 * Scales the pixel geometry of a widget tree. It first scales the minimum and maximum sizes of
 * every descendant that is not a window, then the margins and spacing of every layout under the
 * root. Each original value is stored once as a dynamic property on its widget or layout, and
 * every later call scales from that stored value.
 */
#include "shell/dialogs/LayoutScaling.h"

#include <QGridLayout>
#include <QLayout>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace holta::shell {

namespace {

constexpr const char* kBaseMinimum = "baseMinimumSize";
constexpr const char* kBaseMaximum = "baseMaximumSize";
constexpr const char* kBaseMargins = "baseMargins";
constexpr const char* kBaseSpacing = "baseSpacing";

// Zero, negative (such as a layout's -1 "style default" spacing) and unbounded lengths pass
// through unchanged. Other lengths are rounded and kept at least 1, so 10 at 1.5 gives 15 and 1 at
// 0.4 gives 1.
int ScaledLength(int length, double scale) {
    if (length <= 0 || length >= QWIDGETSIZE_MAX) {
        return length;
    }
    return std::max(1, static_cast<int>(std::lround(length * scale)));
}

QSize ScaledSize(QSize size, double scale) {
    return {ScaledLength(size.width(), scale), ScaledLength(size.height(), scale)};
}

template <class T>
T Remembered(QObject* object, const char* name, const T& current) {
    QVariant base = object->property(name);
    if (!base.isValid()) {
        object->setProperty(name, QVariant::fromValue(current));
        return current;
    }
    return base.value<T>();
}

void ScaleWidget(QWidget* widget, double scale) {
    widget->setMinimumSize(ScaledSize(Remembered(widget, kBaseMinimum, widget->minimumSize()), scale));
    widget->setMaximumSize(ScaledSize(Remembered(widget, kBaseMaximum, widget->maximumSize()), scale));
}

void ScaleLayout(QLayout* layout, double scale) {
    const QMargins margins = Remembered(layout, kBaseMargins, layout->contentsMargins());
    layout->setContentsMargins(ScaledLength(margins.left(), scale), ScaledLength(margins.top(), scale),
                               ScaledLength(margins.right(), scale), ScaledLength(margins.bottom(), scale));
    // Grid layouts keep separate horizontal and vertical spacing, so both values are remembered
    // together as one QSize.
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        const QSize spacing =
            Remembered(layout, kBaseSpacing, QSize(grid->horizontalSpacing(), grid->verticalSpacing()));
        grid->setHorizontalSpacing(ScaledLength(spacing.width(), scale));
        grid->setVerticalSpacing(ScaledLength(spacing.height(), scale));
    } else {
        layout->setSpacing(ScaledLength(Remembered(layout, kBaseSpacing, layout->spacing()), scale));
    }
}

} // namespace

void ScaleLayoutGeometry(QWidget* root, double scale) {
    if (root == nullptr) {
        return;
    }
    const auto widgets = root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // Top-level windows among the descendants, such as owned dialogs, keep their own sizes.
        if (!widget->isWindow()) {
            ScaleWidget(widget, scale);
        }
    }
    const auto layouts = root->findChildren<QLayout*>();
    for (QLayout* layout : layouts) {
        ScaleLayout(layout, scale);
    }
}

} // namespace holta::shell
