#pragma once

#include "credit/RowLook.h"
#include "store/ui/TableModel.h"

#include <functional>

class QAbstractItemView;

namespace velmora {

// The rows of the credit page's grids draw their own selection (a white
// row with coloured text), so the view's highlight is switched off.
void useOwnRowLook(QAbstractItemView* view);

// A styler giving each row the look `look` (physical row, selected) asks for.
TableModel::Styler rowLookStyler(Table& table, std::function<RowLook(size_t row, bool selected)> look,
                                 const std::function<bool()>& active);

} // namespace velmora
