/*
 * Builds the lighting panel and returns pointers to its controls in a LightControlWidgets value.
 * The panel is laid out as two cards side by side. The first is the effect column, with the
 * effect, variant and audio-mode combos, the level sliders, the direction radios, the custom-group
 * area and the same-mode button. The second is a stacked widget holding the colour page and the
 * audio colour page. Every widget is created with a parent, so Qt's object tree owns it and the
 * struct only points at it. Captions and buttons get their text keys through SetTextKey.
 */
#include "editors/lighting/LightControlWidgets.h"

#include "editors/lighting/LightPaletteStrip.h"
#include "editors/lighting/LightSwatch.h"
#include "editors/profile/ProfileCombo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace holta::editors {

namespace {

// Pixel sizes: the caption width lines up the controls of every left-column row; the small swatch
// is for presets, the big one for the edited colour.
constexpr int kLabelWidth = 96;
constexpr int kComponentEditWidth = 52;
constexpr int kSwatchSize = 24;
constexpr int kBigSwatchSize = 34;

// Object names and text keys are plain ASCII literals, so Latin-1 decoding keeps them as they are.
QString Name(const char* name) {
    return QString::fromLatin1(name);
}

// Returns the widget with its own type, so creating and naming can nest in one expression.
template <typename W> W* Named(W* widget, const char* name) {
    widget->setObjectName(Name(name));
    return widget;
}

// The label's first text is the key itself; the key is also stored in its textKey property.
QLabel* KeyLabel(QWidget* parent, const char* key) {
    auto* label = new QLabel(parent);
    SetTextKey(label, key, Name(key));
    return label;
}

// A card: one column of the panel.
QWidget* Card(QWidget* parent, const char* name) {
    // WA_StyledBackground lets a plain QWidget paint the style sheet's background; the role
    // property is what the style sheet can select on.
    auto* card = Named(new QWidget(parent), name);
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setProperty("role", QStringLiteral("card"));
    return card;
}

// An area of the left column: a fixed-width caption and its controls.
QWidget* CaptionedArea(QWidget* parent, const char* name, const char* captionKey, QHBoxLayout** row) {
    // *row receives the area's layout with the caption already in it. Callers add their controls
    // to it right away, since the next call overwrites the same pointer.
    auto* area = Named(new QWidget(parent), name);
    *row = new QHBoxLayout(area);
    (*row)->setContentsMargins(0, 0, 0, 0);
    (*row)->setSpacing(8);
    QLabel* caption = KeyLabel(area, captionKey);
    caption->setProperty("role", QStringLiteral("muted"));
    caption->setFixedWidth(kLabelWidth);
    (*row)->addWidget(caption);
    return area;
}

QComboBox* Combo(QWidget* parent, const char* name) {
    // The profile panel's combo box: it paints the drop-down chevron that the
    // style sheet cannot.
    auto* combo = Named(new ProfileCombo(parent), name);
    // The combo expands sideways but keeps its height; at most 14 entries show before the list
    // scrolls.
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    combo->setMaxVisibleItems(14);
    return combo;
}

QSlider* LevelSlider(QWidget* parent, const char* name) {
    auto* slider = Named(new QSlider(Qt::Horizontal, parent), name);
    // Levels 0 to 4, the same bound as CLightControlUI::kLevelMaximum; a page step of 1 makes a
    // click on the groove move one level.
    slider->setRange(0, 4);
    slider->setPageStep(1);
    // One change per release: a drag must not send every step to the device.
    slider->setTracking(false);
    return slider;
}

QPushButton* Swatch(QWidget* parent, const char* name, int size) {
    auto* button = Named(new QPushButton(parent), name);
    // The swatch property lets the style sheet pick these buttons out. NoFocus keeps a click from
    // taking keyboard focus, and the size is a fixed square.
    button->setProperty("swatch", true);
    button->setFixedSize(size, size);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QPushButton* NumberedSwatch(QWidget* parent, const char* prefix, int number) {
    auto* button = Swatch(parent, "", kSwatchSize);
    // The name is set after creation so the number can be appended; prefix color_option_ and
    // number 2 give color_option_2.
    button->setObjectName(Name(prefix) + QString::number(number));
    return button;
}

QLineEdit* ComponentEdit(QWidget* parent, const char* name) {
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setFixedWidth(kComponentEditWidth);
    edit->setAlignment(Qt::AlignCenter);
    // Digits only, and empty allowed: leaving an empty edit must still count
    // (it means 0), and numbers above 255 are clamped when the edit is left.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
    edit->setMaxLength(3);
    return edit;
}

// Swatch, then R, G, B edits with their captions.
void AddComponentRow(QWidget* area, QHBoxLayout* row, QPushButton* swatch, std::array<QLineEdit*, 3>& edits,
                     const std::array<const char*, 3>& names) {
    static constexpr std::array<const char*, 3> kCaptionKeys{"color_red_text", "color_green_text",
                                                             "color_blue_text"};
    row->addWidget(swatch);
    row->addSpacing(6);
    // The edits are filled in R, G, B order, so index 0 is red, 1 green and 2 blue, the order
    // ComponentText and the audio component handler use.
    for (std::size_t i = 0; i < edits.size(); ++i) {
        QLabel* caption = KeyLabel(area, kCaptionKeys[i]);
        caption->setProperty("role", QStringLiteral("muted"));
        row->addWidget(caption);
        edits[i] = ComponentEdit(area, names[i]);
        row->addWidget(edits[i]);
    }
}

QWidget* PresetRow(QWidget* parent, const char* prefix,
                   std::array<QPushButton*, kLightPresetCount>& presets) {
    auto* rowWidget = new QWidget(parent);
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Preset i gets the object name prefix plus i and the colour kLightPresetColours[i]; the
    // trailing stretch keeps the swatches packed to the left.
    for (int i = 0; i < kLightPresetCount; ++i) {
        presets[static_cast<std::size_t>(i)] = NumberedSwatch(rowWidget, prefix, i);
        SetSwatchColour(presets[static_cast<std::size_t>(i)],
                        kLightPresetColours[static_cast<std::size_t>(i)]);
        row->addWidget(presets[static_cast<std::size_t>(i)]);
    }
    row->addStretch(1);
    return rowWidget;
}

QLabel* Heading(QWidget* parent, const char* key) {
    QLabel* heading = KeyLabel(parent, key);
    heading->setProperty("role", QStringLiteral("heading"));
    // Bold is set on the font directly, in addition to the heading role.
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    return heading;
}

void BuildEffectColumn(QWidget* column, LightControlWidgets& w) {
    auto* box = new QVBoxLayout(column);
    box->setContentsMargins(16, 14, 16, 14);
    box->setSpacing(10);
    box->addWidget(Heading(column, "light_effect_title_text"));

    // Shared out parameter of every CaptionedArea call below, including those made inside
    // levelArea, which captures it by reference.
    QHBoxLayout* row = nullptr;
    QWidget* effectRow = CaptionedArea(column, "light_mode_row", "light_effect_label_text", &row);
    w.mode = Combo(effectRow, "light_combo_modeSelect");
    row->addWidget(w.mode, 1);
    box->addWidget(effectRow);

    w.variantArea =
        CaptionedArea(column, "light_combo_ZZCCmodeSelectLayout", "light_variant_label_text", &row);
    w.variant = Combo(w.variantArea, "light_combo_ZZCCmodeSelect");
    row->addWidget(w.variant, 1);
    box->addWidget(w.variantArea);

    w.audioModeArea =
        CaptionedArea(column, "light_combo_AudiomodeSelectLayout", "light_audio_mode_label_text", &row);
    w.audioMode = Combo(w.audioModeArea, "light_combo_audiomodeSelect");
    row->addWidget(w.audioMode, 1);
    box->addWidget(w.audioModeArea);

    // Builds one captioned slider with a number label. With tracking off, valueChanged fires only
    // on release or on keyboard and programmatic changes, so sliderMoved keeps the label current
    // during a drag.
    const auto levelArea = [&](const char* name, const char* caption, const char* sliderName,
                               QSlider** slider, QLabel** value) {
        QWidget* area = CaptionedArea(column, name, caption, &row);
        *slider = LevelSlider(area, sliderName);
        *value = new QLabel(QStringLiteral("0"), area);
        (*value)->setFixedWidth(18);
        (*value)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(*slider, 1);
        row->addWidget(*value);
        QObject::connect(*slider, &QSlider::sliderMoved, *value,
                         [label = *value](int v) { label->setText(QString::number(v)); });
        QObject::connect(*slider, &QSlider::valueChanged, *value,
                         [label = *value](int v) { label->setText(QString::number(v)); });
        box->addWidget(area);
        return area;
    };
    w.brightnessArea = levelArea("deng_light_layout", "light_brightness_label_text", "deng_light_slider",
                                 &w.brightness, &w.brightnessValue);
    w.speedArea = levelArea("deng_speed_layout", "light_speed_label_text", "deng_speed_slider", &w.speed,
                            &w.speedValue);

    // The two radios are exclusive through the button group and get no text here.
    w.directionArea = CaptionedArea(column, "deng_fx_layout", "light_direction_label_text", &row);
    auto* left = Named(new QRadioButton(w.directionArea), "deng_FXL_check");
    auto* right = Named(new QRadioButton(w.directionArea), "deng_FXR_check");
    auto* directions = new QButtonGroup(w.directionArea);
    directions->addButton(left);
    directions->addButton(right);
    row->addWidget(left);
    row->addWidget(right);
    row->addStretch(1);
    w.directionLeft = left;
    w.directionRight = right;
    box->addWidget(w.directionArea);

    // Custom mode area: the group combo, then the lit and off paint buttons, then a hint.
    w.customArea = Named(new QWidget(column), "lightcustom_layout");
    auto* custom = new QVBoxLayout(w.customArea);
    custom->setContentsMargins(0, 4, 0, 0);
    custom->setSpacing(8);
    QWidget* groupRow =
        CaptionedArea(w.customArea, "light_custom_group_row", "light_custom_group_label_text", &row);
    w.customGroup = Combo(groupRow, "light_combo_custommodeSelect");
    row->addWidget(w.customGroup, 1);
    custom->addWidget(groupRow);
    // The layout has no parent until addLayout below puts it into the custom area's layout.
    auto* paintRow = new QHBoxLayout;
    paintRow->setSpacing(8);
    w.customLit = Named(new QPushButton(w.customArea), "custom_bright_color_btn");
    w.customOff = Named(new QPushButton(w.customArea), "custom_off_color_btn");
    SetTextKey(w.customLit, "light_custom_lit_text", Name("light_custom_lit_text"));
    SetTextKey(w.customOff, "light_custom_off_text", Name("light_custom_off_text"));
    // The button group makes the two checkable paint buttons exclusive; lit starts checked, so it
    // is the first choice on a fresh panel.
    auto* paints = new QButtonGroup(w.customArea);
    for (QPushButton* button : {w.customLit, w.customOff}) {
        button->setCheckable(true);
        button->setProperty("paint", true);
        paints->addButton(button);
        paintRow->addWidget(button, 1);
    }
    w.customLit->setChecked(true);
    custom->addLayout(paintRow);
    QLabel* hint = KeyLabel(w.customArea, "light_custom_hint_text");
    hint->setProperty("role", QStringLiteral("muted"));
    hint->setWordWrap(true);
    custom->addWidget(hint);
    box->addWidget(w.customArea);

    // The stretch pushes the same-mode button to the bottom of the card.
    box->addStretch(1);
    w.sameMode = Named(new QPushButton(column), "deng_same_mode");
    SetTextKey(w.sameMode, "light_same_mode_text", Name("light_same_mode_text"));
    w.sameMode->setProperty("role", QStringLiteral("primary"));
    box->addWidget(w.sameMode);
}

// Colour page: a header with the colour-cycle check, the swatch and R, G, B edits, then the
// palette strip and preset row. The block is kept in w.colourBlock as well as returned.
QWidget* BuildColourPage(QWidget* parent, LightControlWidgets& w) {
    w.colourBlock = Named(new QWidget(parent), "light_color_layout");
    auto* box = new QVBoxLayout(w.colourBlock);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->addWidget(Heading(w.colourBlock, "light_colour_title_text"));
    header->addStretch(1);
    w.multiColour = Named(new QCheckBox(w.colourBlock), "deng_7color_check");
    SetTextKey(w.multiColour, "pallet_7color_text", Name("pallet_7color_text"));
    header->addWidget(w.multiColour);
    box->addLayout(header);

    w.colourArea = Named(new QWidget(w.colourBlock), "deng_color_layout");
    auto* colourRow = new QHBoxLayout(w.colourArea);
    colourRow->setContentsMargins(0, 0, 0, 0);
    colourRow->setSpacing(6);
    w.swatch = Swatch(w.colourArea, "deng_colordp_btn", kBigSwatchSize);
    // The tooltip starts as its key; toolTipKey keeps the key, as textKey does for texts.
    w.swatch->setProperty("toolTipKey", QStringLiteral("light_swatch_tip"));
    w.swatch->setToolTip(QStringLiteral("light_swatch_tip"));
    AddComponentRow(w.colourArea, colourRow, w.swatch, w.components,
                    {"deng_edit_R", "deng_edit_G", "deng_edit_B"});
    colourRow->addStretch(1);
    box->addWidget(w.colourArea);

    w.paletteArea = Named(new QWidget(w.colourBlock), "colorpallet_layout");
    auto* paletteBox = new QVBoxLayout(w.paletteArea);
    paletteBox->setContentsMargins(0, 0, 0, 0);
    paletteBox->setSpacing(10);
    w.palette = Named(new LightPaletteStrip(w.paletteArea), "deng_Color_Pallet");
    paletteBox->addWidget(w.palette);
    paletteBox->addWidget(PresetRow(w.paletteArea, "color_option_", w.presets));
    box->addWidget(w.paletteArea);
    box->addStretch(1);
    return w.colourBlock;
}

// Audio page, laid out like the colour page, with a foreground/background choice added and a
// background-off button at the right end of the colour row. Because that button sits inside
// audioColourArea, disabling the area disables it along with the swatch and edits.
QWidget* BuildAudioPage(QWidget* parent, LightControlWidgets& w) {
    auto* page = Named(new QWidget(parent), "light_audio_page");
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->addWidget(Heading(page, "light_audio_title_text"));
    header->addStretch(1);
    w.audioMultiColour = Named(new QCheckBox(page), "deng_7audiocolor_check");
    SetTextKey(w.audioMultiColour, "pallet_7color_text", Name("pallet_7color_text"));
    header->addWidget(w.audioMultiColour);
    box->addLayout(header);

    auto* which = new QHBoxLayout;
    which->setSpacing(16);
    auto* foreground = Named(new QRadioButton(page), "audio_FgColor_check");
    auto* background = Named(new QRadioButton(page), "audio_BkColor_check");
    SetTextKey(foreground, "light_audio_fg_text", Name("light_audio_fg_text"));
    SetTextKey(background, "light_audio_bk_text", Name("light_audio_bk_text"));
    // The group makes the two radios exclusive; neither is checked here, and which one is checked
    // follows the shown record.
    auto* group = new QButtonGroup(page);
    group->addButton(foreground);
    group->addButton(background);
    which->addWidget(foreground);
    which->addWidget(background);
    which->addStretch(1);
    box->addLayout(which);
    w.audioForeground = foreground;
    w.audioBackground = background;

    w.audioColourArea = Named(new QWidget(page), "light_audiocolor_layout");
    auto* colourRow = new QHBoxLayout(w.audioColourArea);
    colourRow->setContentsMargins(0, 0, 0, 0);
    colourRow->setSpacing(6);
    w.audioSwatch = Swatch(w.audioColourArea, "deng_audiocolordp_btn", kBigSwatchSize);
    w.audioSwatch->setProperty("toolTipKey", QStringLiteral("light_swatch_tip"));
    w.audioSwatch->setToolTip(QStringLiteral("light_swatch_tip"));
    AddComponentRow(w.audioColourArea, colourRow, w.audioSwatch, w.audioComponents,
                    {"deng_audioedit_R", "deng_audioedit_G", "deng_audioedit_B"});
    colourRow->addStretch(1);
    w.audioBackgroundOff = Named(new QPushButton(w.audioColourArea), "Close_bkColor_btn");
    SetTextKey(w.audioBackgroundOff, "light_audio_bk_off_text", Name("light_audio_bk_off_text"));
    colourRow->addWidget(w.audioBackgroundOff);
    box->addWidget(w.audioColourArea);

    w.audioPaletteArea = Named(new QWidget(page), "audiocolorpallet_layout");
    auto* paletteBox = new QVBoxLayout(w.audioPaletteArea);
    paletteBox->setContentsMargins(0, 0, 0, 0);
    paletteBox->setSpacing(10);
    w.audioPalette = Named(new LightPaletteStrip(w.audioPaletteArea), "deng_audioColor_Pallet");
    paletteBox->addWidget(w.audioPalette);
    paletteBox->addWidget(PresetRow(w.audioPaletteArea, "audiocolor_option_", w.audioPresets));
    box->addWidget(w.audioPaletteArea);
    box->addStretch(1);
    return page;
}

} // namespace

// A null widget is ignored. Otherwise the key always goes into textKey, but the text is set only
// on labels and buttons. Push, radio and check buttons all derive from QAbstractButton; other
// widgets keep just the property.
void SetTextKey(QWidget* widget, const char* key, const QString& text) {
    if (widget == nullptr) {
        return;
    }
    widget->setProperty("textKey", Name(key));
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    }
}

// Returns the struct by value; its pointers stay valid as long as the panel owns the widgets. The
// panel gets its layout here, so it must not already have one.
LightControlWidgets BuildLightControlWidgets(QWidget* panel) {
    LightControlWidgets w;
    auto* columns = new QHBoxLayout(panel);
    columns->setContentsMargins(12, 12, 12, 12);
    columns->setSpacing(12);

    w.effectArea = Card(panel, "lighteffect_layout");
    // The effect card is at least 330 px wide; the stretch factors 4 and 5 share any further width
    // between the two cards.
    w.effectArea->setMinimumWidth(330);
    BuildEffectColumn(w.effectArea, w);
    columns->addWidget(w.effectArea, 4);

    QWidget* colourCard = Card(panel, "light_color_card");
    auto* colourBox = new QVBoxLayout(colourCard);
    colourBox->setContentsMargins(16, 14, 16, 14);
    w.colourTabs = Named(new QStackedWidget(colourCard), "light_color_tablayout");
    // Page index 0 is the colour controls, index 1 the audio colours.
    w.colourTabs->addWidget(BuildColourPage(w.colourTabs, w));
    w.colourTabs->addWidget(BuildAudioPage(w.colourTabs, w));
    colourBox->addWidget(w.colourTabs);
    columns->addWidget(colourCard, 5);
    return w;
}

} // namespace holta::editors
