/*
 * Grabs the lighting editor while it shows a copy of its page's record with another effect, then
 * shows the page's own record again.
 */
#include "editors/lighting/LightEditorScreenshot.h"

#include "editors/lighting/CLightControlUI.h"

#include <QApplication>

namespace holta::editors {

QImage GrabLightEditorWithEffect(CLightControlUI& editor, int effect) {
    LightEditorPage* page = editor.Page();
    if (page == nullptr) {
        return editor.grab().toImage();
    }
    store::LightInfoRecord shown = page->LightInfo();
    shown.selectItem = static_cast<std::uint8_t>(effect);
    editor.ShowLight(shown);
    // Runs pending layout and paint events so the grab shows the new effect's areas.
    QApplication::processEvents();
    const QImage image = editor.grab().toImage();
    editor.ShowPage();
    return image;
}

QImage GrabCustomGroupEditor(CLightControlUI& editor) {
    return GrabLightEditorWithEffect(editor, kCustomColourEffect);
}

} // namespace holta::editors
