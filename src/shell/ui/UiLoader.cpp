/*
 * Implements layout loading: createWidget asks the control registry first, falls back to
 * QUiLoader, and records class names neither knows; LoadLayout resolves the path, clears that
 * record, loads, and rejects the whole tree if loading failed or any name was recorded. The skin
 * folder is a process-wide override or else the first existing candidate beside the program.
 */
#include "shell/ui/UiLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QWidget>

namespace holta::shell {

Q_LOGGING_CATEGORY(lcUi, "holta.ui")

namespace {
// Function-local static shared by every loader in the process; empty means no override.
QString& SkinFolderOverride() {
    static QString folder;
    return folder;
}
} // namespace

UiLoader::UiLoader(const controls::ControlRegistry& registry, QObject* parent)
    : QUiLoader(parent), m_registry(registry) {}

QWidget* UiLoader::createWidget(const QString& className, QWidget* parent, const QString& name) {
    if (QWidget* own = m_registry.Create(className, parent)) {
        // The registry is given only the parent, so the layout's name is set here; NotifyRouter
        // skips unnamed widgets.
        own->setObjectName(name);
        return own;
    }
    QWidget* standard = QUiLoader::createWidget(className, parent, name);
    if (standard == nullptr) {
        m_unknownClasses << className;
    }
    return standard;
}

QWidget* UiLoader::LoadLayout(const QString& fileName, QWidget* parent, QString* error) {
    // Relative names are resolved against SkinFolder at each call, so a later SetSkinFolder
    // affects the next load.
    const QString path = QDir::isAbsolutePath(fileName) ? fileName : QDir(SkinFolder()).filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QString why = QStringLiteral("cannot open layout %1: %2").arg(path, file.errorString());
        qCCritical(lcUi).noquote() << why;
        if (error != nullptr) {
            *error = why;
        }
        return nullptr;
    }
    // Cleared per load so unknown classes met by an earlier layout cannot fail this one.
    m_unknownClasses.clear();
    // Icons and images in a layout are named relative to its folder.
    setWorkingDirectory(QFileInfo(path).dir());
    QWidget* root = load(&file, parent);
    if (root == nullptr || !m_unknownClasses.isEmpty()) {
        // Unknown classes take precedence in the message over the loader's own error text.
        const QString why = m_unknownClasses.isEmpty()
                                ? QStringLiteral("layout %1: %2").arg(path, errorString())
                                : QStringLiteral("layout %1 names unknown classes: %2")
                                      .arg(path, m_unknownClasses.join(QStringLiteral(", ")));
        qCCritical(lcUi).noquote() << why;
        if (error != nullptr) {
            *error = why;
        }
        // Deleting the root also deletes its children and detaches it from parent; when root is
        // null this is a no-op.
        delete root;
        return nullptr;
    }
    return root;
}

QString UiLoader::SkinFolder() {
    if (!SkinFolderOverride().isEmpty()) {
        return SkinFolderOverride();
    }
    const QDir program(QCoreApplication::applicationDirPath());
    // Candidates are tried in this order and the first existing one wins.
    for (const QString& candidate : {QStringLiteral("data/skin"), QStringLiteral("skin"),
                                     QStringLiteral("../share/holta-wvn52/skin")}) {
        if (program.exists(candidate)) {
            return program.filePath(candidate);
        }
    }
    // With no candidate present the data/skin path is still returned, so LoadLayout then fails at
    // opening the file.
    return program.filePath(QStringLiteral("data/skin"));
}

// Setting an empty string brings back the search above.
void UiLoader::SetSkinFolder(const QString& folder) { SkinFolderOverride() = folder; }

} // namespace holta::shell
