#pragma once

#include "shell/dialogs/DialogBase.h"
#include "store/DataFolders.h"
#include "store/PaletteFile.h"

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;

namespace holta::shell {

class CColorPaletteUI;

// The colour dialog (layout "PalletDialog.ui"): a palette, 20 preset colours,
// 20 saved colours, R/G/B edits and the chosen colour. The preset and saved
// colours live in the palette file of the user data folder.
class CColorSelectWnd final : public CDialogBase {
    Q_OBJECT

public:
    // Modal over `parent`; the chosen colour when "okbtn" closed the dialog,
    // nothing for "closebtn" or while another colour dialog is open.
    static std::optional<QRgb> PickColour(QWidget* parent, int dpi, QRgb initial);

    // Where the palette file is kept; the program's folders until set.
    static void UseDataFolders(store::DataFolders folders);
    [[nodiscard]] static store::DataFolders DataFolders();

    CColorSelectWnd(QWidget* parent, store::DataFolders folders);

    void SetDpiValue(int dpi) { SetDpi(dpi, "PALLET_WND DPI SET ERROR"); }
    void SetColour(QRgb colour);
    [[nodiscard]] QRgb Colour() const { return m_colour; }
    [[nodiscard]] int PresetSelection() const { return m_presetSelection; }
    [[nodiscard]] int SavedSelection() const { return m_savedSelection; }

    [[nodiscard]] int Exec() { return RunModal(); }

private:
    struct Swatch {
        QPushButton* button = nullptr;
        QRgb colour = 0;
        QString userData; // saved slots: "1" when the slot holds a colour
    };

    void LoadPalette();
    void ShowSwatch(const Swatch& swatch, bool saved);
    void SelectPreset(int index);
    void SelectSaved(int index);
    void SelectSevenColour();
    void SaveCurrentColour();
    void MarkSelection();
    void ShowColour(QRgb colour, bool fromPalette);
    void TakeEdits();
    void StoreAndAccept();

    store::CPaletteFile m_file;
    std::vector<Swatch> m_presets;
    std::vector<Swatch> m_saved;
    QPushButton* m_sevenColour = nullptr;
    QPushButton* m_sevenColourSaved = nullptr;
    QPushButton* m_show = nullptr;
    CColorPaletteUI* m_palette = nullptr;
    QLineEdit* m_red = nullptr;
    QLineEdit* m_green = nullptr;
    QLineEdit* m_blue = nullptr;
    QRgb m_colour = 0xFFFFFFFFu;
    int m_presetSelection = -1;
    int m_savedSelection = -1;
};

} // namespace holta::shell
