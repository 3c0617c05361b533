#pragma once

#include "controls/ControlRegistry.h"

#include <QString>
#include <QStringList>
#include <QUiLoader>

namespace holta::shell {

// The control factory: builds a window or panel from a Qt Designer layout in
// the skin folder, creating the program's own controls by the class names the
// layout uses. A layout that names a class nobody knows is refused whole.
class UiLoader final : public QUiLoader {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UiLoader)

public:
    explicit UiLoader(const controls::ControlRegistry& registry, QObject* parent = nullptr);

    QWidget* createWidget(const QString& className, QWidget* parent = nullptr, const QString& name = {}) override;

    // Loads `fileName` (relative to the skin folder, or absolute). Null when
    // the file is missing or unreadable or names an unknown class; `error`
    // then says why.
    QWidget* LoadLayout(const QString& fileName, QWidget* parent = nullptr, QString* error = nullptr);

    // data/skin beside the program (or the installed share folder), unless
    // set; tests point it elsewhere.
    static QString SkinFolder();
    static void SetSkinFolder(const QString& folder);

private:
    const controls::ControlRegistry& m_registry;
    QStringList m_unknownClasses;
};

} // namespace holta::shell
