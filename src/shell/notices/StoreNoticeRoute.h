#pragma once

#include "store/StoreNotice.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

namespace holta::shell {

class StoreNoticeBar;

// Takes the store's notices from any thread while it lives and hands them to
// the notice bar on the UI thread. Notices that come before the window (the
// language setting is read first) wait until a bar is attached.
class StoreNoticeRoute final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StoreNoticeRoute)

public:
    explicit StoreNoticeRoute(QObject* parent = nullptr);
    ~StoreNoticeRoute() override;

    void AttachBar(StoreNoticeBar* bar);
    // Delivered but not yet shown because no bar is attached.
    [[nodiscard]] const std::vector<store::StoreNotice>& Pending() const { return m_pending; }

private:
    struct Shared;
    void Deliver(const store::StoreNotice& notice);

    std::shared_ptr<Shared> m_shared;
    QPointer<StoreNoticeBar> m_bar;
    std::vector<store::StoreNotice> m_pending;
};

} // namespace holta::shell
