#include "print/labeldocument.h"

#include "generation/batchcomposer.h"
#include "labels/batchrefusals.h"
#include "labels/labelpreview.h"
#include "labels/symbollevel.h"
#include "generation/uitext.h"
#include "qr/qrsymbol.h"
#include "labels/qrwidget.h"

#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Printers and readers need a module edge of at least this; smaller ones print soft.
constexpr double smallestPrintableModuleMm = 0.25;
// The white border a reader needs around a symbol, in modules.
constexpr int quietZoneModules = 4;
// Sizes compare in whole micrometres, so that a value typed as the required one passes.
constexpr double epsilonMm = 0.0005;

// Rounds up to the tenth of a millimetre: the sizes a refusal names must pass when typed.
double ceilTenth(double mm)
{
    return std::ceil(mm * 10.0 - 1e-6) / 10.0;
}

QString mm(double value)
{
    return QString::number(value, 'f', 1);
}

class CallSink : public BatchSink
{
public:
    explicit CallSink(std::function<void(const LabelCall &)> onLabel)
        : m_onLabel(std::move(onLabel))
    {
    }
    void label(const LabelCall &call) override { m_onLabel(call); }
    void listLine(const QString &) override {}

private:
    std::function<void(const LabelCall &)> m_onLabel;
};

QString paperName(LabelPrintOptions::Media media)
{
    return media == LabelPrintOptions::Media::A4 ? QStringLiteral("A4") : QStringLiteral("Letter");
}

} // namespace

LabelDocument::LabelDocument(const BatchSettings &settings, const LabelOptions &options, const LabelPrintOptions &print,
                             const LabelCanvases &canvases)
    : m_settings(settings)
    , m_options(options)
    , m_print(print)
    , m_canvases(canvases)
{
    m_refusal = check();
}

QString LabelDocument::check()
{
    // The batch's own refusals first: what the batch would not make is not printed either.
    const QString refusal = printedLabelsRefusal(m_settings, m_options);
    if (!refusal.isEmpty())
        return refusal;

    const BatchComposer composer(m_settings);
    int smallestCount = 0, largestCount = 0;
    CallSink sink([&](const LabelCall &call) {
        const int n = QrSymbol::encode(call.code, qrLevelOf(m_settings.errorCorrection)).width();
        smallestCount = smallestCount == 0 ? n : std::min(smallestCount, n);
        largestCount = std::max(largestCount, n);
    });
    // Within a batch only the digits of the device number change, so the first and the last
    // device hold the shortest and the longest code texts, the smallest and largest symbols.
    // Every device has as many labels as the first.
    if (composer.firstDevice() < composer.endDevice()) {
        CallSink count([&](const LabelCall &call) {
            sink.label(call);
            ++m_labelsPerDevice;
        });
        composer.composeDevice(composer.firstDevice(), count);
        m_labelCount = m_labelsPerDevice * (composer.endDevice() - composer.firstDevice());
        if (composer.endDevice() - 1 != composer.firstDevice())
            composer.composeDevice(composer.endDevice() - 1, sink);
    }
    if (largestCount == 0)
        return UiText::tr("这个批次没有标签，没有可打印的内容。");

    const QWidget *canvas = m_options.borderless ? m_canvases.borderless.canvas : m_canvases.framed.canvas;
    const QWidget *symbol = m_options.borderless ? m_canvases.borderless.symbol : m_canvases.framed.symbol;
    const QSizeF canvasPx = canvas->size();
    const int symbolPx = std::min(symbol->width(), symbol->height());

    m_labelMm = m_print.labelSizeMm.isEmpty() ? defaultLabelSizeMm(m_options.borderless) : m_print.labelSizeMm;
    m_scale = std::min(m_labelMm.width() / canvasPx.width(), m_labelMm.height() / canvasPx.height());
    // The symbol widget paints whole-pixel modules: its edge divided by the module count.
    m_smallestModuleMm = (symbolPx / largestCount) * m_scale;
    m_largestModuleMm = (symbolPx / smallestCount) * m_scale;
    if (m_smallestModuleMm + epsilonMm < smallestPrintableModuleMm) {
        // The canvas is scaled by its shorter side's share of the label: each edge must hold the
        // canvas at the scale that gives printable modules. An edge long enough already stays,
        // so that the size named lies within the largest a label may have whenever one does.
        const double scaleNeeded = smallestPrintableModuleMm / (symbolPx / largestCount);
        const double width = std::max(m_labelMm.width(), ceilTenth(canvasPx.width() * scaleNeeded));
        const double height = std::max(m_labelMm.height(), ceilTenth(canvasPx.height() * scaleNeeded));
        if (width > kLargestLabelMm || height > kLargestLabelMm)
            return UiText::tr("标签尺寸 %1x%2 毫米太小：二维码的模块只有 %3 毫米，打印至少要 %4 毫米，"
                              "而标签最大只能是 %5x%5 毫米。")
                .arg(mm(m_labelMm.width()), mm(m_labelMm.height()))
                .arg(m_smallestModuleMm, 0, 'f', 3)
                .arg(smallestPrintableModuleMm)
                .arg(kLargestLabelMm);
        return UiText::tr("标签尺寸 %1x%2 毫米太小：二维码的模块只有 %3 毫米，打印至少要 %4 毫米。"
                          "请把标签尺寸设为至少 %5x%6 毫米。")
            .arg(mm(m_labelMm.width()), mm(m_labelMm.height()))
            .arg(m_smallestModuleMm, 0, 'f', 3)
            .arg(smallestPrintableModuleMm)
            .arg(mm(width), mm(height));
    }

    if (m_print.media == LabelPrintOptions::Media::Roll) {
        m_pageMm = m_labelMm;
        m_places = {QRectF(QPointF(0, 0), m_labelMm)};
        return QString();
    }

    m_pageMm = m_print.media == LabelPrintOptions::Media::A4 ? QSizeF(210.0, 297.0) : QSizeF(215.9, 279.4);
    const double quietZoneMm = ceilTenth(quietZoneModules * m_largestModuleMm);
    const double gapAcross = m_print.gapAcrossMm < 0 ? quietZoneMm : m_print.gapAcrossMm;
    const double gapDown = m_print.gapDownMm < 0 ? quietZoneMm : m_print.gapDownMm;

    // Labels along one edge of the sheet: as asked, or as many as fit between equal margins.
    auto countAlong = [&](int asked, double pageMm, double marginMm, double labelMm, double gapMm) {
        if (asked > 0)
            return asked;
        return int(std::floor((pageMm - 2 * marginMm + gapMm + epsilonMm) / (labelMm + gapMm)));
    };
    const int columns =
        countAlong(m_print.columns, m_pageMm.width(), m_print.marginLeftMm, m_labelMm.width(), gapAcross);
    const int rows = countAlong(m_print.rows, m_pageMm.height(), m_print.marginTopMm, m_labelMm.height(), gapDown);
    if (columns < 1 || rows < 1) {
        return UiText::tr(
                   "%1 纸（%2x%3 毫米）放不下 %4x%5 毫米的标签（页边距 上 %6、左 %7 毫米）：请缩小标签或页边距。")
            .arg(paperName(m_print.media), mm(m_pageMm.width()), mm(m_pageMm.height()), mm(m_labelMm.width()),
                 mm(m_labelMm.height()), mm(m_print.marginTopMm), mm(m_print.marginLeftMm));
    }
    if ((columns > 1 && gapAcross + epsilonMm < quietZoneMm) || (rows > 1 && gapDown + epsilonMm < quietZoneMm)) {
        return UiText::
            tr("标签间距 %1 毫米小于二维码的静区（4 个模块，%2 毫米），相邻标签会妨碍扫码：请把间距设为至少 %2 毫米。")
                .arg(mm(columns > 1 && gapAcross + epsilonMm < quietZoneMm ? gapAcross : gapDown), mm(quietZoneMm));
    }
    const double usedWidth = m_print.marginLeftMm + columns * m_labelMm.width() + (columns - 1) * gapAcross;
    const double usedHeight = m_print.marginTopMm + rows * m_labelMm.height() + (rows - 1) * gapDown;
    if (usedWidth > m_pageMm.width() + epsilonMm || usedHeight > m_pageMm.height() + epsilonMm) {
        return UiText::tr(
                   "%1 纸（%2x%3 毫米）放不下 %4 行 x %5 列 %6x%7 毫米的标签：需要 %8x%9 毫米（含页边距和间距）。")
            .arg(paperName(m_print.media), mm(m_pageMm.width()), mm(m_pageMm.height()))
            .arg(rows)
            .arg(columns)
            .arg(mm(m_labelMm.width()), mm(m_labelMm.height()), mm(usedWidth), mm(usedHeight));
    }
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            m_places.append(QRectF(m_print.marginLeftMm + column * (m_labelMm.width() + gapAcross),
                                   m_print.marginTopMm + row * (m_labelMm.height() + gapDown), m_labelMm.width(),
                                   m_labelMm.height()));
    return QString();
}

QPageLayout LabelDocument::pageLayout() const
{
    // Page sizes are stated upright; a page wider than high lies on its side.
    const bool landscape = m_pageMm.width() > m_pageMm.height();
    const QSizeF upright = landscape ? m_pageMm.transposed() : m_pageMm;
    QPageSize size(upright, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    if (m_print.media == LabelPrintOptions::Media::A4)
        size = QPageSize(QPageSize::A4);
    else if (m_print.media == LabelPrintOptions::Media::Letter)
        size = QPageSize(QPageSize::Letter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

bool LabelDocument::paint(QPainter &painter, QPagedPaintDevice &device)
{
    m_failure.clear();
    m_labels = 0;
    m_pages = 0;
    if (!m_refusal.isEmpty()) {
        m_failure = m_refusal;
        return false;
    }

    LabelPreview preview(m_canvases, m_options, QString(), qrLevelOf(m_settings.errorCorrection));
    const QTransform toDevice = QTransform::fromScale(device.logicalDpiX() / 25.4, device.logicalDpiY() / 25.4);

    int place = 0;
    bool failed = false;
    m_stopped = false;
    CallSink sink([&](const LabelCall &call) {
        if (failed)
            return;
        if (m_stopRequested && m_stopRequested()) {
            m_stopped = true;
            m_failure = UiText::tr("按要求在第 %1 张标签前停止。").arg(m_labels + 1);
            failed = true;
            return;
        }
        if (place == int(m_places.size())) {
            if (!device.newPage()) {
                m_failure = UiText::tr("无法开始第 %1 页。").arg(m_pages + 1);
                failed = true;
                return;
            }
            place = 0;
        }
        if (!drawLabel(painter, preview, call, place, toDevice)) {
            failed = true;
            return;
        }
        if (place == 0)
            ++m_pages;
        ++place;
        ++m_labels;
    });
    const BatchComposer composer(m_settings);
    for (int n = composer.firstDevice(); n < composer.endDevice() && !failed; ++n)
        composer.composeDevice(n, sink);
    // The canvases end as a batch leaves them: the last labels of both layouts.
    preview.settle();
    return !failed;
}

bool LabelDocument::drawLabel(QPainter &painter, LabelPreview &preview, const LabelCall &call, int place,
                              const QTransform &toDevice)
{
    preview.show(call);
    if (preview.symbolInUse()->qrSymbol().isNull()) {
        m_failure = UiText::tr("代码文本无法编码为二维码：\n%1").arg(call.code);
        return false;
    }
    QWidget *canvas = preview.canvasInUse();
    const QSizeF canvasPx = canvas->size();
    const QPointF centring((m_labelMm.width() - canvasPx.width() * m_scale) / 2,
                           (m_labelMm.height() - canvasPx.height() * m_scale) / 2);
    painter.save();
    painter.setWorldTransform(toDevice);
    painter.translate(m_places.at(place).topLeft() + centring);
    painter.scale(m_scale, m_scale);
    canvas->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.restore();
    return true;
}

qint64 LabelDocument::pageCount() const
{
    if (!m_refusal.isEmpty() || m_places.isEmpty())
        return 0;
    const qint64 perPage = m_places.size();
    return (m_labelCount + perPage - 1) / perPage;
}

bool LabelDocument::paintPage(QPainter &painter, qint64 page, const QTransform &toDevice)
{
    m_failure.clear();
    if (!m_refusal.isEmpty()) {
        m_failure = m_refusal;
        return false;
    }
    if (page < 0 || page >= pageCount())
        return true;
    // The page's labels, from the device its first label belongs to: every device has
    // m_labelsPerDevice labels, so no label before the page needs to be composed.
    const qint64 first = page * m_places.size();
    const qint64 end = std::min(first + m_places.size(), m_labelCount);
    const BatchComposer composer(m_settings);
    qint64 label = (first / m_labelsPerDevice) * m_labelsPerDevice;
    LabelPreview preview(m_canvases, m_options, QString(), qrLevelOf(m_settings.errorCorrection));
    bool failed = false;
    CallSink sink([&](const LabelCall &call) {
        if (!failed && label >= first && label < end)
            failed = !drawLabel(painter, preview, call, int(label - first), toDevice);
        ++label;
    });
    for (qint64 n = composer.firstDevice() + first / m_labelsPerDevice;
         n < composer.endDevice() && label < end && !failed; ++n)
        composer.composeDevice(int(n), sink);
    preview.settle();
    return !failed;
}

void LabelDocument::settleCanvases()
{
    const BatchComposer composer(m_settings);
    if (!m_refusal.isEmpty() || composer.firstDevice() >= composer.endDevice())
        return;
    // The last device holds the last label of every kind the batch has.
    LabelPreview preview(m_canvases, m_options, QString(), qrLevelOf(m_settings.errorCorrection));
    CallSink sink([&](const LabelCall &call) { preview.show(call); });
    composer.composeDevice(composer.endDevice() - 1, sink);
    preview.settle();
}
