#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>

namespace keplo::test {

template <class TPredicate> bool ProcessUntil(TPredicate Done, int TimeoutMs) {
    const QDeadlineTimer Deadline(TimeoutMs);
    while (!Done()) {
        if (Deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace keplo::test
