#pragma once
// Helpers of the dialog tests.
#include <QWidget>

#include <algorithm>
#include <vector>

namespace keplo::test {

// The widgets of Among in the order the focus chain passes them, from First round once.
inline std::vector<QWidget*> FocusOrder(QWidget* First, const std::vector<QWidget*>& Among) {
    std::vector<QWidget*> Order;
    QWidget* W = First;
    do {
        if (std::find(Among.begin(), Among.end(), W) != Among.end()) Order.push_back(W);
        W = W->nextInFocusChain();
    } while (W && W != First);
    return Order;
}

} // namespace keplo::test
