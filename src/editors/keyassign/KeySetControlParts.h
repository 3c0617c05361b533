#pragma once

#include <QString>
#include <Qt>
#include <array>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QWidget;

namespace holta::editors {

// Combo entries keep the language key of their label in this role; the
// function combo keeps its category number (decimal text) in Qt::UserRole.
inline constexpr int kTextKeyRole = Qt::UserRole + 1;
// Dynamic property holding the language key of a label's or button's text
// (the one the window's language pass uses too).
inline constexpr const char* kTextKeyProperty = "textKey";
inline constexpr const char* kPlaceholderKeyProperty = "placeholderKey";

// The named controls of the key editor, as the editor uses them.
struct KeySetControls {
    QWidget* layout = nullptr; // keyset_layout
    QLabel* emptyHint = nullptr;
    QComboBox* function = nullptr;
    QStackedWidget* tabs = nullptr; // function_switch_tablayout
    QComboBox* mouseKey = nullptr;
    QComboBox* swingDirection = nullptr;
    QLineEdit* swingCount = nullptr;
    QLineEdit* swingDelay = nullptr;
    QLineEdit* swingSpeed = nullptr;
    QComboBox* wheelDirection = nullptr;
    QLineEdit* wheelCount = nullptr;
    QLineEdit* wheelDelay = nullptr;
    QLineEdit* wheelSpeed = nullptr;
    QComboBox* dpi = nullptr;
    QLineEdit* fireInterval = nullptr;
    QLineEdit* fireCount = nullptr;
    QLineEdit* keyText = nullptr;
    std::array<QAbstractButton*, 5> modifiers{};
    QLabel* textTest = nullptr;
    QComboBox* media = nullptr;
    QComboBox* system = nullptr;
    QComboBox* macro = nullptr;
    QComboBox* macroOver = nullptr;
    QWidget* cycleLayout = nullptr;
    QLabel* cycleLabel = nullptr; // shown and hidden with cycleLayout
    QLineEdit* cycleEdit = nullptr;
    QComboBox* gun = nullptr;
    QComboBox* combination = nullptr;
    QAbstractButton* keySave = nullptr;
    QAbstractButton* keyDefault = nullptr;
    QAbstractButton* keyCancel = nullptr;
    QAbstractButton* proSave = nullptr;
};

// Builds the editor's controls inside `panel` (which gets a layout) and
// returns them. Texts are language keys until the editor resolves them.
[[nodiscard]] KeySetControls BuildKeySetControls(QWidget& panel);

// Shows or hides the repeat count container with its label.
void ShowRepeatCount(const KeySetControls& controls, bool show);

// The editor's look on the dark theme.
[[nodiscard]] QString KeySetStyleSheet();

} // namespace holta::editors
