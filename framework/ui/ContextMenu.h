#pragma once
#include "framework/core/Ref.h"

#include <QPoint>

class MenuItem;
class QWidget;

namespace detail {

// Shows base's items as a pop-up menu at pos (in over's coordinates), each
// action named after its item, and answers the chosen item, nil when the
// menu was dismissed.
Ref<MenuItem> PopUpMenu(QWidget *over, QPoint pos, const Ref<MenuItem> &base);

} // namespace detail
