// The main window's pages, in the order of the screen selector.
#pragma once

#include "app/widgets/screenpage.h"

#include <QList>

namespace tallimo {

QList<ScreenPage*> MakePages(const PageContext& context, QWidget* parent);

}  // namespace tallimo
