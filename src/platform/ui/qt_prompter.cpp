#include "platform/ui/qt_prompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "platform/ui/control_impl.h"
#include "platform/ui/cursor.h"
#include "platform/ui/file_dialog_size.h"

namespace vk::ui {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

int runBox(const GenericPrompt& p) {
    NormalCursor normal;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(q(p.title));
    box.setText(q(p.text));
    std::vector<QPushButton*> buttons;
    for (const std::string& b : p.buttons)
        buttons.push_back(box.addButton(detail::mnemonicText(b), QMessageBox::ActionRole));
    if (buttons.empty()) buttons.push_back(box.addButton(QMessageBox::Ok));
    auto pick = [&](int n) { return buttons[std::clamp(n, 1, static_cast<int>(buttons.size())) - 1]; };
    box.setDefaultButton(pick(p.enterButton));
    box.setEscapeButton(pick(p.escapeButton));
    box.exec();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return static_cast<int>(i) + 1;
    return std::clamp(p.escapeButton, 1, static_cast<int>(buttons.size()));
}

} // namespace

QStringList qtNameFilters(const std::vector<std::string>& filters) {
    QStringList out;
    for (const std::string& f : filters) {
        QString s = q(f);
        int open = s.indexOf('(');
        if (open >= 0)
            s = s.left(open) + s.mid(open).replace(';', ' ');
        else
            s.replace(';', ' ');
        out << s;
    }
    return out;
}

void QtPrompter::message(const std::string& title, const std::string& text) {
    runBox(GenericPrompt{title, text, {"OK"}, 1, 1});
}

bool QtPrompter::question(const std::string& title, const std::string& text, const std::string& yes,
                          const std::string& no, bool enterYes, bool escapeYes) {
    return runBox(GenericPrompt{title, text, {yes, no}, enterYes ? 1 : 2, escapeYes ? 1 : 2}) == 1;
}

int QtPrompter::generic(const GenericPrompt& prompt) {
    return runBox(prompt);
}

std::optional<std::string> QtPrompter::promptText(const std::string& title, const std::string& text,
                                                  const std::string& initial, int maxLength) {
    NormalCursor normal;
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(q(title));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(q(text)));
    auto* edit = new QLineEdit(q(initial));
    if (maxLength > 0) edit->setMaxLength(maxLength);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return edit->text().toStdString();
}

std::unique_ptr<QFileDialog> makeFileDialog(const FileRequest& r, QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, q(r.title), q(r.folder.string()));
    bool save = r.mode == FileRequest::Mode::Save;
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!r.confirmOverwrite) dialog->setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters = qtNameFilters(r.filters);
    QString pattern = q(r.pattern);
    if (pattern.contains('*')) {
        // The pattern is the first filter shown.
        QString own = pattern;
        own.replace(';', ' ');
        filters.prepend(own);
    } else if (!pattern.isEmpty()) {
        dialog->selectFile(pattern);
    }
    if (!filters.isEmpty()) dialog->setNameFilters(filters);
    if (save && r.restrictExtension) {
        QString ext = QFileInfo(pattern).suffix();
        if (!ext.isEmpty() && !ext.contains('*')) dialog->setDefaultSuffix(ext);
    }
    fitWhenShown(*dialog);
    return dialog;
}

std::unique_ptr<QFileDialog> makeFolderDialog(const std::string& title, const std::filesystem::path& start,
                                              QWidget* parent) {
    // As QFileDialog::getExistingDirectory builds it: folders only, local ones.
    auto dialog = std::make_unique<QFileDialog>(parent, q(title), q(start.string()));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOptions(QFileDialog::ShowDirsOnly);
    dialog->setSupportedSchemes(QStringList(QStringLiteral("file")));
    fitWhenShown(*dialog);
    return dialog;
}

std::optional<std::filesystem::path> QtPrompter::selectFile(const FileRequest& r) {
    NormalCursor normal;
    const auto dialog = makeFileDialog(r, QApplication::activeWindow());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog->selectedFiles().front().toStdString());
}

std::optional<std::filesystem::path> QtPrompter::selectFolder(const std::string& title,
                                                              const std::filesystem::path& start) {
    NormalCursor normal;
    const auto dialog = makeFolderDialog(title, start, QApplication::activeWindow());
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const QString dir = dialog->selectedFiles().value(0);
    if (dir.isEmpty()) return std::nullopt;
    return std::filesystem::path(dir.toStdString());
}

int QtPrompter::popupMenu(const MenuRequest& r) {
    NormalCursor normal;
    QMenu menu;
    for (const auto& it : r.items) {
        if (it.separator) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(detail::mnemonicText(it.label));
        a->setData(it.id);
        a->setEnabled(!it.dimmed);
        if (it.checked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
    }
    QAction* chosen = menu.exec(QPoint(r.globalX, r.globalY));
    return chosen ? chosen->data().toInt() : 0;
}

std::optional<int> QtPrompter::chooseColour(const std::string& title, int rgb) {
    NormalCursor normal;
    QColor c = QColorDialog::getColor(QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFF)),
                                      QApplication::activeWindow(), q(title));
    if (!c.isValid()) return std::nullopt;
    return static_cast<int>(c.rgb() & 0xFFFFFF);
}

bool QtPrompter::choosePrinter(QPrinter& printer, const std::string& title) {
    NormalCursor normal;
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    fitFileDialogsShownWhile(dialog); // the chooser of its output file ("...")
    if (!title.empty()) dialog.setWindowTitle(q(title));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace vk::ui
