#pragma once
// The size Qt's own file dialogs open at, the program's own and those that Qt's other dialogs open
// themselves (the print dialog's output file chooser): each column heading of their detail view and
// each entry of their side panel whole, in whichever language the toolkit speaks, every column in
// view, and the whole dialog within the available area of its screen.
class QFileDialog;
class QObject;

namespace vk::ui {

// From the moment `dialog` is shown (its layout is then done), each time: each column of its detail
// view that is narrower than its heading needs, with the padding and the sort arrow the style draws,
// is widened to that (in List view too: the file list keeps the same room there); the side panel is
// widened to its widest entry (unless the user folded it away) as far as the room left on the
// screen, and in the file list beside its columns, allows; the dialog is widened by what the columns
// and the side panel then need beyond their room (room for a vertical scroll bar kept), but never
// beyond the available area of its screen. A dialog that the platform shows natively is not affected.
void fitWhenShown(QFileDialog& dialog);

// For as long as `owner` lives, every file dialog of the application is fitted likewise when shown:
// for those that another of Qt's dialogs (`owner`) builds and shows itself.
void fitFileDialogsShownWhile(QObject& owner);

} // namespace vk::ui
