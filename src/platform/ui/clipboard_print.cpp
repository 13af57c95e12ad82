#include "platform/ui/clipboard_print.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include "platform/ui/controls.h"
#include "platform/ui/panels.h"
#include "platform/ui/prompter.h"

namespace vk::ui {

namespace {

QImage grab(QWidget* w) {
    if (!w) return {};
    w->ensurePolished();
    QPixmap pm(w->size());
    pm.fill(Qt::white);
    w->render(&pm, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return pm.toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage panelImage(int panel) {
    return grab(panelWidget(panel));
}
QImage controlImage(int panel, int control) {
    return grab(controlWidget(panel, control));
}

int copyPanelToClipboard(int panel) {
    QImage img = panelImage(panel);
    if (img.isNull()) return kErrBadPanel;
    QGuiApplication::clipboard()->setImage(img);
    return kOk;
}

int copyControlToClipboard(int panel, int control) {
    if (!isPanel(panel)) return kErrBadPanel;
    QImage img = controlImage(panel, control);
    if (img.isNull()) return kErrBadControl;
    QGuiApplication::clipboard()->setImage(img);
    return kOk;
}

int printPanel(int panel, const PrintOptions& options, PrintSettings& settings) {
    QImage img = panelImage(panel);
    if (img.isNull()) return kErrBadPanel;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(options.title));
    printer.setPageOrientation(settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDuplex(settings.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    printer.setColorMode(options.greyScale ? QPrinter::GrayScale : QPrinter::Color);
    if (!prompter().choosePrinter(printer, options.title)) return kErrCancelled;
    if (options.greyScale) img = img.convertToFormat(QImage::Format_Grayscale8);

    QPainter painter;
    if (!painter.begin(&printer)) return kErrPrintFailed;
    QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    page.moveTo(0, 0);
    QSize size = img.size();
    if (options.scaleToPage)
        size.scale(page.size(), Qt::KeepAspectRatio);
    else
        size *= printer.resolution() / 96.0;
    painter.drawImage(QRect(QPoint(0, 0), size), img);
    if (!painter.end()) return kErrPrintFailed;

    settings.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    settings.duplex = printer.duplex() == QPrinter::DuplexNone ? 0 : 1;
    return kOk;
}

} // namespace vk::ui
