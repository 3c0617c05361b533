/*
 * Builds the view of one device record. The heading holds the name, the connection text, a delayed
 * busy ring and, for keyboards and mouse pads, the profile selector; below it come the device page
 * chosen by kind, a tab set of editors and a hidden status line. The device page's busyChanged,
 * commandFailed and pageRefreshed signals drive the ring, the status and the editors' refresh.
 * Both the selector's switch and its reset end in the device's SwitchProfile, and the editors work
 * on the device through link objects the view owns.
 */
#include "shell/pages/DevicePageView.h"

#include "controls/CCircleProgressUI.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "shell/language/TextApplier.h"
#include "devicelink/discovery/DeviceTables.h"
#include "devices/keyboard/CQuillonKeyboardDevice.h"
#include "devices/mousepad/CQuillonMousePadDevice.h"
#include "editors/keyassign/CKeySetControlUI.h"
#include "editors/lighting/CLightControlUI.h"
#include "editors/macro/CMacroControlUI.h"
#include "editors/profile/CDeviceProfileUI.h"
#include "shell/pages/KeyboardEditorLinks.h"
#include "shell/pages/MousePadEditorLinks.h"
#include "shell/main/DevicePagePlaceholder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QTabWidget>
#include <QVBoxLayout>

namespace holta::shell {

Q_LOGGING_CATEGORY(lcPageView, "holta.main.page")

namespace {
// The ring is 22 pixels square and steps by 4 through its 0 to 100 range every 40 ms; it appears
// only after busy has lasted 150 ms.
constexpr int kBusyRingSize = 22;
constexpr int kBusyStepMs = 40;
constexpr int kBusyStep = 4;
constexpr int kBusyShowDelayMs = 150;

// A page for kinds whose own page comes later: the device's state and
// threads as for any device, with the heading's picture of it.
devices::CQuillonUSBDevice* MakeGenericPage(link::DevicePageRecord& record, store::DataFolders folders,
                                            const QString& note, QWidget* parent) {
    // Any other kind gets the base device class, with the placeholder as its whole content.
    auto* page = new devices::CQuillonUSBDevice(record, std::move(folders), parent);
    page->setObjectName(QStringLiteral("QuillonUSBDevice"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DevicePagePlaceholder(&record, {}, note, page));
    return page;
}
} // namespace

DevicePageView::DevicePageView(link::DevicePageRecord& record, PageServices services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)) {
    const store::DataFolders& folders = m_services.folders;
    setObjectName(QStringLiteral("device_page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);

    auto* heading = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("device_page_name"));
    m_connection = new QLabel(this);
    m_connection->setObjectName(QStringLiteral("device_page_connection"));
    titles->addWidget(m_name);
    titles->addWidget(m_connection);
    heading->addLayout(titles);
    heading->addStretch(1);
    m_busyRing = new controls::CCircleProgressUI(this);
    m_busyRing->setObjectName(QStringLiteral("device_busy_progress"));
    m_busyRing->setFixedSize(kBusyRingSize, kBusyRingSize);
    m_busyRing->setRange(0, 100);
    m_busyRing->setVisible(false);
    heading->addWidget(m_busyRing);
    layout->addLayout(heading);

    // Keyboard kinds are a family tested by IsKeyboardKind, the mouse pad is one exact kind value,
    // and every other kind takes the generic page.
    const bool keyboard = link::IsKeyboardKind(record.kind);
    const bool mousePad = record.kind == static_cast<std::uint16_t>(link::DeviceKind::MousePad);
    if (keyboard || mousePad) {
        m_profiles = new editors::CDeviceProfileUI(this);
        m_profiles->setObjectName(QStringLiteral("device_profile"));
        m_profiles->SetPrompts(m_services.profilePrompts);
        // Added after the stretch and the ring, so the selector sits at the right end of the
        // heading.
        heading->addWidget(m_profiles);
    }
    if (keyboard) {
        m_page = new devices::CQuillonKeyboardDevice(record, folders, this);
    } else if (mousePad) {
        m_page = new devices::CQuillonMousePadDevice(record, folders, this);
    } else {
        m_page = MakeGenericPage(record, folders, Text(QStringLiteral("device_page_note_text")), this);
    }
    // Stretch factors share the height between picture and tabs: 5 to 4 for keyboards and 4 to 3
    // for mouse pads, while the generic page takes all of it.
    if (keyboard) {
        // The board stays readable however much room the editors take.
        constexpr int kPictureMinimumHeight = 250;
        m_page->setMinimumHeight(kPictureMinimumHeight);
        layout->addWidget(m_page, 5);
        // The tabs exist only after the builder has run, so it must come before m_tabs is added to
        // the layout.
        BuildKeyboardEditors();
        layout->addWidget(m_tabs, 4);
    } else if (mousePad) {
        layout->addWidget(m_page, 4);
        BuildMousePadEditors();
        layout->addWidget(m_tabs, 3);
    } else {
        layout->addWidget(m_page, 1);
    }
    // The picture's key legends are what they show, not language keys.
    for (auto* key : m_page->findChildren<controls::CDeviceKeyButtonUI*>()) {
        key->setProperty(kFixedTextProperty, true);
    }
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("device_page_status"));
    m_status->setVisible(false);
    layout->addWidget(m_status);

    connect(m_page, &devices::CQuillonUSBDevice::busyChanged, this, &DevicePageView::OnBusyChanged);
    connect(m_page, &devices::CQuillonUSBDevice::commandFailed, this, &DevicePageView::OnCommandFailed);
    // A page that has been read clears the not-read warning and allows it to be told again; once
    // the page is idle, any status is cleared, failure text included.
    connect(m_page, &devices::CQuillonUSBDevice::pageRefreshed, this, [this] {
        if (m_page->IsRead()) {
            m_toldNotRead = false;
            if (Status() == Text(QString::fromLatin1(kDeviceNotReadKey))) {
                SetStatus({});
            }
        }
        if (!m_page->IsBusy()) {
            SetStatus({});
        }
    });
    m_busyDelay.setSingleShot(true);
    m_busyDelay.setInterval(kBusyShowDelayMs);
    // The timeout rereads IsBusy, so work that ended within the delay shows nothing.
    connect(&m_busyDelay, &QTimer::timeout, this, [this] { ShowBusy(m_page->IsBusy()); });
    m_busyAnimation.setInterval(kBusyStepMs);
    // The value advances modulo maximum plus one: 96, 100, then 104 mod 101 gives 3, so the ring
    // wraps instead of sticking at full.
    connect(&m_busyAnimation, &QTimer::timeout, this,
            [this] { m_busyRing->setValue((m_busyRing->value() + kBusyStep) % (m_busyRing->maximum() + 1)); });

    if (m_profiles != nullptr) {
        connect(m_profiles, &editors::CDeviceProfileUI::ProfileSwitched, this, &DevicePageView::OnProfileSwitched);
        // A reset is handled like a switch and reloads the profile at the given index.
        connect(m_profiles, &editors::CDeviceProfileUI::ProfileReset, this, &DevicePageView::OnProfileSwitched);
        // When InitProfileList reports success, the selected profile is loaded at once.
        if (m_profiles->InitProfileList(record.kind, m_page->UserFolder(), m_page->DefaultProfileFile())) {
            LoadSelectedProfile();
        }
    }
}

DevicePageView::~DevicePageView() {
    // The editors hold links into the page; they go first.
    delete m_keyEditor;
    // Deleting null does nothing, so views without these editors pass through. The link members go
    // after this body, and the device page, as a child, only when the QWidget base destructor
    // runs.
    delete m_lightEditor;
    delete m_macroEditor;
}

// Falls back to the key itself when no lookup was given.
QString DevicePageView::Text(const QString& key) const { return m_services.text ? m_services.text(key) : key; }

// Each editor is created with m_tabs as its parent, so this runs first in both builders.
void DevicePageView::MakeFunctionTabs() {
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("device_function_switch"));
    m_tabs->setDocumentMode(true);
}

void DevicePageView::AddLightEditor(std::unique_ptr<editors::LightEditorPage> link) {
    // The view owns the link, and the editor gets its raw pointer, which stays valid until the
    // view's members are destroyed.
    m_lightLink = std::move(link);
    m_lightEditor = new editors::CLightControlUI(m_tabs);
    m_lightEditor->SetPrompts(m_services.lightPrompts);
    m_lightEditor->SetDataFolders(m_services.folders);
    m_lightEditor->SetPage(m_lightLink.get());
    m_tabs->addTab(m_lightEditor, Text(QStringLiteral("device_tab_lighting")));
}

void DevicePageView::BuildKeyboardEditors() {
    // Called only for keyboard kinds, where m_page was created as a keyboard device, so the cast
    // does not yield null here.
    auto& keyboard = *qobject_cast<devices::CQuillonKeyboardDevice*>(m_page);
    MakeFunctionTabs();

    // The key editor is built before the macro editor, whose macroNamesChanged hook reloads the
    // key editor's macro list.
    m_keyLink = std::make_unique<KeyboardKeyEditorLink>(keyboard);
    m_keyEditor = new editors::CKeySetControlUI(m_tabs);
    m_keyEditor->SetTextLookup(m_services.text);
    m_keyEditor->SetPrompts(m_services.keyPrompts);
    m_keyEditor->SetInputCapture(m_services.capture);
    m_keyEditor->LinkPage(m_keyLink.get());
    m_tabs->addTab(m_keyEditor, Text(QStringLiteral("device_tab_keys")));

    AddLightEditor(std::make_unique<KeyboardLightEditorLink>(keyboard));

    m_macroEditor = new editors::CMacroControlUI(m_tabs);
    m_macroEditor->SetTextResolver(m_services.text);
    m_macroEditor->SetPrompts(m_services.macroPrompts);
    m_macroEditor->SetInputCapture(m_services.capture);
    editors::MacroPageLink link = MakeKeyboardMacroLink(keyboard);
    link.macroNamesChanged = [this](const QStringList&) { m_keyEditor->ReloadMacroList(); };
    // Recording state is re-emitted as the view's own recordingChanged signal.
    link.recordingChanged = [this](bool recording) { emit recordingChanged(recording); };
    m_macroEditor->SetPageLink(std::move(link));
    m_macroEditor->SetFolder(keyboard.UserFolder());   // reads the macro list
    m_tabs->addTab(m_macroEditor, Text(QStringLiteral("device_tab_macros")));

    // A profile of its own for each: the editors show the page again.
    connect(m_page, &devices::CQuillonUSBDevice::pageRefreshed, this, [this] {
        if (m_lightEditor != nullptr) {
            // The same link is passed again after every refresh, for example after a profile
            // switch, so the light editor is set up against the page's current data.
            m_lightEditor->SetPage(m_lightLink.get());
        }
    });
}

void DevicePageView::BuildMousePadEditors() {
    auto& pad = *qobject_cast<devices::CQuillonMousePadDevice*>(m_page);
    MakeFunctionTabs();
    AddLightEditor(std::make_unique<MousePadLightEditorLink>(pad));
    // Mouse pads get no pageRefreshed hook here; instead, the light editor is re-pointed when the
    // pad reports new light info.
    connect(&pad, &devices::CQuillonMousePadDevice::lightInfoChanged, this, [this] {
        m_lightEditor->SetPage(m_lightLink.get());
    });
}

void DevicePageView::OnKeyClicked(int position) {
    // Mouse pads and generic pages have no key editor, so clicks there do nothing.
    if (m_keyEditor == nullptr) {
        return;
    }
    m_tabs->setCurrentWidget(m_keyEditor);
    m_keyEditor->SelectKey(position);
}

void DevicePageView::OnKeysSelected() {
    // Selected keys are painted only while the lighting tab is in front.
    if (m_lightEditor != nullptr && m_tabs != nullptr && m_tabs->currentWidget() == m_lightEditor) {
        m_lightEditor->PaintSelectedKeys();
    }
}

// Ends a macro recording and a key capture, either of which may be running.
void DevicePageView::StopEditing() {
    if (m_macroEditor != nullptr) {
        m_macroEditor->StopRecording();
    }
    if (m_keyEditor != nullptr) {
        m_keyEditor->StopCapture();
    }
}

void DevicePageView::Retranslate() {
    if (m_tabs == nullptr) {
        return;
    }
    for (int i = 0; i < m_tabs->count(); ++i) {
        QWidget* tab = m_tabs->widget(i);
        // Tabs are told apart by widget identity; any tab that is neither the key editor nor the
        // macro editor is taken as lighting.
        const char* key = tab == m_keyEditor ? "device_tab_keys" : tab == m_macroEditor ? "device_tab_macros"
                                                                                        : "device_tab_lighting";
        m_tabs->setTabText(i, Text(QString::fromLatin1(key)));
    }
    if (m_keyEditor != nullptr) {
        m_keyEditor->ApplyTexts();
    }
    // Every view with tabs has a light editor, since both builders add one, so it is called
    // without its own null test.
    m_lightEditor->RefreshTexts();
}

void DevicePageView::OnCommandFailed(int result, const QString& stage) {
    qCWarning(lcPageView).noquote() << "device command failed:" << stage << result;
    // A failure outside reading, with any result other than kNotRead, shows the download-failed
    // text and stops here.
    if (stage != QLatin1String("read") && result != devices::kNotRead) {
        SetStatus(Text(QStringLiteral("device_download_failed_text")));
        return;
    }
    const QString notRead = QString::fromLatin1(kDeviceNotReadKey);
    SetStatus(Text(notRead));
    // From here the status reads not-read; a read stage failing with another result stops after
    // that, without a prompt.
    if (result != devices::kNotRead) {
        return;
    }
    // Saving keys or switching profiles is asked for once and answered each
    // time; light and colour changes come in runs (a slider drag), so they
    // are answered once until the device has been read.
    const bool oneAction = stage == QLatin1String("keys") || stage == QLatin1String("profile");
    // Example: a slider drag sending three light commands to an unread device prompts once, while
    // three key saves prompt three times; the flag resets when a refresh finds the page read.
    if ((oneAction || !m_toldNotRead) && m_services.profilePrompts.inform) {
        m_toldNotRead = true;
        m_services.profilePrompts.inform(notRead);
    }
}

void DevicePageView::SetName(const QString& name) { m_name->setText(name); }

void DevicePageView::SetConnection(const QString& text) { m_connection->setText(text); }

void DevicePageView::SetStatus(const QString& text) {
    m_status->setText(text);
    // An empty text hides the line, so SetStatus({}) clears it.
    m_status->setVisible(!text.isEmpty());
}

QString DevicePageView::Status() const { return m_status->text(); }

// isHidden tests the ring's own flag, so this is true while busy even when the view itself is off
// screen.
bool DevicePageView::BusyShown() const { return !m_busyRing->isHidden(); }

void DevicePageView::OnBusyChanged(bool busy) {
    // Short work (one settings record) ends before anyone could see it; only
    // work that lasts shows the ring and holds the editors.
    if (busy) {
        m_busyDelay.start();
    } else {
        // Stopping the delay cancels a pending show, so work shorter than 150 ms never shows the
        // ring.
        m_busyDelay.stop();
        ShowBusy(false);
    }
}

void DevicePageView::ShowBusy(bool busy) {
    // While the device works the profile and the editors cannot change under it.
    if (m_profiles != nullptr) {
        m_profiles->setEnabled(!busy);
    }
    if (m_tabs != nullptr) {
        m_tabs->setEnabled(!busy);
    }
    m_busyRing->setVisible(busy);
    if (busy) {
        m_busyAnimation.start();
    } else {
        m_busyAnimation.stop();
    }
}

void DevicePageView::LoadSelectedProfile() {
    const auto path = m_profiles->SelectedProfilePath();
    // With no selected path the page stays as it is; a generic page matches neither cast and loads
    // nothing.
    if (!path) {
        return;
    }
    if (auto* keyboard = qobject_cast<devices::CQuillonKeyboardDevice*>(m_page)) {
        keyboard->LoadProfile(*path);
    } else if (auto* pad = qobject_cast<devices::CQuillonMousePadDevice*>(m_page)) {
        pad->LoadProfile(*path);
    }
}

void DevicePageView::OnProfileSwitched(int index) {
    const auto path = m_profiles->GetProfileFilePath(index);
    if (!path) {
        return;
    }
    // A status left from the previous profile, such as a failure, is cleared before switching.
    SetStatus({});
    if (m_keyEditor != nullptr) {
        // The key shown belongs to the profile that was left: hidden until
        // a key of the new one is chosen.
        m_keyEditor->LinkPage(m_keyLink.get());
    }
    if (auto* keyboard = qobject_cast<devices::CQuillonKeyboardDevice*>(m_page)) {
        keyboard->SwitchProfile(*path);
    } else if (auto* pad = qobject_cast<devices::CQuillonMousePadDevice*>(m_page)) {
        pad->SwitchProfile(*path);
    }
}

} // namespace holta::shell
