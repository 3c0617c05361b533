/*
 * Puts language texts onto widgets. Each widget is checked against a table of translatable
 * properties. The first time a property holds something that looks like a key, that key is copied
 * into a companion dynamic property. From then on every apply, including those after a language
 * switch, resolves the stored key rather than the text currently shown. BindText sets a text at
 * runtime under the same rules.
 */
#include "shell/language/TextApplier.h"

#include "shell/language/LanguageTexts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include <array>

namespace holta::shell {

namespace {

// One translatable property: which widgets carry it, where its key is kept.
struct TextSlot {
    const char* property;
    const char* keyProperty;
    bool (*applies)(const QWidget*);
};

bool HasText(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) != nullptr || qobject_cast<const QAbstractButton*>(w) != nullptr;
}
bool HasTitle(const QWidget* w) { return qobject_cast<const QGroupBox*>(w) != nullptr; }
bool HasPlaceholder(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) != nullptr || qobject_cast<const QTextEdit*>(w) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(w) != nullptr;
}
bool Always(const QWidget*) { return true; }
// A widget that is not a window still counts when it has a window title set.
bool IsWindow(const QWidget* w) { return w->isWindow() || !w->windowTitle().isEmpty(); }

constexpr std::array<TextSlot, 5> kSlots{{
    {"text", kTextKeyProperty, HasText},
    {"title", kTitleKeyProperty, HasTitle},
    {"placeholderText", kPlaceholderKeyProperty, HasPlaceholder},
    {"toolTip", kToolTipKeyProperty, Always},
    {"windowTitle", kWindowTitleKeyProperty, IsWindow},
}};

void ApplyToWidget(QWidget* widget, const LanguageTexts& texts) {
    // A fixed-text widget is skipped for every slot, including tool tip and window title.
    if (widget->property(kFixedTextProperty).toBool()) {
        return;
    }
    for (const TextSlot& slot : kSlots) {
        if (!slot.applies(widget)) {
            continue;
        }
        QString key = widget->property(slot.keyProperty).toString();
        if (key.isEmpty()) {
            const QString current = widget->property(slot.property).toString();
            // An empty value never looks like a key, so a widget without a tool tip, for example,
            // is left alone.
            if (!LooksLikeTextKey(current)) {
                continue;
            }
            key = current;
            widget->setProperty(slot.keyProperty, key);
        }
        widget->setProperty(slot.property, texts.Text(key));
    }
}

} // namespace

bool LooksLikeTextKey(const QString& text) {
    bool letter = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ascii_letter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
        if (!ascii_letter && !(u >= u'0' && u <= u'9') && u != u'_' && u != u'.') {
            return false;
        }
        letter = letter || ascii_letter;
    }
    // Requiring at least one letter rejects the empty string and pure numbers such as "255".
    return letter;
}

void ApplyTexts(QWidget* root, const LanguageTexts& texts) {
    if (root == nullptr) {
        return;
    }
    ApplyToWidget(root, texts);
    const auto children = root->findChildren<QWidget*>();
    for (QWidget* child : children) {
        ApplyToWidget(child, texts);
    }
}

void BindText(QWidget* widget, const QString& keyOrText, const LanguageTexts& texts) {
    if (widget == nullptr || !HasText(widget)) {
        return;
    }
    if (LooksLikeTextKey(keyOrText)) {
        widget->setProperty(kTextKeyProperty, keyOrText);
        widget->setProperty("text", texts.Text(keyOrText));
    } else {
        // Clearing the stored key stops a later ApplyTexts from replacing this literal text with
        // an old key's translation.
        widget->setProperty(kTextKeyProperty, QVariant());
        widget->setProperty("text", keyOrText);
    }
}

} // namespace holta::shell
