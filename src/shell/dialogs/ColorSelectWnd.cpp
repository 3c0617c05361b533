/*
 * Runs the colour dialog: it finds the palette, the R/G/B edits, the preview and the kPaletteSlots
 * preset and saved swatch buttons by object name, wires their clicks, and fills the swatches from
 * the palette file. The chosen colour lives in m_colour and always passes through ShowColour,
 * which updates the palette (unless the palette sent it), the edits and the preview. The swatch
 * selections are indices, shown on the buttons through a "selected" property that the style sheet
 * reads. OK takes any pending edit, writes both swatch lists back to the file and closes with 1;
 * PickColour lets only one such dialog run at a time.
 */
#include "shell/dialogs/ColorSelectWnd.h"

#include "shell/dialogs/ColorPalette.h"

#include <QCoreApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace holta::shell {

namespace {

Q_LOGGING_CATEGORY(lcPalette, "holta.dialogs.palette")

constexpr const char* kArgbProperty = "argb";        // layout's default colour, 8 hex digits
constexpr const char* kUserDataProperty = "userData"; // "1" when a saved slot holds a colour
// Hard-coded gradient shown on both seven-colour buttons and, when that choice is clicked, on the
// preview.
constexpr const char* kSevenColourStyle =
    "background-color: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #ff2a2a, stop:0.17 #ff9a1f, "
    "stop:0.33 #ffe81f, stop:0.5 #2adf4a, stop:0.67 #1fd0ff, stop:0.83 #3a5bff, stop:1 #c23aff);";

// Function-local static, so it is created on first use; it stays empty until UseDataFolders sets
// it.
std::optional<store::DataFolders>& FoldersOverride() {
    static std::optional<store::DataFolders> folders;
    return folders;
}

// A QPointer clears itself when the dialog is destroyed, so a dialog deleted by any path no longer
// blocks later requests.
QPointer<CColorSelectWnd>& OpenDialog() {
    static QPointer<CColorSelectWnd> open;
    return open;
}

// Style sheets do not re-evaluate property selectors on their own when a dynamic property changes;
// unpolishing and polishing forces that.
void Repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

// HexRgb gives "#rrggbb", so any alpha in the value is ignored.
QString ColourStyle(QRgb colour) {
    return QStringLiteral("background-color: %1;").arg(QColor::fromRgb(colour).name(QColor::HexRgb));
}

} // namespace

void CColorSelectWnd::UseDataFolders(store::DataFolders folders) { FoldersOverride() = std::move(folders); }

// The stored folders win once set; otherwise they are derived from the environment and the
// executable's folder.
store::DataFolders CColorSelectWnd::DataFolders() {
    if (FoldersOverride()) {
        return *FoldersOverride();
    }
    return store::DataFolders::FromEnvironment(QCoreApplication::applicationDirPath().toStdString());
}

CColorSelectWnd::CColorSelectWnd(QWidget* parent, store::DataFolders folders)
    : CDialogBase(parent, QStringLiteral("PalletDialog.ui"), QSize(800, 572)), m_file(std::move(folders)) {
    setObjectName(QStringLiteral("PalletDialog"));
    // Any of these can be null when the layout lacks the name or failed to load; every later use
    // checks before touching them.
    m_palette = findChild<CColorPaletteUI*>(QStringLiteral("Pallet"));
    m_show = findChild<QPushButton*>(QStringLiteral("color_show_btn"));
    m_red = findChild<QLineEdit*>(QStringLiteral("color_edit_r"));
    m_green = findChild<QLineEdit*>(QStringLiteral("color_edit_g"));
    m_blue = findChild<QLineEdit*>(QStringLiteral("color_edit_b"));
    m_sevenColour = findChild<QPushButton*>(QStringLiteral("7color"));
    m_sevenColourSaved = findChild<QPushButton*>(QStringLiteral("7color_collect"));

    for (std::size_t n = 0; n < store::kPaletteSlots; ++n) {
        auto* preset = findChild<QPushButton*>(QStringLiteral("color_option_%1").arg(n));
        auto* saved = findChild<QPushButton*>(QStringLiteral("collect_color_option_%1").arg(n));
        // Both vectors always get kPaletteSlots entries, even for missing buttons, so later
        // indexing by slot stays in range. A preset's colour is its "argb" property read as hex,
        // for example "FF00B2FF" gives 0xFF00B2FF, and 0 when that fails. A saved slot starts with
        // colour 0 and the layout's user data.
        m_presets.push_back(Swatch{preset, preset != nullptr ? preset->property(kArgbProperty).toString().toUInt(nullptr, 16) : 0u, {}});
        m_saved.push_back(Swatch{saved, 0u, saved != nullptr ? saved->property(kUserDataProperty).toString() : QString()});
        const int index = static_cast<int>(n);
        if (preset != nullptr) {
            // The slot index is captured by value, so each button reports its own slot.
            connect(preset, &QPushButton::clicked, this, [this, index] { SelectPreset(index); });
        }
        if (saved != nullptr) {
            connect(saved, &QPushButton::clicked, this, [this, index] { SelectSaved(index); });
        }
    }
    for (QPushButton* seven : {m_sevenColour, m_sevenColourSaved}) {
        if (seven != nullptr) {
            seven->setStyleSheet(QString::fromLatin1(kSevenColourStyle));
            connect(seven, &QPushButton::clicked, this, &CColorSelectWnd::SelectSevenColour);
        }
    }
    for (QLineEdit* edit : {m_red, m_green, m_blue}) {
        if (edit != nullptr) {
            // The validator is parented to its edit, so it is deleted with it; three characters
            // and 0..255 fit one channel.
            edit->setValidator(new QIntValidator(0, 255, edit));
            edit->setMaxLength(3);
            connect(edit, &QLineEdit::editingFinished, this, &CColorSelectWnd::TakeEdits);
        }
    }
    if (m_palette != nullptr) {
        // fromPalette is true so ShowColour does not call SetColor on the palette that has just
        // sent the colour.
        connect(m_palette, &CColorPaletteUI::ColorChanged, this, [this](QRgb colour) { ShowColour(colour, true); });
    }
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("okbtn"))) {
        connect(ok, &QPushButton::clicked, this, &CColorSelectWnd::StoreAndAccept);
    }
    if (auto* add = findChild<QPushButton*>(QStringLiteral("collect_add_btn"))) {
        connect(add, &QPushButton::clicked, this, &CColorSelectWnd::SaveCurrentColour);
    }
    // This runs only after both swatch vectors are filled, since LoadPalette indexes them; the
    // closing Retranslate is the subclass's own, which the base constructor could not yet reach.
    LoadPalette();
    Retranslate();
}

void CColorSelectWnd::LoadPalette() {
    const store::Palette palette = m_file.Load();
    for (std::size_t n = 0; n < store::kPaletteSlots; ++n) {
        if (palette.presets[n]) {
            // Slots with no stored colour keep the layout's default.
            m_presets[n].colour = *palette.presets[n];
        }
        if (palette.saved[n]) {
            m_saved[n].colour = *palette.saved[n];
        }
        // User data is taken from the file for every saved slot, which decides whether that slot
        // counts as empty.
        m_saved[n].userData = QString::fromStdString(palette.savedUserData[n]);
        ShowSwatch(m_presets[n], false);
        ShowSwatch(m_saved[n], true);
    }
    const auto inRange = [](int index) { return index >= 0 && index < static_cast<int>(store::kPaletteSlots); };
    // A stored selection outside 0..kPaletteSlots-1 becomes -1, meaning nothing is marked.
    m_presetSelection = inRange(palette.presetSelection) ? palette.presetSelection : -1;
    m_savedSelection = inRange(palette.savedSelection) ? palette.savedSelection : -1;
    MarkSelection();
}

void CColorSelectWnd::ShowSwatch(const Swatch& swatch, bool saved) {
    if (swatch.button == nullptr) {
        return;
    }
    // Presets are never empty; a saved slot is empty unless its user data is exactly "1", and then
    // it gets no colour style and no tooltip.
    const bool empty = saved && swatch.userData != QLatin1String("1");
    swatch.button->setProperty("empty", empty);
    swatch.button->setProperty(kUserDataProperty, swatch.userData);
    swatch.button->setStyleSheet(empty ? QString() : ColourStyle(swatch.colour));
    // For example, the tooltip reads "#00B2FF".
    swatch.button->setToolTip(empty ? QString() : QColor::fromRgb(swatch.colour).name(QColor::HexRgb).toUpper());
    Repolish(swatch.button);
}

void CColorSelectWnd::MarkSelection() {
    for (std::size_t n = 0; n < store::kPaletteSlots; ++n) {
        const int index = static_cast<int>(n);
        for (const auto& [swatch, selected] : {std::pair{&m_presets[n], index == m_presetSelection},
                                               std::pair{&m_saved[n], index == m_savedSelection}}) {
            // Only buttons whose state actually changes are repolished, so repeated calls restyle
            // little.
            if (swatch->button != nullptr && swatch->button->property("selected").toBool() != selected) {
                swatch->button->setProperty("selected", selected);
                Repolish(swatch->button);
            }
        }
    }
}

void CColorSelectWnd::SetColour(QRgb colour) { ShowColour(colour, false); }

void CColorSelectWnd::ShowColour(QRgb colour, bool fromPalette) {
    // The alpha is forced to 255 whatever the caller passes in.
    m_colour = qRgb(qRed(colour), qGreen(colour), qBlue(colour));
    if (m_palette != nullptr && !fromPalette) {
        m_palette->SetColor(m_colour);
    }
    const std::array<std::pair<QLineEdit*, int>, 3> edits{
        {{m_red, qRed(m_colour)}, {m_green, qGreen(m_colour)}, {m_blue, qBlue(m_colour)}}};
    for (const auto& [edit, value] : edits) {
        if (edit != nullptr) {
            // setText does not emit editingFinished, so filling the edits does not call TakeEdits
            // again.
            edit->setText(QString::number(value));
        }
    }
    if (m_show != nullptr) {
        m_show->setStyleSheet(ColourStyle(m_colour));
    }
}

void CColorSelectWnd::SelectPreset(int index) {
    // The index comes from the lambdas wired in the constructor, so it is always below
    // kPaletteSlots.
    const Swatch& swatch = m_presets[static_cast<std::size_t>(index)];
    m_presetSelection = index;
    MarkSelection();
    // The saved selection is left as it is, so one preset and one saved slot can be marked at
    // once.
    ShowColour(swatch.colour, false);
}

void CColorSelectWnd::SelectSaved(int index) {
    const Swatch& swatch = m_saved[static_cast<std::size_t>(index)];
    if (swatch.userData != QLatin1String("1")) {
        return; // an empty slot offers no colour
    }
    m_savedSelection = index;
    MarkSelection();
    ShowColour(swatch.colour, false);
}

// The seven-colour choice only shows the colour cycle; the chosen colour stays.
void CColorSelectWnd::SelectSevenColour() {
    // m_colour is untouched, so OK still returns the previous colour and the next ShowColour puts
    // back the plain preview.
    if (m_show != nullptr) {
        m_show->setStyleSheet(QString::fromLatin1(kSevenColourStyle));
    }
}

void CColorSelectWnd::SaveCurrentColour() {
    // The first empty slot, else the selected one, else the first.
    auto target = std::find_if(m_saved.begin(), m_saved.end(),
                               [](const Swatch& s) { return s.userData != QLatin1String("1"); });
    if (target == m_saved.end()) {
        // For example, with slots 0 and 1 full and 2 empty, slot 2 is filled; with every slot full
        // and nothing selected (-1), slot 0 is overwritten.
        target = m_saved.begin() + std::max(0, m_savedSelection);
    }
    target->colour = m_colour;
    target->userData = QStringLiteral("1");
    ShowSwatch(*target, true);
    // The slot just filled becomes the saved selection.
    m_savedSelection = static_cast<int>(target - m_saved.begin());
    MarkSelection();
}

void CColorSelectWnd::TakeEdits() {
    const auto component = [](const QLineEdit* edit, int fallback) {
        bool ok = false;
        const int value = edit != nullptr ? edit->text().toInt(&ok) : fallback;
        // A missing edit or text that is not a number, such as an empty field, keeps the current
        // channel; a number beyond 0..255 clamps to it.
        return ok ? std::clamp(value, 0, 255) : fallback;
    };
    ShowColour(qRgb(component(m_red, qRed(m_colour)), component(m_green, qGreen(m_colour)),
                    component(m_blue, qBlue(m_colour))),
               false);
}

void CColorSelectWnd::StoreAndAccept() {
    TakeEdits(); // an edit still being typed in counts
    // Both lists are written back with their current colours even if nothing changed; the saved
    // list also carries each slot's user data.
    std::array<std::uint32_t, store::kPaletteSlots> presets{};
    store::Palette saved;
    for (std::size_t n = 0; n < store::kPaletteSlots; ++n) {
        presets[n] = m_presets[n].colour;
        saved.saved[n] = m_saved[n].colour;
        saved.savedUserData[n] = m_saved[n].userData.toStdString();
    }
    // No selection (-1) is stored as slot 0, and the same applies to the presets below.
    saved.savedSelection = std::max(0, m_savedSelection);
    // Write failures are only logged; the dialog still closes as accepted.
    if (!m_file.SavePresets(presets, std::max(0, m_presetSelection))) {
        qCWarning(lcPalette) << "cannot store the preset colours";
    }
    if (!m_file.SaveSaved(saved)) {
        qCWarning(lcPalette) << "cannot store the saved colours";
    }
    // 1 is the value PickColour takes as acceptance.
    done(1);
}

std::optional<QRgb> CColorSelectWnd::PickColour(QWidget* parent, int dpi, QRgb initial) {
    // A second request while a dialog is open gets nothing back instead of a second window.
    if (!OpenDialog().isNull()) {
        qCDebug(lcPalette) << "a colour dialog is open already; request ignored";
        return std::nullopt;
    }
    auto dialog = std::make_unique<CColorSelectWnd>(parent, DataFolders());
    // The QPointer notices if the dialog is destroyed during the nested modal loop, for example
    // together with its parent.
    QPointer<CColorSelectWnd> alive(dialog.get());
    OpenDialog() = alive;
    dialog->SetDpiValue(dpi);
    dialog->SetColour(initial);
    const int result = dialog->Exec();
    // The colour is read only while the dialog still exists.
    const QRgb colour = alive.isNull() ? 0u : dialog->Colour();
    if (alive.isNull()) {
        (void)dialog.release(); // the parent took the dialog with it while it ran
        return std::nullopt;
    }
    // Clearing the pointer lets the next request open a dialog.
    OpenDialog() = nullptr;
    // Only OK closes with 1; the close button and a layout that failed to load both give 0, and so
    // nothing.
    return result == 1 ? std::optional<QRgb>(colour | 0xFF000000u) : std::nullopt;
}

} // namespace holta::shell
