#pragma once
// The size Qt's own file dialogs open at: each column heading of their detail view whole, in
// whichever language the toolkit speaks, and every column in view.
class QFileDialog;

namespace vk::ui {

// From the moment `dialog` is shown (its layout is then done): each column of its detail view that
// is narrower than its heading needs, with the padding and the sort arrow the style draws, is
// widened to that, and the dialog is widened by what the columns then need beyond the view's width
// (room for a vertical scroll bar kept). A dialog that the platform shows natively is not affected.
void fitColumnHeadingsWhenShown(QFileDialog& dialog);

} // namespace vk::ui
