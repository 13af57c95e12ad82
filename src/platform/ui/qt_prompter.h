#pragma once
// The program's Prompter: Qt dialogs (message boxes, file dialogs, menus, colour and print dialogs).
#include <QFileDialog>
#include <QStringList>
#include <memory>

#include "platform/ui/prompter.h"

namespace vk::ui {

class QtPrompter final : public Prompter {
public:
    void message(const std::string& title, const std::string& text) override;
    bool question(const std::string& title, const std::string& text, const std::string& yes,
                  const std::string& no, bool enterYes, bool escapeYes) override;
    int generic(const GenericPrompt& prompt) override;
    std::optional<std::string> promptText(const std::string& title, const std::string& text,
                                          const std::string& initial, int maxLength) override;
    std::optional<std::filesystem::path> selectFile(const FileRequest& request) override;
    std::optional<std::filesystem::path> selectFolder(const std::string& title,
                                                      const std::filesystem::path& start) override;
    int popupMenu(const MenuRequest& request) override;
    std::optional<int> chooseColour(const std::string& title, int rgb) override;
    bool choosePrinter(QPrinter& printer, const std::string& title) override;
};

// Qt name filters from our "Words (*.a;*.b)" entries.
QStringList qtNameFilters(const std::vector<std::string>& filters);

// The file dialogs selectFile and selectFolder run, built and sized as they show them (see
// file_dialog_size.h).
std::unique_ptr<QFileDialog> makeFileDialog(const FileRequest& request, QWidget* parent);
std::unique_ptr<QFileDialog> makeFolderDialog(const std::string& title, const std::filesystem::path& start,
                                              QWidget* parent);

} // namespace vk::ui
