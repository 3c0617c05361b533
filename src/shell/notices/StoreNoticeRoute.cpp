#include "shell/notices/StoreNoticeRoute.h"

#include "shell/notices/StoreNoticeBar.h"

#include <mutex>

namespace holta::shell {

// The sink may still run on a worker thread while the route is destroyed:
// it posts only under the lock, and the destructor clears the route under it.
struct StoreNoticeRoute::Shared {
    std::mutex mutex;
    StoreNoticeRoute* route = nullptr;
};

StoreNoticeRoute::StoreNoticeRoute(QObject* parent) : QObject(parent), m_shared(std::make_shared<Shared>()) {
    m_shared->route = this;
    store::SetStoreNoticeSink([shared = m_shared](const store::StoreNotice& notice) {
        const std::lock_guard lock(shared->mutex);
        if (shared->route != nullptr) {
            StoreNoticeRoute* route = shared->route;
            QMetaObject::invokeMethod(
                route, [route, notice] { route->Deliver(notice); }, Qt::QueuedConnection);
        }
    });
}

StoreNoticeRoute::~StoreNoticeRoute() {
    store::SetStoreNoticeSink(nullptr);
    const std::lock_guard lock(m_shared->mutex);
    m_shared->route = nullptr;
}

void StoreNoticeRoute::AttachBar(StoreNoticeBar* bar) {
    m_bar = bar;
    if (m_bar == nullptr) {
        return;
    }
    for (const store::StoreNotice& notice : m_pending) {
        m_bar->AddNotice(notice);
    }
    m_pending.clear();
}

void StoreNoticeRoute::Deliver(const store::StoreNotice& notice) {
    if (m_bar != nullptr) {
        m_bar->AddNotice(notice);
    } else {
        m_pending.push_back(notice);
    }
}

} // namespace holta::shell
