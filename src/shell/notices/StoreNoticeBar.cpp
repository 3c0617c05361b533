/*
 * Shows the store's file problems as a bar with a summary, a Details toggle that reveals one
 * plain-text line per file, and a Dismiss button. AddNotice keeps the latest notice per file and
 * rebuilds the list through LineFor, but shows the bar only the first time a given file and
 * problem pair arrives. Retranslate relabels the buttons and rebuilds the lines in the current
 * language.
 */
#include "shell/notices/StoreNoticeBar.h"

#include "shell/language/TextFormat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace holta::shell {

namespace {
const char* ProblemKey(store::StoreProblem problem) {
    switch (problem) {
    case store::StoreProblem::NotAFile:
        return "store_notice_not_a_file";
    case store::StoreProblem::TooLarge:
        return "store_notice_too_large";
    case store::StoreProblem::Unreadable:
        return "store_notice_unreadable";
    case store::StoreProblem::Unparsable:
        return "store_notice_unparsable";
    case store::StoreProblem::SaveFailed:
        return "store_notice_save_failed";
    case store::StoreProblem::ListTrimmed:
        return "store_notice_list_trimmed";
    case store::StoreProblem::ListRebuilt:
        return "store_notice_list_rebuilt";
    }
    // Reached only for a value outside the listed problems, which is then shown as unreadable.
    return "store_notice_unreadable";
}

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}
} // namespace

StoreNoticeBar::StoreNoticeBar(TextLookup text, QWidget* parent) : QFrame(parent), m_text(std::move(text)) {
    setObjectName(QStringLiteral("store_notice_bar"));
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 4, 10, 4);
    auto* row = new QHBoxLayout;
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("store_notice_summary"));
    m_summary->setWordWrap(true);
    m_details = new QPushButton(this);
    m_details->setObjectName(QStringLiteral("store_notice_details_btn"));
    m_details->setCheckable(true);
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("store_notice_close_btn"));
    row->addWidget(m_summary, 1);
    row->addWidget(m_details);
    row->addWidget(m_close);
    column->addLayout(row);
    m_list = new QLabel(this);
    m_list->setObjectName(QStringLiteral("store_notice_list"));
    m_list->setWordWrap(true);
    // Plain text, so file names and reasons are never read as markup.
    m_list->setTextFormat(Qt::PlainText);
    m_list->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_list->setVisible(false);
    column->addWidget(m_list);
    // The list's visibility follows the Details button's checked state; Dismiss unchecks it first,
    // so the list starts closed the next time the bar shows.
    connect(m_details, &QPushButton::toggled, m_list, &QWidget::setVisible);
    connect(m_close, &QPushButton::clicked, this, [this] {
        m_details->setChecked(false);
        hide();
    });
    // The bar starts hidden with its texts already set; only AddNotice shows it.
    Retranslate();
    hide();
}

QString StoreNoticeBar::Text(const char* key) const {
    const QString k = QString::fromLatin1(key);
    // Without a lookup, the key itself is shown.
    return m_text ? m_text(k) : k;
}

QString StoreNoticeBar::LineFor(const store::StoreNotice& notice) const {
    QString line = PathText(notice.file) + QStringLiteral(": ");
    const QString what = Text(ProblemKey(notice.problem));
    // Only the two list problems carry a count, which FormatTextWithNumber puts into the text. The
    // line is the path, a colon, the problem text, then any reason in parentheses and the kept-as
    // path.
    line += notice.problem == store::StoreProblem::ListTrimmed ||
                    notice.problem == store::StoreProblem::ListRebuilt
                ? FormatTextWithNumber(what, notice.count)
                : what;
    if (!notice.reason.empty()) {
        line += QStringLiteral(" (") + QString::fromStdString(notice.reason) + QLatin1Char(')');
    }
    if (!notice.keptAs.empty()) {
        line += QLatin1Char(' ') + Text("store_notice_kept_as") + QLatin1Char(' ') + PathText(notice.keptAs);
    }
    return line;
}

QStringList StoreNoticeBar::Lines() const {
    QStringList lines;
    for (const store::StoreNotice& notice : m_notices) {
        lines << LineFor(notice);
    }
    return lines;
}

void StoreNoticeBar::AddNotice(const store::StoreNotice& notice) {
    bool replaced = false;
    for (store::StoreNotice& known : m_notices) {
        if (known.file == notice.file) {
            // A plain read of a file already kept aside says less than the first notice did.
            if (notice.keptAs.empty() && !known.keptAs.empty() && notice.problem == known.problem) {
                // Dropped without a refresh, so the line that names the kept copy stays.
                return;
            }
            known = notice;
            replaced = true;
        }
    }
    // A file is appended only when it has no entry yet, so there is one entry per file.
    if (!replaced) {
        m_notices.push_back(notice);
    }
    Refresh();
    // The insert succeeds only for a new pair: a repeat of the same file and problem updates the
    // list without reshowing a dismissed bar, while a new problem for the same file shows it
    // again.
    if (m_heard.insert({notice.file.string(), notice.problem}).second) {
        show();
    }
}

void StoreNoticeBar::Retranslate() {
    m_summary->setText(Text("store_notice_summary"));
    m_details->setText(Text("store_notice_details_btn"));
    m_close->setText(Text("store_notice_close_btn"));
    Refresh();
}

void StoreNoticeBar::Refresh() {
    m_list->setText(Lines().join(QLatin1Char('\n')));
}

} // namespace holta::shell
