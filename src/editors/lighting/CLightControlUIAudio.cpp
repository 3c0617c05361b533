/*
 * Keeps a keyboard page's audio-reactive colour record and the audio controls in step.
 * ShowAudioLight copies a record into m_audio and puts it on the controls with m_showing set, so
 * the signals the controls emit meanwhile are ignored. ReadAudioLight starts from m_audio and
 * overlays what the controls hold now. A handler reads, patches one colour or flag, and passes the
 * record to StoreAudio, which gives it to the page and shows it again. The colorSelector field
 * picks the edited colour: nonzero means the foreground, zero the background.
 */
#include "editors/lighting/CLightControlUI.h"
#include "editors/lighting/LightPaletteStrip.h"
#include "editors/lighting/LightSwatch.h"
#include "editors/lighting/LightValueRules.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// The audio-reactive colours of CLightControlUI (keyboard effect 29).

namespace holta::editors {

namespace {

// In this mode the rings take wheel colours: the colours are not used.
constexpr int kAudioModeWithoutColours = 3;

QRgb Foreground(const store::AudioLightRecord& r) {
    return OpaqueColour(r.fgRed, r.fgGreen, r.fgBlue);
}

QRgb Background(const store::AudioLightRecord& r) {
    return OpaqueColour(r.bkRed, r.bkGreen, r.bkBlue);
}

void SetForeground(store::AudioLightRecord& r, QRgb colour) {
    r.fgRed = static_cast<std::uint8_t>(qRed(colour));
    r.fgGreen = static_cast<std::uint8_t>(qGreen(colour));
    r.fgBlue = static_cast<std::uint8_t>(qBlue(colour));
}

void SetBackground(store::AudioLightRecord& r, QRgb colour) {
    r.bkRed = static_cast<std::uint8_t>(qRed(colour));
    r.bkGreen = static_cast<std::uint8_t>(qGreen(colour));
    r.bkBlue = static_cast<std::uint8_t>(qBlue(colour));
}

} // namespace

void CLightControlUI::ShowAudioLight(const store::AudioLightRecord& record) {
    m_audio = record;
    // The old flag is restored at the end rather than cleared, so a caller that had set m_showing
    // itself keeps it set.
    const bool wasShowing = m_showing;
    m_showing = true;
    // The combo gets the mode bounded by kAudioModeCount - 1 (6); m_audio keeps the record's own
    // value until ReadAudioLight overwrites it from the combo.
    m_w.audioMode->setCurrentIndex(ClampToRange(record.audioMode, kAudioModeCount - 1));
    QRgb colour = 0;
    // The colour-cycle check shows the record whichever colour is edited:
    // reading it back while the background is edited must not change it.
    m_w.audioMultiColour->setChecked(record.sevenColor != 0);
    if (record.colorSelector != 0) {
        colour = Foreground(record);
        m_w.audioForeground->setChecked(true);
    } else {
        colour = Background(record);
        m_w.audioBackground->setChecked(true);
    }
    ShowAudioColour(colour);
    // Mode 3 disables the colour row and the palette. The colour row also holds the background-off
    // button. The unbounded record value is the one compared here.
    const bool colours = record.audioMode != kAudioModeWithoutColours;
    m_w.audioColourArea->setEnabled(colours);
    m_w.audioPaletteArea->setEnabled(colours);
    m_showing = wasShowing;
}

void CLightControlUI::ShowAudioColour(QRgb colour) {
    m_w.audioComponents[0]->setText(QString::number(qRed(colour)));
    m_w.audioComponents[1]->setText(QString::number(qGreen(colour)));
    m_w.audioComponents[2]->setText(QString::number(qBlue(colour)));
    m_w.audioPalette->SetColor(colour);
    editors::SetSwatchColour(m_w.audioSwatch, colour);
}

store::AudioLightRecord CLightControlUI::ReadAudioLight(bool takeSwatch) {
    store::AudioLightRecord record = m_audio;
    if (m_w.audioMode->currentIndex() >= 0) {
        record.audioMode = static_cast<std::uint8_t>(m_w.audioMode->currentIndex());
    }
    record.sevenColor = m_w.audioMultiColour->isChecked() ? 1 : 0;
    record.colorSelector = NextColourSelector(record.colorSelector, m_w.audioBackground->isChecked(),
                                              m_w.audioForeground->isChecked());
    if (takeSwatch) {
        const QRgb swatch = editors::SwatchColour(m_w.audioSwatch);
        if (record.colorSelector != 0) {
            SetForeground(record, swatch);
        } else {
            SetBackground(record, swatch);
        }
    }
    // The read result becomes m_audio even when it is not sent, so the next read starts from it.
    m_audio = record;
    return record;
}

void CLightControlUI::StoreAudio(const store::AudioLightRecord& record) {
    m_page->SetAudioLight(record);
    ShowAudioLight(record);
}

void CLightControlUI::ReplaceEditedAudioColour(store::AudioLightRecord& record, QRgb colour) const {
    if (record.colorSelector != 0) {
        SetForeground(record, colour);
        record.sevenColor = 0; // a chosen bar colour ends the colour cycle
    } else {
        SetBackground(record, colour);
    }
}

void CLightControlUI::OnAudioModeSelected() {
    if (m_showing || m_page == nullptr || !IsKeyboard()) {
        return;
    }
    StoreAudio(ReadAudioLight(true));
}

void CLightControlUI::OnAudioMultiColourToggled() {
    OnAudioModeSelected(); // the same reading and storing
}

// Switching between foreground and background reads without the swatch, so the colour shown for
// the previous choice is not copied into the newly chosen one; StoreAudio then shows the newly
// chosen colour.
void CLightControlUI::OnAudioColourChoice() {
    if (m_showing || m_page == nullptr || !IsKeyboard()) {
        return;
    }
    StoreAudio(ReadAudioLight(false));
}

void CLightControlUI::OnAudioColourPicked(QRgb colour, bool takeSwatch) {
    if (m_showing || m_page == nullptr || !IsKeyboard()) {
        return;
    }
    store::AudioLightRecord record = ReadAudioLight(takeSwatch);
    ReplaceEditedAudioColour(record, colour);
    StoreAudio(record);
}

// component must be 0, 1 or 2, since it indexes the edit array and both field arrays unchecked.
// The edit shows the parsed value even when nothing is sent afterwards.
void CLightControlUI::OnAudioComponentEdited(int component) {
    if (m_showing) {
        return;
    }
    QLineEdit* edit = m_w.audioComponents[static_cast<std::size_t>(component)];
    const int value = ParseColourComponent(edit->text());
    edit->setText(QString::number(value));
    if (m_page == nullptr || !IsKeyboard()) {
        return;
    }
    store::AudioLightRecord record = ReadAudioLight(false);
    const bool foreground = record.colorSelector != 0;
    std::uint8_t* foregroundFields[] = {&record.fgRed, &record.fgGreen, &record.fgBlue};
    std::uint8_t* backgroundFields[] = {&record.bkRed, &record.bkGreen, &record.bkBlue};
    *(foreground ? foregroundFields : backgroundFields)[component] = static_cast<std::uint8_t>(value);
    // As with a picked colour, a foreground change ends the colour cycle; a background change
    // leaves it as it is.
    if (foreground) {
        record.sevenColor = 0;
    }
    StoreAudio(record);
}

void CLightControlUI::OnAudioBackgroundOff() {
    if (m_showing || m_page == nullptr || !IsKeyboard()) {
        return;
    }
    // Reading with the swatch first stores the swatch colour in whichever colour is edited; black
    // then goes into the background only.
    store::AudioLightRecord record = ReadAudioLight(true);
    SetBackground(record, OpaqueColour(0, 0, 0));
    StoreAudio(record);
}

void CLightControlUI::OnAudioSwatchClicked() {
    // The picker is offered only when a pickColour prompt is set and the colour row is enabled,
    // which ShowAudioLight turns off in mode 3.
    if (m_page == nullptr || !IsKeyboard() || !m_prompts.pickColour || !m_w.audioColourArea->isEnabled()) {
        return;
    }
    const std::optional<QColor> picked =
        m_prompts.pickColour(QColor::fromRgb(editors::SwatchColour(m_w.audioSwatch)));
    // A cancelled (empty) or invalid pick changes nothing; a valid one takes the same path as a
    // palette pick, with the swatch read first.
    if (picked && picked->isValid()) {
        OnAudioColourPicked(picked->rgb(), true);
    }
}

} // namespace holta::editors
