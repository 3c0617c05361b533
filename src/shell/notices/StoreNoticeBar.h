#pragma once

#include "store/StoreNotice.h"

#include <QFrame>
#include <QString>
#include <QStringList>
#include <functional>
#include <set>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;

namespace holta::shell {

// A slim bar above the main window's content that tells the user which of
// their files could not be used as they are ("store_notice_bar"). It shows
// itself when a file gets a problem the user has not heard of yet; "Details"
// lists one line per file (where the original was kept, too), "Dismiss"
// hides it until something new happens.
class StoreNoticeBar final : public QFrame {
    Q_OBJECT

public:
    using TextLookup = std::function<QString(const QString& key)>;

    explicit StoreNoticeBar(TextLookup text, QWidget* parent = nullptr);

    // On the UI thread. A later notice for the same file replaces its line.
    void AddNotice(const store::StoreNotice& notice);
    void Retranslate();

    [[nodiscard]] int FileCount() const { return static_cast<int>(m_notices.size()); }
    // One line per file, in the user's language.
    [[nodiscard]] QStringList Lines() const;

private:
    [[nodiscard]] QString Text(const char* key) const;
    [[nodiscard]] QString LineFor(const store::StoreNotice& notice) const;
    void Refresh();

    TextLookup m_text;
    QLabel* m_summary = nullptr;
    QPushButton* m_details = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_list = nullptr;
    std::vector<store::StoreNotice> m_notices;                     // latest per file
    std::set<std::pair<std::string, store::StoreProblem>> m_heard; // what the bar has already shown
};

} // namespace holta::shell
