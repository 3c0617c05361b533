/*
 * Edits a lighting page's light record through a panel of widgets. ShowLight and the setters copy
 * record values into the controls. Each control's handler copies the page's current record,
 * changes one field and hands it back through ApplyLightInfo with a LightChange kind. m_showing is
 * the shared guard: setters raise it while they move controls, so the handlers they trigger write
 * nothing, then restore the earlier value so nested calls keep it raised. The device type decides
 * whether keyboard-only areas can appear, and the effect layout table enables, hides or shows
 * areas for the selected effect.
 */
#include "editors/lighting/CLightControlUI.h"

#include "controls/PaintHelpers.h"
#include "editors/lighting/LightEffectLayouts.h"
#include "editors/lighting/LightEffectList.h"
#include "editors/lighting/LightPaletteStrip.h"
#include "editors/lighting/LightSwatch.h"
#include "editors/lighting/LightValueRules.h"
#include "store/LightNameLists.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>

namespace holta::editors {

namespace {

namespace theme = controls::theme;

// These are page indexes of m_w.colourTabs: the plain colour page, and the audio page that
// ApplyEffectLayout switches to for effects that use audio.
constexpr int kColourTab = 0;
constexpr int kAudioTab = 1;

QString Key(const char* key) {
    return QString::fromLatin1(key);
}

// Turns a flag the controls show into the record's 0 or 1.
std::uint8_t Flag(bool on) {
    return on ? 1 : 0;
}

// Draws a 14-pixel round icon. A solid icon is filled with `colour` under a border-coloured
// outline; a hollow one is black with a muted outline. The circle is inset by one pixel so its
// antialiased edge is not clipped.
QIcon DotIcon(QRgb colour, bool hollow) {
    constexpr int kSize = 14;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(hollow ? theme::MutedText() : theme::Border(), 1.0));
    painter.setBrush(hollow ? QColor(Qt::black) : QColor::fromRgb(colour));
    painter.drawEllipse(QRectF(1.0, 1.0, kSize - 2.0, kSize - 2.0));
    return QIcon(pixmap);
}

} // namespace

// Order matters here. The controls are built first, and the lists are filled before any signal is
// connected, so filling writes nothing. The swatches start opaque black, and SetDeviceType(0) lays
// out the areas before any page is set.
CLightControlUI::CLightControlUI(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LightControlItem"));
    m_w = BuildLightControlWidgets(this);
    FillFixedLists();
    ConnectControls();
    ApplyStyle();
    editors::SetSwatchColour(m_w.swatch, OpaqueColour(0, 0, 0));
    editors::SetSwatchColour(m_w.audioSwatch, OpaqueColour(0, 0, 0));
    SetDeviceType(0);
    UpdatePaintButtons();
}

CLightControlUI::~CLightControlUI() {
    // QWidget's destructor deletes the children after this object has become
    // a plain QWidget; a colour edit that has the focus then reports
    // "editing finished", and its handler would run on what is left of this
    // editor. Nothing a child says from here on is for the editor.
    for (QObject* child : findChildren<QObject*>()) {
        QObject::disconnect(child, nullptr, this, nullptr);
    }
}

void CLightControlUI::ApplyStyle() {
    // Lets the #LightControlItem background rule paint on this QWidget subclass.
    setAttribute(Qt::WA_StyledBackground, true);
    // Disabled controls use blends of theme colours so the areas ApplyEffectLayout disables still
    // read as off. %4 is the dimmed text, %5 the faint borders and grooves, and %6 the dimmed
    // accent of checked indicators and filled slider parts.
    const QString faint = controls::Mix(theme::Border(), theme::Window(), 0.4).name();
    const QString dimAccent = controls::Mix(theme::Accent(), theme::Window(), 0.65).name();
    const QString dimText = theme::MutedText().darker(140).name();
    setStyleSheet(
        QStringLiteral("#LightControlItem { background: %1; }"
                       "QPushButton[paint=\"true\"] { padding: 6px 10px; text-align: left; }"
                       "QPushButton[paint=\"true\"]:checked { border: 1px solid %2; background: %3; }"
                       "QPushButton#deng_colordp_btn, QPushButton#deng_audiocolordp_btn { min-width: 34px; "
                       "max-width: 34px;"
                       "  min-height: 34px; max-height: 34px; border-radius: 8px; }"
                       "QLabel:disabled, QCheckBox:disabled, QRadioButton:disabled { color: %4; }"
                       "QCheckBox::indicator:disabled, QRadioButton::indicator:disabled { border-color: %5; "
                       "background: %1; }"
                       "QCheckBox::indicator:checked:disabled, QRadioButton::indicator:checked:disabled {"
                       "  background: %6; border-color: %6; }"
                       "QSlider::sub-page:horizontal:disabled { background: %6; }"
                       "QSlider::groove:horizontal:disabled { background: %5; }"
                       "QSlider::handle:horizontal:disabled { background: %4; }")
            .arg(theme::Window().name(), theme::Accent().name(), theme::Raised().name(), dimText, faint,
                 dimAccent));
}

// Texts are resolved again at once, so prompts set after construction replace the keys shown until
// then.
void CLightControlUI::SetPrompts(LightEditorPrompts prompts) {
    m_prompts = std::move(prompts);
    RefreshTexts();
}

void CLightControlUI::SetDataFolders(store::DataFolders folders) {
    m_folders = std::move(folders);
}

// Without a text callback, the key itself is shown.
QString CLightControlUI::Text(const QString& key) const {
    return m_prompts.text ? m_prompts.text(key) : key;
}

void CLightControlUI::RefreshTexts() {
    // Walks every descendant widget. A non-empty "textKey" becomes the text of a label or button,
    // and a "toolTipKey" becomes the widget's tool tip; other kinds of widget with a textKey are
    // left alone.
    const auto children = findChildren<QWidget*>();
    for (QWidget* child : children) {
        const QString key = child->property("textKey").toString();
        if (!key.isEmpty()) {
            if (auto* label = qobject_cast<QLabel*>(child)) {
                label->setText(Text(key));
            } else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
                button->setText(Text(key));
            }
        }
        const QString tipKey = child->property("toolTipKey").toString();
        if (!tipKey.isEmpty()) {
            child->setToolTip(Text(tipKey));
        }
    }
    // The fixed lists hold resolved texts rather than keys, so they are rebuilt too.
    FillFixedLists();
}

void CLightControlUI::FillFixedLists() {
    // Raised so that clearing and refilling the combos, which fires their index signals, writes
    // nothing to the page.
    const bool wasShowing = m_showing;
    m_showing = true;
    // Keeps the selected entry if it is still in range, and otherwise selects entry 0.
    const auto fill = [this](QComboBox* combo, int count, const auto& textOf) {
        const int current = combo->currentIndex();
        combo->clear();
        for (int i = 0; i < count; ++i) {
            combo->addItem(textOf(i));
            combo->setItemData(i, QSize(0, kItemHeight), Qt::SizeHintRole);
        }
        combo->setCurrentIndex(current >= 0 && current < count ? current : 0);
    };
    fill(m_w.variant, kVariantCount,
         [this](int i) { return Text(QStringLiteral("light_variant_%1_text").arg(i)); });
    fill(m_w.audioMode, kAudioModeCount,
         [this](int i) { return Text(QStringLiteral("light_audio_mode_%1_text").arg(i)); });
    // Groups are numbered from 1. A text containing %1 gets the number there; any other text gets
    // it appended after a space, so "Group" becomes "Group 1" for entry 0.
    fill(m_w.customGroup, kCustomGroupCount, [this](int i) {
        const QString text = Text(Key("light_custom_group_text"));
        return text.contains(QLatin1String("%1")) ? text.arg(i + 1)
                                                  : text + QLatin1Char(' ') + QString::number(i + 1);
    });
    m_showing = wasShowing;
}

void CLightControlUI::ConnectControls() {
    connect(m_w.mode, &QComboBox::currentIndexChanged, this, &CLightControlUI::OnEffectSelected);
    connect(m_w.brightness, &QSlider::valueChanged, this, &CLightControlUI::OnBrightnessChanged);
    connect(m_w.speed, &QSlider::valueChanged, this, &CLightControlUI::OnSpeedChanged);
    // The left button stands for direction 1 and the right for 0, as SetDirection reads them. Only
    // the button turning on writes, so one switch does not write twice.
    connect(m_w.directionLeft, &QAbstractButton::toggled, this, [this](bool on) {
        if (on) {
            OnDirectionChosen(1);
        }
    });
    connect(m_w.directionRight, &QAbstractButton::toggled, this, [this](bool on) {
        if (on) {
            OnDirectionChosen(0);
        }
    });
    connect(m_w.multiColour, &QAbstractButton::toggled, this, &CLightControlUI::OnMultiColourToggled);
    connect(m_w.variant, &QComboBox::currentIndexChanged, this, &CLightControlUI::OnVariantSelected);
    connect(m_w.customGroup, &QComboBox::currentIndexChanged, this, &CLightControlUI::OnCustomGroupSelected);
    for (int i = 0; i < 3; ++i) {
        connect(m_w.components[static_cast<std::size_t>(i)], &QLineEdit::editingFinished, this,
                [this, i] { OnComponentEdited(i); });
        connect(m_w.audioComponents[static_cast<std::size_t>(i)], &QLineEdit::editingFinished, this,
                [this, i] { OnAudioComponentEdited(i); });
    }
    // A palette pick ends synchronised lighting, unlike the preset clicks below.
    connect(m_w.palette, &LightPaletteStrip::ColorChanged, this,
            [this](QRgb colour) { OnColourPicked(colour, LightChange::EndSync); });
    for (QPushButton* preset : m_w.presets) {
        // Picking a preset keeps synchronised lighting going.
        connect(preset, &QAbstractButton::clicked, this,
                [this, preset] { OnColourPicked(editors::SwatchColour(preset), LightChange::KeepSync); });
    }
    connect(m_w.swatch, &QAbstractButton::clicked, this, &CLightControlUI::OnSwatchClicked);
    connect(m_w.customLit, &QAbstractButton::toggled, this, &CLightControlUI::UpdatePaintButtons);
    connect(m_w.sameMode, &QAbstractButton::clicked, this, &CLightControlUI::SameModeRequested);

    connect(m_w.audioMode, &QComboBox::currentIndexChanged, this, &CLightControlUI::OnAudioModeSelected);
    connect(m_w.audioMultiColour, &QAbstractButton::toggled, this,
            &CLightControlUI::OnAudioMultiColourToggled);
    // Each choice calls the handler only when it turns on.
    for (QAbstractButton* choice : {m_w.audioBackground, m_w.audioForeground}) {
        connect(choice, &QAbstractButton::toggled, this, [this](bool on) {
            if (on) {
                OnAudioColourChoice();
            }
        });
    }
    connect(m_w.audioPalette, &LightPaletteStrip::ColorChanged, this,
            [this](QRgb colour) { OnAudioColourPicked(colour, true); });
    for (QPushButton* preset : m_w.audioPresets) {
        connect(preset, &QAbstractButton::clicked, this,
                [this, preset] { OnAudioColourPicked(editors::SwatchColour(preset), false); });
    }
    connect(m_w.audioSwatch, &QAbstractButton::clicked, this, &CLightControlUI::OnAudioSwatchClicked);
    connect(m_w.audioBackgroundOff, &QAbstractButton::clicked, this, &CLightControlUI::OnAudioBackgroundOff);
}

bool CLightControlUI::IsKeyboard() const {
    return IsKeyboardType(m_deviceType);
}

// ---- page and showing -------------------------------------------------------

void CLightControlUI::SetPage(LightEditorPage* page) {
    // A null page is stored as well; the controls keep what they show, and every handler then
    // writes nothing.
    m_page = page;
    if (m_page == nullptr) {
        return;
    }
    // The device type is set before the effect list is filled, because FillEffectsOfModel picks
    // its folder by m_deviceType.
    SetDeviceType(m_page->DeviceType());
    if (m_folders) {
        FillEffectsOfModel(m_page->DeviceModel());
    }
    ShowPage();
}

void CLightControlUI::ShowPage() {
    if (m_page == nullptr) {
        return;
    }
    // Audio lighting is shown only for keyboards.
    ShowLight(m_page->LightInfo());
    if (IsKeyboard()) {
        ShowAudioLight(m_page->AudioLight());
    }
}

void CLightControlUI::SetDeviceType(int deviceType) {
    m_deviceType = deviceType;
    // The keyboard-only areas are reset here because ApplyEffectLayout touches them only for
    // keyboards. It also returns early for an effect without a layout row.
    if (!IsKeyboard()) {
        // The keyboard-only areas never show on other devices.
        m_w.customArea->hide();
        m_w.variantArea->hide();
        m_w.audioModeArea->hide();
        m_w.speedArea->show();
        m_w.colourBlock->setEnabled(true);
        m_w.colourTabs->setCurrentIndex(kColourTab);
    }
    ApplyEffectLayout(SelectedEffect());
}

void CLightControlUI::FillEffects(const std::vector<QString>& names, const std::vector<std::uint8_t>& visible,
                                  int maxBrightness, int maxSpeed) {
    const bool wasShowing = m_showing;
    // Raised so that clearing the mode combo, which drops its selection to -1, writes no effect.
    m_showing = true;
    m_w.mode->clear();
    auto* view = qobject_cast<QListView*>(m_w.mode->view());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int row = static_cast<int>(i);
        m_w.mode->addItem(names[i]);
        m_w.mode->setItemData(row, QSize(0, kItemHeight), Qt::SizeHintRole);
        if (view != nullptr) {
            // A row whose visibility flag is missing or 0 is hidden from the list. Hidden rows
            // stay in the combo, so an entry's index still equals its effect number.
            view->setRowHidden(row, i >= visible.size() || visible[i] == 0);
        }
    }
    // A negative maximum becomes 0.
    m_w.brightness->setMaximum(std::max(maxBrightness, 0));
    m_w.speed->setMaximum(std::max(maxSpeed, 0));
    m_showing = wasShowing;
}

void CLightControlUI::FillEffectsOfModel(int model) {
    std::vector<QString> names;
    std::vector<std::uint8_t> visible;
    // Without data folders, the name lists stay empty and the effect combo ends up cleared.
    if (m_folders) {
        const std::string_view kindFolder = store::KindFolderName(m_deviceType);
        for (const EffectEntry& entry :
             BuildEffectEntries(store::LoadLightNameLists(*m_folders, kindFolder, model))) {
            names.push_back(QString::fromStdString(entry.name));
            visible.push_back(Flag(entry.visible));
        }
    }
    FillEffects(names, visible, kLevelMaximum, kLevelMaximum);
}

void CLightControlUI::ShowLight(const store::LightInfoRecord& record) {
    const bool wasShowing = m_showing;
    m_showing = true;
    // Profiles may be edited by hand: every value is brought into what the
    // controls offer before it selects anything. An effect without an entry
    // shows no entry and the layout of the effects without a row.
    const int effect = record.selectItem;
    // An effect number at or past the entry count selects nothing (-1) rather than a wrong entry.
    m_w.mode->setCurrentIndex(effect < m_w.mode->count() ? effect : -1);
    ApplyEffectLayout(effect);
    m_w.brightness->setValue(ClampToRange(record.light, m_w.brightness->maximum()));
    m_w.speed->setValue(ClampToRange(record.speed, m_w.speed->maximum()));
    ShowColour(OpaqueColour(record.red, record.green, record.blue));
    m_w.multiColour->setChecked(record.multiColor != 0);
    // The keyboard shows every variant it does not know like variant 0.
    m_w.variant->setCurrentIndex(record.zzccLedMode < kVariantCount ? record.zzccLedMode : 0);
    SetDirection(record.fx);
    m_w.customGroup->setCurrentIndex(ClampToRange(record.customGroup, kCustomGroupCount - 1));
    m_showing = wasShowing;
}

void CLightControlUI::SetSeveralDevices(bool several) {
    // Whether the same-mode button shows depends on this flag, so the layout is applied again.
    m_severalDevices = several;
    ApplyEffectLayout(SelectedEffect());
}

void CLightControlUI::ApplyEffectLayout(int effect) {
    // An effect without a layout row returns at once and leaves every area as it was.
    const std::optional<EffectLayoutRow> row = EffectLayoutFor(m_deviceType, effect);
    if (!row) {
        return;
    }
    const bool keyboard = IsKeyboard();
    // For keyboards, every area is first put back to its default, so flags from the previous
    // effect never carry over.
    if (keyboard) {
        m_w.customArea->hide();
        m_w.speedArea->show();
        m_w.variantArea->hide();
        m_w.colourBlock->setEnabled(true);
        SetDirectionTexts(DirectionTextKeysFor(DirectionTexts::Default).left,
                          DirectionTextKeysFor(DirectionTexts::Default).right);
        m_w.audioModeArea->hide();
        m_w.colourTabs->setCurrentIndex(kColourTab);
    }
    m_w.sameMode->hide();
    m_w.directionArea->setEnabled(true);

    m_w.effectArea->setEnabled(true);
    m_w.multiColour->setEnabled(row->multiColour);
    m_w.colourArea->setEnabled(row->colour);
    m_w.paletteArea->setEnabled(row->palette);
    m_w.brightnessArea->setEnabled(row->brightness);
    m_w.speedArea->setEnabled(row->speed);
    m_w.directionArea->setEnabled(row->direction);
    // The same-mode button shows only when several devices are set and the effect's row allows it.
    m_w.sameMode->setVisible(m_severalDevices && row->sameMode);
    // The flags below apply to keyboards only.
    if (!keyboard) {
        return;
    }
    if (row->colourBlockOff) {
        m_w.colourBlock->setEnabled(false);
    }
    if (row->speedHidden) {
        m_w.speedArea->hide();
    }
    m_w.variantArea->setVisible(row->variantShown);
    m_w.customArea->setVisible(row->customShown);
    // Audio effects show the audio mode area and switch the colour tabs to the audio page.
    if (row->audioShown) {
        m_w.audioModeArea->show();
        m_w.colourTabs->setCurrentIndex(kAudioTab);
    }
    const DirectionTextKeys texts = DirectionTextKeysFor(row->directionTexts);
    SetDirectionTexts(texts.left, texts.right);
}

void CLightControlUI::SetDirectionTexts(const char* left, const char* right) {
    // Passes both the key and its resolved text.
    SetTextKey(m_w.directionLeft, left, Text(Key(left)));
    SetTextKey(m_w.directionRight, right, Text(Key(right)));
}

// Shows each component in decimal; for example, 0xFF20A0FF shows as 32, 160 and 255. The palette
// and swatch then follow the same colour.
void CLightControlUI::ShowColour(QRgb colour) {
    m_w.components[0]->setText(QString::number(qRed(colour)));
    m_w.components[1]->setText(QString::number(qGreen(colour)));
    m_w.components[2]->setText(QString::number(qBlue(colour)));
    SetPaletteColour(colour);
}

void CLightControlUI::UpdatePaintButtons() {
    // The lit button shows the swatch colour, and the off button a hollow black dot.
    m_w.customLit->setIcon(DotIcon(editors::SwatchColour(m_w.swatch), false));
    m_w.customOff->setIcon(DotIcon(0, true));
}

// ---- single values ----------------------------------------------------------

void CLightControlUI::SelectEffect(int effect) {
    const bool wasShowing = m_showing;
    m_showing = true;
    // An out-of-range number selects nothing, while the layout still follows the number given.
    m_w.mode->setCurrentIndex(effect >= 0 && effect < m_w.mode->count() ? effect : -1);
    ApplyEffectLayout(effect);
    m_showing = wasShowing;
}

int CLightControlUI::SelectedEffect() const {
    return m_w.mode->currentIndex();
}

void CLightControlUI::SelectCustomGroup(int group) {
    const bool wasShowing = m_showing;
    m_showing = true;
    m_w.customGroup->setCurrentIndex(ClampToRange(group, kCustomGroupCount - 1));
    m_showing = wasShowing;
}

int CLightControlUI::SelectedCustomGroup() const {
    return m_w.customGroup->currentIndex();
}

int CLightControlUI::Brightness() const {
    return m_w.brightness->value();
}

void CLightControlUI::SetBrightness(int level) {
    const bool wasShowing = m_showing;
    m_showing = true;
    m_w.brightness->setValue(ClampToRange(level, m_w.brightness->maximum()));
    m_showing = wasShowing;
}

int CLightControlUI::Speed() const {
    return m_w.speed->value();
}

void CLightControlUI::SetSpeed(int level) {
    const bool wasShowing = m_showing;
    m_showing = true;
    m_w.speed->setValue(ClampToRange(level, m_w.speed->maximum()));
    m_showing = wasShowing;
}

QString CLightControlUI::ComponentText(int component) const {
    return component >= 0 && component < 3 ? m_w.components[static_cast<std::size_t>(component)]->text()
                                           : QString();
}

void CLightControlUI::SetComponentText(int component, const QString& text) {
    if (component >= 0 && component < 3) {
        m_w.components[static_cast<std::size_t>(component)]->setText(text);
    }
}

int CLightControlUI::Variant() const {
    return m_w.variant->currentIndex();
}

void CLightControlUI::SelectVariant(int variant) {
    const bool wasShowing = m_showing;
    m_showing = true;
    // Unlike the check in ShowLight, negative numbers here also become variant 0.
    m_w.variant->setCurrentIndex(variant >= 0 && variant < kVariantCount ? variant : 0);
    m_showing = wasShowing;
}

QRgb CLightControlUI::PaletteColour() const {
    return m_w.palette->Color();
}

void CLightControlUI::SetPaletteColour(QRgb colour) {
    m_w.palette->SetColor(colour);
    SetSwatchColour(colour);
}

void CLightControlUI::SetSwatchColour(QRgb colour) {
    // The alpha byte is forced to opaque, so 0x00123456 becomes 0xFF123456, and the paint buttons
    // are redrawn with the new colour.
    editors::SetSwatchColour(m_w.swatch, colour | 0xFF000000u);
    UpdatePaintButtons();
}

QRgb CLightControlUI::SwatchColour() const {
    return editors::SwatchColour(m_w.swatch);
}

bool CLightControlUI::MultiColour() const {
    return m_w.multiColour->isChecked();
}

void CLightControlUI::SetMultiColour(bool on) {
    const bool wasShowing = m_showing;
    m_showing = true;
    m_w.multiColour->setChecked(on);
    m_showing = wasShowing;
}

void CLightControlUI::SetDirection(int direction) {
    const bool wasShowing = m_showing;
    m_showing = true;
    // Only 0 and 1 exist; anything else counts as 1.
    (direction != 0 ? m_w.directionLeft : m_w.directionRight)->setChecked(true);
    m_showing = wasShowing;
}

QRgb CLightControlUI::PresetColour(int n) const {
    // An out-of-range preset number gives 0.
    return n >= 0 && n < kLightPresetCount ? editors::SwatchColour(m_w.presets[static_cast<std::size_t>(n)])
                                           : 0;
}

QRgb CLightControlUI::PresetAudioColour(int n) const {
    return n >= 0 && n < kLightPresetCount
               ? editors::SwatchColour(m_w.audioPresets[static_cast<std::size_t>(n)])
               : 0;
}

QRgb CLightControlUI::AudioPaletteColour() const {
    return m_w.audioPalette->Color();
}

QString CLightControlUI::AudioComponentText(int component) const {
    return component >= 0 && component < 3 ? m_w.audioComponents[static_cast<std::size_t>(component)]->text()
                                           : QString();
}

int CLightControlUI::ColourTab() const {
    return m_w.colourTabs->currentIndex();
}

bool CLightControlUI::PaintsLit() const {
    return m_w.customLit->isChecked();
}

// ---- changes ------------------------------------------------------------------

template <typename Patch> void CLightControlUI::ChangeLight(LightChange change, Patch patch) {
    // Writes nothing while m_showing is raised or when there is no page. Otherwise it patches a
    // copy of the page's current record, so every unpatched field keeps the page's value rather
    // than what the controls show.
    if (m_showing || m_page == nullptr) {
        return;
    }
    store::LightInfoRecord record = m_page->LightInfo();
    patch(record);
    m_page->ApplyLightInfo(record, change);
}

void CLightControlUI::OnEffectSelected(int index) {
    // index is -1 when the combo is cleared or has no selection.
    if (m_showing || index < 0) {
        return;
    }
    ChangeLight(LightChange::EndSync,
                [index](store::LightInfoRecord& r) { r.selectItem = static_cast<std::uint8_t>(index); });
    // The layout follows after the write, and it runs even when ChangeLight wrote nothing.
    ApplyEffectLayout(index);
}

void CLightControlUI::OnBrightnessChanged(int value) {
    ChangeLight(LightChange::EndSync,
                [value](store::LightInfoRecord& r) { r.light = static_cast<std::uint8_t>(value); });
}

void CLightControlUI::OnSpeedChanged(int value) {
    ChangeLight(LightChange::EndSync,
                [value](store::LightInfoRecord& r) { r.speed = static_cast<std::uint8_t>(value); });
}

void CLightControlUI::OnDirectionChosen(int direction) {
    ChangeLight(LightChange::EndSync,
                [direction](store::LightInfoRecord& r) { r.fx = static_cast<std::uint8_t>(direction); });
}

void CLightControlUI::OnMultiColourToggled(bool on) {
    ChangeLight(LightChange::EndSync, [on](store::LightInfoRecord& r) { r.multiColor = Flag(on); });
}

void CLightControlUI::OnVariantSelected(int index) {
    // Variants exist only on keyboards. Picking one keeps synchronised lighting going, unlike most
    // other changes.
    if (!IsKeyboard() || index < 0) {
        return;
    }
    ChangeLight(LightChange::KeepSync,
                [index](store::LightInfoRecord& r) { r.zzccLedMode = static_cast<std::uint8_t>(index); });
}

void CLightControlUI::OnCustomGroupSelected(int index) {
    if (!IsKeyboard() || index < 0) {
        return;
    }
    // Reported as a CustomGroup change rather than EndSync.
    ChangeLight(LightChange::CustomGroup,
                [index](store::LightInfoRecord& r) { r.customGroup = static_cast<std::uint8_t>(index); });
}

void CLightControlUI::OnComponentEdited(int component) {
    if (m_showing) {
        return;
    }
    // component is 0, 1 or 2 for red, green and blue, as given by the connections in
    // ConnectControls.
    QLineEdit* edit = m_w.components[static_cast<std::size_t>(component)];
    // The edit is rewritten with the parsed value, so it shows what the record gets, even when no
    // page is set.
    const int value = ParseColourComponent(edit->text());
    edit->setText(QString::number(value));
    if (m_page == nullptr) {
        return;
    }
    // Written directly instead of through ChangeLight because the patched record is needed
    // afterwards to redraw the colour.
    store::LightInfoRecord record = m_page->LightInfo();
    std::uint8_t* fields[] = {&record.red, &record.green, &record.blue};
    *fields[component] = static_cast<std::uint8_t>(value);
    // Choosing one colour turns multicolour off, first in the record and then in its checkbox.
    record.multiColor = 0;
    m_page->ApplyLightInfo(record, LightChange::EndSync);

    const bool wasShowing = m_showing;
    m_showing = true;
    m_w.multiColour->setChecked(false);
    ShowColour(OpaqueColour(record.red, record.green, record.blue));
    m_showing = wasShowing;
}

void CLightControlUI::OnColourPicked(QRgb colour, LightChange change) {
    if (m_showing || m_page == nullptr) {
        return;
    }
    // The page gets the change kind the caller passes: EndSync from the palette and the picker,
    // KeepSync from the presets.
    ChangeLight(change, [colour](store::LightInfoRecord& r) {
        r.red = static_cast<std::uint8_t>(qRed(colour));
        r.green = static_cast<std::uint8_t>(qGreen(colour));
        r.blue = static_cast<std::uint8_t>(qBlue(colour));
        r.multiColor = 0;
    });
    // The checkbox and colour controls follow the pick while the guard is raised, so they write
    // nothing back.
    m_showing = true;
    m_w.multiColour->setChecked(false);
    ShowColour(colour);
    m_showing = false;
}

void CLightControlUI::OnSwatchClicked() {
    // The picker opens only with a page, a picker callback and the colour area enabled, and it
    // starts from the swatch colour.
    if (m_page == nullptr || !m_prompts.pickColour || !m_w.colourArea->isEnabled()) {
        return;
    }
    const std::optional<QColor> picked = m_prompts.pickColour(QColor::fromRgb(SwatchColour()));
    // A cancelled or invalid pick changes nothing.
    if (picked && picked->isValid()) {
        OnColourPicked(picked->rgb(), LightChange::EndSync);
    }
}

void CLightControlUI::PaintSelectedKeys() {
    // Painting works only for keyboards whose custom area is showing.
    if (m_page == nullptr || !IsKeyboard() || m_w.customArea->isHidden()) {
        return;
    }
    const std::vector<int> lights = m_page->SelectedLights();
    if (lights.empty()) {
        return;
    }
    const store::LightInfoRecord record = m_page->LightInfo();
    // The group the combo box shows: a hand-edited group number must not make
    // the profile grow new groups.
    const int group = ClampToRange(record.customGroup, kCustomGroupCount - 1);
    std::vector<store::CustomColour> colours = m_page->CustomColours(group);
    // Lit keys get the record's colour with alpha 255, while the off paint is all zeros.
    const store::CustomColour paint = PaintsLit()
                                          ? store::CustomColour{record.red, record.green, record.blue, 255}
                                          : store::CustomColour{0, 0, 0, 0};
    bool changed = false;
    // Light numbers outside the group's list are skipped; for example, lights {3, -1, 500} with
    // 100 colours paint only light 3. Nothing is written when no light is in range.
    for (const int light : lights) {
        if (light >= 0 && static_cast<std::size_t>(light) < colours.size()) {
            colours[static_cast<std::size_t>(light)] = paint;
            changed = true;
        }
    }
    if (changed) {
        m_page->SetCustomColours(group, colours);
    }
}

} // namespace holta::editors
